/*
 * Loads icon art through the installed source, shares it between handles and paints it pixel by
 * pixel onto a port. RegisterIcon finds or loads the art for an id, a handle wraps it in a counted
 * representation, and PlotIconInRect asks that representation for pixels at the target size,
 * alters them for the draw mode and blends them over the port. IconPixelIsOpaque reads the same
 * rendering for hit tests. The registry behind the loading is one static object, emptied whenever
 * a source is installed.
 */
#include "qel_CIcon.h"

#include "qel_CCanvas.h"
#include "qel_CColor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_Exceptions.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The weak pointers in registered share art without prolonging its life; the strong ones in kept
// are what make keepRegistered last.
struct SIconRegistry {
    qel_MIconSource* source = nullptr;
    std::map<int32_t, std::weak_ptr<const qel_MPlatformIcon>> registered;
    std::map<int32_t, std::shared_ptr<const qel_MPlatformIcon>> kept;
};

SIconRegistry& Registry()
{
    static SIconRegistry registry;
    return registry;
}

// Answers null for each id, so that without an installed source RegisterIcon ends in its ordinary
// not-found exception and needs no null check.
class CNoIcons : public qel_MIconSource {
public:
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t) override { return nullptr; }
};

CNoIcons sNoIcons;

bool IsRenderableSize(int32_t width, int32_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxIconRenderSide && height <= kMaxIconRenderSide;
}

} // namespace

qel_MIconSource& qel_MIconSource::Get()
{
    qel_MIconSource* const source = Registry().source;
    return source != nullptr ? *source : sNoIcons;
}

qel_MIconSource* qel_MIconSource::Install(qel_MIconSource* source)
{
    SIconRegistry& registry = Registry();
    // Read from the raw field and not through Get(), so the caller receives null instead of the
    // no-icons source and can hand the value back to Install later.
    qel_MIconSource* previous = registry.source;
    registry.source = source;
    registry.registered.clear();
    registry.kept.clear();
    return previous;
}

std::shared_ptr<const qel_MPlatformIcon> qel_UIconServices::RegisterIcon(int32_t id, bool keepRegistered)
{
    SIconRegistry& registry = Registry();
    std::shared_ptr<const qel_MPlatformIcon> art;
    const auto found = registry.registered.find(id);
    if (found != registry.registered.end()) {
        art = found->second.lock();
    }
    // Also reached when an entry exists but its art has expired; the new load then overwrites the
    // stale weak pointer. A failed load throws before either map changes.
    if (!art) {
        art = qel_MIconSource::Get().LoadIcon(id);
        if (!art) {
            throw qel_XPlatformError(kResourceNotFound);
        }
        registry.registered[id] = art;
    }
    // Applies to art that was already registered too, so a later call can turn shared art into
    // kept art; passing false does not undo an earlier keep.
    if (keepRegistered) {
        registry.kept[id] = art;
    }
    return art;
}

qel_CIcon::CIconRep::CIconRep(std::shared_ptr<const qel_MPlatformIcon> art, int32_t id, int32_t sizeClass)
    : mArt(std::move(art)), mResourceID(id), mSizeClass(sizeClass)
{
}

const std::vector<uint32_t>& qel_CIcon::CIconRep::RenderAt(int32_t width, int32_t height) const
{
    if (!mArt || !IsRenderableSize(width, height)) {
        static const std::vector<uint32_t> none;
        return none;
    }
    // Only one size is cached, so the returned reference shows the requested pixels only until a
    // call with another valid size. The stored sides start at 0, which IsRenderableSize refuses,
    // so the first valid call renders.
    if (width != mRenderedWidth || height != mRenderedHeight) {
        std::vector<uint32_t> pixels = mArt->Render(width, height);
        // Guarantees exactly width * height entries, which callers index without further checks;
        // entries that Render left out become transparent.
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        mRendered = std::move(pixels);
        mRenderedWidth = width;
        mRenderedHeight = height;
    }
    return mRendered;
}

qel_CIcon::qel_CIcon() : qel_CIcon(new CIconRep(nullptr, 0, kIconSizeStandard))
{
}

qel_CIcon::qel_CIcon(int32_t id, int32_t sizeClass, bool keepRegistered)
    : qel_CIcon(new CIconRep(qel_UIconServices::RegisterIcon(id, keepRegistered), id, sizeClass))
{
}

qel_CIcon::qel_CIcon(CIconRep* rep) : mRep(rep)
{
    mRep->AddReference();
}

qel_CIcon qel_CIcon::FromPlatformIcon(std::shared_ptr<const qel_MPlatformIcon> art, int32_t id, int32_t sizeClass)
{
    return qel_CIcon(new CIconRep(std::move(art), id, sizeClass));
}

qel_CIcon::qel_CIcon(const qel_CIcon& other) : mRep(other.mRep), mBuffers(other.mBuffers)
{
    mRep->AddReference();
}

qel_CIcon& qel_CIcon::operator=(const qel_CIcon& other)
{
    // Equal representations skip the counting, so self-assignment releases nothing. The buffers
    // are copied regardless, because two handles on one representation can carry different ones.
    if (mRep != other.mRep) {
        other.mRep->AddReference();
        Release();
        mRep = other.mRep;
    }
    mBuffers = other.mBuffers;
    return *this;
}

qel_CIcon::~qel_CIcon()
{
    mBuffers.reset();
    Release();
}

void qel_CIcon::Release()
{
    // The last handle deletes the representation. The accessors use mRep unchecked, so a caller
    // must store a new pointer straight away, as assignment does, or be the destructor.
    if (mRep->RemoveReference() == 0) {
        delete mRep;
    }
    mRep = nullptr;
}

int32_t qel_CIcon::PixelSizeForType(int32_t sizeClass)
{
    switch (sizeClass) {
    case kIconSizeSmall:
        return 16;
    case kIconSizeLarge:
        return 48;
    default:
        return 32;
    }
}

qel_CPoint qel_CIcon::GetSizePoint() const
{
    const auto n = static_cast<double>(GetPixelSize());
    return qel_CPoint(n, n);
}

void qel_CIcon::SetArchivalBuffers(std::unique_ptr<SArchivalBuffers> buffers)
{
    // Replaces this handle's pointer only; copies made earlier keep the buffers they had.
    mBuffers = std::move(buffers);
}

bool qel_CIcon::HasArchivalBuffers() const
{
    return mBuffers && !mBuffers->data.empty() && !mBuffers->mask.empty();
}

const std::vector<uint8_t>* qel_CIcon::GetArchivalData() const
{
    return mBuffers ? &mBuffers->data : nullptr;
}

const std::vector<uint8_t>* qel_CIcon::GetArchivalMask() const
{
    return mBuffers ? &mBuffers->mask : nullptr;
}

namespace {

// The art's pixel changed for the draw mode, still 0xAARRGGBB.
uint32_t Transform(uint32_t pixel, int32_t drawMode)
{
    uint32_t a = pixel >> 24;
    uint32_t r = (pixel >> 16) & 0xFF;
    uint32_t g = (pixel >> 8) & 0xFF;
    uint32_t b = pixel & 0xFF;
    // The weights add up to 100, so white stays 255. It captures by reference and must run before
    // r, g and b are overwritten.
    const auto grey = [&] { return (r * 30 + g * 59 + b * 11) / 100; };
    switch (drawMode) {
    case kIconDrawOpen: {
        // Half way to a dark grey: the look of an item that is open elsewhere.
        const uint32_t y = grey();
        // White becomes (255 + 64) / 2 = 159 and black 32.
        r = g = b = (y + 64) / 2;
        break;
    }
    case kIconDrawSelected:
        r = r * 2 / 3;
        g = g * 2 / 3;
        b = b * 2 / 3;
        break;
    case kIconDrawDisabled:
        a /= 2;
        break;
    case kIconDrawOffline: {
        const uint32_t y = grey();
        // Black becomes (0 + 255) / 2 = 127, and a full alpha of 255 drops to 127.
        r = g = b = (y + 255) / 2;
        a /= 2;
        break;
    }
    default:
        break;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint8_t Blend(uint32_t source, uint8_t destination, uint32_t alpha)
{
    // Adding 127 rounds to the nearest value. Alpha 255 gives the source exactly; source 0 over
    // 255 at alpha 127 gives (255 * 128 + 127) / 255 = 128.
    return static_cast<uint8_t>((source * alpha + destination * (255 - alpha) + 127) / 255);
}

} // namespace

void PlotIconInRect(qel_CGraphicsContext& context, const qel_CIcon& icon, const qel_CRect& rect, int32_t drawMode)
{
    if (drawMode == kIconDrawNone || !icon.HasIcon()) {
        return;
    }
    const qel_SPixelRect target = context.MapRect(rect).ToMacRect();
    const int32_t width = target.right - target.left;
    const int32_t height = target.bottom - target.top;
    const std::vector<uint32_t>& art = icon.GetRep().RenderAt(width, height);
    if (art.empty()) {
        return;
    }
    qel_CGraphicsPort& port = *context.GetPort();
    const qel_CRegion& clip = port.GetClip();
    for (int32_t y = 0; y < height; ++y) {
        const int32_t v = target.top + y;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t h = target.left + x;
            const uint32_t pixel = Transform(art[static_cast<size_t>(y) * static_cast<size_t>(width) + x], drawMode);
            const uint32_t alpha = pixel >> 24;
            // SetPixel ignores the clip, so each pixel is tested here.
            if (alpha == 0 || !clip.ContainsPixel(h, v)) {
                continue;
            }
            // No bounds test is needed: outside the surface GetPixel answers white and SetPixel
            // does nothing.
            const qel_CColor under = port.GetPixel(h, v);
            port.SetPixel(h, v,
                          qel_CColor::From8Bit(Blend((pixel >> 16) & 0xFF, under.GetRed8(), alpha),
                                               Blend((pixel >> 8) & 0xFF, under.GetGreen8(), alpha),
                                               Blend(pixel & 0xFF, under.GetBlue8(), alpha)));
        }
    }
}

bool IconPixelIsOpaque(const qel_CIcon& icon, const qel_SPixelRect& rect, int32_t h, int32_t v)
{
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    // The right and bottom edges are outside. This also rejects reversed rectangles and keeps the
    // index below from going negative.
    if (h < rect.left || v < rect.top || h >= rect.right || v >= rect.bottom) {
        return false;
    }
    const std::vector<uint32_t>& art = icon.GetRep().RenderAt(width, height);
    if (art.empty()) {
        return false;
    }
    // With a 32-wide rectangle at (10, 20), pixel (12, 21) is entry 1 * 32 + 2 = 34. The alpha is
    // the art's own, before Transform, so a disabled icon is hit like a normal one.
    const size_t index = static_cast<size_t>(v - rect.top) * static_cast<size_t>(width) + (h - rect.left);
    return (art[index] >> 24) >= 128;
}

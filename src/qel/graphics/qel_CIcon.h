// qel_CIcon: a cheap handle on an icon's art, shared by its copies, with the bytes a
// document stored it from; and the icon services the platform fills.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_MRefCount.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class qel_CGraphicsPort;

// Icon size classes; any other value counts as standard.
enum qel_EIconSizeClass : int32_t {
    kIconSizeStandard = 0, // 32 x 32 pixels
    kIconSizeSmall = 1,    // 16 x 16
    kIconSizeLarge = 2,    // 48 x 48
};

// Draw modes of icons: 0 not drawn, 1 normal, 2 open, 3 selected, 4 disabled, 5
// off-line; any other value draws normally.
enum qel_EIconDrawMode : int32_t {
    kIconDrawNone = 0,
    kIconDrawNormal = 1,
    kIconDrawOpen = 2,
    kIconDrawSelected = 3,
    kIconDrawDisabled = 4,
    kIconDrawOffline = 5,
};

// The art of one icon as the platform holds it, drawable at any size. Shared between the
// icons made from it; read on the main thread.
class qel_MPlatformIcon {
public:
    virtual ~qel_MPlatformIcon() = default;
    // The icon at width x height pixels (each 1 to kMaxIconRenderSide): row by row, each
    // pixel 0xAARRGGBB, not premultiplied; transparent where the icon has no art.
    virtual std::vector<uint32_t> Render(int32_t width, int32_t height) const = 0;
};

// The largest side an icon is ever rendered at; larger rectangles are not drawn.
inline constexpr int32_t kMaxIconRenderSide = 1024;

// Where icon resources come from; a service (qel_UServices.h): the platform layer installs
// one at start-up (tests install theirs).
class qel_MIconSource {
public:
    virtual ~qel_MIconSource() = default;
    // The program's icon with the resource id; null when there is none.
    virtual std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t id) = 0;

    // The installed source; without one, a source that has no icons.
    static qel_MIconSource& Get();
    // Installs the source (borrowed; null for none) and answers the one it replaces (null
    // when none was installed). The icons registered from the previous source are
    // forgotten (their holders keep their art).
    static qel_MIconSource* Install(qel_MIconSource* source);
};

// The code a missing icon or cursor resource is reported with.
inline constexpr int32_t kResourceNotFound = -192;

namespace qel_UIconServices {

// The art of icon resource id. While any holder keeps it, registering it again shares
// it; with keepRegistered the services keep it themselves until the source changes, so
// later icons of that id need no new load. Throws qel_XPlatformError(kResourceNotFound)
// when no source is installed or the source has no such icon.
std::shared_ptr<const qel_MPlatformIcon> RegisterIcon(int32_t id, bool keepRegistered);

} // namespace qel_UIconServices

// A value handle: copies share one representation (the art, the resource id and the size
// class; counted) and the archival buffers (counted atomically). The art lives while any
// copy or registration holds it. Main thread only.
class qel_CIcon {
public:
    // The two byte arrays a document stored the icon as: its image data first, then the
    // array streamed with it. Kept so that the icon is written back unchanged.
    struct SArchivalBuffers {
        std::vector<uint8_t> data;
        std::vector<uint8_t> mask;
    };

    // The shared representation; the art may be absent.
    class CIconRep : public qel_MRefCount {
    public:
        CIconRep(std::shared_ptr<const qel_MPlatformIcon> art, int32_t id, int32_t sizeClass);

        const std::shared_ptr<const qel_MPlatformIcon>& GetArt() const { return mArt; }
        int32_t GetResourceID() const { return mResourceID; }
        int32_t GetSizeClass() const { return mSizeClass; }
        // The art rendered at width x height, kept until another size is asked for; empty
        // without art or for a size outside 1 to kMaxIconRenderSide.
        const std::vector<uint32_t>& RenderAt(int32_t width, int32_t height) const;

    private:
        std::shared_ptr<const qel_MPlatformIcon> mArt;
        int32_t mResourceID;
        int32_t mSizeClass;
        mutable std::vector<uint32_t> mRendered;
        mutable int32_t mRenderedWidth = 0;
        mutable int32_t mRenderedHeight = 0;
    };

    // An empty icon: no art, id 0, size class 0.
    qel_CIcon();
    // The icon resource id (qel_UIconServices::RegisterIcon); throws what that throws.
    qel_CIcon(int32_t id, int32_t sizeClass, bool keepRegistered);
    // An icon on art the caller made (pasted pictures, icons read with a document).
    static qel_CIcon FromPlatformIcon(std::shared_ptr<const qel_MPlatformIcon> art, int32_t id, int32_t sizeClass);

    qel_CIcon(const qel_CIcon& other);
    qel_CIcon& operator=(const qel_CIcon& other);
    ~qel_CIcon();

    bool HasIcon() const { return mRep->GetArt() != nullptr; }
    const CIconRep& GetRep() const { return *mRep; }
    int32_t GetResourceID() const { return mRep->GetResourceID(); }
    int32_t GetSizeClass() const { return mRep->GetSizeClass(); }
    // 16, 48 or 32 pixels for the size class.
    int32_t GetPixelSize() const { return PixelSizeForType(GetSizeClass()); }
    static int32_t PixelSizeForType(int32_t sizeClass);
    // (n, n) with n the pixel size.
    qel_CPoint GetSizePoint() const;

    // Takes the buffers over and shares them from now on (with this icon's later copies).
    void SetArchivalBuffers(std::unique_ptr<SArchivalBuffers> buffers);
    // Buffers are present and neither array is empty.
    bool HasArchivalBuffers() const;
    // The arrays; null without buffers.
    const std::vector<uint8_t>* GetArchivalData() const;
    const std::vector<uint8_t>* GetArchivalMask() const;

    // How many handles share the representation (for tests of sharing).
    int32_t GetShareCount() const { return mRep->GetRefCount(); }

private:
    explicit qel_CIcon(CIconRep* rep);
    void Release();

    CIconRep* mRep;
    std::shared_ptr<SArchivalBuffers> mBuffers;
};

// Draws the icon into the rectangle: nothing for draw mode 0; otherwise the rectangle is
// mapped through the context and converted by the 16-bit rule, the art rendered at that
// pixel size, changed by the draw mode (open: greyed toward dark grey, selected:
// darkened, disabled: half transparent, off-line: grey and half transparent) and painted
// over the port inside its clip, by its transparency. Nothing for an icon without art or
// an empty or over-large rectangle.
void PlotIconInRect(qel_CGraphicsContext& context, const qel_CIcon& icon, const qel_CRect& rect, int32_t drawMode);

// Whether the pixel (h, v) of the port's plane lies on an opaque pixel (alpha at least
// half) of the icon drawn into the pixel rectangle.
bool IconPixelIsOpaque(const qel_CIcon& icon, const qel_SPixelRect& rect, int32_t h, int32_t v);

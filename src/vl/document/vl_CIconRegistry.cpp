/*
 * Keeps icons under a pair of owner context and id, with program resources under context 0 and
 * document icons under their owner's id. A lookup tries the held icons, then the program's
 * resources, and ends at the default icon. Stored tables pass through AddIcons, which decodes
 * picture and mask into art and keeps their bytes, and GetIcons, which hands those bytes back or
 * encodes the art afresh. Lookups of ids above 65535 depend on the current owner context, so it
 * must be set before icons are read by reference.
 */
#include "vl_CIconRegistry.h"

#include "vl_CDocumentContent.h"
#include "vl_UNamedIcons.h"

#include "qel_CPixelIcon.h"
#include "qel_CReadStream.h"
#include "qel_UPackedDIB.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kLastResourceID = 0xFFFF;
constexpr int32_t kTableFormat = 2;

bool IsAlwaysSmall(int32_t id) { return id == 128 || id == 307 || id == 310 || id == 316; }

// The table's DIBs say 72 dots an inch, as the other builds write them.
constexpr int32_t kPixelsPerMetre = 2835;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0x00FFFFFFu;

// The icon's art at its pixel size as the table stores it: a 24-bit picture with
// transparent pixels white and a 24-bit mask, black where the art is less than half
// opaque. Both empty without art.
void EncodeIconArt(const qel_CIcon& icon, std::vector<uint8_t>& picture, std::vector<uint8_t>& mask)
{
    const int32_t side = icon.GetPixelSize();
    if (!icon.HasIcon() || side < 1 || side > kMaxIconRenderSide)
        return;
    const std::vector<uint32_t> art = icon.GetRep().GetArt()->Render(side, side);
    std::vector<uint32_t> colours(art.size());
    std::vector<uint32_t> shape(art.size());
    for (size_t i = 0; i < art.size(); ++i) {
        // Alpha is reduced to one bit: 0x80 counts as opaque, 0x7F becomes a white picture pixel
        // with a black mask pixel. MakeIconArt reverses this convention, so the two must change
        // together.
        const bool opaque = (art[i] >> 24) >= 0x80;
        colours[i] = opaque ? art[i] & kWhite : kWhite;
        shape[i] = opaque ? kWhite : 0;
    }
    picture = qel_UPackedDIB::MakePackedDIB({side, side, colours.data(), side}, 24, false, kPixelsPerMetre);
    mask = qel_UPackedDIB::MakePackedDIB({side, side, shape.data(), side}, 24, false, kPixelsPerMetre);
}

} // namespace

qel_SDIBImage vl_CIconRegistry::DecodeStoredDIB(const std::vector<uint8_t>& dib)
{
    // Missing and malformed data both give an empty image, so one bad record does not stop the
    // rest of a table from being read.
    if (dib.empty())
        return {};
    try {
        return qel_UPackedDIB::DecodePackedDIB(dib, kMaxIconRenderSide);
    } catch (const qel_XFormatError&) {
        return {};
    }
}

std::shared_ptr<const qel_MPlatformIcon> vl_CIconRegistry::MakeIconArt(qel_SDIBImage picture,
                                                                       const qel_SDIBImage& mask)
{
    if (picture.pixels.empty())
        return nullptr;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            uint32_t& pixel = picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                                             static_cast<size_t>(x)];
            // Only a black mask pixel hides the picture. Pixels outside a smaller or empty mask
            // stay opaque: with a 16-wide mask on a 32-wide picture, columns 16 to 31 all show.
            const bool masked = x < mask.width && y < mask.height &&
                                (mask.pixels[static_cast<size_t>(y) * static_cast<size_t>(mask.width) +
                                             static_cast<size_t>(x)] & kWhite) == 0;
            // The stored picture's top byte is no alpha, so it is set here: 0x00123456 becomes
            // 0xFF123456 where shown and 0x00FFFFFF where masked.
            pixel = masked ? kWhite : kOpaque | pixel;
        }
    }
    return std::make_shared<qel_CPixelIcon>(picture.width, picture.height, std::move(picture.pixels));
}

std::vector<uint8_t> vl_CIconRegistry::MakeStoredDIB(const qel_SDIBImage& pixels)
{
    if (pixels.pixels.empty())
        return {};
    return qel_UPackedDIB::MakePackedDIB({pixels.width, pixels.height, pixels.pixels.data(), pixels.width}, 24, false,
                                         kPixelsPerMetre);
}

vl_CIconRegistry& vl_CIconRegistry::Instance()
{
    static vl_CIconRegistry registry;
    return registry;
}

bool vl_CIconRegistry::LoadResourceIcon(int32_t id, int32_t sizeClass, qel_CIcon& icon)
{
    try {
        // The default id is loaded from another resource number but held under the id asked for,
        // so later lookups by that id find it. If loading throws, neither the caller's icon nor
        // the table has changed.
        icon = qel_CIcon(id == kDefaultIconID ? kDefaultIconResource : id, sizeClass, true);
    } catch (const qel_XPlatformError&) {
        // The program has no art for the id: the caller falls back on the default icon.
        return false;
    }
    mIcons[{0, id}] = icon;
    return true;
}

qel_CIcon vl_CIconRegistry::GetIcon(int32_t id, int32_t sizeClass)
{
    // Must come before loading, which fixes the size class of the icon that is then held.
    if (IsAlwaysSmall(id))
        sizeClass = 1;
    // Ids up to 65535 are shared by all documents under context 0; larger ones mean something only
    // within an owner. The same large id can therefore name different icons in two documents.
    const bool isPrivate = id > kLastResourceID;
    if (const auto held = mIcons.find({isPrivate ? mOwnerContext : 0, id}); held != mIcons.end())
        return held->second;
    qel_CIcon icon;
    if (!isPrivate && LoadResourceIcon(id, sizeClass, icon))
        return icon;
    // Ends the fallback: without this test a missing default icon would make the call below repeat
    // forever.
    if (id == kDefaultIconID)
        return qel_CIcon(); // not even the default icon has art
    return GetIcon(kDefaultIconID, 1);
}

qel_CIcon vl_CIconRegistry::GetIconForKey(uint32_t ownerContext, int32_t id)
{
    if (id <= kLastResourceID)
        return GetIcon(id, 0);
    // GetIcon takes the owner from the shared context, so it is switched for this one lookup and
    // put back afterwards; otherwise later reads would resolve ids in the wrong document.
    const uint32_t saved = SwapOwnerContext(ownerContext);
    qel_CIcon icon = GetIcon(id, 0);
    RestoreOwnerContext(saved);
    return icon;
}

qel_CIcon vl_CIconRegistry::ReadIconReference(qel_CReadStream& stream) { return GetIcon(stream.ReadInt32(), 0); }

void vl_CIconRegistry::SetIcon(uint32_t ownerContext, int32_t id, const qel_CIcon& icon)
{
    mIcons[{ownerContext, id}] = icon;
}

int32_t vl_CIconRegistry::NextFreeId(uint32_t ownerContext) const
{
    // Resource ids held under the context are below the start value and do not count. The result
    // follows the highest id held, so gaps left lower down are not reused.
    int32_t next = kFirstPrivateID;
    for (const auto& entry : mIcons)
        if (entry.first.first == ownerContext && entry.first.second >= next)
            next = entry.first.second == INT32_MAX ? INT32_MAX : entry.first.second + 1;
    return next;
}

void vl_CIconRegistry::RemoveIconsOf(uint32_t ownerContext)
{
    // Erasing invalidates the iterator, so the loop continues from the one that erase returns.
    for (auto icon = mIcons.begin(); icon != mIcons.end();)
        icon = icon->first.first == ownerContext ? mIcons.erase(icon) : std::next(icon);
}

void vl_CIconRegistry::ForEachIcon(const std::function<void(uint32_t, int32_t)>& visitor) const
{
    // The keys are copied first, so a visitor may add or remove icons. It still gets the key of an
    // icon removed during the walk, and none for one added.
    std::vector<std::pair<uint32_t, int32_t>> keys;
    for (const auto& entry : mIcons)
        keys.push_back(entry.first);
    for (const auto& [context, id] : keys)
        visitor(context, id);
}

bool vl_CIconRegistry::FindIconByName(std::string_view name, int32_t& id, bool internal)
{
    return vl_UNamedIcons::FindIconByName(name, internal, id);
}

qel_CString vl_CIconRegistry::GetIconName(int32_t id, bool internal) { return vl_UNamedIcons::GetIconName(id, internal); }

void vl_CIconRegistry::WriteIcons(qel_CWriteStream& stream, uint32_t ownerContext) const
{
    vl_CDocumentContent::WriteIconTable(stream, GetIcons(ownerContext));
}

void vl_CIconRegistry::ReadIcons(qel_CReadStream& stream, uint32_t ownerContext)
{
    AddIcons(ownerContext, vl_CDocumentContent::ReadIconTable(stream));
}

std::vector<vl_SStoredIcon> vl_CIconRegistry::GetIcons(uint32_t ownerId) const
{
    std::vector<vl_SStoredIcon> records;
    for (const auto& [key, icon] : mIcons) {
        if (key.first != ownerId)
            continue;
        vl_SStoredIcon record;
        record.id = static_cast<uint32_t>(key.second);
        record.secondValue = static_cast<uint32_t>(icon.GetSizeClass());
        record.width = record.height = static_cast<uint32_t>(icon.GetPixelSize());
        record.format = kTableFormat;
        // Bytes that came from a file are handed back as they were, avoiding the loss of partial
        // transparency that encoding brings. An icon with neither buffers nor art gives a record
        // with empty picture and mask.
        if (icon.HasArchivalBuffers()) {
            record.picture = *icon.GetArchivalData();
            record.mask = *icon.GetArchivalMask();
        } else {
            EncodeIconArt(icon, record.picture, record.mask);
        }
        records.push_back(std::move(record));
    }
    return records;
}

void vl_CIconRegistry::AddIcons(uint32_t ownerId, std::vector<vl_SStoredIcon> icons)
{
    for (vl_SStoredIcon& record : icons) {
        const int32_t id = static_cast<int32_t>(record.id);
        // Decoding must precede the moves below, which empty the record. A picture that cannot be
        // decoded gives an icon without art.
        qel_CIcon icon = qel_CIcon::FromPlatformIcon(
            MakeIconArt(DecodeStoredDIB(record.picture), DecodeStoredDIB(record.mask)), id,
            static_cast<int32_t>(record.secondValue));
        // Bytes are kept only as a pair, even when decoding failed, so undecodable art is still
        // written back unchanged.
        if (!record.picture.empty() && !record.mask.empty()) {
            auto buffers = std::make_unique<qel_CIcon::SArchivalBuffers>();
            buffers->data = std::move(record.picture);
            buffers->mask = std::move(record.mask);
            icon.SetArchivalBuffers(std::move(buffers));
        }
        // A repeated id replaces the icon held before, so the last record wins.
        SetIcon(ownerId, id, icon);
    }
}

/*
 * Holds icons in one map keyed by owner context and id, and moves an owner's icons to and from
 * stored records. Ids up to 0xFFFF are resource icons, loaded on demand and kept under context 0;
 * higher ids are private and are looked up under the current mOwnerContext. That context is shared
 * state, so it must be set before GetIcon or ReadIconReference meets a private id, which
 * GetIconForKey does for a single call. WriteIcons and ReadIcons go through GetIcons and AddIcons.
 */
#include "vl_CIconRegistry.h"

#include "vl_CDocumentContent.h"
#include "vl_UIconBlocks.h"
#include "vl_UNamedIcons.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <climits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kLastResourceID = 0xFFFF;
constexpr int32_t kTableFormat = 2;

bool IsAlwaysSmall(int32_t id) { return id == 128 || id == 307 || id == 310 || id == 316; }

} // namespace

vl_CIconRegistry& vl_CIconRegistry::Instance()
{
    static vl_CIconRegistry registry;
    return registry;
}

bool vl_CIconRegistry::LoadResourceIcon(int32_t id, int32_t sizeClass, qel_CIcon& icon)
{
    try {
        // The default icon's id differs from the resource that holds its art, so it is translated
        // here; the map still files it under the id asked for.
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
    if (IsAlwaysSmall(id))
        sizeClass = 1;
    const bool isPrivate = id > kLastResourceID;
    // The size class is not part of the key: a held icon is returned at the size it was first
    // stored with, whatever size is asked for now.
    if (const auto held = mIcons.find({isPrivate ? mOwnerContext : 0, id}); held != mIcons.end())
        return held->second;
    qel_CIcon icon;
    // Private ids have no resource to load. For example, 70000 not held for the current owner
    // skips this step and ends as the default icon.
    if (!isPrivate && LoadResourceIcon(id, sizeClass, icon))
        return icon;
    if (id == kDefaultIconID)
        return qel_CIcon(); // not even the default icon has art
    // The default is filed under its own id, not the missing one, so an icon set later for that id
    // is found. The test above ends the recursion.
    return GetIcon(kDefaultIconID, 1);
}

qel_CIcon vl_CIconRegistry::GetIconForKey(uint32_t ownerContext, int32_t id)
{
    if (id <= kLastResourceID)
        return GetIcon(id, 0);
    // The owner's context is in force only for this lookup; putting the saved one back keeps later
    // GetIcon calls on their own owner.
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
    int32_t next = kFirstPrivateID;
    // The result lies above the highest private id held, so gaps are not reused: with
    // kFirstPrivateID and kFirstPrivateID + 4 held, the answer is kFirstPrivateID + 5.
    for (const auto& entry : mIcons)
        if (entry.first.first == ownerContext && entry.first.second >= next)
            next = entry.first.second == INT32_MAX ? INT32_MAX : entry.first.second + 1;
    return next;
}

void vl_CIconRegistry::RemoveIconsOf(uint32_t ownerContext)
{
    for (auto icon = mIcons.begin(); icon != mIcons.end();)
        icon = icon->first.first == ownerContext ? mIcons.erase(icon) : std::next(icon);
}

void vl_CIconRegistry::ForEachIcon(const std::function<void(uint32_t, int32_t)>& visitor) const
{
    // The keys are copied first so that a visitor may add or remove icons without upsetting the
    // loop; a key removed meanwhile is still visited.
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
        // Archival buffers are written out as they are, which spares the picture and mask a new
        // encoding; only icons without them are split and encoded.
        if (icon.HasArchivalBuffers()) {
            record.picture = *icon.GetArchivalData();
            record.mask = *icon.GetArchivalMask();
        } else {
            vl_UIconBlocks::SPixels picture;
            vl_UIconBlocks::SPixels mask;
            vl_UIconBlocks::SplitIconArt(icon, icon.GetPixelSize(), picture, mask);
            record.picture = vl_UIconBlocks::EncodeDIB(picture);
            record.mask = vl_UIconBlocks::EncodeDIB(mask);
        }
        records.push_back(std::move(record));
    }
    return records;
}

void vl_CIconRegistry::AddIcons(uint32_t ownerId, std::vector<vl_SStoredIcon> icons)
{
    for (vl_SStoredIcon& record : icons) {
        const int32_t id = static_cast<int32_t>(record.id);
        // Decoding has to come before the buffers are moved out of the record below.
        const vl_UIconBlocks::SPixels picture = vl_UIconBlocks::DecodeDIB(record.picture);
        const vl_UIconBlocks::SPixels mask = vl_UIconBlocks::DecodeDIB(record.mask);
        qel_CIcon icon = qel_CIcon::FromPlatformIcon(vl_UIconBlocks::MakeIconArt(picture, mask), id,
                                                     static_cast<int32_t>(record.secondValue));
        // The stored bytes are kept only when both parts are present, since GetIcons takes picture
        // and mask together.
        if (!record.picture.empty() && !record.mask.empty()) {
            auto buffers = std::make_unique<qel_CIcon::SArchivalBuffers>();
            buffers->data = std::move(record.picture);
            buffers->mask = std::move(record.mask);
            icon.SetArchivalBuffers(std::move(buffers));
        }
        // An icon already held under the same owner and id is replaced.
        SetIcon(ownerId, id, icon);
    }
}

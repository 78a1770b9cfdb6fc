#include "vl_CIconRegistry.h"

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
// id, size class, width, height, format, two empty blocks.
constexpr int32_t kSmallestEntry = 5 * 4 + 2 * 12;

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
    if (const auto held = mIcons.find({isPrivate ? mOwnerContext : 0, id}); held != mIcons.end())
        return held->second;
    qel_CIcon icon;
    if (!isPrivate && LoadResourceIcon(id, sizeClass, icon))
        return icon;
    if (id == kDefaultIconID)
        return qel_CIcon(); // not even the default icon has art
    return GetIcon(kDefaultIconID, 1);
}

qel_CIcon vl_CIconRegistry::GetIconForKey(uint32_t ownerContext, int32_t id)
{
    if (id <= kLastResourceID)
        return GetIcon(id, 0);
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
    std::vector<const std::pair<const std::pair<uint32_t, int32_t>, qel_CIcon>*> entries;
    for (const auto& entry : mIcons)
        if (entry.first.first == ownerContext)
            entries.push_back(&entry);
    stream.WriteInt32(static_cast<int32_t>(entries.size()));
    for (const auto* entry : entries) {
        const qel_CIcon& icon = entry->second;
        stream.WriteInt32(entry->first.second);
        stream.WriteInt32(icon.GetSizeClass());
        stream.WriteInt32(icon.GetPixelSize());
        stream.WriteInt32(icon.GetPixelSize());
        stream.WriteInt32(kTableFormat);
        if (icon.HasArchivalBuffers()) {
            for (const std::vector<uint8_t>* block : {icon.GetArchivalData(), icon.GetArchivalMask()})
                stream.WriteBytes(block->data(), static_cast<int32_t>(block->size()));
            continue;
        }
        vl_UIconBlocks::SPixels picture;
        vl_UIconBlocks::SPixels mask;
        vl_UIconBlocks::SplitIconArt(icon, icon.GetPixelSize(), picture, mask);
        vl_UIconBlocks::WriteBlock(stream, picture);
        vl_UIconBlocks::WriteBlock(stream, mask);
    }
}

void vl_CIconRegistry::ReadIcons(qel_CReadStream& stream, uint32_t ownerContext)
{
    const int32_t count = stream.ReadInt32();
    stream.CheckCount(count, kSmallestEntry, "icon table");
    std::vector<std::pair<int32_t, qel_CIcon>> read;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = stream.ReadInt32();
        const int32_t sizeClass = stream.ReadInt32();
        stream.SkipBytes(12); // width, height and format: the blocks say what they hold
        std::vector<uint8_t> pictureBlock = vl_UIconBlocks::ReadBlock(stream);
        std::vector<uint8_t> maskBlock = vl_UIconBlocks::ReadBlock(stream);
        const vl_UIconBlocks::SPixels picture = vl_UIconBlocks::DecodeBlock(pictureBlock);
        const vl_UIconBlocks::SPixels mask = vl_UIconBlocks::DecodeBlock(maskBlock);
        qel_CIcon icon = qel_CIcon::FromPlatformIcon(vl_UIconBlocks::MakeIconArt(picture, mask), id, sizeClass);
        if (!picture.IsEmpty() && !mask.IsEmpty()) {
            auto buffers = std::make_unique<qel_CIcon::SArchivalBuffers>();
            buffers->data = std::move(pictureBlock);
            buffers->mask = std::move(maskBlock);
            icon.SetArchivalBuffers(std::move(buffers));
        }
        read.emplace_back(id, std::move(icon));
    }
    for (const auto& [id, icon] : read)
        SetIcon(ownerContext, id, icon);
}

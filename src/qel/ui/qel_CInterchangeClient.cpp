/*
 * Format codes are turned into platform types for the queries, and data holders pass through a
 * cache keyed by item and code. GetFormatData lends a cached holder, while TakeFormatData gives it
 * away: a pointer lent earlier then lives only as long as the taker keeps the holder, and the next
 * request reads again.
 */
#include "qel_CInterchangeClient.h"

#include "qel_CInterchangeFormatData.h"
#include "qel_UInterchangeFormats.h"

qel_CInterchangeClient::~qel_CInterchangeClient() = default;

bool qel_CInterchangeClient::IsEmpty() const
{
    return GetItemCount() == 0;
}

bool qel_CInterchangeClient::HasFormat(qel_FourCC code, int32_t item) const
{
    return HasPlatformType(MapFormatCode(code), item);
}

bool qel_CInterchangeClient::HasPlatformType(const std::string& type, int32_t item) const
{
    if (!IsItem(item))
        return false;
    const int32_t count = GetPlatformTypeCount(item);
    for (int32_t i = 0; i < count; ++i) {
        if (qel_UInterchangeFormats::SameFlavorType(GetPlatformType(i, item), type))
            return true;
    }
    return false;
}

int32_t qel_CInterchangeClient::GetFormatSize(qel_FourCC code, int32_t item)
{
    // Asking for the size reads and caches the whole format, so a following GetFormatData needs no
    // second read.
    const qel_CInterchangeFormatData* holder = GetFormatData(code, item);
    return holder != nullptr ? holder->GetSize() : 0;
}

qel_CInterchangeFormatData* qel_CInterchangeClient::GetFormatData(qel_FourCC code, int32_t item)
{
    const auto key = std::make_pair(item, code);
    // The cache comes before the item check, so a holder already read is answered without asking
    // for the item count.
    if (auto found = mCache.find(key); found != mCache.end())
        return found->second.get();
    if (!IsItem(item))
        return nullptr;
    std::unique_ptr<qel_CInterchangeFormatData> holder = ReadFormatData(code, item);
    if (holder == nullptr)
        return nullptr;
    return mCache.emplace(key, std::move(holder)).first->second.get();
}

std::unique_ptr<qel_CInterchangeFormatData> qel_CInterchangeClient::TakeFormatData(qel_FourCC code, int32_t item)
{
    if (auto found = mCache.find(std::make_pair(item, code)); found != mCache.end()) {
        // Moved out before the erase, which would otherwise delete the holder.
        std::unique_ptr<qel_CInterchangeFormatData> holder = std::move(found->second);
        mCache.erase(found);
        return holder;
    }
    if (!IsItem(item))
        return nullptr;
    return ReadFormatData(code, item);
}

std::string MapFormatCode(qel_FourCC code)
{
    return qel_UInterchangeFormats::MapFormatToFlavorType(code);
}

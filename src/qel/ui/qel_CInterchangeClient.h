// qel_CInterchangeClient: the framework's view of one source of formats, the clipboard or
// a drag passing over a window.
#pragma once

#include "qel_CInterchangeFormatData.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

// Answers whether an item offers a format and hands out the format's bytes as holders.
// Each (item, format) pair is read from the platform at most once: GetFormatData keeps
// what it read until the client is destroyed. Platform types are MIME types
// (qel_UInterchangeFormats::MapFormatToFlavorType). Items are numbered from 0; an item
// outside 0..GetItemCount()-1 offers nothing. Main thread.
class qel_CInterchangeClient {
public:
    qel_CInterchangeClient() = default;
    qel_CInterchangeClient(const qel_CInterchangeClient&) = delete;
    qel_CInterchangeClient& operator=(const qel_CInterchangeClient&) = delete;
    // Deletes every cached holder.
    virtual ~qel_CInterchangeClient();

    // GetItemCount() == 0.
    virtual bool IsEmpty() const;
    // The clipboard has one item; a drag one per dragged thing.
    virtual int32_t GetItemCount() const = 0;
    // The item offers the code's platform type.
    virtual bool HasFormat(qel_FourCC code, int32_t item) const;
    // One of the item's platform types names the same MIME type (SameFlavorType).
    virtual bool HasPlatformType(const std::string& type, int32_t item) const;
    virtual int32_t GetPlatformTypeCount(int32_t item) const = 0;
    // The type at index 0..GetPlatformTypeCount(item)-1.
    virtual std::string GetPlatformType(int32_t index, int32_t item) const = 0;
    // The size of GetFormatData's holder; 0 when the item does not offer the format.
    virtual int32_t GetFormatSize(qel_FourCC code, int32_t item);
    // The format's holder, owned by the client and valid until the client is destroyed;
    // the first call for a pair reads it (ReadFormatData), later calls answer the same
    // holder. Null when the item does not offer the format (nothing is cached then).
    // Errors of the read pass through and leave nothing cached.
    virtual qel_CInterchangeFormatData* GetFormatData(qel_FourCC code, int32_t item);
    // The format's holder, handed to the caller: the cached one, which leaves the cache,
    // or else a fresh read that is not cached. Null when not offered.
    virtual std::unique_ptr<qel_CInterchangeFormatData> TakeFormatData(qel_FourCC code, int32_t item);
    // Reads the format's bytes from the platform into a new holder; null when the item
    // does not offer it.
    virtual std::unique_ptr<qel_CInterchangeFormatData> ReadFormatData(qel_FourCC code, int32_t item) = 0;

protected:
    bool IsItem(int32_t item) const { return item >= 0 && item < GetItemCount(); }

private:
    // Ordered by item, then by code.
    std::map<std::pair<int32_t, qel_FourCC>, std::unique_ptr<qel_CInterchangeFormatData>> mCache;
};

// A drag passing over a window or dropped on it. The drop result starts true; a drop
// target may set it false to refuse the drop, and the drop reports it back.
class qel_CDragClient : public qel_CInterchangeClient {
public:
    virtual bool GetDropResult() const { return mDropResult; }
    virtual void SetDropResult(bool result) { mDropResult = result; }

private:
    bool mDropResult = true;
};

// MapFormatToFlavorType: the platform type the clients ask the platform for.
std::string MapFormatCode(qel_FourCC code);

// qel_CInterchangeFormatData: the bytes of one clipboard or drag format, and the
// factories that make them.
#pragma once

#include "qel_CHandleHolder.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>
#include <string_view>

// One format's bytes: a format code and a block of bytes that readers and writers use in
// place (qel_CInterchangeReadStream, qel_CInterchangeWriteStream). A plain holder owns a
// buffer it allocated; its creation bytes are that buffer. Release drops the current data
// (GetData null, GetSize 0) but a plain holder's buffer stays until the holder is
// destroyed, so creation bytes taken out remain valid as long as the holder lives.
// Owned by whoever the factory or client handed it to. Main thread.
class qel_CInterchangeFormatData {
public:
    // A plain holder over a buffer of size bytes that it takes over (size >= 0).
    qel_CInterchangeFormatData(qel_FourCC code, std::unique_ptr<uint8_t[]> buffer, int32_t size);
    qel_CInterchangeFormatData(const qel_CInterchangeFormatData&) = delete;
    qel_CInterchangeFormatData& operator=(const qel_CInterchangeFormatData&) = delete;
    virtual ~qel_CInterchangeFormatData();

    // The bytes the holder was made from; null and 0 for a handle holder.
    virtual void GetCreationBytes(const void*& bytes, int32_t& size) const;
    // GetCreationBytes, then Release.
    virtual void TakeCreationBytes(const void*& bytes, int32_t& size);
    virtual bool IsValid() const { return true; }
    // The current bytes; null after Release.
    virtual const void* GetData() const { return mData; }
    virtual void* GetData() { return mData; }
    // The current length; 0 after Release.
    virtual int32_t GetSize() const { return mSize; }
    virtual bool IsHandle() const { return false; }
    // The block a handle holder owns; null for a plain holder and after Release.
    virtual qel_CHandleHolder* GetHandle() { return nullptr; }
    // Clears the current data.
    virtual void Release();

    qel_FourCC GetFormatCode() const { return mCode; }

protected:
    // For holders whose bytes live elsewhere: no creation bytes, no current data yet.
    explicit qel_CInterchangeFormatData(qel_FourCC code);
    void SetCurrentData(void* data, int32_t size);

private:
    const void* mCreationBytes = nullptr;
    int32_t mCreationSize = 0;
    qel_FourCC mCode;
    std::unique_ptr<uint8_t[]> mBuffer;
    void* mData = nullptr;
    int32_t mSize = 0;
};

// A holder that owns a block of bytes (qel_CHandleHolder), such as a platform's clipboard
// data handed over whole. Release frees the block.
class qel_CHandleFormatData : public qel_CInterchangeFormatData {
public:
    // Takes the block over. Throws qel_XMemoryError for a block larger than
    // qel_CHandleHolder::kMaxBlockSize.
    qel_CHandleFormatData(qel_FourCC code, qel_CHandleHolder::Block block);
    ~qel_CHandleFormatData() override;

    bool IsHandle() const override { return true; }
    qel_CHandleHolder* GetHandle() override { return mHandle.HasHandle() ? &mHandle : nullptr; }
    void Release() override;

private:
    qel_CHandleHolder mHandle;
};

// A plain holder with a new buffer of size bytes, zeroed, to write a format into. Throws
// qel_XFormatError for a negative size and qel_XMemoryError for one larger than
// qel_CHandleHolder::kMaxBlockSize (sizes may come from outside the program).
std::unique_ptr<qel_CInterchangeFormatData> MakeFormatData(qel_FourCC code, int32_t size);
// MakeFormatData, then the size bytes copied in (bytes may be null when size is 0).
std::unique_ptr<qel_CInterchangeFormatData> MakeFormatDataCopy(qel_FourCC code, const void* bytes, int32_t size);
// A 'Qtxt' holder with the bytes of the text, no terminator; size 0 for an empty text.
std::unique_ptr<qel_CInterchangeFormatData> MakeTextFormatData(std::string_view text);
// A handle holder that takes the block over.
std::unique_ptr<qel_CInterchangeFormatData> MakeHandleFormatData(qel_FourCC code, qel_CHandleHolder::Block block);

// Memory sinks: a caller's buffer, a buffer of the sink's own, and one data item of the
// clipboard or a drag.
#pragma once

#include "qel_CSink.h"

#include <memory>

// A sink over a buffer the caller owns and keeps alive: capacity bytes of room, of which
// the first length hold data; reading and writing happen at the position. Writing past
// the capacity stores what fits and throws qel_XOverflowError; it never grows.
class qel_CMemorySink : public qel_CSink {
public:
    qel_CMemorySink() = default;
    // Position 0.
    qel_CMemorySink(void* buffer, int32_t capacity, int32_t length);
    // Re-points the sink at another buffer; the position becomes 0.
    void SetBuffer(void* buffer, int32_t capacity, int32_t length);

    int32_t ReadableCount() const override { return Unread(); }
    int32_t WritableCount() const override { return Room(); }
    int32_t GetLength() const override { return mLength; }
    // Kept within 0..capacity, so that no read reaches past the buffer.
    void SetLength(int32_t length) override;
    int32_t GetPosition() const override { return mPosition; }
    // A negative position is taken as 0.
    void SetPosition(int32_t position) override { mPosition = position < 0 ? 0 : position; }
    void Reset() override;
    bool ReadSome(void* dst, int32_t& n) override;
    void Read(void* dst, int32_t n) override;

    const unsigned char* GetBuffer() const { return mBuffer; }
    unsigned char* GetBuffer() { return mBuffer; }
    int32_t GetCapacity() const { return mCapacity; }

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    // What reading and writing go by, whatever a subclass reports as its counts.
    int32_t Unread() const { return mLength > mPosition ? mLength - mPosition : 0; }
    int32_t Room() const { return mCapacity > mPosition ? mCapacity - mPosition : 0; }

    unsigned char* mBuffer = nullptr;
    int32_t mCapacity = 0;
    int32_t mLength = 0;
    int32_t mPosition = 0;
};

// A memory sink over a buffer of its own, capacity bytes fixed at construction (zeroed),
// freed with the sink. It does not grow.
class qel_CAllocMemorySink : public qel_CMemorySink {
public:
    explicit qel_CAllocMemorySink(int32_t capacity);

private:
    std::unique_ptr<unsigned char[]> mStorage;
};

// A memory sink for reading one clipboard or drag data item: capacity and length are both
// the item's size. The item's bytes belong to the caller and must outlive the sink.
class qel_CInterchangeDataSink : public qel_CMemorySink {
public:
    qel_CInterchangeDataSink(const void* bytes, int32_t size);

    // The item is read-only: writing throws qel_XOverflowError.
    int32_t WritableCount() const override { return 0; }

protected:
    void DoWrite(const void* src, int32_t n) override;
};

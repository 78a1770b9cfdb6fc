// Buffering sinks over another sink: read-ahead and write-behind, for files and downloads.
#pragma once

#include "qel_CMemorySink.h"
#include "qel_CSinkAdapter.h"

#include <memory>

// A sink adapter with a buffer between its user and the inner sink (borrowed, never
// freed).
class qel_CBufferedSinkABC : public qel_CSinkAdapter {
public:
    using qel_CSinkAdapter::qel_CSinkAdapter;

    virtual int32_t BufferCapacity() const = 0;
    virtual int32_t BufferSpace() const { return BufferCapacity() - BufferedCount(); }
    virtual int32_t BufferedCount() const = 0;
    // Read side: takes exactly n bytes out of the buffer. Write side: appends n bytes to
    // it, throwing qel_XOverflowError when they do not fit.
    virtual void TransferBuffer(void* bytes, int32_t n) = 0;
};

// Reads ahead from the inner sink in blocks of the buffer's size. Read-only: writing
// throws qel_XOverflowError. Its position is the inner sink's less what waits unread.
class qel_CBufferedReadSinkABC : public qel_CBufferedSinkABC {
public:
    using qel_CBufferedSinkABC::qel_CBufferedSinkABC;

    int32_t ReadableCount() const override;
    int32_t GetPosition() const override { return Inner().GetPosition() - BufferedCount(); }
    // Discards the read-ahead, then positions the inner sink.
    void SetPosition(int32_t position) override;
    void Reset() override;
    bool ReadSome(void* dst, int32_t& n) override;

    // Refills the (empty) buffer from the inner sink; answers whether more may follow.
    virtual bool FillBuffer() = 0;

protected:
    void DoWrite(const void* src, int32_t n) override;
};

class qel_CBufferedReadSink : public qel_CBufferedReadSinkABC {
public:
    // bufferSize below 1 is taken as 1.
    qel_CBufferedReadSink(qel_CSink& inner, int32_t bufferSize);

    // Discards the read-ahead.
    void Flush() override;
    bool ReadSome(void* dst, int32_t& n) override;
    int32_t BufferCapacity() const override { return mBuffer.GetCapacity(); }
    int32_t BufferedCount() const override { return mBuffer.ReadableCount(); }
    void TransferBuffer(void* bytes, int32_t n) override { mBuffer.Read(bytes, n); }
    bool FillBuffer() override;

private:
    qel_CAllocMemorySink mBuffer;
};

// Collects writes in its buffer and passes them on in blocks. Write-only. Its position
// is the inner sink's plus what waits in the buffer. Destroying it flushes, swallowing
// errors: callers that must know whether the last bytes arrived call Flush first.
class qel_CBufferedWriteSinkABC : public qel_CBufferedSinkABC {
public:
    using qel_CBufferedSinkABC::qel_CBufferedSinkABC;

    int32_t ReadableCount() const override { return Inner().ReadableCount(); }
    int32_t WritableCount() const override;
    int32_t GetPosition() const override { return Inner().GetPosition() + BufferedCount(); }
    // Flushes, then positions the inner sink.
    void SetPosition(int32_t position) override;
    void Reset() override;
    bool ReadSome(void* dst, int32_t& n) override;

protected:
    void DoWrite(const void* src, int32_t n) override;
};

class qel_CBufferedWriteSink : public qel_CBufferedWriteSinkABC {
public:
    // bufferSize below 1 is taken as 1.
    qel_CBufferedWriteSink(qel_CSink& inner, int32_t bufferSize);
    ~qel_CBufferedWriteSink() override;

    // Writes the waiting bytes to the inner sink and empties the buffer.
    void Flush() override;
    int32_t BufferCapacity() const override { return mBuffer.GetCapacity(); }
    int32_t BufferedCount() const override { return mBuffer.GetLength(); }
    void TransferBuffer(void* bytes, int32_t n) override { mBuffer.Write(bytes, n); }

private:
    qel_CAllocMemorySink mBuffer;
};

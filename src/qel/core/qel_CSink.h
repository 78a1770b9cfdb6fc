// qel_CSink: the framework's byte source and byte destination, base of every sink.
#pragma once

#include <cstdint>

// A sink reads bytes from, or writes bytes to, some storage (memory, a file, another
// sink). Typed streams (qel_CReadStream, qel_CWriteStream) sit on exactly one sink each.
// All counts, lengths and positions are signed 32-bit; a readable or writable count of
// kUnknownCount means that no limit is known.
// Sinks are not shared between threads: all use is on the thread that owns the stream.
class qel_CSink {
public:
    static constexpr int32_t kUnknownCount = 0x7FFFFFFF;

    qel_CSink() = default;
    qel_CSink(const qel_CSink&) = delete;
    qel_CSink& operator=(const qel_CSink&) = delete;
    virtual ~qel_CSink();

    virtual bool CanRead() const { return ReadableCount() > 0; }
    virtual bool CanWrite() const { return WritableCount() > 0; }
    // Bytes that can still be read, at most; kUnknownCount when the sink cannot tell.
    // Readers of stored counts check them against this before they allocate.
    virtual int32_t ReadableCount() const { return 0; }
    // Whether the bytes ReadableCount counts are there to be read, so that a reader may
    // allocate for a count checked against it. False for a sink that cannot tell, and for
    // a limit laid over one: its count is then only the limit, which a false length in
    // the stream sets.
    virtual bool HasExactReadableCount() const { return ReadableCount() != kUnknownCount; }
    virtual int32_t WritableCount() const { return 0; }
    virtual int32_t GetLength() const { return 0; }
    virtual void SetLength(int32_t /*length*/) {}
    virtual int32_t GetPosition() const { return 0; }
    virtual void SetPosition(int32_t /*position*/) {}
    // Calls Flush; sinks over storage also rewind and empty it.
    virtual void Reset() { Flush(); }
    virtual void Flush() {}
    // Writes all n bytes or throws (qel_XOverflowError when the sink is full; the bytes
    // that fitted stay written).
    virtual void Write(const void* src, int32_t n) { DoWrite(src, n); }
    // Reads up to n bytes into dst, sets n to the number read and answers whether more
    // bytes may follow.
    virtual bool ReadSome(void* dst, int32_t& n) = 0;
    // Reads exactly n bytes; nothing when n <= 0. Throws qel_XUnderflowError, after
    // copying the bytes that were there, when fewer than n can be read.
    virtual void Read(void* dst, int32_t n);
    // Says that about n more bytes are to be written at the position, so that a sink that
    // grows may take the room at once; changes no byte, length or position. Nothing for
    // sinks that do not grow.
    virtual void Reserve(int32_t /*n*/) {}

protected:
    virtual void DoWrite(const void* src, int32_t n) = 0;

    // For sinks over contiguous bytes: copies min(n, available) bytes (none when n <= 0)
    // from bytes to dst and answers how many.
    static int32_t CopyAvailable(const unsigned char* bytes, int32_t available, void* dst, int32_t n);
};

// qel_CDequeSink: a growable in-memory byte store with a position.
#pragma once

#include "qel_CSink.h"

#include <span>
#include <vector>

// Owns its bytes. Writing at the position overwrites and extends the store (a write that
// starts past the end first fills the gap with zero bytes); reading stops at the end.
// It grows up to 0x7FFFFFFF bytes; beyond that a write throws qel_XOverflowError.
class qel_CDequeSink : public qel_CSink {
public:
    qel_CDequeSink() = default;

    int32_t ReadableCount() const override { return Unread(); }
    int32_t WritableCount() const override { return kUnknownCount; }
    int32_t GetLength() const override { return static_cast<int32_t>(mBytes.size()); }
    // Truncates or extends with zero bytes; the position stays where it was.
    void SetLength(int32_t length) override;
    int32_t GetPosition() const override { return mPosition; }
    // A negative position is taken as 0.
    void SetPosition(int32_t position) override { mPosition = position < 0 ? 0 : position; }
    // Drops all bytes and rewinds.
    void Reset() override;
    bool ReadSome(void* dst, int32_t& n) override;
    void Read(void* dst, int32_t n) override;

    // The bytes held, valid until the next change of the sink.
    std::span<const unsigned char> GetBytes() const { return mBytes; }
    // Makes room for n more bytes at the position, so that a write of that many is one copy
    // into memory taken once, not a store that grows in steps; changes no byte, length or
    // position. Room grows at least twofold, so that many small reservations in a row cost
    // no more than the writes would. Nothing for n <= 0 or when the room is there; room
    // past the largest store is not taken (the write refuses it).
    void Reserve(int32_t n) override;

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    int32_t Unread() const;

    std::vector<unsigned char> mBytes;
    int32_t mPosition = 0;
};

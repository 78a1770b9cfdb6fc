// qel_CStream: base of the typed streams, a sink and a byte order.
#pragma once

#include "qel_CSink.h"

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the stream byte order assumes a little-endian machine");

// A typed stream reads or writes values on one sink that it borrows (the sink must
// outlive the stream). With the swap flag set, multi-byte values are stored with their
// bytes reversed relative to the machine, that is big-endian: documents, preferences,
// clipboard and drag data. Streams over data that stays in memory leave it clear.
class qel_CStream {
public:
    qel_CStream(qel_CSink& sink, bool swapBytes) : mSink(&sink), mSwap(swapBytes) {}
    qel_CStream(const qel_CStream&) = delete;
    qel_CStream& operator=(const qel_CStream&) = delete;
    virtual ~qel_CStream();

    virtual bool SwapsBytes() const { return mSwap; }
    qel_CSink& GetSink() const { return *mSink; }

protected:
    uint16_t Order(uint16_t v) const { return mSwap ? __builtin_bswap16(v) : v; }
    uint32_t Order(uint32_t v) const { return mSwap ? __builtin_bswap32(v) : v; }
    uint64_t Order(uint64_t v) const { return mSwap ? __builtin_bswap64(v) : v; }

    qel_CSink* mSink;
    bool mSwap;
};

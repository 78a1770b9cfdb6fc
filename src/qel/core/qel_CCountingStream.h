// qel_CCountingStream: a write stream that only counts the bytes written to it.
#pragma once

#include "qel_CCountingSink.h"
#include "qel_CWriteStream.h"

namespace qel_Private {
// Holds the counting sink so that it is built before the stream that writes to it.
struct SCountingSinkHolder {
    qel_CCountingSink mCounter;
};
} // namespace qel_Private

// Measures how many bytes a sequence of writes produces; byte order is irrelevant, so the
// swap flag is clear.
class qel_CCountingStream : private qel_Private::SCountingSinkHolder, public qel_CWriteStream {
public:
    qel_CCountingStream() : qel_CWriteStream(mCounter, false) {}

    int32_t GetCount() const { return mCounter.GetLength(); }
};

// qel_CBufferedFileReadSink: a read-ahead sink over a file of its own, for reading whole
// documents in 16 KB blocks.
#pragma once

#include "qel_CBufferedSink.h"
#include "qel_CFileSink.h"

namespace qel_NBufferedFileReadSink {
// Holds the file sink, so that it exists before the buffered reader over it and goes
// after it.
struct SFileSinkHolder {
    explicit SFileSinkHolder(qel_CBaseFile& file) : fileSink(file) {}
    qel_CFileSink fileSink;
};
} // namespace qel_NBufferedFileReadSink

// Reads the file from its current position through a 16384-byte buffer. Read-only, as the
// buffered reader is. The file is borrowed and must stay open while the sink lives.
class qel_CBufferedFileReadSink : private qel_NBufferedFileReadSink::SFileSinkHolder, public qel_CBufferedReadSink {
public:
    static constexpr int32_t kBufferSize = 0x4000;

    explicit qel_CBufferedFileReadSink(qel_CBaseFile& file);
};

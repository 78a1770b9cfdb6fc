// qel_COStreamSink: a write-only sink that passes its bytes on to a standard output stream.
#pragma once

#include "qel_CSink.h"

#include <ostream>

// Writes go to the stream unchanged; as much may be written as a 32-bit count allows.
// Nothing can be read. The stream is borrowed and must outlive the sink. A write the
// stream refuses (it goes bad) throws qel_XPlatformError -36 naming the byte count, so a
// failed upload or save is never taken for a written one. One thread at a time.
class qel_COStreamSink : public qel_CSink {
public:
    explicit qel_COStreamSink(std::ostream& stream) : mStream(stream) {}

    int32_t WritableCount() const override { return 2147483647; }
    bool ReadSome(void* dst, int32_t& n) override;
    void Flush() override;

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    std::ostream& mStream;
};

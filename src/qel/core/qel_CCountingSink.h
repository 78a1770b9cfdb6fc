// qel_CCountingSink: counts the bytes written to it and discards them.
#pragma once

#include "qel_CSink.h"

// Measures streamed sizes: its length is the total of all writes since construction or
// the last Reset. Nothing can be read. A total beyond 0x7FFFFFFF throws
// qel_XOverflowError, since no stream length can hold it.
class qel_CCountingSink : public qel_CSink {
public:
    qel_CCountingSink() = default;

    int32_t WritableCount() const override { return kUnknownCount; }
    int32_t GetLength() const override { return mTotal; }
    void Reset() override { mTotal = 0; }
    // Counts n bytes without being given them (what an object whose size is known adds);
    // throws as a write of n bytes would.
    void Add(int32_t n) { DoWrite(nullptr, n); }
    bool ReadSome(void* dst, int32_t& n) override;

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    int32_t mTotal = 0;
};

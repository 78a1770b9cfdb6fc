// Sinks for tests: memory that hides how much it holds, and memory that hands out one
// byte per call, to run readers through every way a sink may deliver.
#pragma once

#include "qel_CMemorySink.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Reads from a copy of the bytes given, reporting kUnknownCount as its readable count
// (as a download does), and optionally delivering at most one byte per ReadSome.
class qel_CTestReadSink : public qel_CSink {
public:
    explicit qel_CTestReadSink(std::vector<unsigned char> bytes, bool knowsCount = false, bool byteAtATime = false)
        : mBytes(std::move(bytes)), mKnowsCount(knowsCount), mByteAtATime(byteAtATime)
    {
    }

    int32_t ReadableCount() const override
    {
        return mKnowsCount ? static_cast<int32_t>(mBytes.size() - mPos) : kUnknownCount;
    }
    int32_t GetPosition() const override { return static_cast<int32_t>(mPos); }
    int32_t GetLength() const override { return static_cast<int32_t>(mBytes.size()); }
    bool ReadSome(void* dst, int32_t& n) override
    {
        const size_t left = mBytes.size() - mPos;
        size_t k = std::min(static_cast<size_t>(std::max(n, int32_t{0})), left);
        if (mByteAtATime)
            k = std::min<size_t>(k, 1);
        std::copy_n(mBytes.begin() + static_cast<long>(mPos), k, static_cast<unsigned char*>(dst));
        mPos += k;
        n = static_cast<int32_t>(k);
        return mPos < mBytes.size();
    }

protected:
    void DoWrite(const void* /*src*/, int32_t /*n*/) override {}

private:
    std::vector<unsigned char> mBytes;
    size_t mPos = 0;
    bool mKnowsCount;
    bool mByteAtATime;
};

inline std::vector<unsigned char> qel_TestBytes(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

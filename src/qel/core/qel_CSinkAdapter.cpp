#include "qel_CSinkAdapter.h"

#include "qel_Exceptions.h"

#include <algorithm>

namespace {

constexpr int32_t kScratchSize = 4096;

} // namespace

qel_CLimitingReadSink::qel_CLimitingReadSink(qel_CSink& inner, int32_t limit)
    : qel_CSinkAdapter(inner), mRemainder(std::max(limit, int32_t{0}))
{
}

qel_CLimitingReadSink::~qel_CLimitingReadSink()
{
    // Skipping is best effort here: a destructor cannot report, and a sink that has run
    // dry leaves nothing to skip.
    unsigned char scratch[kScratchSize];
    try {
        while (mRemainder > 0) {
            int32_t k = std::min(mRemainder, kScratchSize);
            const bool more = ReadSome(scratch, k);
            if (k <= 0 || !more)
                break;
        }
    } catch (...) {
    }
}

int32_t qel_CLimitingReadSink::ReadableCount() const
{
    return std::min(Inner().ReadableCount(), mRemainder);
}

bool qel_CLimitingReadSink::ReadSome(void* dst, int32_t& n)
{
    int32_t k = std::clamp(n, int32_t{0}, mRemainder);
    // The inner sink's answer stands for its readable count, which for limits nested
    // inside limits would cost a call per level to ask again.
    bool innerMore = true;
    if (k > 0) {
        innerMore = ReadSomeFromInner(dst, k);
        mRemainder -= k;
    } else {
        innerMore = Inner().CanRead();
    }
    n = k;
    return innerMore && mRemainder > 0;
}

void qel_CLimitingReadSink::DoWrite(const void* /*src*/, int32_t n)
{
    if (n > 0)
        throw qel_XOverflowError();
}

qel_CLimitingWriteSink::qel_CLimitingWriteSink(qel_CSink& inner, int32_t limit)
    : qel_CSinkAdapter(inner), mRemainder(std::max(limit, int32_t{0}))
{
}

qel_CLimitingWriteSink::~qel_CLimitingWriteSink()
{
    const unsigned char zeros[kScratchSize] = {};
    try {
        while (mRemainder > 0 && Inner().CanWrite()) {
            const int32_t k = std::min({mRemainder, kScratchSize, Inner().WritableCount()});
            WriteToInner(zeros, k);
            mRemainder -= k;
        }
    } catch (...) {
    }
}

int32_t qel_CLimitingWriteSink::WritableCount() const
{
    return std::min(Inner().WritableCount(), mRemainder);
}

bool qel_CLimitingWriteSink::ReadSome(void* /*dst*/, int32_t& n)
{
    n = 0;
    return false;
}

void qel_CLimitingWriteSink::DoWrite(const void* src, int32_t n)
{
    if (n <= 0)
        return;
    const int32_t k = std::min(n, mRemainder);
    if (k > 0) {
        WriteToInner(src, k);
        mRemainder -= k;
    }
    if (k < n)
        throw qel_XOverflowError();
}

#include "qel_CSinkAdapter.h"

#include "qel_Exceptions.h"

#include <algorithm>

namespace {

constexpr int32_t kScratchSize = 4096;

} // namespace

qel_CLimitingReadSink::qel_CLimitingReadSink(qel_CSink& inner, int32_t limit)
    : qel_CSinkAdapter(inner), mOuter(dynamic_cast<qel_CLimitingReadSink*>(&inner)),
      mRoot(mOuter != nullptr ? mOuter->mRoot : inner), mRemainder(std::max(limit, int32_t{0}))
{
    if (mOuter != nullptr) {
        mOuter->Settle();
        mUnder = std::min(mOuter->mRemainder, mOuter->mUnder);
        mFormerOver = mOuter->mOver;
        mOuter->mOver = this;
    }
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
    if (mOuter != nullptr) {
        Settle();
        mOuter->Take(mUncounted);
        qel_CLimitingReadSink** link = &mOuter->mOver;
        while (*link != nullptr && *link != this)
            link = &(*link)->mFormerOver;
        if (*link == this)
            *link = mFormerOver;
    }
}

void qel_CLimitingReadSink::Take(int32_t n) const
{
    mRemainder -= n;
    if (mOuter != nullptr) {
        mUnder -= n;
        mUncounted += n;
    }
}

void qel_CLimitingReadSink::Settle() const
{
    for (qel_CLimitingReadSink* over = mOver; over != nullptr; over = over->mFormerOver) {
        over->Settle();
        Take(over->mUncounted);
        over->mUncounted = 0;
    }
}

int32_t qel_CLimitingReadSink::ReadableCount() const
{
    Settle();
    return std::min({mRoot.ReadableCount(), mRemainder, mUnder});
}

bool qel_CLimitingReadSink::ReadSome(void* dst, int32_t& n)
{
    // The limits under this one clamp the read as they would pass it on; the first sink's
    // answer stands for its readable count, which would otherwise cost a call to ask again.
    if (mOver != nullptr)
        Settle();
    const int32_t k = std::clamp(n, int32_t{0}, std::min(mRemainder, mUnder));
    bool innerMore = true;
    if (k > 0) {
        n = k;
        innerMore = mRoot.ReadSome(dst, n);
        Take(n);
    } else {
        n = 0;
        innerMore = mOuter == nullptr ? mRoot.CanRead() : mUnder > 0 && mRoot.ReadableCount() > 0;
    }
    return innerMore && mRemainder > 0 && mUnder > 0;
}

void qel_CLimitingReadSink::Read(void* dst, int32_t n)
{
    if (n <= 0 || mOver != nullptr || n > mRemainder || n > mUnder) {
        qel_CSink::Read(dst, n);
        return;
    }
    int32_t k = n;
    const bool more = mRoot.ReadSome(dst, k);
    if (k <= 0 || k == n) {
        Take(std::max(k, int32_t{0}));
        if (k <= 0)
            throw qel_XUnderflowError();
        return;
    }
    Take(k);
    // The rest is asked for as the sink's Read asks, which reports a shortfall.
    if (!more || mRemainder <= 0 || mUnder <= 0)
        throw qel_XUnderflowError();
    qel_CSink::Read(static_cast<unsigned char*>(dst) + k, n - k);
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

// Sinks over another sink: the forwarding adapter and the limiting sinks that cut one
// object layer out of a stream.
#pragma once

#include "qel_CSink.h"

// Forwards the sink operations to an inner sink that it borrows: the inner sink must
// outlive the adapter, which never frees it. Flush is not forwarded.
class qel_CSinkAdapter : public qel_CSink {
public:
    explicit qel_CSinkAdapter(qel_CSink& inner) : mInner(inner) {}

    int32_t ReadableCount() const override { return mInner.ReadableCount(); }
    bool HasExactReadableCount() const override { return mInner.HasExactReadableCount(); }
    int32_t WritableCount() const override { return mInner.WritableCount(); }
    int32_t GetLength() const override { return mInner.GetLength(); }
    void SetLength(int32_t length) override { mInner.SetLength(length); }
    int32_t GetPosition() const override { return mInner.GetPosition(); }
    void SetPosition(int32_t position) override { mInner.SetPosition(position); }
    void Flush() override {}

protected:
    qel_CSink& Inner() const { return mInner; }
    bool ReadSomeFromInner(void* dst, int32_t& n) { return mInner.ReadSome(dst, n); }
    void WriteToInner(const void* src, int32_t n) { mInner.Write(src, n); }

private:
    qel_CSink& mInner;
};

// Lets at most limit bytes be read from the inner sink; its length is what is still
// allowed. Its readable count is exact only when the inner sink's is. Writing throws
// qel_XOverflowError. Destroying it skips the rest of its allowance in the inner sink,
// swallowing any error on the way (a reader that wants such errors skips explicitly
// first).
//
// A limit laid over another limit (one object layer inside another) reads from the first
// sink under the limits itself, clamped to what every limit under it still allows, so
// that a read costs the same however deep the layers nest. The bytes it reads are counted
// off the limits under it when it is destroyed, or when one of them is next asked or read;
// the limits under it must outlive it, as any inner sink.
class qel_CLimitingReadSink : public qel_CSinkAdapter {
public:
    qel_CLimitingReadSink(qel_CSink& inner, int32_t limit);
    ~qel_CLimitingReadSink() override;

    int32_t ReadableCount() const override;
    bool HasExactReadableCount() const override { return mRoot.HasExactReadableCount(); }
    int32_t WritableCount() const override { return 0; }
    int32_t GetLength() const override { return GetRemainder(); }
    void SetLength(int32_t /*length*/) override {}
    int32_t GetPosition() const override { return mRoot.GetPosition(); }
    void SetPosition(int32_t /*position*/) override {}
    bool ReadSome(void* dst, int32_t& n) override;
    // As the sink's Read, with a read that the limits allow whole taken in one call.
    void Read(void* dst, int32_t n) override;

    int32_t GetRemainder() const
    {
        Settle();
        return mRemainder;
    }

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    // Counts what the limits laid over this one have read off this one (and passes it on
    // to the limits under it when they ask).
    void Settle() const;
    void Take(int32_t n) const;

    // The limit this one lies in, or null when the inner sink is no limit; the limit that
    // lies in this one while it lives.
    qel_CLimitingReadSink* mOuter;
    mutable qel_CLimitingReadSink* mOver = nullptr;
    qel_CLimitingReadSink* mFormerOver = nullptr;
    // The first sink under the limits.
    qel_CSink& mRoot;
    mutable int32_t mRemainder;
    // What the limits under this one still allowed, less what this one has read since
    // (kUnknownCount when there are none), and what this one has read that they have not
    // yet counted.
    mutable int32_t mUnder = kUnknownCount;
    mutable int32_t mUncounted = 0;
};

// Lets at most limit bytes be written to the inner sink. A write beyond the limit stores
// what fits and throws qel_XOverflowError, leaving the remainder at 0; an overflow of the
// inner sink itself leaves the remainder above 0. Destroying it pads the rest of its
// allowance with zero bytes while the inner sink takes them (errors are swallowed).
class qel_CLimitingWriteSink : public qel_CSinkAdapter {
public:
    qel_CLimitingWriteSink(qel_CSink& inner, int32_t limit);
    ~qel_CLimitingWriteSink() override;

    int32_t ReadableCount() const override { return 0; }
    int32_t WritableCount() const override;
    int32_t GetLength() const override { return 0; }
    void SetLength(int32_t /*length*/) override {}
    void SetPosition(int32_t /*position*/) override {}
    bool ReadSome(void* dst, int32_t& n) override;

    int32_t GetRemainder() const { return mRemainder; }

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    int32_t mRemainder;
};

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
// allowed. Its readable count is exact only when the inner sink's is. Writing throws qel_XOverflowError. Destroying it skips the rest of its
// allowance in the inner sink, swallowing any error on the way (a reader that wants such
// errors skips explicitly first).
class qel_CLimitingReadSink : public qel_CSinkAdapter {
public:
    qel_CLimitingReadSink(qel_CSink& inner, int32_t limit);
    ~qel_CLimitingReadSink() override;

    int32_t ReadableCount() const override;
    int32_t WritableCount() const override { return 0; }
    int32_t GetLength() const override { return mRemainder; }
    void SetLength(int32_t /*length*/) override {}
    void SetPosition(int32_t /*position*/) override {}
    bool ReadSome(void* dst, int32_t& n) override;

    int32_t GetRemainder() const { return mRemainder; }

protected:
    void DoWrite(const void* src, int32_t n) override;

private:
    int32_t mRemainder;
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

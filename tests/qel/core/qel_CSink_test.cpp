#include "qel_CBufferedSink.h"

#include "qel_ExpectThrow.h"
#include "qel_CCountingSink.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CSinkAdapter.h"
#include "qel_Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Iota(int n)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(n));
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(1));
    return bytes;
}

// Records every call that reaches it, to show what a buffering sink passes on. It holds
// the bytes written and serves reads from a given source.
class RecordingSink : public qel_CSink {
public:
    explicit RecordingSink(std::vector<unsigned char> source = {}, bool knowsCount = true)
        : mSource(std::move(source)), mKnowsCount(knowsCount)
    {
    }

    int32_t ReadableCount() const override
    {
        return mKnowsCount ? static_cast<int32_t>(mSource.size() - mReadPos) : kUnknownCount;
    }
    int32_t WritableCount() const override { return kUnknownCount; }
    int32_t GetPosition() const override { return static_cast<int32_t>(mReadPos + written.size()); }
    bool ReadSome(void* dst, int32_t& n) override
    {
        readCalls.push_back(n);
        n = std::min<int32_t>(n, static_cast<int32_t>(mSource.size() - mReadPos));
        std::copy_n(mSource.begin() + static_cast<long>(mReadPos), n, static_cast<unsigned char*>(dst));
        mReadPos += static_cast<size_t>(n);
        return mReadPos < mSource.size();
    }

    std::vector<int32_t> readCalls;
    std::vector<int32_t> writeCalls;
    std::vector<unsigned char> written;

protected:
    void DoWrite(const void* src, int32_t n) override
    {
        writeCalls.push_back(n);
        const auto* bytes = static_cast<const unsigned char*>(src);
        written.insert(written.end(), bytes, bytes + n);
    }

private:
    std::vector<unsigned char> mSource;
    size_t mReadPos = 0;
    bool mKnowsCount;
};

} // namespace

TEST(QelMemorySink, WritePastCapacityKeepsWhatFitsAndThrows)
{
    std::array<unsigned char, 10> buffer{};
    qel_CMemorySink sink(buffer.data(), 10, 0);
    sink.SetPosition(8);
    const auto bytes = Iota(5);
    QEL_EXPECT_THROW_MSG(sink.Write(bytes.data(), 5), qel_XOverflowError, "");
    EXPECT_EQ(sink.GetPosition(), 10);
    EXPECT_EQ(sink.GetLength(), 10);
    EXPECT_EQ(buffer[8], 1);
    EXPECT_EQ(buffer[9], 2);
    EXPECT_FALSE(sink.CanWrite());
}

TEST(QelMemorySink, ReadSomeStopsAtLengthAndExactReadThrows)
{
    auto bytes = Iota(6);
    qel_CMemorySink sink(bytes.data(), 6, 6);
    std::array<unsigned char, 8> out{};
    int32_t n = 4;
    EXPECT_TRUE(sink.ReadSome(out.data(), n));
    EXPECT_EQ(n, 4);
    n = 8;
    EXPECT_FALSE(sink.ReadSome(out.data(), n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[1], 6);

    sink.SetPosition(3);
    EXPECT_NO_THROW(sink.Read(out.data(), 0));
    QEL_EXPECT_THROW_MSG(sink.Read(out.data(), 4), qel_XUnderflowError, "");
    EXPECT_EQ(out[2], 6) << "the bytes that were there are copied before the throw";

    sink.Reset();
    EXPECT_EQ(sink.GetLength(), 0);
    EXPECT_EQ(sink.ReadableCount(), 0);
}

// A subclass that reports an unknown readable count (as a download would) once made the
// sink copy past its buffer (found by fuzzing: memory_sink_hiding_its_size.bin).
TEST(QelMemorySink, ReadsByItsOwnLengthWhenASubclassHidesIt)
{
    class HidingSink : public qel_CMemorySink {
    public:
        using qel_CMemorySink::qel_CMemorySink;
        int32_t ReadableCount() const override { return kUnknownCount; }
    };
    auto bytes = Iota(4);
    HidingSink sink(bytes.data(), 4, 4);
    std::array<unsigned char, 8> out{};
    int32_t n = 8;
    EXPECT_FALSE(sink.ReadSome(out.data(), n));
    EXPECT_EQ(n, 4);
    sink.SetPosition(2);
    QEL_EXPECT_THROW_MSG(sink.Read(out.data(), 8), qel_XUnderflowError, "");
    EXPECT_EQ(sink.GetPosition(), 4);
}

TEST(QelMemorySink, LengthStaysWithinCapacity)
{
    std::array<unsigned char, 4> buffer{};
    qel_CMemorySink sink(buffer.data(), 4, 9);
    EXPECT_EQ(sink.GetLength(), 4);
    sink.SetLength(100);
    EXPECT_EQ(sink.ReadableCount(), 4);
    sink.SetPosition(-3);
    EXPECT_EQ(sink.GetPosition(), 0);
}

TEST(QelMemorySink, OwnBufferAndInterchangeItem)
{
    qel_CAllocMemorySink own(3);
    const unsigned char abc[] = {'a', 'b', 'c'};
    own.Write(abc, 3);
    QEL_EXPECT_THROW_MSG(own.Write(abc, 1), qel_XOverflowError, "");
    EXPECT_EQ(own.GetLength(), 3);

    qel_CInterchangeDataSink item(abc, 3);
    EXPECT_EQ(item.ReadableCount(), 3);
    QEL_EXPECT_THROW_MSG(item.Write(abc, 1), qel_XOverflowError, "");
    unsigned char out[3];
    item.Read(out, 3);
    EXPECT_EQ(out[2], 'c');
}

TEST(QelDequeSink, GrowsWithZerosAndTruncatesInPlace)
{
    qel_CDequeSink sink;
    EXPECT_EQ(sink.WritableCount(), qel_CSink::kUnknownCount);
    sink.SetPosition(3);
    const unsigned char xy[] = {'x', 'y'};
    sink.Write(xy, 2);
    ASSERT_EQ(sink.GetLength(), 5);
    EXPECT_EQ(std::vector<unsigned char>(sink.GetBytes().begin(), sink.GetBytes().end()),
              (std::vector<unsigned char>{0, 0, 0, 'x', 'y'}));
    sink.SetPosition(1);
    sink.Write(xy, 2);
    EXPECT_EQ(sink.GetBytes()[1], 'x');
    EXPECT_EQ(sink.GetLength(), 5);

    sink.SetPosition(4);
    sink.SetLength(2);
    EXPECT_EQ(sink.GetLength(), 2);
    EXPECT_EQ(sink.GetPosition(), 4);
    EXPECT_EQ(sink.ReadableCount(), 0);

    sink.SetPosition(0);
    unsigned char out[3];
    int32_t n = 3;
    EXPECT_FALSE(sink.ReadSome(out, n));
    EXPECT_EQ(n, 2);

    sink.Reset();
    EXPECT_EQ(sink.GetLength(), 0);
    EXPECT_EQ(sink.GetPosition(), 0);
}

// Room reserved changes nothing a caller can see: a sink that reserved and its twin that did
// not hold the same bytes, length and position after the same writes. Rows: the position at
// the end, inside the bytes and past them (a gap of zeros), with room for the write, for less,
// for nothing, negative, and past the largest store (which takes no room at all).
TEST(QelDequeSink, ReserveChangesNoByteLengthOrPosition)
{
    const unsigned char abc[] = {'a', 'b', 'c'};
    const int32_t rooms[] = {3, 1000, 2, 0, -5, qel_CSink::kUnknownCount};
    for (const int32_t position : {3, 1, 6}) {
        for (const int32_t room : rooms) {
            SCOPED_TRACE("position " + std::to_string(position) + ", room " + std::to_string(room));
            qel_CDequeSink reserved;
            qel_CDequeSink plain;
            for (qel_CDequeSink* sink : {&reserved, &plain}) {
                sink->Write(abc, 3);
                sink->SetPosition(position);
            }
            reserved.Reserve(room);
            EXPECT_EQ(reserved.GetLength(), 3);
            EXPECT_EQ(reserved.GetPosition(), position);
            for (qel_CDequeSink* sink : {&reserved, &plain}) {
                sink->Write(abc, 3);
                sink->Write(abc + 1, 1);
            }
            EXPECT_EQ(reserved.GetPosition(), plain.GetPosition());
            EXPECT_EQ(std::vector<unsigned char>(reserved.GetBytes().begin(), reserved.GetBytes().end()),
                      std::vector<unsigned char>(plain.GetBytes().begin(), plain.GetBytes().end()));
        }
    }
}

TEST(QelCountingSink, CountsWritesAndReadsNothing)
{
    qel_CCountingSink sink;
    const auto bytes = Iota(7);
    sink.Write(bytes.data(), 7);
    sink.Write(bytes.data(), 0);
    sink.Write(bytes.data(), 3);
    EXPECT_EQ(sink.GetLength(), 10);
    unsigned char out[1];
    int32_t n = 1;
    EXPECT_FALSE(sink.ReadSome(out, n));
    EXPECT_EQ(n, 0);
    sink.Reset();
    EXPECT_EQ(sink.GetLength(), 0);
}

TEST(QelLimitingReadSink, LimitsAndSkipsTheRestWhenDestroyed)
{
    auto bytes = Iota(10);
    qel_CMemorySink inner(bytes.data(), 10, 10);
    {
        qel_CLimitingReadSink limit(inner, 6);
        EXPECT_EQ(limit.GetLength(), 6);
        EXPECT_EQ(limit.ReadableCount(), 6);
        unsigned char out[2];
        limit.Read(out, 2);
        EXPECT_EQ(out[1], 2);
        EXPECT_EQ(limit.GetPosition(), 2);
        const unsigned char one = 1;
        QEL_EXPECT_THROW_MSG(limit.Write(&one, 1), qel_XOverflowError, "");
    }
    EXPECT_EQ(inner.GetPosition(), 6);

    inner.SetPosition(0);
    {
        qel_CLimitingReadSink limit(inner, 6);
        unsigned char out[7];
        QEL_EXPECT_THROW_MSG(limit.Read(out, 7), qel_XUnderflowError, "");
        EXPECT_EQ(limit.GetLength(), 0);
        EXPECT_FALSE(limit.CanRead());
    }
    EXPECT_EQ(inner.GetPosition(), 6);

    // A limit beyond the inner sink's end: destroying it stops at the end, quietly.
    inner.SetPosition(8);
    { qel_CLimitingReadSink limit(inner, 100); }
    EXPECT_EQ(inner.GetPosition(), 10);
}

// Limits laid in limits, as nested object layers lay them: what an inner limit reads is
// counted off every limit under it, by the time each is asked or read, and each read is
// clamped by the smallest allowance.
TEST(QelLimitingReadSink, NestedLimitsCountWhatTheInnerOnesRead)
{
    auto bytes = Iota(20);
    qel_CMemorySink root(bytes.data(), 20, 20);
    qel_CLimitingReadSink outer(root, 12);
    {
        qel_CLimitingReadSink middle(outer, 8);
        {
            qel_CLimitingReadSink inner(middle, 3);
            unsigned char out[2];
            inner.Read(out, 2);
            EXPECT_EQ(out[1], 2);
            // Asked while the inner limit lives, each limit under it has counted the bytes.
            EXPECT_EQ(middle.GetRemainder(), 6);
            EXPECT_EQ(outer.GetRemainder(), 10);
            EXPECT_EQ(outer.ReadableCount(), 10);
            EXPECT_EQ(inner.ReadableCount(), 1);
            EXPECT_EQ(inner.GetPosition(), 2);
        }
        // The inner limit skipped its last byte on the way out.
        EXPECT_EQ(middle.GetRemainder(), 5);
        EXPECT_EQ(outer.GetRemainder(), 9);
        unsigned char next = 0;
        middle.Read(&next, 1);
        EXPECT_EQ(next, 4);
        {
            // A second limit in the same one after the first has gone.
            qel_CLimitingReadSink again(middle, 2);
            again.Read(&next, 1);
            EXPECT_EQ(next, 5);
        }
        EXPECT_EQ(middle.GetRemainder(), 2);
    }
    EXPECT_EQ(outer.GetRemainder(), 4);
    EXPECT_EQ(root.GetPosition(), 8);
    unsigned char rest[4];
    outer.Read(rest, 4);
    EXPECT_EQ(rest[0], 9);
    EXPECT_FALSE(outer.CanRead());
    EXPECT_EQ(root.GetPosition(), 12);
}

TEST(QelLimitingReadSink, AnInnerLimitStopsAtTheEndOfTheOnesUnderIt)
{
    auto bytes = Iota(20);
    qel_CMemorySink root(bytes.data(), 20, 20);
    qel_CLimitingReadSink outer(root, 6);
    unsigned char first = 0;
    outer.Read(&first, 1);
    {
        qel_CLimitingReadSink middle(outer, 4);
        // Claims more than both limits under it still allow.
        qel_CLimitingReadSink inner(middle, 100);
        EXPECT_EQ(inner.GetLength(), 100);
        EXPECT_EQ(inner.ReadableCount(), 4);
        unsigned char out[8] = {};
        int32_t n = 8;
        EXPECT_FALSE(inner.ReadSome(out, n));
        EXPECT_EQ(n, 4);
        EXPECT_EQ(out[3], 5);
        EXPECT_EQ(inner.GetLength(), 96);
        n = 8;
        EXPECT_FALSE(inner.ReadSome(out, n));
        EXPECT_EQ(n, 0);
        EXPECT_FALSE(inner.CanRead());
        QEL_EXPECT_THROW_MSG(inner.Read(out, 1), qel_XUnderflowError, "");
    }
    EXPECT_EQ(outer.GetRemainder(), 1);
    unsigned char last = 0;
    int32_t n = 1;
    EXPECT_FALSE(outer.ReadSome(&last, n));
    EXPECT_EQ(last, 6);
    EXPECT_EQ(root.GetPosition(), 6);
}

// A read that the limits allow but the sink under them cannot fill copies what there was,
// counts it, and reports the shortfall, whether the sink ends or gives its bytes in pieces.
TEST(QelLimitingReadSink, AReadPastTheSinksEndTakesWhatThereWas)
{
    auto bytes = Iota(10);
    qel_CMemorySink root(bytes.data(), 10, 10);
    root.SetPosition(7);
    qel_CLimitingReadSink outer(root, 8);
    qel_CLimitingReadSink inner(outer, 6);
    unsigned char out[5] = {};
    QEL_EXPECT_THROW_MSG(inner.Read(out, 5), qel_XUnderflowError, "");
    EXPECT_EQ(out[2], 10);
    EXPECT_EQ(inner.GetRemainder(), 3);
    EXPECT_EQ(outer.GetRemainder(), 5);

    // A sink that gives two bytes a call: the read goes on until it is whole.
    class CPieces : public qel_CMemorySink {
    public:
        using qel_CMemorySink::qel_CMemorySink;
        bool ReadSome(void* dst, int32_t& n) override
        {
            n = std::min(n, int32_t{2});
            return qel_CMemorySink::ReadSome(dst, n);
        }
    };
    CPieces pieces(bytes.data(), 10, 10);
    qel_CLimitingReadSink over(pieces, 9);
    qel_CLimitingReadSink within(over, 7);
    unsigned char whole[7] = {};
    within.Read(whole, 7);
    EXPECT_EQ(whole[6], 7);
    EXPECT_EQ(over.GetRemainder(), 2);
}

TEST(QelLimitingReadSink, NestedLimitsOverASinkThatCannotCountAreNotExact)
{
    RecordingSink root(Iota(10), false);
    qel_CLimitingReadSink outer(root, 8);
    qel_CLimitingReadSink inner(outer, 5);
    EXPECT_FALSE(inner.HasExactReadableCount());
    EXPECT_EQ(inner.ReadableCount(), 5);
    unsigned char out[5];
    inner.Read(out, 5);
    EXPECT_EQ(out[4], 5);
    EXPECT_FALSE(inner.CanRead());
    EXPECT_EQ(outer.ReadableCount(), 3);
}

TEST(QelLimitingWriteSink, PadsWithZerosAndRefusesPastItsLimit)
{
    qel_CDequeSink inner;
    {
        qel_CLimitingWriteSink limit(inner, 6);
        const unsigned char ab[] = {'a', 'b'};
        limit.Write(ab, 2);
        EXPECT_EQ(limit.GetRemainder(), 4);
    }
    EXPECT_EQ(std::vector<unsigned char>(inner.GetBytes().begin(), inner.GetBytes().end()),
              (std::vector<unsigned char>{'a', 'b', 0, 0, 0, 0}));

    inner.Reset();
    {
        qel_CLimitingWriteSink limit(inner, 6);
        const auto bytes = Iota(7);
        QEL_EXPECT_THROW_MSG(limit.Write(bytes.data(), 7), qel_XOverflowError, "");
        EXPECT_EQ(limit.GetRemainder(), 0);
    }
    EXPECT_EQ(inner.GetLength(), 6);
    EXPECT_EQ(inner.GetBytes()[5], 6);

    // An inner sink that overflows leaves the remainder above 0, and its padding stops
    // where the inner sink is full.
    std::array<unsigned char, 3> small{};
    qel_CMemorySink full(small.data(), 3, 0);
    {
        qel_CLimitingWriteSink limit(full, 6);
        const auto bytes = Iota(5);
        QEL_EXPECT_THROW_MSG(limit.Write(bytes.data(), 5), qel_XOverflowError, "");
        EXPECT_EQ(limit.GetRemainder(), 6);
    }
    EXPECT_EQ(full.GetPosition(), 3);
}

TEST(QelBufferedReadSink, ReadsAheadInBlocksAndReportsPosition)
{
    RecordingSink inner(Iota(40));
    qel_CBufferedReadSink sink(inner, 16);
    unsigned char out[40];
    sink.Read(out, 1);
    EXPECT_EQ(sink.GetPosition(), 1);
    EXPECT_EQ(sink.ReadableCount(), 39);
    EXPECT_EQ(inner.readCalls, (std::vector<int32_t>{16}));

    // 20 bytes: the 15 buffered, then a refill for the last 5.
    sink.Read(out + 1, 20);
    EXPECT_EQ(out[20], 21);
    EXPECT_EQ(inner.readCalls, (std::vector<int32_t>{16, 16}));

    // What the buffer holds, then a refill that the inner sink can only half fill.
    sink.Read(out + 21, 19);
    EXPECT_EQ(out[39], 40);
    EXPECT_EQ(inner.readCalls, (std::vector<int32_t>{16, 16, 16}));
    QEL_EXPECT_THROW_MSG(sink.Read(out, 1), qel_XUnderflowError, "");

    // Once the buffer is drained, a request larger than the buffer goes straight through.
    RecordingSink big(Iota(60));
    qel_CBufferedReadSink direct(big, 16);
    unsigned char many[36];
    direct.Read(many, 1);
    direct.Read(many + 1, 35);
    EXPECT_EQ(many[35], 36);
    EXPECT_EQ(big.readCalls, (std::vector<int32_t>{16, 20}));
    EXPECT_EQ(direct.GetPosition(), 36);

    const unsigned char one = 1;
    QEL_EXPECT_THROW_MSG(sink.Write(&one, 1), qel_XOverflowError, "");
}

TEST(QelBufferedReadSink, KeepsAnUnknownCountUnknown)
{
    RecordingSink inner(Iota(4), false);
    qel_CBufferedReadSink sink(inner, 16);
    EXPECT_EQ(sink.ReadableCount(), qel_CSink::kUnknownCount);
}

TEST(QelBufferedWriteSink, FillsFlushesAndWritesLargeBlocksThrough)
{
    RecordingSink inner;
    const auto bytes = Iota(23);
    {
        qel_CBufferedWriteSink sink(inner, 8);
        sink.Write(bytes.data(), 3);
        EXPECT_TRUE(inner.writeCalls.empty());
        EXPECT_EQ(sink.GetPosition(), 3);
        sink.Write(bytes.data() + 3, 20);
        EXPECT_EQ(inner.writeCalls, (std::vector<int32_t>{8, 15}));
        sink.Write(bytes.data(), 2);
        EXPECT_EQ(sink.BufferedCount(), 2);
    }
    EXPECT_EQ(inner.writeCalls, (std::vector<int32_t>{8, 15, 2}));
    std::vector<unsigned char> expected(bytes);
    expected.push_back(1);
    expected.push_back(2);
    EXPECT_EQ(inner.written, expected);
}

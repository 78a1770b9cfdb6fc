#include "qel_CReadAhead.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_SourcePlatformGuard.h"
#include "qel_TestSinks.h"
#include "qel_UTextEncoding.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The ways a sink delivers: it knows its count (as a document's layer does), it cannot
// tell (a download), or it knows and hands out one byte a call.
struct SSinkKind {
    const char* name;
    bool knowsCount;
    bool byteAtATime;
};
const SSinkKind kSinks[] = {{"a sink that knows its count", true, false},
                            {"a sink that cannot tell", false, false},
                            {"one byte a call", true, true}};

// What a read of strings gave: the strings, and the error it ended with (type and message),
// and the stream's position after it.
struct SOutcome {
    std::vector<qel_CString> strings;
    std::string error;
    int32_t position = 0;
};

SOutcome ReadEachInTurn(const Bytes& bytes, const SSinkKind& kind, bool swap, int32_t count)
{
    qel_CTestReadSink sink(bytes, kind.knowsCount, kind.byteAtATime);
    qel_CReadStream stream(sink, swap);
    SOutcome outcome;
    try {
        for (int32_t i = 0; i < count; ++i) {
            outcome.strings.emplace_back();
            outcome.strings.back().ReadFromStream(stream);
        }
    } catch (const std::exception& error) {
        outcome.error = qel_TestSupport::TypeName(typeid(error)) + ": " + error.what();
    }
    outcome.position = sink.GetPosition();
    return outcome;
}

SOutcome ReadAhead(const Bytes& bytes, const SSinkKind& kind, bool swap, int32_t count)
{
    qel_CTestReadSink sink(bytes, kind.knowsCount, kind.byteAtATime);
    qel_CReadStream stream(sink, swap);
    SOutcome outcome;
    try {
        qel_CReadAhead(stream).ReadStrings(count, outcome.strings);
    } catch (const std::exception& error) {
        outcome.error = qel_TestSupport::TypeName(typeid(error)) + ": " + error.what();
    }
    outcome.position = sink.GetPosition();
    return outcome;
}

// Stored strings of every form, as a writer of either byte order puts them: the texts
// written through WriteToStream (one of 70000 bytes when long is set), and forms written by
// hand (big-endian) that our writer does not make.
Bytes StoredStrings(bool swap, bool withLong, int32_t& count)
{
    std::vector<std::string> texts = {
        "", "a", "name00042", std::string(126, 'p'), std::string(127, 'q'),
        "caf\xC3\xA9",             // é: stored in Windows-1252
        "line\rnext",              // a line end: stored as CR LF
        "\xE6\x97\xA5\xE6\x9C\xAC", // no Windows-1252 form: tagged UTF-8
    };
    if (withLong)
        texts.push_back(std::string(70000, 'r'));
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, swap);
    count = 0;
    for (const std::string& text : texts) {
        qel_CString(text).WriteToStream(stream);
        ++count;
    }
    Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    if (swap) {
        const Bytes byHand[] = {
            {0x83, 0x02, 'a', 0xE9, 'c'},           // tag 2: kept as read
            {0xFF, 0x05, 0, 0, 0, 3, 'x', 'y', 'z'}, // tagged, 32-bit length
            {0x7F, 0, 0, 0, 2, 'h', 'i'},           // the long form of a short text
            {0x03, 'a', 0x0A, 'b'},                 // an LF of its own
            {0x04, 'a', 0x0D, 0x0A, 'b'},           // CR LF
            {0x02, 0x8E, 0xE9},                     // high bytes of an 8-bit set
            {0x85, 0x01, 'a', 0xFF, 0xE2, 0x82, 'b'}, // invalid UTF-8 under tag 1
        };
        for (const Bytes& form : byHand) {
            bytes = Cat(bytes, form);
            ++count;
        }
    }
    return bytes;
}

} // namespace

// Strings taken in blocks read as each read in turn from the stream: the same texts for
// every stored form and source platform, through every kind of sink, in both byte orders;
// enough of them to cross many block borders (a text of 70000 bytes among them, longer
// than a block), and not a byte past the last string is taken from the stream.
TEST(QelReadAhead, ReadsStringsAsEachReadInTurn)
{
    for (const bool swap : {true, false}) {
        int32_t perRound = 0;
        const Bytes once = StoredStrings(swap, true, perRound);
        Bytes bytes;
        constexpr int32_t kRounds = 12;
        for (int32_t k = 0; k < kRounds; ++k)
            bytes = Cat(bytes, once);
        const Bytes tail = Text("TAIL");
        bytes = Cat(bytes, tail);
        for (const qel_FourCC platform : {qel_UTextEncoding::kWindowsPlatform, qel_UTextEncoding::kMacPlatform}) {
            const qel_SourcePlatformGuard source(platform);
            for (const SSinkKind& kind : kSinks) {
                SCOPED_TRACE(std::string(kind.name) + (swap ? ", big-endian" : ", little-endian") +
                             (platform == qel_UTextEncoding::kMacPlatform ? ", Mac" : ", Windows"));
                const SOutcome expected = ReadEachInTurn(bytes, kind, swap, perRound * kRounds);
                ASSERT_EQ(expected.error, "");
                const SOutcome got = ReadAhead(bytes, kind, swap, perRound * kRounds);
                EXPECT_EQ(got.error, "");
                EXPECT_TRUE(got.strings == expected.strings);
                EXPECT_EQ(got.position, static_cast<int32_t>(bytes.size() - tail.size()));
            }
        }
    }
}

// Cut at every length, the strings end as a read of each in turn ends: the same error (a
// length past the end is a format error where the sink knows its count, an underflow
// where it cannot tell), and the same strings before it, the failed one as far as it came.
TEST(QelReadAhead, StringsCutAnywhereEndAsEachReadInTurn)
{
    int32_t count = 0;
    const Bytes stored = StoredStrings(true, false, count);
    for (const SSinkKind& kind : kSinks) {
        for (size_t cut = 0; cut < stored.size(); ++cut) {
            SCOPED_TRACE(std::string(kind.name) + ", cut at " + std::to_string(cut));
            const Bytes shortened(stored.begin(), stored.begin() + static_cast<long>(cut));
            const SOutcome expected = ReadEachInTurn(shortened, kind, true, count);
            ASSERT_NE(expected.error, "");
            const SOutcome got = ReadAhead(shortened, kind, true, count);
            EXPECT_EQ(got.error, expected.error);
            EXPECT_TRUE(got.strings == expected.strings);
        }
    }
}

// Bytes taken ahead are the stream's next bytes to whoever reads on through Stream():
// positions, bytes left and values across the border between waiting and later bytes are
// the stream's; what a Need was not vouched for stays in the stream.
TEST(QelReadAhead, ReadsOnThroughTheBytesTakenAhead)
{
    Bytes bytes;
    for (int k = 0; k < 64; ++k)
        bytes.push_back(static_cast<unsigned char>(k));
    qel_CMemorySink sink(bytes.data(), 64, 64);
    qel_CReadStream stream(sink, true);
    stream.SkipBytes(2);
    qel_CReadAhead ahead(stream);
    const unsigned char* first = ahead.Need(4, 6);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0], 2);
    // Four bytes and the six vouched for, no more.
    EXPECT_EQ(sink.GetPosition(), 12);
    ahead.Take(3);
    qel_CReadStream& on = ahead.Stream();
    EXPECT_EQ(on.GetSink().GetPosition(), 5);
    EXPECT_EQ(on.GetBytesLeft(), 59);
    EXPECT_TRUE(on.KnowsBytesLeft());
    // Seven bytes wait; the int32 after five of them takes two of the stream's.
    on.SkipBytes(5);
    EXPECT_EQ(on.ReadUInt32(), 0x0A0B0C0Du);
    EXPECT_EQ(sink.GetPosition(), 14);
    EXPECT_EQ(on.GetSink().GetPosition(), 14);
    // More than the stream holds: nothing is taken.
    EXPECT_EQ(ahead.Need(51, 0), nullptr);
    EXPECT_EQ(sink.GetPosition(), 14);
    ASSERT_NE(ahead.Need(50, 1000), nullptr);
    EXPECT_EQ(sink.GetPosition(), 64);
    QEL_EXPECT_THROW_MSG(on.SkipBytes(51), qel_XUnderflowError, "");

    // Over a sink that cannot tell its count nothing is taken ahead: every read passes
    // through.
    qel_CTestReadSink unknown(bytes, false);
    qel_CReadStream plain(unknown, false);
    qel_CReadAhead none(plain);
    EXPECT_EQ(none.Need(1, 10), nullptr);
    EXPECT_EQ(none.Stream().ReadUInt16(), 0x0100u);
    EXPECT_EQ(unknown.GetPosition(), 2);
}

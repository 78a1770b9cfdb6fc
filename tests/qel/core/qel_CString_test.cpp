#include "qel_CString.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_SourcePlatformGuard.h"
#include "qel_TestSinks.h"
#include "qel_UTextEncoding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

// Byte operations of the string: null, empty, counts that stop at a zero byte.
TEST(QelString, AppendAndAssignStopAtZeroAndIgnoreNull)
{
    qel_CString s("ab");
    s.AppendChars("cd\0ef", 5);
    EXPECT_EQ(s, "abcd");
    s.AppendChars(nullptr, 3);
    s.AppendChars("xyz", 0);
    s.AppendCString("");
    EXPECT_EQ(s, "abcd");
    s.AssignChars("", 3);
    EXPECT_TRUE(s.empty());
    s.AssignCString("hello");
    s.Truncate(10);
    EXPECT_EQ(s, "hello");
    s.Truncate(2);
    EXPECT_EQ(s, "he");
    QEL_EXPECT_THROW_MSG(s.AssignSubstring(qel_CString("abc"), 4, 1), std::out_of_range,
                         "qel_CString::AssignSubstring: position past the end");
    s.AssignSubstring(qel_CString("abc"), 1, 10);
    EXPECT_EQ(s, "bc");
}

TEST(QelString, CopiesAndFactories)
{
    const qel_CString s("hello");
    char buffer[16];
    EXPECT_EQ(s.CopySubstringToCString(3, 10, buffer), 2u);
    EXPECT_STREQ(buffer, "lo");
    EXPECT_EQ(s.CopySubstringToCString(9, 1, buffer), 0u);
    EXPECT_STREQ(buffer, "");
    const unsigned char pascal[] = {3, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(qel_CString::MakeStringFromPascal(pascal), "abc");
    EXPECT_EQ(qel_CString::MakeStringFromPascal(nullptr), "");
    EXPECT_EQ(qel_CString::MakeStringFromChars("abcdef", 3), "abc");
    EXPECT_EQ(qel_CString::MakeStringFromChars("ab", 9), "ab");
}

// --- Stream encoding.

namespace {

std::vector<unsigned char> Bytes(std::initializer_list<int> list)
{
    std::vector<unsigned char> out;
    for (int b : list)
        out.push_back(static_cast<unsigned char>(b));
    return out;
}

std::vector<unsigned char> Cat(std::vector<unsigned char> a, const std::string& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<unsigned char> WriteBigEndian(const qel_CString& s)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    stream << s;
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

} // namespace

// Every stored form: the length boundaries 0, 126 and 127, text that fits Windows-1252
// (converted), text that does not (tagged UTF-8, short and long), line ends, and bytes
// that are not UTF-8 (tagged 2, kept). Each row checks the bytes, the computed size and
// the round trip, in both byte orders and through a sink that hides its size.
TEST(QelString, StoredFormsAndRoundTrips)
{
    const std::string pi = "\xCF\x80"; // U+03C0, not in Windows-1252
    const std::string longPi = [&] {
        std::string s;
        for (int i = 0; i < 100; ++i)
            s += pi;
        return s;
    }();
    struct Row {
        const char* name;
        std::string text;
        std::vector<unsigned char> stored; // big-endian
        std::string readBack;
    };
    const std::vector<Row> rows = {
        {"empty", "", Bytes({0x00}), ""},
        {"126 bytes", std::string(126, 'a'), Cat(Bytes({0x7E}), std::string(126, 'a')), std::string(126, 'a')},
        {"127 bytes", std::string(127, 'b'), Cat(Bytes({0x7F, 0, 0, 0, 0x7F}), std::string(127, 'b')),
         std::string(127, 'b')},
        {"Windows-1252 text", "caf\xC3\xA9 \xE2\x82\xAC", Bytes({0x06, 'c', 'a', 'f', 0xE9, ' ', 0x80}),
         "caf\xC3\xA9 \xE2\x82\xAC"},
        {"line ends as CR LF", "a\rb\r", Bytes({0x06, 'a', 0x0D, 0x0A, 'b', 0x0D, 0x0A}), "a\rb\r"},
        {"LF and CR LF read as CR", "x\ny\r\nz", Bytes({0x07, 'x', 0x0D, 0x0A, 'y', 0x0D, 0x0A, 'z'}), "x\ry\rz"},
        {"tagged UTF-8", "a" + pi, Bytes({0x83, 0x01, 'a', 0xCF, 0x80}), "a" + pi},
        {"tagged UTF-8, long", longPi, Cat(Bytes({0xFF, 0x01, 0, 0, 0, 200}), longPi), longPi},
        {"tagged UTF-8 with a line end", pi + "\r", Bytes({0x84, 0x01, 0xCF, 0x80, 0x0D, 0x0A}), pi + "\r"},
        {"not UTF-8: kept as bytes", "\xFF\xFE\r", Bytes({0x83, 0x02, 0xFF, 0xFE, 0x0D}), "\xFF\xFE\r"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CString text(row.text);
        EXPECT_EQ(WriteBigEndian(text), row.stored);
        EXPECT_EQ(text.GetStreamedSize(), static_cast<int32_t>(row.stored.size()));
        for (const bool swap : {true, false}) {
            for (const bool knowsCount : {true, false}) {
                qel_CDequeSink sink;
                qel_CWriteStream out(sink, swap);
                out << text;
                out.WriteUInt8(0x5A);
                qel_CTestReadSink source({sink.GetBytes().begin(), sink.GetBytes().end()}, knowsCount, !knowsCount);
                qel_CReadStream in(source, swap);
                qel_CString back("junk");
                in >> back;
                EXPECT_EQ(back, row.readBack);
                EXPECT_EQ(in.ReadUInt8(), 0x5A) << "the stream stays in step";
            }
        }
    }
}

// Stored forms that this build never writes but reads, and the conversion of untagged
// text by the platform that wrote it.
TEST(QelString, ReadsEveryStoredForm)
{
    struct Row {
        const char* name;
        qel_FourCC platform;
        std::vector<unsigned char> stored;
        std::string expected;
    };
    const qel_FourCC win = qel_UTextEncoding::kWindowsPlatform;
    const qel_FourCC mac = qel_UTextEncoding::kMacPlatform;
    const std::vector<Row> rows = {
        {"tag 2 is kept as read", win, Bytes({0x83, 0x02, 'a', 0xE9, 'c'}), "a\xE9" "c"},
        {"0xFF form with a 32-bit length", win, Bytes({0xFF, 0x05, 0, 0, 0, 3, 'x', 'y', 'z'}), "xyz"},
        {"long plain form of a short text", win, Bytes({0x7F, 0, 0, 0, 2, 'h', 'i'}), "hi"},
        {"Windows-1252 from 'MWin'", win, Bytes({0x02, 0xE9, 0x9F}), "\xC3\xA9\xC5\xB8"},
        {"Windows-1252 from an unknown platform", qel_FourChar("????"), Bytes({0x01, 0xE9}), "\xC3\xA9"},
        {"Mac Roman from 'AMac'", mac, Bytes({0x04, 0x8E, 0xDB, 0xCA, 0xA5}),
         "\xC3\xA9\xE2\x82\xAC\xC2\xA0\xE2\x80\xA2"},
        {"Mac line ends", mac, Bytes({0x05, 'a', 0x0D, 'b', 0x0A, 0x0D}), "a\rb\r\r"},
        {"invalid UTF-8 under tag 1", win, Bytes({0x85, 0x01, 'a', 0xFF, 0xE2, 0x82, 'b'}),
         "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_SourcePlatformGuard platform(row.platform);
        qel_CTestReadSink source(row.stored, true);
        qel_CReadStream in(source, true);
        qel_CString s;
        in >> s;
        EXPECT_EQ(s, row.expected);
        EXPECT_EQ(in.GetBytesLeft(), 0);
    }
}

TEST(QelString, RefusesLengthsPastTheEndBeforeReserving)
{
    struct Row {
        const char* name;
        std::vector<unsigned char> stored;
        const char* message;
    };
    // 20 bytes each: a length that claims far more than follows, or a negative one.
    const std::vector<Row> rows = {
        {"2 GB plain", Cat(Bytes({0x7F, 0x7F, 0xFF, 0xFF, 0xFF}), std::string(15, 'x')),
         "qel_CString: string length: 2147483647 bytes claimed at byte 5, but only 15 bytes remain"},
        {"negative plain", Cat(Bytes({0x7F, 0xFF, 0xFF, 0xFF, 0xFF}), std::string(15, 'x')),
         "qel_CString: string length: negative count -1 at byte 5"},
        {"2 GB tagged", Cat(Bytes({0xFF, 0x01, 0x7F, 0xFF, 0xFF, 0xF0}), std::string(14, 'x')),
         "qel_CString: string length: 2147483632 bytes claimed at byte 6, but only 14 bytes remain"},
        {"short plain", Cat(Bytes({0x14}), std::string(19, 'x')),
         "qel_CString: string length: 20 bytes claimed at byte 1, but only 19 bytes remain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(row.stored.size(), 20u);
        qel_CMemorySink sink(const_cast<unsigned char*>(row.stored.data()), 20, 20);
        qel_CReadStream in(sink, true);
        qel_CString s;
        QEL_EXPECT_THROW_MSG(in >> s, qel_XFormatError, row.message);
        EXPECT_TRUE(s.empty());
    }

    // A sink that cannot tell its size: the string fails when the bytes run out, holding
    // the bytes that were there.
    qel_CTestReadSink unknown(Cat(Bytes({0x7F, 0x7F, 0xFF, 0xFF, 0xFF}), "abc"), false);
    qel_CReadStream in(unknown, true);
    qel_CString s;
    QEL_EXPECT_THROW_MSG(in >> s, qel_XUnderflowError, "");
    EXPECT_EQ(s, "abc");
}

TEST(QelString, RawTextIsTheBytesAlone)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    qel_CString().WriteRawText(stream);
    EXPECT_EQ(sink.GetLength(), 0);
    qel_CString("\xCF\x80\r").WriteRawText(stream);
    EXPECT_EQ(std::vector<unsigned char>(sink.GetBytes().begin(), sink.GetBytes().end()), Bytes({0xCF, 0x80, 0x0D}));
}

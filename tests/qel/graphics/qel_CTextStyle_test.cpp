#include "qel_CTextStyle.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

TEST(QelTextStyle, DefaultIsEmpty)
{
    const qel_CTextStyle style;
    EXPECT_TRUE(style.GetFontName().empty());
    EXPECT_EQ(style.GetFace(), 0);
    EXPECT_EQ(style.GetSize(), 0.0);
    EXPECT_EQ(style.GetSecondValue(), 0.0);
}

// Init, copy and destroy keep styles independent: a copy's name is its own, destroying
// releases only the name, and assigning a style to itself changes nothing.
TEST(QelTextStyle, FontSpecLifecycle)
{
    qel_CTextStyle style;
    style.SetSecondValue(2.5);
    InitFontSpec(style, "Liberation Sans", kFaceBold, 12.0);
    EXPECT_EQ(style, qel_CTextStyle("Liberation Sans", kFaceBold, 12.0, 2.5));

    qel_CTextStyle copy;
    CopyFontSpec(copy, style);
    EXPECT_EQ(copy, style);
    copy.SetFontName("DejaVu Sans");
    qel_CString name;
    style.GetFontName(name);
    EXPECT_EQ(name, "Liberation Sans");

    qel_CTextStyle& alias = style;
    style = alias;
    EXPECT_EQ(style.GetFontName(), "Liberation Sans");

    DestroyFontSpec(style);
    EXPECT_TRUE(style.GetFontName().empty());
    EXPECT_EQ(style.GetFace(), kFaceBold);
    EXPECT_EQ(style.GetSize(), 12.0);
    EXPECT_EQ(style.GetSecondValue(), 2.5);
    EXPECT_NE(style, copy);
}

// Bits 0, 1 and 3 draw; bit 2 and higher bits are kept but do not draw.
TEST(QelTextStyle, FaceFlags)
{
    struct SRow {
        int32_t face;
        bool bold, italic, underline;
    };
    const SRow rows[] = {
        {0, false, false, false},  {0b1011, true, true, true}, {0b0001, true, false, false},
        {0b0010, false, true, false}, {0b0100, false, false, false}, {0b1000, false, false, true},
        {0x70, false, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.face);
        const qel_CTextStyle style("Geneva", row.face, 10);
        EXPECT_EQ(style.IsBold(), row.bold);
        EXPECT_EQ(style.IsItalic(), row.italic);
        EXPECT_EQ(style.IsUnderline(), row.underline);
        EXPECT_EQ(style.GetFace(), row.face);
    }
}

TEST(QelTextStyle, PixelSizeTruncatesIntoSixteenBits)
{
    struct SRow {
        double size;
        int16_t pixels;
    };
    const SRow rows[] = {{11.0, 11}, {11.9, 11}, {0.5, 0}, {-3.5, -3}, {1e6, 32767},
                         {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(qel_CTextStyle("Arial", 0, row.size).GetPixelSize(), row.pixels);
    }
}

namespace {

std::vector<unsigned char> WriteStyle(const qel_CTextStyle& style, bool swapBytes)
{
    qel_CAllocMemorySink sink(4096);
    qel_CWriteStream stream(sink, swapBytes);
    style.Write(stream);
    return std::vector<unsigned char>(sink.GetBuffer(), sink.GetBuffer() + sink.GetPosition());
}

qel_CTextStyle ReadStyle(std::vector<unsigned char> bytes, bool swapBytes, qel_CTextStyle style = {})
{
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, swapBytes);
    style.Read(stream);
    EXPECT_EQ(sink.GetPosition(), static_cast<int32_t>(bytes.size())) << "not every byte was read";
    return style;
}

} // namespace

// The stored form, big-endian, field by field.
TEST(QelTextStyle, StreamedBytes)
{
    const qel_CTextStyle style("Arial", 5, 12.0, 0.5);
    const std::vector<unsigned char> expected = {
        0x05, 'A', 'r', 'i', 'a', 'l',                  // font name: length, bytes
        0x00, 0x00, 0x00, 0x05,                         // face
        0x40, 0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // size 12.0
        0x3F, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // second real 0.5
    };
    EXPECT_EQ(WriteStyle(style, true), expected);
    EXPECT_EQ(style.GetStreamedSize(), 26);
    EXPECT_EQ(ReadStyle(expected, true), style);
}

// Round trips in both byte orders over: an empty name, a short one, one past the short
// length form (127 bytes), text outside Windows-1252 (stored tagged), and odd reals.
TEST(QelTextStyle, StreamRoundTrips)
{
    const qel_CTextStyle styles[] = {
        {"", 0, 0.0},
        {"Liberation Sans", 0b1011, 11.0, -2.25},
        {qel_CString(127, 'x'), 0x7FFFFFFF, 1e300, 3.0},
        {"Schrift \xE2\x98\x83", -1, 9.5},
    };
    for (const bool swapBytes : {true, false}) {
        for (const qel_CTextStyle& style : styles) {
            SCOPED_TRACE(std::string(swapBytes ? "big-endian " : "native ") + style.GetFontName().substr(0, 20));
            const std::vector<unsigned char> bytes = WriteStyle(style, swapBytes);
            EXPECT_EQ(static_cast<int32_t>(bytes.size()), style.GetStreamedSize());
            EXPECT_EQ(ReadStyle(bytes, swapBytes, qel_CTextStyle("Old", 1, 2, 3)), style);
        }
    }
}

// A stream cut anywhere fails and leaves the style as it was: inside the name the length
// is refused before anything is read, after it the number reads run short.
TEST(QelTextStyle, ShortStreamLeavesStyleUnchanged)
{
    const std::vector<unsigned char> whole = WriteStyle(qel_CTextStyle("Arial", 5, 12.0, 0.5), true);
    const qel_CTextStyle before("Old", 1, 2.0, 3.0);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<unsigned char> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        qel_CTextStyle style = before;
        if (cut >= 1 && cut < 6) {
            try {
                style.Read(stream);
                ADD_FAILURE() << "no exception";
            } catch (const qel_XFormatError& e) {
                EXPECT_EQ(std::string(e.what()), "qel_CString: string length: 5 bytes claimed at byte 1, but only " +
                                                     std::to_string(cut - 1) + " bytes remain");
            }
        } else {
            QEL_EXPECT_THROW_MSG(style.Read(stream), qel_XUnderflowError, "");
        }
        EXPECT_EQ(style, before);
    }
}

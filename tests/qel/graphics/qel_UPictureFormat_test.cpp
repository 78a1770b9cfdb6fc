/*
 * Builds pictures byte by byte with CPictBytes and checks what qel_UPictureFormat makes of them.
 * One table holds pictures that must decode to a frame and a single block of pixels, the next
 * holds pictures for which Decode must return an empty result, and the last test reads the frame
 * alone. The bytes follow the QuickDraw picture format, so a wrong count or opcode shifts the
 * meaning of the bytes behind it.
 */
#include "qel_UPictureFormat.h"

#include "qel_PictureTestBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bottom and right are exclusive: R(5, 10, 7, 14) covers two rows of four pixels.
qel_SPixelRect R(int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    return qel_SPixelRect{top, left, bottom, right};
}

} // namespace

// Decodable pictures: each way of storing 32-bit rows (unpacked, pad dropped, packed by
// component with three and with four planes, the 16-bit row count of wide rows), and the
// opcodes that may surround the pixels.
TEST(QelPictureFormat, DecodesDirectPixelBlocks)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        qel_SPixelRect bounds;
        std::vector<uint32_t> pixels;
    };
    CPictBytes unpacked;
    // After the bounds, DirectBits takes the row bytes, the pack type and the number of
    // components. Unpacked pixels keep their pad byte in front: 0, FF, 0, 0 is 0xFF0000 and 0, 0,
    // 0, FF is 0x0000FF.
    unpacked.Header(0, 0, 1, 2).DirectBits(0, 0, 1, 2, 8, 1, 3).Bytes({0, 0xFF, 0, 0, 0, 0, 0, 0xFF}).End();
    CPictBytes dropPad;
    dropPad.Header(0, 0, 1, 2).DirectBits(0, 0, 1, 2, 8, 2, 3).Bytes({0xFF, 0, 0, 0, 0, 0xFF}).End();
    CPictBytes packed3;
    packed3.Header(5, 10, 7, 14).DirectBits(5, 10, 7, 14, 16, 4, 3);
    packed3.U8(4).Bytes({0xFD, 0xFF, 0xF9, 0x00}); // red plane a run of 4, then 8 zeros
    // Within a row the planes follow one another: reds 1 4 7 10, greens 2 5 8 11, blues 3 6 9 12.
    // The first pixel is therefore 0x010203.
    packed3.U8(13).Bytes({0x0B, 1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}); // 12 literal bytes
    packed3.End();
    CPictBytes packed4;
    packed4.Header(0, 0, 1, 2).DirectBits(0, 0, 1, 2, 8, 0, 4);
    // 0x07 announces 8 literal bytes, two for each plane. The alpha pair is dropped, which leaves
    // 0x103050 and 0x204060.
    packed4.U8(9).Bytes({0x07, 0, 0, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60}).End();
    CPictBytes wide;
    wide.Header(0, 0, 1, 63).DirectBits(0, 0, 1, 63, 252, 4, 3);
    // Above 250 row bytes the packed count takes two bytes instead of one, and 63 pixels make 252.
    // The two runs give 189 bytes, 63 for each of three planes.
    wide.U16(4).Bytes({0x81, 0xFF, 0xC4, 0xFF}).End(); // 128 + 61 bytes of 0xFF
    CPictBytes surrounded;
    surrounded.Header(0, 0, 1, 1);
    surrounded.U16(0x0C00).U16(0xFFFE).U16(0).U32(72u << 16).U32(72u << 16).Rect(0, 0, 1, 1).U32(0);
    surrounded.U16(0x001E).U16(0x0000).U16(0x0001).U16(10).Rect(0, 0, 1, 1);
    // Version 2 opcodes start at even offsets, so the 3 comment bytes need Align before the next
    // opcode.
    surrounded.U16(0x00A1).U16(100).U16(3).Bytes({1, 2, 3}).Align().U16(0x00A0).U16(7);
    surrounded.DirectBits(0, 0, 1, 1, 4, 4, 3).Bytes({0, 1, 2, 3}).End();

    const std::vector<SRow> rows = {
        {"unpacked", unpacked.bytes, R(0, 0, 1, 2), {0xFF0000, 0x0000FF}},
        {"pad dropped", dropPad.bytes, R(0, 0, 1, 2), {0xFF0000, 0x0000FF}},
        {"packed, three planes", packed3.bytes, R(5, 10, 7, 14),
         {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x010203, 0x040506, 0x070809, 0x0A0B0C}},
        {"packed, alpha plane first", packed4.bytes, R(0, 0, 1, 2), {0x103050, 0x204060}},
        {"wide rows count in 16 bits", wide.bytes, R(0, 0, 1, 63), std::vector<uint32_t>(63, 0xFFFFFF)},
        {"header, clip and comments around the pixels", surrounded.bytes, R(0, 0, 1, 1), {0x010203}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto contents = qel_UPictureFormat::Decode(row.bytes);
        ASSERT_TRUE(contents.has_value());
        EXPECT_EQ(contents->frame, row.bounds);
        ASSERT_EQ(contents->bits.size(), 1u);
        const qel_SPictureBits& bits = contents->bits[0];
        EXPECT_EQ(bits.bounds, row.bounds);
        EXPECT_EQ(bits.source, row.bounds);
        EXPECT_EQ(bits.destination, row.bounds);
        EXPECT_EQ(bits.pixels, row.pixels);
    }
}

// Pictures that are kept but not drawn: other kinds of content, and damaged or oversized
// pixel blocks, which must be refused before their pixels are allocated.
TEST(QelPictureFormat, RefusesWhatItCannotDraw)
{
    struct SRow {
        const char* name;
        CPictBytes picture;
    };
    std::vector<SRow> rows;
    // The reference points into rows and may dangle once another add makes the vector grow, so
    // finish each picture before the next call.
    auto add = [&rows](const char* name) -> CPictBytes& {
        rows.push_back({name, CPictBytes()});
        return rows.back().picture;
    };
    add("version 1 picture").U16(0).Rect(0, 0, 10, 10).Bytes({0x11, 0x01, 0xA0, 0x00, 0x82, 0xFF});
    add("drawing opcode").Header(0, 0, 10, 10).U16(0x0020).Rect(0, 0, 5, 5).End();
    add("no end opcode").Header(0, 0, 1, 1).DirectBits(0, 0, 1, 1, 4, 1, 3).Bytes({0, 1, 2, 3});
    add("16-bit pixels").Header(0, 0, 1, 2).DirectBits(0, 0, 1, 2, 8, 1, 3, 16).Bytes({0, 0, 0, 0, 0, 0, 0, 0}).End();
    {
        CPictBytes& p = add("row bytes without the pixel map flag");
        p.Header(0, 0, 1, 1).DirectBits(0, 0, 1, 1, 4, 1, 3).Bytes({0, 1, 2, 3}).End();
        // Skips 10 bytes of size and frame, 4 of version, the 2-byte opcode and a 4-byte base
        // address to reach the high byte of the row bytes. Its top bit is the pixel map flag.
        p.bytes[10 + 4 + 2 + 4] &= 0x7F;
    }
    add("rows narrower than the pixels").Header(0, 0, 1, 4).DirectBits(0, 0, 1, 4, 8, 1, 3).Bytes({0, 0, 0, 0, 0, 0, 0, 0}).End();
    // 0x7F announces 128 literals, but the row unpacks to 6 bytes and only 3 follow.
    add("literal packet past the row").Header(0, 0, 1, 2).DirectBits(0, 0, 1, 2, 8, 4, 3).U8(4).Bytes({0x7F, 1, 2, 3}).End();
    // 0xFE repeats the next byte 3 times, half of the 6 bytes that two pixels need.
    add("packed row ends early").Header(0, 0, 1, 2).DirectBits(0, 0, 1, 2, 8, 4, 3).U8(2).Bytes({0xFE, 1}).End();
    add("huge pixel map, few bytes").Header(0, 0, 30000, 30000).DirectBits(0, 0, 30000, 30000, 16000, 4, 3).U16(2).Bytes({0x81, 0}).End();
    add("clip region shorter than its rectangle").Header(0, 0, 1, 1).U16(0x0001).U16(4).End();
    add("comment longer than the picture").Header(0, 0, 1, 1).U16(0x00A1).U16(0).U16(500).End();
    add("too short for a frame").U16(0).U16(0);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(qel_UPictureFormat::Decode(row.picture.bytes).has_value());
    }
}

TEST(QelPictureFormat, FrameIsReadFromAnyPicture)
{
    CPictBytes version1;
    version1.U16(0).Rect(-5, 3, 40, 77).Bytes({0x11, 0x01});
    EXPECT_EQ(qel_UPictureFormat::ReadFrame(version1.bytes), R(-5, 3, 40, 77));
    // One byte short of the 2-byte size and 8-byte rectangle that a frame needs.
    const std::vector<uint8_t> tooShort(9, 0);
    EXPECT_FALSE(qel_UPictureFormat::ReadFrame(tooShort).has_value());
}

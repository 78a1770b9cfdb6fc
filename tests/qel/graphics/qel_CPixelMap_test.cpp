/*
 * Checks how a bitmap lays out its pixels in memory at each depth, and which pixels and sizes it
 * refuses. Pixels are written with SetPixel and then checked as raw row bytes, read back with
 * GetPixel, or both; the raw bytes catch a layout mistake that the two accessors might share. Each
 * test builds its own maps, so the tests do not depend on each other. Refusals are matched by
 * exception type and full message text.
 */
#include "qel_CPixelMap.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Formats bytes as upper-case pairs with one space between them and none in front, so 0x80 and
// 0x40 give "80 40". A count of 0 gives an empty string.
std::string Hex(const uint8_t* bytes, size_t count)
{
    std::string text;
    // Just large enough for a space, two digits and the terminator; a byte never needs more than
    // two digits.
    char buffer[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += buffer;
    }
    return text;
}

struct SPixel {
    int32_t x;
    uint32_t value;
};

// Chooses the expected bytes for 16 and 32 bits, which follow the machine's byte order. The 24-bit
// row needs no choice, since its order is fixed.
constexpr bool kLittle = std::endian::native == std::endian::little;

} // namespace

// The bytes of row 1 after writing pixels at every depth, with the smallest row and with
// 16 row bytes (row 1 then starts at byte 16): sub-byte pixels with the leftmost in the
// high bits, words in the machine's byte order, 24 bits least significant byte first.
TEST(QelPixelMap, AddressesPixelsAtEveryDepth)
{
    struct SRow {
        const char* name;
        int32_t depth;
        int32_t width;
        std::vector<SPixel> pixels;
        const char* bytes;
    };
    // With 2 bits, the values 3, 1, 2, 0 make 11 01 10 00, which is D8, and the fifth pixel opens
    // the next byte as 40. With 24 bits, pixel 2 starts at byte 2 * 3 = 6.
    const SRow rows[] = {
        {"1 bit", 1, 10, {{0, 1}, {9, 1}}, "80 40"},
        {"2 bits", 2, 5, {{0, 3}, {1, 1}, {2, 2}, {3, 0}, {4, 1}}, "D8 40"},
        {"4 bits", 4, 3, {{0, 0xA}, {1, 0x5}, {2, 0xF}}, "A5 F0"},
        {"8 bits", 8, 2, {{0, 0x12}, {1, 0xFE}}, "12 FE"},
        {"16 bits", 16, 2, {{0, 0x1234}, {1, 0xABCD}}, kLittle ? "34 12 CD AB" : "12 34 AB CD"},
        {"24 bits", 24, 3, {{2, 0x123456}}, "00 00 00 00 00 00 56 34 12"},
        {"32 bits", 32, 2, {{1, 0x11223344}}, kLittle ? "00 00 00 00 44 33 22 11" : "00 00 00 00 11 22 33 44"},
    };
    for (const SRow& row : rows) {
        // A rowBytes of 0 asks for the smallest row that holds the pixels.
        for (const int32_t rowBytes : {0, 16}) {
            SCOPED_TRACE(std::string(row.name) + (rowBytes == 0 ? ", packed rows" : ", 16 row bytes"));
            qel_CPixelMap map(row.width, 3, row.depth, rowBytes);
            for (const SPixel& pixel : row.pixels)
                map.SetPixel(pixel.x, 1, pixel.value);
            // Bits rounded up to whole bytes: 10 pixels at 1 bit give (10 + 7) / 8 = 2. With 16
            // row bytes only this part of the row is compared, not the padding after it.
            const size_t used = (size_t(row.width) * size_t(row.depth) + 7) / 8;
            EXPECT_EQ(map.GetRowBytes(), rowBytes == 0 ? int32_t(used) : 16);
            EXPECT_EQ(Hex(map.GetRow(1), used), row.bytes);
            for (const SPixel& pixel : row.pixels)
                EXPECT_EQ(map.GetPixel(pixel.x, 1), pixel.value);
            // Rows 0 and 2 are untouched.
            for (size_t i = 0; i < used; ++i) {
                // The map is three rows high so that a wrong row offset would show up in the row
                // above or below.
                EXPECT_EQ(map.GetRow(0)[i], 0);
                EXPECT_EQ(map.GetRow(2)[i], 0);
            }
        }
    }
}

// Sub-byte writes change only their own bits, and values keep only the depth's low bits.
TEST(QelPixelMap, KeepsTheOtherPixelsOfAByte)
{
    qel_CPixelMap map(16, 1, 1);
    for (int32_t x = 0; x < 16; ++x)
        map.SetPixel(x, 0, 1);
    // Pixel 9 is the second highest bit of byte 1, so clearing it turns FF into BF. Starting from
    // all ones shows that clearing spares the neighbours, and setting it again restores FF.
    map.SetPixel(9, 0, 0);
    EXPECT_EQ(Hex(map.GetRow(0), 2), "FF BF");
    map.SetPixel(9, 0, 1);
    EXPECT_EQ(Hex(map.GetRow(0), 2), "FF FF");

    qel_CPixelMap nibbles(2, 1, 4);
    // Only the low four bits, C, are kept and go into the high half of the byte; the 7 then fills
    // the low half, giving C7.
    nibbles.SetPixel(0, 0, 0x3C);
    nibbles.SetPixel(1, 0, 0x7);
    EXPECT_EQ(Hex(nibbles.GetRow(0), 1), "C7");
    qel_CPixelMap bytes(1, 1, 8);
    bytes.SetPixel(0, 0, 0x1FF);
    EXPECT_EQ(bytes.GetPixel(0, 0), 0xFFu);
    qel_CPixelMap deep(1, 1, 24);
    deep.SetPixel(0, 0, 0xAA123456);
    EXPECT_EQ(deep.GetPixel(0, 0), 0x123456u);
}

// A depth with no pixel form reads 0 and ignores writes.
TEST(QelPixelMap, ReadsZeroAtOtherDepths)
{
    // Making a map at these depths does not throw. The pixel (3, 1) lies inside the 4 x 2 map, so
    // the 0 comes from the depth and not from a range check.
    for (const int32_t depth : {0, 3, 5, 12, 33}) {
        SCOPED_TRACE(depth);
        qel_CPixelMap map(4, 2, depth);
        map.SetPixel(3, 1, 0xFFFFFFFF);
        EXPECT_EQ(map.GetPixel(3, 1), 0u);
        EXPECT_FALSE(qel_CPixelMap::IsSupportedDepth(depth));
    }
}

// Pixels outside the map, each edge +-1, and impossible maps are refused with their
// coordinates and sizes.
TEST(QelPixelMap, RefusesPixelsOutsideAndImpossibleMaps)
{
    // The last pixel, (3, 2), is read first to show that the limits are exclusive. Outside them,
    // reading throws an underflow error and writing an overflow error.
    qel_CPixelMap map(4, 3, 8);
    EXPECT_EQ(map.GetPixel(3, 2), 0u);
    QEL_EXPECT_THROW_MSG(map.GetPixel(4, 0), qel_XUnderflowError,
                         "reading a pixel: pixel (4, 0) lies outside the 4 x 3 bitmap");
    QEL_EXPECT_THROW_MSG(map.GetPixel(0, 3), qel_XUnderflowError,
                         "reading a pixel: pixel (0, 3) lies outside the 4 x 3 bitmap");
    QEL_EXPECT_THROW_MSG(map.GetPixel(-1, 0), qel_XUnderflowError,
                         "reading a pixel: pixel (-1, 0) lies outside the 4 x 3 bitmap");
    QEL_EXPECT_THROW_MSG(map.SetPixel(0, -1, 1), qel_XOverflowError,
                         "writing a pixel: pixel (0, -1) lies outside the 4 x 3 bitmap");
    QEL_EXPECT_THROW_MSG(map.SetPixel(4, 2, 1), qel_XOverflowError,
                         "writing a pixel: pixel (4, 2) lies outside the 4 x 3 bitmap");

    QEL_EXPECT_THROW_MSG(qel_CPixelMap(-1, 3, 8), qel_XFormatError,
                         "a bitmap of -1 x 3 at 8 bits per pixel cannot be made");
    // Ten pixels of 4 bytes need 40, so 39 is the largest row size that must fail.
    QEL_EXPECT_THROW_MSG(qel_CPixelMap(10, 3, 32, 39), qel_XFormatError,
                         "a row of 10 pixels at 32 bits needs 40 bytes, not 39");
    // This would take 40000 * 40000 * 4 = 6,400,000,000 bytes, a size that does not fit in 32
    // bits.
    QEL_EXPECT_THROW_MSG(qel_CPixelMap(40000, 40000, 32), qel_XFormatError,
                         "a bitmap of 40000 x 40000 at 32 bits per pixel is larger than 1 GB");
    // A map of no pixels is allowed, unlike one with a negative side, and it does not contain even
    // (0, 0).
    const qel_CPixelMap empty(0, 0, 32);
    EXPECT_FALSE(empty.Contains(0, 0));
}

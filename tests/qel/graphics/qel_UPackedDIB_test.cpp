#include "qel_UPackedDIB.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct CPixels {
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;

    qel_SDIBPixelsView View() const { return {width, height, pixels.data(), width}; }
};

// A w x h image whose pixel (x, y) is colour(x, y).
template <typename Colour>
CPixels MakePixels(int32_t w, int32_t h, Colour colour)
{
    CPixels p{w, h, {}};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.pixels.push_back(colour(x, y));
    return p;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A header of the given fields; the rest zero.
std::vector<uint8_t> Header(int32_t width, int32_t height, uint16_t bits, uint32_t coloursUsed = 0)
{
    std::vector<uint8_t> b(40, 0);
    Set32(b, 0, 40);
    Set32(b, 4, static_cast<uint32_t>(width));
    Set32(b, 8, static_cast<uint32_t>(height));
    b[12] = 1;
    b[14] = static_cast<uint8_t>(bits);
    Set32(b, 32, coloursUsed);
    return b;
}

} // namespace

// Sizes of blocks: the colour table by depth, rows padded to 4 bytes, top-down rows
// counted by their number.
TEST(QelPackedDIB, BlockSizesFollowDepthAndPadding)
{
    struct SRow {
        const char* name;
        int32_t width, height, bits;
        uint32_t rowBytes;
        size_t tableEntries;
    };
    const SRow rows[] = {
        {"2x2 at 24 bits: rows of 6 padded to 8", 2, 2, 24, 8, 0},
        {"3 pixels at 24 bits: 9 padded to 12", 3, 1, 24, 12, 0},
        {"1 bit: two entries", 9, 3, 1, 4, 2},
        {"4 bits: sixteen entries", 9, 2, 4, 8, 16},
        {"8 bits: 256 entries", 5, 2, 8, 8, 256},
        {"32 bits: no padding", 3, 2, 32, 12, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const CPixels pixels = MakePixels(row.width, row.height, [](int32_t, int32_t) { return 0x00FFFFFFu; });
        for (const bool topDown : {false, true}) {
            const std::vector<uint8_t> block = qel_UPackedDIB::MakePackedDIB(pixels.View(), row.bits, topDown);
            EXPECT_EQ(qel_UPackedDIB::RowBytes(row.width, row.bits), row.rowBytes);
            EXPECT_EQ(block.size(), 40 + 4 * row.tableEntries + row.rowBytes * static_cast<size_t>(row.height));
            EXPECT_EQ(qel_UPackedDIB::GetPackedDIBSize(block), block.size());
            EXPECT_EQ(qel_UPackedDIB::BlockSize(row.width, row.height, row.bits), block.size());
        }
    }
}

// The 2x2 24-bit block byte for byte: bottom-up rows, blue-green-red, padded.
TEST(QelPackedDIB, Writes24BitBlockBottomUp)
{
    const CPixels pixels{2, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC}};
    const std::vector<uint8_t> block = qel_UPackedDIB::MakePackedDIB(pixels.View(), 24);
    std::vector<uint8_t> expected = Header(2, 2, 24);
    Set32(expected, 20, 16); // image size
    const std::vector<uint8_t> rows = {
        0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0, // bottom row first
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0,
    };
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(block, expected);
}

// Pixels come back as they went, at every depth and in both row orders, when the depth
// can hold their colours; the 1- and 4-bit rows pack the first pixel in the high bits.
TEST(QelPackedDIB, RoundTripsAtEveryDepth)
{
    const CPixels two = MakePixels(11, 3, [](int32_t x, int32_t y) { return (x + y) % 3 ? 0x00FF8000u : 0x00102030u; });
    const CPixels sixteen = MakePixels(7, 5, [](int32_t x, int32_t y) { return static_cast<uint32_t>((x * 5 + y) % 16) * 0x0F0E0Du; });
    const CPixels many = MakePixels(13, 17, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 0x130000 + y * 0x000F00 + (x ^ y)); });
    const CPixels byte = MakePixels(16, 16, [](int32_t x, int32_t y) {
        const auto v = static_cast<uint32_t>(y * 16 + x);
        return (v << 16) | ((255 - v) << 8) | ((v * 7) & 0xFF);
    });
    struct SRow {
        const char* name;
        const CPixels* pixels;
        int32_t bits;
    };
    const SRow rows[] = {
        {"two colours at 1 bit", &two, 1},     {"sixteen colours at 4 bits", &sixteen, 4},
        {"256 colours at 8 bits", &byte, 8},   {"two colours at 8 bits", &two, 8},
        {"many colours at 24 bits", &many, 24}, {"many colours at 32 bits", &many, 32},
    };
    for (const SRow& row : rows) {
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (topDown ? ", top-down" : ", bottom-up"));
            const std::vector<uint8_t> block = qel_UPackedDIB::MakePackedDIB(row.pixels->View(), row.bits, topDown);
            EXPECT_EQ(static_cast<int32_t>(Le32(block, 8)), topDown ? -row.pixels->height : row.pixels->height);
            const qel_SDIBImage image = qel_UPackedDIB::DecodePackedDIB(block);
            EXPECT_EQ(image.width, row.pixels->width);
            EXPECT_EQ(image.height, row.pixels->height);
            EXPECT_EQ(image.pixels, row.pixels->pixels);
        }
    }
}

// The top byte of a pixel is no colour: it is dropped, and a 32-bit pixel is written with
// a zero top byte.
TEST(QelPackedDIB, IgnoresTheTopByteOfPixels)
{
    const CPixels pixels{1, 1, {0xFF123456}};
    const std::vector<uint8_t> block = qel_UPackedDIB::MakePackedDIB(pixels.View(), 32);
    EXPECT_EQ(Le32(block, 40), 0x00123456u);
    EXPECT_EQ(qel_UPackedDIB::DecodePackedDIB(qel_UPackedDIB::MakePackedDIB(pixels.View(), 8)).pixels,
              std::vector<uint32_t>{0x123456});
}

// With more colours than the depth holds each pixel takes a near entry of the fixed
// table; colours of the table itself stay exact. Checked over every level of a coarse
// grid of the colour space.
TEST(QelPackedDIB, MapsTooManyColoursToTheFixedTable)
{
    const CPixels grid = MakePixels(64, 64, [](int32_t x, int32_t y) {
        return static_cast<uint32_t>(((x * 4) << 16) | ((y * 4) << 8) | ((x + y) * 2));
    });
    struct SRow {
        const char* name;
        int32_t bits;
        int32_t worstChannel; // the largest error of a channel allowed
    };
    const SRow rows[] = {{"8 bits: cube levels 51 apart", 8, 26}, {"4 bits: standard colours", 4, 128}, {"1 bit", 1, 255}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_SDIBImage image = qel_UPackedDIB::DecodePackedDIB(qel_UPackedDIB::MakePackedDIB(grid.View(), row.bits));
        ASSERT_EQ(image.pixels.size(), grid.pixels.size());
        for (size_t i = 0; i < grid.pixels.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                const int32_t a = static_cast<int32_t>((grid.pixels[i] >> shift) & 0xFF);
                const int32_t b = static_cast<int32_t>((image.pixels[i] >> shift) & 0xFF);
                ASSERT_LE(std::abs(a - b), row.worstChannel) << "pixel " << i;
            }
        }
    }
    // Greys find a grey among the cube's six and the forty extra ones: within 4 levels.
    const CPixels greys = MakePixels(256, 2, [](int32_t x, int32_t y) { return static_cast<uint32_t>(y == 0 ? x : 255 - x) * 0x010101u; });
    const qel_SDIBImage grey = qel_UPackedDIB::DecodePackedDIB(qel_UPackedDIB::MakePackedDIB(greys.View(), 8));
    for (size_t i = 0; i < greys.pixels.size(); ++i) {
        const uint32_t got = grey.pixels[i];
        EXPECT_EQ((got >> 16) & 0xFF, got & 0xFF);
        EXPECT_LE(std::abs(static_cast<int32_t>(got & 0xFF) - static_cast<int32_t>(greys.pixels[i] & 0xFF)), 4);
    }
    const CPixels primaries = MakePixels(300, 1, [](int32_t x, int32_t) {
        return x < 3 ? 0x00FF0000u >> (8 * x) : static_cast<uint32_t>(x * 0x010305);
    });
    const qel_SDIBImage exact = qel_UPackedDIB::DecodePackedDIB(qel_UPackedDIB::MakePackedDIB(primaries.View(), 8));
    EXPECT_EQ(exact.pixels[0], 0xFF0000u);
    EXPECT_EQ(exact.pixels[1], 0x00FF00u);
    EXPECT_EQ(exact.pixels[2], 0x0000FFu);
}

// A colours-used count sizes the table; a block shorter than its header says is refused
// with the platform's not-enough-storage code.
TEST(QelPackedDIB, SizesByColoursUsedAndRefusesShortBlocks)
{
    std::vector<uint8_t> block = Header(3, -2, 8, 16);
    block.resize(40 + 16 * 4 + 2 * 4, 0);
    EXPECT_EQ(qel_UPackedDIB::GetPackedDIBSize(block), 112u);
    block[40 + 4 * 5] = 0x7F; // entry 5: blue 0x7F
    block[40 + 64 + 4 + 1] = 5; // bottom row (second, top-down), pixel 1
    const qel_SDIBImage image = qel_UPackedDIB::DecodePackedDIB(block);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0, 0, 0, 0, 0x7F, 0}));

    block.pop_back();
    try {
        qel_UPackedDIB::GetPackedDIBSize(block);
        ADD_FAILURE() << "no error";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), qel_UPackedDIB::kBlockTooSmallError);
        EXPECT_STREQ(e.what(), "packed bitmap: its header needs 112 bytes, the block has 111");
    }
    EXPECT_EQ(qel_UPackedDIB::GetPackedDIBSize({}), 0u);
}

// 16-bit pixels read as 5-5-5 without masks of their own; with compression 3 the three
// masks after the header (5-6-5 here, and a 32-bit order other than BGRA) place the
// channels, and the masks count in the block's size.
TEST(QelPackedDIB, DecodesPixelsThroughColourMasks)
{
    struct SRow {
        const char* name;
        uint16_t bits;
        std::vector<uint32_t> masks; // empty: no compression 3
        std::vector<uint8_t> pixels; // one row of two pixels, padded to 4 bytes
    } rows[] = {
        {"16 bits, 5-5-5", 16, {}, {0x00, 0x7C, 0x1F, 0x00}},
        {"16 bits, 5-6-5", 16, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0x1F, 0x00}},
        {"32 bits, red lowest", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uint8_t> block = Header(2, 1, row.bits);
        if (!row.masks.empty()) {
            Set32(block, 16, 3);
            for (const uint32_t mask : row.masks)
                block.insert(block.end(), {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                                           static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24)});
        }
        block.insert(block.end(), row.pixels.begin(), row.pixels.end());
        EXPECT_EQ(qel_UPackedDIB::GetPackedDIBSize(block), block.size());
        // Full red, then full blue.
        EXPECT_EQ(qel_UPackedDIB::DecodePackedDIB(block).pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
        block.pop_back();
        QEL_EXPECT_THROW_MSG(qel_UPackedDIB::DecodePackedDIB(block), qel_XFormatError,
                             "packed bitmap: its header needs " + std::to_string(block.size() + 1) +
                                 " bytes, the block has " + std::to_string(block.size()));
    }
}

// Headers that cannot be right are refused before anything is allocated.
TEST(QelPackedDIB, RefusesImpossibleHeaders)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> block;
        std::string message;
    };
    std::vector<uint8_t> smallHeader = Header(1, 1, 24);
    Set32(smallHeader, 0, 12);
    std::vector<uint8_t> compressed = Header(1, 1, 8);
    Set32(compressed, 16, 1);
    compressed.resize(40 + 1024 + 4, 0);
    std::vector<uint8_t> huge = Header(8192, 8192, 1); // every byte there, too many pixels
    huge.resize(40 + 8 + 1024 * 8192, 0);
    std::vector<uint8_t> fieldsAt24 = Header(1, 1, 24);
    Set32(fieldsAt24, 16, 3);
    fieldsAt24.resize(40 + 12 + 4, 0);
    const SRow rows[] = {
        {"too short", std::vector<uint8_t>(39, 0), "packed bitmap: 39 bytes are too few for the 40-byte header"},
        {"header size", smallHeader, "packed bitmap: header size 12, expected 40"},
        {"no width", Header(0, 1, 24), "packed bitmap: size 0 x 1"},
        {"too high", Header(1, -20000, 24), "packed bitmap: size 1 x -20000"},
        {"lowest height", Header(1, INT32_MIN, 24), "packed bitmap: size 1 x -2147483648"},
        {"depth", Header(1, 1, 3), "packed bitmap: depth of 3 bits"},
        {"colours used", Header(1, 1, 4, 17), "packed bitmap: 17 colours used at 4 bits"},
        {"compressed", compressed, "packed bitmap: compression 1"},
        {"colour masks at 24 bits", fieldsAt24, "packed bitmap: compression 3"},
        {"too many pixels", huge, "packed bitmap: size 8192 x 8192"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        QEL_EXPECT_THROW_MSG(qel_UPackedDIB::DecodePackedDIB(row.block), qel_XFormatError, row.message);
    }
    const CPixels one{1, 1, {0}};
    QEL_EXPECT_THROW_MSG(qel_UPackedDIB::MakePackedDIB(one.View(), 16), qel_XFormatError,
                         "packed bitmap: cannot pack at 16 bits");
    QEL_EXPECT_THROW_MSG(qel_UPackedDIB::MakePackedDIB({0, 1, one.pixels.data(), 0}, 8), qel_XFormatError,
                         "packed bitmap: size 0 x 1");
}

// A block cut at every length is refused, never read past its end.
TEST(QelPackedDIB, BlockCutAtEveryLengthIsRefused)
{
    const CPixels pixels = MakePixels(5, 3, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 40 + y); });
    for (const int32_t bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const std::vector<uint8_t> block = qel_UPackedDIB::MakePackedDIB(pixels.View(), bits);
        for (size_t n = 1; n < block.size(); ++n) {
            const std::vector<uint8_t> cut(block.begin(), block.begin() + static_cast<ptrdiff_t>(n));
            const std::string message = n < 40 ? std::to_string(n) + " bytes are too few for the 40-byte header"
                                               : "its header needs " + std::to_string(block.size()) +
                                                     " bytes, the block has " + std::to_string(n);
            QEL_EXPECT_THROW_MSG(qel_UPackedDIB::DecodePackedDIB(cut), qel_XFormatError, "packed bitmap: " + message);
        }
    }
}

// The resolution goes into both header fields and changes nothing else; unknown is 0.
TEST(QelPackedDIB, WritesTheResolutionGiven)
{
    const CPixels pixels = MakePixels(3, 2, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 0x40 + y); });
    const std::vector<uint8_t> plain = qel_UPackedDIB::MakePackedDIB(pixels.View(), 24);
    std::vector<uint8_t> marked = qel_UPackedDIB::MakePackedDIB(pixels.View(), 24, false, 2835);
    EXPECT_EQ(Le32(plain, 24), 0u);
    EXPECT_EQ(Le32(plain, 28), 0u);
    EXPECT_EQ(Le32(marked, 24), 2835u);
    EXPECT_EQ(Le32(marked, 28), 2835u);
    Set32(marked, 24, 0);
    Set32(marked, 28, 0);
    EXPECT_EQ(marked, plain);
}

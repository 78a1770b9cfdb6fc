// qel_UPackedDIB: packed device-independent bitmaps (a 40-byte header, a colour table and
// the pixel rows), the form in which bitmaps are stored in documents and exchanged with
// the other builds, made from and turned back into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Pixels to pack: width x height pixels of 0x??RRGGBB (the top byte is ignored), the top
// row first, stride pixels from one row to the next. Not owned.
struct qel_SDIBPixelsView {
    int32_t width = 0;
    int32_t height = 0;
    const uint32_t* pixels = nullptr;
    ptrdiff_t stride = 0;
};

// Unpacked pixels: width x height pixels of 0x00RRGGBB, the top row first.
struct qel_SDIBImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// All values of the block are little-endian, whatever the stream's byte order around it.
// Any thread.
namespace qel_UPackedDIB {

inline constexpr int32_t kHeaderSize = 40;
// The widest and highest bitmap packed or unpacked, and the most pixels.
inline constexpr int32_t kMaxExtent = 16384;
inline constexpr int64_t kMaxPixels = int64_t{1} << 25;
// The platform error code of a block shorter than its header says (not enough storage).
inline constexpr int32_t kBlockTooSmallError = 8;

// The bytes of one row of width pixels at bitCount bits: padded to a multiple of 4.
uint32_t RowBytes(int32_t width, int32_t bitCount);
// The bytes of a block of this size and depth with a full colour table (2^bitCount
// entries at 8 bits or less, none above): 40 + table + height x row bytes.
uint64_t BlockSize(int32_t width, int32_t height, int32_t bitCount);

// The bytes that the block's header, colour table and rows need: a colour table of the
// header's colours-used entries, or 2^bits when that is 0 and bits <= 8, after the
// 12 bytes of three colour masks at 16 or 32 bits with compression 3; a negative
// (top-down) height counts by its size. 0 for an empty block. Throws qel_XFormatError for
// a block shorter than a header, a header size other than 40 or a depth or size that
// cannot be (planes x bits not 1, 4, 8, 16, 24 or 32; more colours used than the depth
// has; width or height 0 or beyond kMaxExtent), and qel_XPlatformError
// kBlockTooSmallError when the block is shorter than the size found. Reads nothing past
// the block.
uint32_t GetPackedDIBSize(std::span<const uint8_t> block);

// Packs the pixels at bitCount 1, 4, 8, 24 or 32 bits, bottom-up (a positive height) or
// top-down. At 8 bits or less the colour table has 2^bitCount entries: the pixels'
// own colours, in the order they first appear, when they are that few, else a fixed
// table (black and white; the 16 standard colours; a 6x6x6 colour cube and 40 greys)
// with each pixel taking its nearest entry. 32-bit pixels are written with a zero top
// byte. The header gives pixelsPerMetre each way (0: unknown; 2835 is 72 dots an inch).
// Throws qel_XFormatError for another bit count or a size of 0 or beyond the limits
// above.
std::vector<uint8_t> MakePackedDIB(const qel_SDIBPixelsView& pixels, int32_t bitCount, bool topDown = false,
                                   int32_t pixelsPerMetre = 0);

// Unpacks an uncompressed block of 1, 4, 8, 16 (5-5-5), 24 or 32 bits (bottom-up or
// top-down), or one of 16 or 32 bits whose three colour masks follow the header
// (compression 3). Everything is checked before anything is allocated (the header as
// GetPackedDIBSize checks it, the block's length and the compression); an index past the
// colour table reads as black. Throws qel_XFormatError for all of these (a block shorter
// than its header says included), for more than kMaxPixels pixels and for
// a side longer than maxSide (a reader expecting small bitmaps refuses a large one before
// its pixels are allocated).
qel_SDIBImage DecodePackedDIB(std::span<const uint8_t> block, int32_t maxSide = kMaxExtent);

} // namespace qel_UPackedDIB

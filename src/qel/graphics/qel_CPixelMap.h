// qel_CPixelMap: the pixels of an offscreen bitmap at 1 to 32 bits per pixel, read and
// written one at a time with bounds checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Rows of packed pixels, top row first; each row starts at a multiple of the row bytes.
// Within a row, by depth: 1 bit, byte x / 8, bit 7 - x % 8 (the leftmost pixel in the
// most significant bit); 2 bits, byte x / 4 at shift 2 * (3 - x % 4); 4 bits, byte x / 2,
// the high nibble for even x; 8 bits, byte x; 16 and 32 bits, word x in the machine's byte
// order; 24 bits, the three bytes at 3x, least significant first. Another depth (0, 5,
// 33...) holds no pixels: reads answer 0 and writes do nothing. Starts all zero. Owns its
// bytes. Any thread, one at a time.
class qel_CPixelMap {
public:
    // rowBytes 0: the fewest bytes a row needs. Throws qel_XFormatError for a negative
    // size, row bytes too few for a row, or a map larger than 1 GB; std::bad_alloc when
    // memory runs out.
    qel_CPixelMap(int32_t width, int32_t height, int32_t depth, int32_t rowBytes = 0);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    int32_t GetDepth() const { return mDepth; }
    int32_t GetRowBytes() const { return mRowBytes; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < mWidth && y < mHeight; }
    // Whether pixels of this depth can be stored.
    static bool IsSupportedDepth(int32_t depth);

    // The pixel's value in its low `depth` bits. Throws qel_XUnderflowError for a pixel
    // outside the map, naming it and the map's size.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    // Stores the value's low `depth` bits and keeps the other pixels of a shared byte.
    // Throws qel_XOverflowError for a pixel outside the map.
    void SetPixel(int32_t x, int32_t y, uint32_t value);

    const std::vector<uint8_t>& GetBytes() const { return mBytes; }
    const uint8_t* GetRow(int32_t y) const { return mBytes.data() + static_cast<size_t>(y) * mRowBytes; }

private:
    int32_t mWidth;
    int32_t mHeight;
    int32_t mDepth;
    int32_t mRowBytes;
    std::vector<uint8_t> mBytes;
};

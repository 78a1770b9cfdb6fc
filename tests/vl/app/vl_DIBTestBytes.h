// Helpers of the icon table tests: packed DIBs built field by field.
#pragma once

#include <cstdint>
#include <vector>

// A packed DIB: the 40-byte header (little-endian), the colour masks of compression 3,
// the palette and rows of 0xA5. coloursUsed 0
// gives the full palette of a depth up to 8.
inline std::vector<uint8_t> vl_MakeDIB(int32_t width, int32_t height, uint16_t bits, uint32_t compression = 0,
                                       uint32_t coloursUsed = 0, uint32_t headerSize = 40)
{
    std::vector<uint8_t> dib;
    const auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto le16 = [&](uint16_t v) {
        dib.push_back(static_cast<uint8_t>(v));
        dib.push_back(static_cast<uint8_t>(v >> 8));
    };
    le32(headerSize);
    le32(static_cast<uint32_t>(width));
    le32(static_cast<uint32_t>(height));
    le16(1);
    le16(bits);
    le32(compression);
    le32(0);  // image size
    le32(2835);
    le32(2835);
    le32(coloursUsed);
    le32(0);  // important colours
    if (compression == 3) {  // the red, green and blue masks
        le32(0xF800);
        le32(0x07E0);
        le32(0x001F);
    }
    const int64_t palette = bits <= 8 ? (coloursUsed != 0 ? coloursUsed : (int64_t{1} << bits)) : coloursUsed;
    for (int64_t i = 0; i < palette; ++i)
        le32(static_cast<uint32_t>(i * 0x010101));
    const int64_t rowBytes = (int64_t{width} * bits + 31) / 32 * 4;
    const int64_t rows = height < 0 ? -int64_t{height} : height;
    if (width > 0)
        dib.resize(dib.size() + static_cast<size_t>(rowBytes * rows), 0xA5);
    return dib;
}

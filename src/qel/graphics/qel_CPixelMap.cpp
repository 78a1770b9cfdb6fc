/*
 * Keeps a bitmap as rows in one zeroed byte buffer and reads or writes single pixels in it. The
 * constructor settles the row stride and refuses sizes it cannot hold, so GetPixel and SetPixel
 * need only the Contains test before they compute an address. Both switch on the depth and must
 * keep the same layout in each case; depths below 8 share SubBytePlace for that.
 */
#include "qel_CPixelMap.h"

#include "qel_Exceptions.h"

#include <cstring>
#include <string>

namespace {

constexpr int64_t kMaxBytes = int64_t(1) << 30;

std::string Where(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " + std::to_string(width) +
           " x " + std::to_string(height) + " bitmap";
}

// The bits a sub-byte pixel takes: the byte and the shift of its lowest bit.
void SubBytePlace(int32_t x, int32_t depth, size_t& byte, int32_t& shift)
{
    // At depth 2 a byte holds 4 pixels, so x = 5 lies in byte 1 at shift 2 * (4 - 1 - 1) = 4.
    const int32_t perByte = 8 / depth;
    byte = static_cast<size_t>(x / perByte);
    shift = depth * (perByte - 1 - x % perByte);
}

} // namespace

qel_CPixelMap::qel_CPixelMap(int32_t width, int32_t height, int32_t depth, int32_t rowBytes)
    : mWidth(width), mHeight(height), mDepth(depth), mRowBytes(rowBytes)
{
    if (width < 0 || height < 0 || depth < 0 || rowBytes < 0)
        throw qel_XFormatError("a bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " at " +
                               std::to_string(depth) + " bits per pixel cannot be made");
    // Rounded up to whole bytes: 10 pixels at 1 bit need 2. The product is 64-bit because width
    // times depth can exceed 32 bits. An unsupported depth needs 0 bytes.
    const int64_t needed = IsSupportedDepth(depth) ? (int64_t(width) * depth + 7) / 8 : 0;
    // The cap only keeps the cast in range; a row that reaches it is refused below.
    if (rowBytes == 0)
        mRowBytes = static_cast<int32_t>(needed < kMaxBytes ? needed : kMaxBytes);
    else if (rowBytes < needed)
        throw qel_XFormatError("a row of " + std::to_string(width) + " pixels at " + std::to_string(depth) +
                               " bits needs " + std::to_string(needed) + " bytes, not " + std::to_string(rowBytes));
    const int64_t total = int64_t(mRowBytes) * height;
    // needed is tested on its own because a height of 0 makes total 0 however wide the row is.
    if (needed >= kMaxBytes || total > kMaxBytes)
        throw qel_XFormatError("a bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " at " +
                               std::to_string(depth) + " bits per pixel is larger than 1 GB");
    mBytes.assign(static_cast<size_t>(total), 0);
}

bool qel_CPixelMap::IsSupportedDepth(int32_t depth)
{
    switch (depth) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

uint32_t qel_CPixelMap::GetPixel(int32_t x, int32_t y) const
{
    if (!Contains(x, y))
        throw qel_XUnderflowError("reading a pixel: " + Where(x, y, mWidth, mHeight));
    const uint8_t* row = GetRow(y);
    switch (mDepth) {
    case 1:
    case 2:
    case 4: {
        size_t byte = 0;
        int32_t shift = 0;
        SubBytePlace(x, mDepth, byte, shift);
        return (row[byte] >> shift) & ((1u << mDepth) - 1);
    }
    case 8:
        return row[x];
    case 16: {
        // Copied bytewise because row bytes chosen by the caller may be odd, which leaves words
        // unaligned.
        uint16_t word = 0;
        std::memcpy(&word, row + size_t(x) * 2, sizeof word);
        return word;
    }
    case 24: {
        const uint8_t* p = row + size_t(x) * 3;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    case 32: {
        uint32_t word = 0;
        std::memcpy(&word, row + size_t(x) * 4, sizeof word);
        return word;
    }
    // Contains can be true at an unsupported depth although no storage is guaranteed, so row must
    // not be read here.
    default:
        return 0;
    }
}

void qel_CPixelMap::SetPixel(int32_t x, int32_t y, uint32_t value)
{
    if (!Contains(x, y))
        throw qel_XOverflowError("writing a pixel: " + Where(x, y, mWidth, mHeight));
    uint8_t* row = mBytes.data() + static_cast<size_t>(y) * mRowBytes;
    switch (mDepth) {
    case 1:
    case 2:
    case 4: {
        size_t byte = 0;
        int32_t shift = 0;
        SubBytePlace(x, mDepth, byte, shift);
        // The mask confines the write to this pixel: at depth 4 and x = 0, writing 0x1C over byte
        // 0xAB gives 0xCB.
        const uint32_t mask = ((1u << mDepth) - 1) << shift;
        row[byte] = static_cast<uint8_t>((row[byte] & ~mask) | ((value << shift) & mask));
        return;
    }
    case 8:
        row[x] = static_cast<uint8_t>(value);
        return;
    case 16: {
        const uint16_t word = static_cast<uint16_t>(value);
        std::memcpy(row + size_t(x) * 2, &word, sizeof word);
        return;
    }
    case 24: {
        uint8_t* p = row + size_t(x) * 3;
        // The value's top byte is dropped: 0x11223344 is stored as 44, 33, 22.
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        return;
    }
    case 32:
        std::memcpy(row + size_t(x) * 4, &value, sizeof value);
        return;
    default:
        return;
    }
}

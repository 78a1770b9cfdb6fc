/*
 * Converts between pixel arrays and packed DIB bytes, and between pixel arrays and icon art. For
 * showing a stored icon, the pixels DecodeDIB gives for its picture and its mask go into
 * MakeIconArt. For storing one, SplitIconArt renders the art into a picture and a mask, and
 * EncodeDIB turns each into bytes. The functions share no state, and empty pixels stand for
 * failure throughout.
 */
#include "vl_UIconBlocks.h"

#include <utility>

namespace vl_UIconBlocks {

namespace {

constexpr int32_t kInfoHeaderSize = 40;
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0x00FFFFFFu;

void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Puts together a number of up to 4 bytes, lowest byte first. The indexing is unchecked, so the
// caller must already know that at + width lies within bytes.
uint32_t GetLE(std::span<const uint8_t> bytes, size_t at, int width)
{
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

// Art drawn from a fixed grid of pixels, scaled to any size by the nearest pixel.
class CPixelIcon : public qel_MPlatformIcon {
public:
    explicit CPixelIcon(SPixels pixels) : mPixels(std::move(pixels)) {}

    std::vector<uint32_t> Render(int32_t width, int32_t height) const override
    {
        std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y) {
            // The product is taken in 64 bits. Drawing 16 source rows at height 32, y = 31 gives
            // 31 * 16 / 32 = 15, the last source row; as y stays below height, sy stays below the
            // source's height.
            const int32_t sy = static_cast<int32_t>(int64_t{y} * mPixels.height / height);
            for (int32_t x = 0; x < width; ++x) {
                const int32_t sx = static_cast<int32_t>(int64_t{x} * mPixels.width / width);
                out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    mPixels.argb[static_cast<size_t>(sy) * static_cast<size_t>(mPixels.width) +
                                 static_cast<size_t>(sx)];
            }
        }
        return out;
    }

private:
    SPixels mPixels;
};

} // namespace

std::vector<uint8_t> EncodeDIB(const SPixels& pixels)
{
    std::vector<uint8_t> bitmap;
    if (pixels.IsEmpty())
        return bitmap;
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const int32_t rowBytes = (pixels.width * 3 + 3) & ~3;
    PutU32(bitmap, kInfoHeaderSize);
    PutU32(bitmap, static_cast<uint32_t>(pixels.width));
    PutU32(bitmap, static_cast<uint32_t>(pixels.height));
    PutU16(bitmap, 1);  // planes
    PutU16(bitmap, 24); // bits a pixel
    PutU32(bitmap, 0);  // uncompressed
    PutU32(bitmap, static_cast<uint32_t>(rowBytes * pixels.height));
    PutU32(bitmap, 2835); // 72 dots an inch
    PutU32(bitmap, 2835);
    PutU32(bitmap, 0); // colours used
    PutU32(bitmap, 0); // colours important
    // The height was written as a positive number, which in a DIB means that the bottom row comes
    // first.
    for (int32_t y = pixels.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < pixels.width; ++x) {
            const uint32_t p =
                pixels.argb[static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)];
            // Blue, green, red; the alpha byte is dropped.
            bitmap.push_back(static_cast<uint8_t>(p));
            bitmap.push_back(static_cast<uint8_t>(p >> 8));
            bitmap.push_back(static_cast<uint8_t>(p >> 16));
        }
        bitmap.resize(bitmap.size() + static_cast<size_t>(rowBytes - pixels.width * 3), 0);
    }
    return bitmap;
}

// Moves an offset over the header, the masks and the palette to find the rows. All length checks
// come before the pixel loop, which reads without any of its own.
SPixels DecodeDIB(std::span<const uint8_t> bitmap)
{
    const SPixels none;
    if (bitmap.size() < static_cast<size_t>(kInfoHeaderSize))
        return none;
    const uint32_t headerSize = GetLE(bitmap, 0, 4);
    const int32_t width = static_cast<int32_t>(GetLE(bitmap, 4, 4));
    const int32_t storedHeight = static_cast<int32_t>(GetLE(bitmap, 8, 4));
    const uint32_t bits = GetLE(bitmap, 14, 2);
    const uint32_t compression = GetLE(bitmap, 16, 4);
    const uint32_t coloursUsed = GetLE(bitmap, 32, 4);
    if (headerSize < static_cast<uint32_t>(kInfoHeaderSize) || headerSize > bitmap.size())
        return none;
    const bool topDown = storedHeight < 0;
    // Negated in 64 bits, because the lowest 32-bit number has no positive counterpart in 32 bits.
    const int64_t height = topDown ? -int64_t{storedHeight} : storedHeight;
    // These limits also keep the later products small: at 32 bits a pixel the rows take at most
    // 4096 * 1024 bytes.
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return none;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return none;
    const bool masked = compression == 3 && (bits == 16 || bits == 32);
    if (compression != 0 && !masked)
        return none;
    // Colour masks: given after the header, or the defaults of each depth.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    size_t at = headerSize;
    if (masked) {
        if (bitmap.size() - at < 12)
            return none;
        for (uint32_t& mask : masks) {
            mask = GetLE(bitmap, at, 4);
            at += 4;
        }
    }
    size_t paletteCount = 0;
    if (bits <= 8) {
        const uint32_t full = 1u << bits;
        // A count of 0 stands for the full palette, and a count too large is cut to it: 16 entries
        // at 4 bits.
        paletteCount = coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
    } else if (coloursUsed <= 256) {
        at += static_cast<size_t>(coloursUsed) * 4; // a palette that deeper pixels do not use
    } else {
        return none;
    }
    const size_t paletteAt = at;
    const size_t rowsAt = paletteAt + paletteCount * 4;
    // Bits are rounded up to whole 32-bit words: 10 pixels of 1 bit give (10 + 31) / 32 * 4 = 4
    // bytes.
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // rowsAt is tested first, since the unsigned subtraction after it would wrap if it lay past
    // the end.
    if (rowsAt > bitmap.size() || rowBytes * static_cast<size_t>(height) > bitmap.size() - rowsAt)
        return none;

    // A channel under its mask, scaled to 8 bits.
    auto channel = [](uint32_t value, uint32_t mask) -> uint32_t {
        // __builtin_ctz is undefined for 0, so an empty mask must leave here.
        if (mask == 0)
            return 0;
        const int shift = __builtin_ctz(mask);
        const uint32_t top = mask >> shift;
        // Adding top / 2 rounds to the nearest: under mask 0x7C00 top is 31, and a field of 16
        // gives (16 * 255 + 15) / 31 = 132.
        return static_cast<uint32_t>((uint64_t{(value & mask) >> shift} * 255 + top / 2) / top);
    };
    SPixels pixels;
    pixels.width = width;
    pixels.height = static_cast<int32_t>(height);
    pixels.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < pixels.height; ++y) {
        const size_t row = rowsAt + rowBytes * static_cast<size_t>(topDown ? y : pixels.height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            if (bits == 24) {
                rgb = GetLE(bitmap, row + static_cast<size_t>(x) * 3, 3);
            } else if (bits >= 16) {
                const uint32_t value = GetLE(bitmap, row + static_cast<size_t>(x) * (bits / 8), static_cast<int>(bits / 8));
                rgb = channel(value, masks[0]) << 16 | channel(value, masks[1]) << 8 | channel(value, masks[2]);
            } else {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint32_t byte = bitmap[row + bit / 8];
                // The leftmost pixel has the highest bits. At 4 bits, pixel 1 has bit = 4, so the
                // shift is 8 - 4 - 4 = 0 and the low half of the byte is taken.
                const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a short palette is black.
                rgb = index < paletteCount ? GetLE(bitmap, paletteAt + index * 4, 3) : 0;
            }
            pixels.argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = kOpaque | rgb;
        }
    }
    return pixels;
}

std::shared_ptr<const qel_MPlatformIcon> MakeIconArt(const SPixels& picture, const SPixels& mask)
{
    if (picture.IsEmpty())
        return nullptr;
    SPixels art = picture;
    for (int32_t y = 0; y < art.height; ++y) {
        for (int32_t x = 0; x < art.width; ++x) {
            if (x >= mask.width || y >= mask.height)
                continue;
            const uint32_t m = mask.argb[static_cast<size_t>(y) * static_cast<size_t>(mask.width) +
                                         static_cast<size_t>(x)];
            // The mask's alpha is ignored. kWhite has alpha 0, so storing it makes the pixel both
            // white and transparent.
            if ((m & kWhite) == 0)
                art.argb[static_cast<size_t>(y) * static_cast<size_t>(art.width) + static_cast<size_t>(x)] = kWhite;
        }
    }
    return std::make_shared<CPixelIcon>(std::move(art));
}

void SplitIconArt(const qel_CIcon& icon, int32_t side, SPixels& picture, SPixels& mask)
{
    // Cleared before the test, so a refusal leaves nothing of the caller's earlier pixels.
    picture = SPixels();
    mask = SPixels();
    if (!icon.HasIcon() || side < 1 || side > kMaxSide)
        return;
    const std::vector<uint32_t> art = icon.GetRep().GetArt()->Render(side, side);
    picture.width = mask.width = side;
    picture.height = mask.height = side;
    picture.argb.resize(art.size());
    mask.argb.resize(art.size());
    for (size_t i = 0; i < art.size(); ++i) {
        // Partial alpha is lost here: 0x80 and above become fully opaque, 0x7F and below fully
        // transparent once MakeIconArt joins the two again.
        const bool opaque = (art[i] >> 24) >= 0x80;
        picture.argb[i] = kOpaque | (opaque ? art[i] : kWhite);
        mask.argb[i] = kOpaque | (opaque ? kWhite : 0);
    }
}

} // namespace vl_UIconBlocks

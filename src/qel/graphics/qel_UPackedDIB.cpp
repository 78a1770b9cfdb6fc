/*
 * Converts between 32-bit pixels and packed bitmap blocks: header, optional colour masks, colour
 * table, then rows padded to 4 bytes. Both readers, GetPackedDIBSize and DecodePackedDIB, go
 * through ReadHeader, which checks the fields and works out how many bytes the block needs;
 * comparing that with the block's real length is left to each of them. MakePackedDIB copies
 * channels directly at 24 and 32 bits, while lower depths first try the image's own colours
 * through OwnColours and fall back to a CFixedTable. No state outlives a call.
 */
#include "qel_UPackedDIB.h"

#include "qel_Exceptions.h"

#include <array>
#include <string>
#include <unordered_map>

namespace {

[[noreturn]] void Refuse(const std::string& what) { throw qel_XFormatError("packed bitmap: " + what); }

// No bounds check here: the caller must know that the bytes are inside the span. ReadHeader reads
// only after the block has proved to hold 40 bytes, and DecodePackedDIB reads masks and table only
// after comparing the full size with the block's length.
uint32_t Get16(std::span<const uint8_t> b, size_t at) { return b[at] | (uint32_t{b[at + 1]} << 8); }
uint32_t Get32(std::span<const uint8_t> b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Low word first, so a colour 0x00RRGGBB lands as the bytes BB GG RR 00, which is the layout of a
// colour table entry.
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// 16 bits is absent although DecodePackedDIB reads it: fewer depths are written than are read.
bool IsPackableDepth(int32_t bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

// Compression code of 16- and 32-bit pixels read through three colour masks.
constexpr uint32_t kBitFields = 3;

// The channel under its mask, scaled to 8 bits; 0 for an empty mask.
uint32_t MaskedChannel(uint32_t value, uint32_t mask)
{
    // Must come first: __builtin_ctz is undefined for 0, and top would become a zero divisor.
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctz(mask);
    // The largest value the channel can hold, so full intensity maps to exactly 255. With mask
    // 0x7C00 the shift is 10 and top is 31; a field of 16 gives (16 * 255 + 15) / 31 = 132. The
    // product is taken in 64 bits because a wide mask times 255 would overflow 32.
    const uint32_t top = mask >> shift;
    return static_cast<uint32_t>((uint64_t{(value & mask) >> shift} * 255 + top / 2) / top);
}

// What the header says, checked for sense but not against the block's length.
struct SHeader {
    int32_t width = 0;
    int32_t height = 0; // its size; topDown says which way the rows go
    bool topDown = false;
    int32_t bits = 0;
    // Entries present in the block, which may be fewer than 2^bits. Above 8 bits they are only
    // stepped over to find the rows.
    uint32_t colours = 0;
    uint32_t compression = 0;
    bool bitFields = false; // three colour masks follow the header
    // Bytes from the start of the header to the end of the last row.
    uint64_t size = 0;
};

SHeader ReadHeader(std::span<const uint8_t> block)
{
    // Every fixed offset read below lies within these 40 bytes, so this one test covers them all.
    if (block.size() < static_cast<size_t>(qel_UPackedDIB::kHeaderSize))
        Refuse(std::to_string(block.size()) + " bytes are too few for the 40-byte header");
    const uint32_t headerSize = Get32(block, 0);
    if (headerSize != static_cast<uint32_t>(qel_UPackedDIB::kHeaderSize))
        Refuse("header size " + std::to_string(headerSize) + ", expected 40");
    SHeader h;
    const auto width = static_cast<int32_t>(Get32(block, 4));
    const auto height = static_cast<int32_t>(Get32(block, 8));
    h.topDown = height < 0;
    // Widened before the negation, since the most negative 32-bit height has no positive 32-bit
    // counterpart.
    const int64_t rows = h.topDown ? -int64_t{height} : int64_t{height};
    if (width < 1 || width > qel_UPackedDIB::kMaxExtent || rows < 1 || rows > qel_UPackedDIB::kMaxExtent)
        Refuse("size " + std::to_string(width) + " x " + std::to_string(height));
    h.width = width;
    h.height = static_cast<int32_t>(rows);
    // Planes times bits per plane: 4 planes of 1 bit count as 4 bits. The product of two 16-bit
    // values fits 32 bits, so it cannot wrap round to an accepted depth.
    const uint32_t bits = Get16(block, 12) * Get16(block, 14);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Refuse("depth of " + std::to_string(bits) + " bits");
    h.bits = static_cast<int32_t>(bits);
    h.compression = Get32(block, 16);
    const uint32_t used = Get32(block, 32);
    const uint32_t fullTable = bits <= 8 ? uint32_t{1} << bits : 0;
    if ((bits <= 8 && used > fullTable) || (bits > 8 && used > 256))
        Refuse(std::to_string(used) + " colours used at " + std::to_string(bits) + " bits");
    // A count of 0 means a full table at 8 bits or less (16 entries at 4 bits) and no table above
    // that.
    h.colours = used != 0 ? used : fullTable;
    h.bitFields = h.compression == kBitFields && (bits == 16 || bits == 32);
    // The extent limits keep this small: at most 16384 rows of 65536 bytes, 2^30, plus header,
    // masks and table. GetPackedDIBSize relies on that when it narrows the size to 32 bits.
    h.size = qel_UPackedDIB::kHeaderSize + (h.bitFields ? 12 : 0) + uint64_t{4} * h.colours +
             uint64_t{qel_UPackedDIB::RowBytes(h.width, h.bits)} * static_cast<uint64_t>(h.height);
    return h;
}

// The fixed colour tables for pixels with more colours than the depth has.
constexpr std::array<uint32_t, 16> kStandard16 = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// At most 3 * 255 * 255 = 195075, so neither the signed sum nor the unsigned result overflows.
uint32_t DistanceSquared(uint32_t a, uint32_t b)
{
    const int32_t dr = static_cast<int32_t>((a >> 16) & 0xFF) - static_cast<int32_t>((b >> 16) & 0xFF);
    const int32_t dg = static_cast<int32_t>((a >> 8) & 0xFF) - static_cast<int32_t>((b >> 8) & 0xFF);
    const int32_t db = static_cast<int32_t>(a & 0xFF) - static_cast<int32_t>(b & 0xFF);
    return static_cast<uint32_t>(dr * dr + dg * dg + db * db);
}

// The strict comparison keeps the lowest index on a tie, so the order of a table's entries decides
// between equally near colours.
uint32_t Nearest(std::span<const uint32_t> table, uint32_t rgb)
{
    uint32_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (size_t i = 0; i < table.size(); ++i) {
        const uint32_t d = DistanceSquared(table[i], rgb);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint32_t>(i);
        }
    }
    return best;
}

// Maps a pixel to its entry of a fixed table. Each depth has a cheap exact rule: 1 bit by
// brightness, 4 bits through a table of 4096 cells (4 bits a channel, each cell holding
// the entry nearest its centre), 8 bits by the nearest cube level of each channel, greys
// by a table over all grey entries.
class CFixedTable {
public:
    explicit CFixedTable(int32_t bits) : mBits(bits)
    {
        if (bits == 1) {
            mTable = {0x000000, 0xFFFFFF};
        } else if (bits == 4) {
            mTable.assign(kStandard16.begin(), kStandard16.end());
            mCells.resize(4096);
            for (uint32_t cell = 0; cell < 4096; ++cell) {
                // Multiplying a 4-bit value by 17 spreads it over 0 to 255 (15 becomes 255). For
                // 0xF01020 the cell is 0xF12 with centre (255, 17, 34), nearest to entry 9, pure
                // red.
                const uint32_t centre = (((cell >> 8) & 15) * 17 << 16) | (((cell >> 4) & 15) * 17 << 8) | ((cell & 15) * 17);
                mCells[cell] = static_cast<uint8_t>(Nearest(mTable, centre));
            }
        } else {
            // The nesting fixes the entry order that IndexOf computes as r * 36 + g * 6 + b;
            // changing one without the other gives wrong colours.
            for (uint32_t r = 0; r < 6; ++r)
                for (uint32_t g = 0; g < 6; ++g)
                    for (uint32_t b = 0; b < 6; ++b)
                        mTable.push_back((r * 51 << 16) | (g * 51 << 8) | (b * 51));
            // Fills entries 216 to 255 with greys from 6 to 248. Black and white are left out
            // because the cube already has them.
            for (uint32_t k = 1; k <= 40; ++k) {
                const uint32_t level = k * 255 / 41;
                mTable.push_back(level * 0x010101);
            }
            for (uint32_t v = 0; v < 256; ++v) {
                // Rounds to the nearest multiple of 51: 25 gives level 0, 26 gives 1, and 255
                // gives 280 / 51 = 5.
                mLevel[v] = static_cast<uint8_t>((v + 25) / 51);
                // Searches the whole table, so a grey may land on the cube or on the ramp: 100
                // goes to entry 231 (grey 99) rather than to the cube's 102.
                mGrey[v] = static_cast<uint8_t>(Nearest(mTable, v * 0x010101));
            }
        }
    }

    const std::vector<uint32_t>& Table() const { return mTable; }

    uint32_t IndexOf(uint32_t rgb) const
    {
        const uint32_t r = (rgb >> 16) & 0xFF;
        const uint32_t g = (rgb >> 8) & 0xFF;
        const uint32_t b = rgb & 0xFF;
        // Integer luma with weights that add up to 1000. Grey 128 reaches the threshold exactly
        // and becomes white, grey 127 becomes black.
        if (mBits == 1)
            return r * 299 + g * 587 + b * 114 >= 128 * 1000 ? 1 : 0;
        if (mBits == 4)
            return mCells[((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)];
        if (r == g && g == b)
            return mGrey[r];
        // For 0x0A80F0 the levels are 0, 3 and 5, giving entry 23, which is 0x0099FF.
        return uint32_t{mLevel[r]} * 36 + uint32_t{mLevel[g]} * 6 + mLevel[b];
    }

private:
    int32_t mBits;
    std::vector<uint32_t> mTable;
    // Filled only at 4 bits, as mLevel and mGrey are only at 8; IndexOf branches on mBits and so
    // reads just the tables its depth has built.
    std::vector<uint8_t> mCells;
    std::array<uint8_t, 256> mLevel{};
    std::array<uint8_t, 256> mGrey{};
};

// The pixels' own colours in the order they first appear, or empty when there are more
// than limit.
std::vector<uint32_t> OwnColours(const qel_SDIBPixelsView& view, size_t limit)
{
    std::vector<uint32_t> colours;
    std::unordered_map<uint32_t, uint32_t> seen;
    // Cannot equal a pixel, whose top byte is masked off, so the first pixel is always looked up.
    uint32_t last = 0xFFFFFFFF;
    for (int32_t y = 0; y < view.height; ++y) {
        const uint32_t* row = view.pixels + y * view.stride;
        for (int32_t x = 0; x < view.width; ++x) {
            const uint32_t rgb = row[x] & 0x00FFFFFF;
            // Skips the hash lookup inside runs of one colour.
            if (rgb == last)
                continue;
            last = rgb;
            if (seen.emplace(rgb, static_cast<uint32_t>(colours.size())).second) {
                // The new colour would be number limit + 1, so the scan stops early. An empty
                // result can mean only this, because MakePackedDIB has already refused images
                // without pixels.
                if (colours.size() == limit)
                    return {};
                colours.push_back(rgb);
            }
        }
    }
    return colours;
}

// Writes one row of palette indices, leftmost pixel in the highest bits of a byte. Below 8 bits
// the indices are ORed in, so out must be zeroed beforehand. indexOf receives the colour without
// its top byte and must return less than 2^bits, or neighbouring pixels are damaged.
template <typename IndexOf>
void PackIndexedRow(const uint32_t* row, int32_t width, int32_t bits, uint8_t* out, IndexOf indexOf)
{
    if (bits == 8) {
        for (int32_t x = 0; x < width; ++x)
            out[x] = static_cast<uint8_t>(indexOf(row[x] & 0x00FFFFFF));
        return;
    }
    const int32_t perByte = 8 / bits;
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t index = indexOf(row[x] & 0x00FFFFFF);
        // At 4 bits, pixel 0 is shifted by 4 and pixel 1 by 0; at 1 bit, pixel 2 is shifted by 5.
        const int32_t shift = 8 - bits * (x % perByte + 1);
        out[x / perByte] = static_cast<uint8_t>(out[x / perByte] | (index << shift));
    }
}

} // namespace

namespace qel_UPackedDIB {

uint32_t RowBytes(int32_t width, int32_t bitCount)
{
    // Rounds the row's bits up to a multiple of 32: 5 pixels at 24 bits are 120 bits, rounded to
    // 128, so 16 bytes.
    return static_cast<uint32_t>(((uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(bitCount) + 31) & ~uint64_t{31}) / 8);
}

uint64_t BlockSize(int32_t width, int32_t height, int32_t bitCount)
{
    const uint64_t table = bitCount <= 8 ? uint64_t{4} << bitCount : 0;
    return kHeaderSize + table + uint64_t{RowBytes(width, bitCount)} * static_cast<uint64_t>(height);
}

uint32_t GetPackedDIBSize(std::span<const uint8_t> block)
{
    if (block.empty())
        return 0;
    const SHeader h = ReadHeader(block);
    // Here a short block is reported with a platform error code, unlike in DecodePackedDIB.
    // Compression is not looked at, so a size can be returned for a block that DecodePackedDIB
    // refuses.
    if (h.size > block.size())
        throw qel_XPlatformError(kBlockTooSmallError, "packed bitmap: its header needs " + std::to_string(h.size) +
                                                          " bytes, the block has " + std::to_string(block.size()));
    return static_cast<uint32_t>(h.size);
}

std::vector<uint8_t> MakePackedDIB(const qel_SDIBPixelsView& view, int32_t bitCount, bool topDown,
                                   int32_t pixelsPerMetre)
{
    if (!IsPackableDepth(bitCount))
        Refuse("cannot pack at " + std::to_string(bitCount) + " bits");
    if (view.width < 1 || view.height < 1 || view.width > kMaxExtent || view.height > kMaxExtent ||
        int64_t{view.width} * view.height > kMaxPixels)
        Refuse("size " + std::to_string(view.width) + " x " + std::to_string(view.height));
    const uint32_t rowBytes = RowBytes(view.width, bitCount);
    // The zero fill is relied on below: it supplies the compression (0), the colours-used count
    // (0, a full table), unused table entries, row padding, the fourth byte of 32-bit pixels and
    // the blank bits that PackIndexedRow ORs into.
    std::vector<uint8_t> block(static_cast<size_t>(BlockSize(view.width, view.height, bitCount)), 0);
    uint8_t* header = block.data();
    Put32(header, kHeaderSize);
    Put32(header + 4, static_cast<uint32_t>(view.width));
    Put32(header + 8, static_cast<uint32_t>(topDown ? -view.height : view.height));
    Put16(header + 12, 1);
    Put16(header + 14, static_cast<uint32_t>(bitCount));
    Put32(header + 20, rowBytes * static_cast<uint32_t>(view.height));
    Put32(header + 24, static_cast<uint32_t>(pixelsPerMetre));
    Put32(header + 28, static_cast<uint32_t>(pixelsPerMetre));
    const size_t tableEntries = bitCount <= 8 ? size_t{1} << bitCount : 0;
    uint8_t* rows = block.data() + kHeaderSize + 4 * tableEntries;
    // Image row y in the block: without topDown, y = 0 is the last stored row.
    auto rowOut = [&](int32_t y) { return rows + static_cast<size_t>(topDown ? y : view.height - 1 - y) * rowBytes; };

    if (bitCount > 8) {
        const size_t step = static_cast<size_t>(bitCount / 8);
        for (int32_t y = 0; y < view.height; ++y) {
            const uint32_t* row = view.pixels + y * view.stride;
            uint8_t* out = rowOut(y);
            for (int32_t x = 0; x < view.width; ++x, out += step) {
                out[0] = static_cast<uint8_t>(row[x]);
                out[1] = static_cast<uint8_t>(row[x] >> 8);
                out[2] = static_cast<uint8_t>(row[x] >> 16);
            }
        }
        return block;
    }

    auto writeTable = [&](const std::vector<uint32_t>& table) {
        for (size_t i = 0; i < table.size(); ++i)
            Put32(block.data() + kHeaderSize + 4 * i, table[i]);
    };
    const std::vector<uint32_t> own = OwnColours(view, tableEntries);
    // Few enough colours: the table is exact and no pixel changes. Entries beyond the image's own
    // colours stay black.
    if (!own.empty()) {
        writeTable(own);
        std::unordered_map<uint32_t, uint32_t> index;
        for (size_t i = 0; i < own.size(); ++i)
            index.emplace(own[i], static_cast<uint32_t>(i));
        // Seeds the one-entry cache with a true pair, as own[0] has index 0.
        uint32_t lastColour = own[0];
        uint32_t lastIndex = 0;
        auto indexOf = [&](uint32_t rgb) {
            if (rgb != lastColour) {
                lastColour = rgb;
                // The lookup cannot miss, because OwnColours gathered the table from these same
                // pixels.
                lastIndex = index.find(rgb)->second;
            }
            return lastIndex;
        };
        for (int32_t y = 0; y < view.height; ++y)
            PackIndexedRow(view.pixels + y * view.stride, view.width, bitCount, rowOut(y), indexOf);
        return block;
    }
    const CFixedTable fixed(bitCount);
    writeTable(fixed.Table());
    for (int32_t y = 0; y < view.height; ++y)
        PackIndexedRow(view.pixels + y * view.stride, view.width, bitCount, rowOut(y),
                       [&](uint32_t rgb) { return fixed.IndexOf(rgb); });
    return block;
}

qel_SDIBImage DecodePackedDIB(std::span<const uint8_t> block, int32_t maxSide)
{
    const SHeader h = ReadHeader(block);
    // A reader of stored bytes: a short block is bad structure, not a platform failure.
    if (h.size > block.size())
        Refuse("its header needs " + std::to_string(h.size) + " bytes, the block has " + std::to_string(block.size()));
    // Only plain pixels and masked 16- or 32-bit ones pass; compression 3 at another depth leaves
    // bitFields false and is refused here.
    if (h.compression != 0 && !h.bitFields)
        Refuse("compression " + std::to_string(h.compression));
    if (int64_t{h.width} * h.height > kMaxPixels || h.width > maxSide || h.height > maxSide)
        Refuse("size " + std::to_string(h.width) + " x " + std::to_string(h.height));
    // 16-bit pixels are 5-5-5 unless their masks say otherwise.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    const size_t tableAt = kHeaderSize + (h.bitFields ? 12 : 0);
    for (size_t i = 0; h.bitFields && i < 3; ++i)
        masks[i] = Get32(block, kHeaderSize + 4 * i);
    // Sized by depth and not by the stored count, so each index that h.bits can express has an
    // entry. Above 8 bits it is empty and the copy loop does nothing.
    std::vector<uint32_t> table(h.bits <= 8 ? size_t{1} << h.bits : 0, 0);
    for (size_t i = 0; i < h.colours && i < table.size(); ++i)
        table[i] = Get32(block, tableAt + 4 * i) & 0x00FFFFFF;
    // Steps over all stored entries, including those that a 16-, 24- or 32-bit block may carry
    // without using.
    const size_t rowsAt = tableAt + 4 * size_t{h.colours};
    const uint32_t rowBytes = RowBytes(h.width, h.bits);
    qel_SDIBImage image;
    image.width = h.width;
    image.height = h.height;
    image.pixels.resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
    for (int32_t y = 0; y < h.height; ++y) {
        const uint8_t* in = block.data() + rowsAt + static_cast<size_t>(h.topDown ? y : h.height - 1 - y) * rowBytes;
        uint32_t* out = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(h.width);
        // 32-bit pixels come here only with masks; without them the fixed byte order further down
        // applies.
        if (h.bits == 16 || h.bitFields) {
            for (int32_t x = 0; x < h.width; ++x, in += h.bits / 8) {
                const uint32_t value = h.bits == 16 ? in[0] | (uint32_t{in[1]} << 8)
                                                    : in[0] | (uint32_t{in[1]} << 8) | (uint32_t{in[2]} << 16) |
                                                          (uint32_t{in[3]} << 24);
                out[x] = MaskedChannel(value, masks[0]) << 16 | MaskedChannel(value, masks[1]) << 8 |
                         MaskedChannel(value, masks[2]);
            }
            continue;
        }
        if (h.bits > 8) {
            const size_t step = static_cast<size_t>(h.bits / 8);
            for (int32_t x = 0; x < h.width; ++x, in += step)
                out[x] = in[0] | (uint32_t{in[1]} << 8) | (uint32_t{in[2]} << 16);
            continue;
        }
        // Indices past a short colour table read as black: the table is padded with zeros.
        const int32_t perByte = 8 / h.bits;
        const uint32_t mask = (uint32_t{1} << h.bits) - 1;
        for (int32_t x = 0; x < h.width; ++x) {
            // The mirror of the shift in PackIndexedRow: the leftmost pixel comes from the highest
            // bits.
            const int32_t shift = 8 - h.bits * (x % perByte + 1);
            out[x] = table[(in[x / perByte] >> shift) & mask];
        }
    }
    return image;
}

} // namespace qel_UPackedDIB

/*
 * Reads and writes version 2 pictures, big-endian streams of opcodes with their data. Decode walks
 * the opcodes through a CByteReader, collects the images that ReadDirectBits expands, and returns
 * no contents as soon as it meets an opcode it does not know or runs out of bytes. Encode writes a
 * fixed preamble, cuts the frame into vertical bands and has WriteBand store each as one
 * direct-pixel image. PackBits and UnpackBits are the two halves of the row compression, and one
 * pixel budget is shared by all images of a decoded picture.
 */
#include "qel_UPictureFormat.h"

#include "qel_CColor.h"
#include "qel_CGraphicsPort.h"

#include <algorithm>

namespace {

// Opcodes of version 2 pictures that the reader understands; each opcode is a 16-bit word
// at an even offset from the picture's start, its data follows.
constexpr uint16_t kOpNop = 0x0000;
constexpr uint16_t kOpClip = 0x0001;
constexpr uint16_t kOpVersion = 0x0011;
constexpr uint16_t kOpDefHilite = 0x001E;
constexpr uint16_t kOpDirectBitsRect = 0x009A;
constexpr uint16_t kOpShortComment = 0x00A0;
constexpr uint16_t kOpLongComment = 0x00A1;
constexpr uint16_t kOpEndPicture = 0x00FF;
constexpr uint16_t kOpHeader = 0x0C00;
constexpr uint16_t kVersion2 = 0x02FF;
// Written as the first word of the header opcode's data, where it announces the form that carries
// resolutions and a frame.
constexpr int16_t kExtendedHeaderVersion = -2;
// 72 dots an inch as 16.16 fixed point, 0x00480000.
constexpr uint32_t kResolution72 = 72u << 16;
constexpr uint16_t kPixelTypeDirect = 16;
// The most bytes one packet can stand for, literal or repeated.
constexpr int32_t kPackBitsRun = 128;

// A picture that cannot be decoded: thrown inside the reader only and turned into "no
// contents" by Decode, since such a picture is still kept as bytes.
struct SUndecodable {};

// Big-endian cursor over bytes it does not own. The position never passes the end, because each
// read calls Need before moving; GetLeft depends on that, since its subtraction would otherwise
// wrap.
class CByteReader {
public:
    explicit CByteReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    size_t GetPosition() const { return mPosition; }
    size_t GetLeft() const { return mBytes.size() - mPosition; }
    void Need(size_t n) const
    {
        if (n > GetLeft()) {
            throw SUndecodable();
        }
    }
    uint8_t U8()
    {
        Need(1);
        return mBytes[mPosition++];
    }
    uint16_t U16()
    {
        Need(2);
        const auto v = static_cast<uint16_t>(mBytes[mPosition] << 8 | mBytes[mPosition + 1]);
        mPosition += 2;
        return v;
    }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    uint32_t U32()
    {
        // Two statements on purpose: within one expression the order of the two U16 calls would be
        // unspecified and the halves could be swapped.
        const uint32_t high = U16();
        return high << 16 | U16();
    }
    qel_SPixelRect Rect()
    {
        // The stored order is top, left, bottom, right, so these calls must stay in this sequence.
        qel_SPixelRect r;
        r.top = S16();
        r.left = S16();
        r.bottom = S16();
        r.right = S16();
        return r;
    }
    void Skip(size_t n)
    {
        Need(n);
        mPosition += n;
    }
    // The result is a view into the input, valid only as long as the input bytes are.
    std::span<const uint8_t> Take(size_t n)
    {
        Need(n);
        const std::span<const uint8_t> part = mBytes.subspan(mPosition, n);
        mPosition += n;
        return part;
    }
    // Opcodes start on even offsets.
    void Align()
    {
        if ((mPosition & 1) != 0) {
            Skip(1);
        }
    }

private:
    std::span<const uint8_t> mBytes;
    size_t mPosition = 0;
};

// Unpacks one PackBits stream into exactly out.size() bytes: a header byte n of 0 to 127
// copies n + 1 literal bytes, -1 to -127 repeats the next byte 1 - n times, -128 is
// nothing. A stream that ends before out is full cannot be decoded; bytes past it are
// ignored.
void UnpackBits(std::span<const uint8_t> packed, std::span<uint8_t> out)
{
    size_t in = 0;
    size_t done = 0;
    while (done < out.size()) {
        if (in >= packed.size()) {
            throw SUndecodable();
        }
        // Read as signed: 0xFE is -2 and repeats the next byte 3 times, while 0x02 copies 3
        // literal bytes.
        const auto header = static_cast<int8_t>(packed[in++]);
        if (header >= 0) {
            const size_t n = static_cast<size_t>(header) + 1;
            // Compared with what is left on both sides, so neither span is overrun and the
            // subtractions cannot wrap.
            if (n > packed.size() - in || n > out.size() - done) {
                throw SUndecodable();
            }
            std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(in), n, out.begin() + static_cast<std::ptrdiff_t>(done));
            in += n;
            done += n;
        } else if (header != -128) {
            const size_t n = static_cast<size_t>(1 - header);
            if (in >= packed.size() || n > out.size() - done) {
                throw SUndecodable();
            }
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), n, packed[in++]);
            done += n;
        }
    }
}

int32_t Width(const qel_SPixelRect& r)
{
    // Computed in 32 bits, since 16-bit edges can be up to 65535 apart. Negative when the edges
    // are reversed.
    return int32_t{r.right} - r.left;
}

int32_t Height(const qel_SPixelRect& r)
{
    return int32_t{r.bottom} - r.top;
}

// Reads the data of one direct-pixel opcode, from the pixel map through the rows, and deducts its
// pixels from the caller's budget. It may stop at an odd offset; Decode realigns before the next
// opcode.
qel_SPictureBits ReadDirectBits(CByteReader& in, int64_t& pixelBudget)
{
    qel_SPictureBits bits;
    in.Skip(4); // base address, 0xFF for direct pixels in pictures
    const uint16_t rowBytesField = in.U16();
    // The high bit marks a pixel map; without it the data is a plain bitmap, which is not handled.
    if ((rowBytesField & 0x8000) == 0) {
        throw SUndecodable();
    }
    // Drops the flag bits. With the later test against 4 * width, this limits an image to 4095
    // pixels across.
    const int32_t rowBytes = rowBytesField & 0x3FFF;
    bits.bounds = in.Rect();
    in.Skip(2); // pixel map version
    const uint16_t packType = in.U16();
    in.Skip(4 + 4 + 4); // pack size, horizontal and vertical resolution
    const uint16_t pixelType = in.U16();
    const uint16_t pixelSize = in.U16();
    const uint16_t componentCount = in.U16();
    const uint16_t componentSize = in.U16();
    in.Skip(4 + 4 + 4); // plane bytes, colour table, reserved
    bits.source = in.Rect();
    bits.destination = in.Rect();
    bits.mode = in.S16();

    bits.width = Width(bits.bounds);
    bits.height = Height(bits.bounds);
    if (pixelType != kPixelTypeDirect || pixelSize != 32 || componentSize != 8 || bits.width <= 0 ||
        bits.height <= 0 || rowBytes < 4 * bits.width) {
        throw SUndecodable();
    }
    const auto width = static_cast<size_t>(bits.width);
    const auto height = static_cast<size_t>(bits.height);

    // Each row's smallest encoding, checked against what is left before the pixels are
    // allocated: a short picture must not make a large image.
    enum class ERows { kUnpacked, kDropPad, kPacked } rows;
    size_t leastRowBytes = 0;
    // Rows under 8 bytes are stored unpacked whatever packType says; WriteBand follows the same
    // rule.
    if (rowBytes < 8 || packType == 1) {
        rows = ERows::kUnpacked;
        leastRowBytes = static_cast<size_t>(rowBytes);
    } else if (packType == 2) {
        rows = ERows::kDropPad;
        leastRowBytes = 3 * width;
    } else if ((packType == 0 || packType == 4) && (componentCount == 3 || componentCount == 4)) {
        rows = ERows::kPacked;
        const size_t unpacked = componentCount * width;
        // The best case is 2 bytes for each 128 unpacked, plus the row's own byte count. At width
        // 512 with 3 components that is 1536 bytes in 12 packets, so at least 24 + 2 = 26 bytes a
        // row.
        leastRowBytes = (rowBytes > 250 ? 2 : 1) + 2 * ((unpacked + kPackBitsRun - 1) / kPackBitsRun);
    } else {
        throw SUndecodable();
    }
    // Dividing avoids a large product, and leastRowBytes is never 0 because width is at least 1
    // and rowBytes at least 4.
    if (height > in.GetLeft() / leastRowBytes) {
        throw SUndecodable();
    }
    const auto pixelCount = static_cast<int64_t>(width * height);
    // The budget runs across the whole picture, so many moderate images are limited just as one
    // large image is.
    if (pixelCount > pixelBudget) {
        throw SUndecodable();
    }
    pixelBudget -= pixelCount;

    bits.pixels.resize(width * height);
    std::vector<uint8_t> planes(rows == ERows::kPacked ? componentCount * width : 0);
    for (size_t y = 0; y < height; ++y) {
        uint32_t* out = bits.pixels.data() + y * width;
        switch (rows) {
        case ERows::kUnpacked: {
            const std::span<const uint8_t> row = in.Take(static_cast<size_t>(rowBytes));
            for (size_t x = 0; x < width; ++x) {
                // Byte 0 of each pixel is padding and is skipped. Bytes of the row beyond 4 *
                // width are consumed by Take but not used.
                out[x] = uint32_t{row[4 * x + 1]} << 16 | uint32_t{row[4 * x + 2]} << 8 | row[4 * x + 3];
            }
            break;
        }
        case ERows::kDropPad: {
            const std::span<const uint8_t> row = in.Take(3 * width);
            for (size_t x = 0; x < width; ++x) {
                out[x] = uint32_t{row[3 * x]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x + 2];
            }
            break;
        }
        case ERows::kPacked: {
            // The width of the count depends on rowBytes, not on the packed length; WriteBand must
            // use the same threshold of 250.
            const size_t count = rowBytes > 250 ? in.U16() : in.U8();
            // Take moves on by the stated count even if the planes fill up earlier, which keeps
            // the next row in step.
            UnpackBits(in.Take(count), planes);
            // Planes of one row: alpha first when there are four, then red, green, blue.
            const uint8_t* red = planes.data() + (componentCount - 3) * width;
            const uint8_t* green = red + width;
            const uint8_t* blue = green + width;
            for (size_t x = 0; x < width; ++x) {
                out[x] = uint32_t{red[x]} << 16 | uint32_t{green[x]} << 8 | blue[x];
            }
            break;
        }
        }
    }
    return bits;
}

class CByteWriter {
public:
    void U8(uint8_t v) { mBytes.push_back(v); }
    void U16(uint16_t v)
    {
        mBytes.push_back(static_cast<uint8_t>(v >> 8));
        mBytes.push_back(static_cast<uint8_t>(v));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v >> 16));
        U16(static_cast<uint16_t>(v));
    }
    void Rect(const qel_SPixelRect& r)
    {
        U16(static_cast<uint16_t>(r.top));
        U16(static_cast<uint16_t>(r.left));
        U16(static_cast<uint16_t>(r.bottom));
        U16(static_cast<uint16_t>(r.right));
    }
    void Append(const std::vector<uint8_t>& bytes) { mBytes.insert(mBytes.end(), bytes.begin(), bytes.end()); }
    void Align()
    {
        if ((mBytes.size() & 1) != 0) {
            U8(0);
        }
    }
    std::vector<uint8_t>& Bytes() { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

// PackBits: runs of three or more equal bytes as one repeat packet, the rest as literal
// packets, at most 128 bytes a packet.
void PackBits(std::span<const uint8_t> in, std::vector<uint8_t>& out)
{
    const size_t n = in.size();
    size_t i = 0;
    // Length of the run of equal bytes from at, capped at 128. The cap keeps the repeat header at
    // -127 or above, clear of -128, which means nothing.
    auto runAt = [&](size_t at) {
        size_t j = at + 1;
        while (j < n && j - at < kPackBitsRun && in[j] == in[at]) {
            ++j;
        }
        return j - at;
    };
    while (i < n) {
        const size_t run = runAt(i);
        // A run of two stays literal, since a repeat packet also takes 2 bytes and could split a
        // literal packet in two.
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(1 - static_cast<int>(run)));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        const size_t start = i;
        // Extends the literal until a run of three begins or 128 bytes are gathered. The first
        // byte needs no new test, as its run was just found to be too short.
        while (i < n && i - start < kPackBitsRun && (i == start || runAt(i) < 3)) {
            ++i;
        }
        out.push_back(static_cast<uint8_t>(i - start - 1));
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(start), in.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Writes one band as a complete direct-pixel opcode, with the fields in the order ReadDirectBits
// takes them. The band must not be empty and may be at most 4095 pixels wide, or 4 * width would
// spill into the flag bits of the row-bytes field.
void WriteBand(CByteWriter& out, const qel_CGraphicsPort& port, const qel_SPixelRect& band)
{
    const int32_t width = Width(band);
    const int32_t rowBytes = 4 * width;
    // False only for a band one pixel wide, whose rows are 4 bytes.
    const bool packed = rowBytes >= 8;
    out.U16(kOpDirectBitsRect);
    out.U32(0x000000FF);
    out.U16(static_cast<uint16_t>(0x8000 | rowBytes));
    out.Rect(band);
    out.U16(0);                          // pixel map version
    out.U16(packed ? 4 : 1);             // packed by component, or not packed
    out.U32(0);                          // pack size
    out.U32(kResolution72);
    out.U32(kResolution72);
    out.U16(kPixelTypeDirect);
    out.U16(32);                         // pixel size
    out.U16(3);                          // components
    out.U16(8);                          // component size
    out.U32(0);                          // plane bytes
    out.U32(0);                          // colour table
    out.U32(0);                          // reserved
    out.Rect(band);                      // source
    out.Rect(band);                      // destination
    out.U16(0);                          // source copy

    std::vector<uint8_t> planes(3 * static_cast<size_t>(width));
    std::vector<uint8_t> packedRow;
    for (int32_t y = band.top; y < band.bottom; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const qel_CColor c = port.GetPixel(band.left + x, y);
            if (!packed) {
                out.U8(0);
                out.U8(c.GetRed8());
                out.U8(c.GetGreen8());
                out.U8(c.GetBlue8());
                continue;
            }
            // One row is laid out as all reds, then all greens, then all blues, which tends to
            // give PackBits longer runs than interleaved channels.
            planes[static_cast<size_t>(x)] = c.GetRed8();
            planes[static_cast<size_t>(width + x)] = c.GetGreen8();
            planes[static_cast<size_t>(2 * width + x)] = c.GetBlue8();
        }
        if (packed) {
            packedRow.clear();
            PackBits(planes, packedRow);
            if (rowBytes > 250) {
                out.U16(static_cast<uint16_t>(packedRow.size()));
            } else {
                // One byte is enough: rowBytes up to 250 means at most 62 pixels, 186 plane bytes,
                // and PackBits adds no more than 2 headers to them, 188 in all.
                out.U8(static_cast<uint8_t>(packedRow.size()));
            }
            out.Append(packedRow);
        }
    }
    // Packed rows can have any length, and the next opcode has to start on an even offset.
    out.Align();
}

} // namespace

std::optional<qel_SPixelRect> qel_UPictureFormat::ReadFrame(std::span<const uint8_t> bytes)
{
    // The size word and the frame take 2 + 8 bytes. Testing here means the reader cannot throw, as
    // nothing in this method would catch it.
    if (bytes.size() < 10) {
        return std::nullopt;
    }
    CByteReader in(bytes);
    in.Skip(2);
    return in.Rect();
}

std::optional<qel_SPictureContents> qel_UPictureFormat::Decode(std::span<const uint8_t> bytes)
{
    try {
        CByteReader in(bytes);
        in.Skip(2); // the size word: only its low 16 bits, meaningless for large pictures
        qel_SPictureContents contents;
        contents.frame = in.Rect();
        // The left operand is read first, so the opcode comes before its version word.
        if (in.U16() != kOpVersion || in.U16() != kVersion2) {
            return std::nullopt;
        }
        int64_t pixelBudget = kMaxPixels;
        // Ends at the end opcode or on the first failure. Each pass takes at least the 2 opcode
        // bytes, and a picture without an end opcode runs out of data and yields no contents.
        for (;;) {
            in.Align();
            const uint16_t op = in.U16();
            switch (op) {
            case kOpNop:
            case kOpDefHilite:
                break;
            case kOpHeader:
                // Matches what Encode writes after this opcode: 2 + 2 + 4 + 4 + 8 + 4 bytes.
                in.Skip(24);
                break;
            case kOpClip: {
                const uint16_t size = in.U16();
                // The size counts its own 2 bytes and the 8 of the bounding rectangle, so less
                // than 10 is malformed. The test also keeps size - 2 from wrapping.
                if (size < 10) {
                    return std::nullopt;
                }
                in.Skip(size - 2u);
                break;
            }
            case kOpShortComment:
                in.Skip(2);
                break;
            case kOpLongComment: {
                // A 2-byte kind, then a 2-byte length and that many bytes. An odd length is evened
                // out by Align on the next pass.
                in.Skip(2);
                in.Skip(in.U16());
                break;
            }
            case kOpDirectBitsRect:
                contents.bits.push_back(ReadDirectBits(in, pixelBudget));
                break;
            case kOpEndPicture:
                return contents;
            default:
                return std::nullopt;
            }
        }
    } catch (const SUndecodable&) {
        return std::nullopt;
    }
}

std::vector<uint8_t> qel_UPictureFormat::Encode(const qel_CGraphicsPort& port, const qel_SPixelRect& frame)
{
    CByteWriter out;
    out.U16(0); // size word, filled in at the end
    out.Rect(frame);
    out.U16(kOpVersion);
    out.U16(kVersion2);
    out.U16(kOpHeader);
    out.U16(static_cast<uint16_t>(kExtendedHeaderVersion));
    out.U16(0);
    out.U32(kResolution72);
    out.U32(kResolution72);
    out.Rect(frame);
    out.U32(0);
    out.U16(kOpDefHilite);
    out.U16(kOpClip);
    out.U16(10);
    out.Rect(frame);
    // An empty or reversed frame still yields a well-formed picture, just without images.
    if (Width(frame) > 0 && Height(frame) > 0) {
        // Counts in 32 bits, since stepping a 16-bit left edge past 32767 would wrap. The last
        // band is cut at the frame's right edge, so the bands cover the frame without overlapping.
        for (int32_t left = frame.left; left < frame.right; left += kMaxBandWidth) {
            qel_SPixelRect band = frame;
            band.left = static_cast<int16_t>(left);
            band.right = static_cast<int16_t>(std::min<int32_t>(frame.right, left + kMaxBandWidth));
            WriteBand(out, port, band);
        }
    }
    out.U16(kOpEndPicture);
    std::vector<uint8_t>& bytes = out.Bytes();
    // Only the low 16 bits fit: 70000 bytes is 0x11170 and is stored as 0x11 0x70. It has to
    // follow the last write, when the length is final.
    bytes[0] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[1] = static_cast<uint8_t>(bytes.size());
    // bytes is a reference to the writer's member, so without std::move the return would copy the
    // whole picture.
    return std::move(bytes);
}

/*
 * Turns bitmaps, pictures and icons into stored bytes and back. There are two byte forms: a BMP
 * file image, built by Encode and read by DecodeBitmap, and a packed DIB from qel_UPackedDIB,
 * which WriteDIBRecord puts behind a 12-byte header of type, version and length. An icon is two
 * such records, colours then mask, and a background block wraps one record in a code and length of
 * its own. ReadDIBRecord and ReadBackgroundBlock step over a record of another type or a newer
 * version and give empty bytes, so the stream still stands at what follows.
 */
#include "bdl_UBitmapRecord.h"

#include "qel_CColor.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CGraphicsPort.h"
#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"
#include "qel_Exceptions.h"
#include "qel_UPictureFormat.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UPackedDIB.h"
#include "qel_CIcon.h"
#include "qel_CPixelIcon.h"

#include <algorithm>
#include <new>
#include <optional>

#include <string>

namespace {

// Appends the low 16 bits of v, low byte first whatever the machine's own order, and drops the
// rest. Put32 builds on it: 70 comes out as 46 00 00 00 in hexadecimal.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// No bounds check is made here: the caller has to know that at + 1, or at + 3 for Get32, lies
// inside b. DecodeBitmap tests the header size and the palette's end before it reads them.
uint32_t Get16(std::span<const uint8_t> b, size_t at) { return b[at] | (uint32_t{b[at + 1]} << 8); }
uint32_t Get32(std::span<const uint8_t> b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

// pixel(h, v) gives 0x00RRGGBB.
template <typename Pixel>
std::vector<uint8_t> Encode(int32_t width, int32_t height, Pixel pixel)
{
    // Rows are padded to a multiple of 4 bytes. Width 2 has 6 colour bytes, and (6 + 3) & ~3 = 8,
    // so two zero bytes follow them; with height 2 the image takes 16 bytes and the whole file 70.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    // The order of these calls is the file layout, so a field left out or moved shifts everything
    // after it. The 54 is the 14-byte file header plus the 40-byte info header; at 24 bits a pixel
    // no colour table comes between them and the rows.
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The height is stored as a positive number, which in a BMP means that the bottom row comes
    // first, so v counts down. Within a pixel the order is blue, green, red.
    for (int32_t v = height - 1; v >= 0; --v) {
        for (int32_t h = 0; h < width; ++h) {
            const uint32_t rgb = pixel(h, v);
            out.push_back(static_cast<uint8_t>(rgb));
            out.push_back(static_cast<uint8_t>(rgb >> 8));
            out.push_back(static_cast<uint8_t>(rgb >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

// Keeps the high byte of each 16-bit channel, cut and not rounded: 0x12FF becomes 0x12.
uint32_t Rgb(const qel_CColor& c)
{
    return (uint32_t{static_cast<uint8_t>(c.red >> 8)} << 16) | (uint32_t{static_cast<uint8_t>(c.green >> 8)} << 8) |
           static_cast<uint8_t>(c.blue >> 8);
}

// Being noreturn, it lets DecodeBitmap use it as a plain statement after a test and go on knowing
// that the test held.
[[noreturn]] void Refuse(const std::string& what) { throw qel_XFormatError("BMP image record: " + what); }

// The picture drawn at its own size on white; none when it has no pixels or cannot be
// drawn by this build.
std::optional<qel_SDIBImage> PicturePixels(const qel_CPicture& picture)
{
    if (!picture.HasPicture())
        return std::nullopt;
    const std::optional<qel_SPictureContents> contents = qel_UPictureFormat::Decode(picture.GetHandle()->GetBytes());
    if (!contents)
        return std::nullopt;
    const qel_SPixelRect frame = contents->frame;
    // Widened before the subtraction, since the distance between two 32-bit edges may not fit in
    // 32 bits. The limit is tested before the pixel array is made, because the frame comes out of
    // the picture's own data.
    const int64_t width = int64_t{frame.right} - frame.left;
    const int64_t height = int64_t{frame.bottom} - frame.top;
    if (width <= 0 || height <= 0 || width * height > bdl_UBitmapRecord::kMaxPixels)
        return std::nullopt;
    // Starts all white, so parts of the frame that no block covers stay white. Where blocks
    // overlap, the later one in the list wins.
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), 0x00FFFFFF);
    for (const qel_SPictureBits& bits : contents->bits) {
        // Each block's source rectangle goes to its destination, one to one.
        const int32_t dw = bits.destination.right - bits.destination.left;
        const int32_t dh = bits.destination.bottom - bits.destination.top;
        const int32_t sw = bits.source.right - bits.source.left;
        const int32_t sh = bits.source.bottom - bits.source.top;
        // A block with an empty or inverted rectangle draws nothing. The test also keeps the
        // divisions by dw and dh below from dividing by zero.
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
            continue;
        for (int32_t y = 0; y < dh; ++y) {
            for (int32_t x = 0; x < dw; ++x) {
                const int64_t px = int64_t{bits.destination.left} + x - frame.left;
                const int64_t py = int64_t{bits.destination.top} + y - frame.top;
                // Takes the nearest source pixel at or before the scaled place: with sw = 10 and
                // dw = 20, x = 7 gives 7 * 10 / 20 = 3. Subtracting the bounds' corner turns the
                // source coordinate into an index into the block's own pixels.
                const int64_t sx = int64_t{bits.source.left} + int64_t{x} * sw / dw - bits.bounds.left;
                const int64_t sy = int64_t{bits.source.top} + int64_t{y} * sh / dh - bits.bounds.top;
                // A destination outside the frame or a source outside the block's pixels is passed
                // over. Both array indexes in the next statement rely on this test.
                if (px < 0 || py < 0 || px >= width || py >= height || sx < 0 || sy < 0 || sx >= bits.width ||
                    sy >= bits.height)
                    continue;
                pixels[static_cast<size_t>(py * width + px)] =
                    bits.pixels[static_cast<size_t>(sy * bits.width + sx)] & 0x00FFFFFF;
            }
        }
    }
    return qel_SDIBImage{static_cast<int32_t>(width), static_cast<int32_t>(height), std::move(pixels)};
}

// Records are read a block at a time, so that a stream that cannot tell its length
// (and so cannot check a count) costs no more memory than the bytes really there.
constexpr int32_t kReadBlock = 1 << 16;

std::vector<uint8_t> ReadBody(qel_CReadStream& stream, int32_t n, const char* what)
{
    std::vector<uint8_t> bytes;
    try {
        for (int32_t done = 0; done < n;) {
            // The last block takes what is left: 100000 bytes are read as 65536 and then 34464.
            // The vector grows just ahead of each read, and a count of 0 gives an empty vector
            // without a read.
            const int32_t block = std::min(kReadBlock, n - done);
            bytes.resize(static_cast<size_t>(done) + static_cast<size_t>(block));
            stream.ReadBytes(bytes.data() + done, block);
            done += block;
        }
    } catch (const std::bad_alloc&) {
        // Turns a failed allocation into the library's own error, with the size that was asked
        // for; other exceptions pass on unchanged.
        throw qel_XMemoryError(std::string("no memory for a ") + what + " of " + std::to_string(n) + " bytes");
    }
    return bytes;
}

// Takes 64 bits so that callers can add a header length to a 32-bit size without wrapping, and
// refuses what the signed 32-bit length fields of the records cannot hold.
int32_t CheckedSize(uint64_t size, const char* what)
{
    if (size > static_cast<uint64_t>(INT32_MAX))
        throw qel_XFormatError(std::string(what) + " of " + std::to_string(size) + " bytes is too large to store");
    return static_cast<int32_t>(size);
}

qel_SDIBImage BitmapPixels(const qel_COffscreenBitmap& bitmap)
{
    const qel_CGraphicsPort& port = bitmap.GetPort();
    const qel_SPixelRect bounds = port.GetBounds();
    qel_SDIBImage image{port.GetPixelWidth(), port.GetPixelHeight(), {}};
    image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(std::max(image.height, 0)));
    // The image counts from 0 while the port counts from its bounds' corner, hence the added left
    // and top. Going row by row from the top gives pixel (h, v) the index v * width + h.
    for (int32_t v = 0; v < image.height; ++v)
        for (int32_t h = 0; h < image.width; ++h)
            image.pixels.push_back(Rgb(port.GetPixel(bounds.left + h, bounds.top + v)));
    return image;
}

std::vector<uint8_t> Pack(const qel_SDIBImage& image, int32_t bitCount)
{
    return qel_UPackedDIB::MakePackedDIB({image.width, image.height, image.pixels.data(), image.width}, bitCount);
}

}  // namespace

namespace bdl_UBitmapRecord {

std::vector<uint8_t> EncodeBitmap(const qel_COffscreenBitmap& bitmap)
{
    const qel_CGraphicsPort& port = bitmap.GetPort();
    const qel_SPixelRect bounds = port.GetBounds();
    return Encode(port.GetPixelWidth(), port.GetPixelHeight(),
                  [&](int32_t h, int32_t v) { return Rgb(port.GetPixel(bounds.left + h, bounds.top + v)); });
}

std::vector<uint8_t> EncodePicture(const qel_CPicture& picture)
{
    // A picture that cannot be drawn gives empty bytes and no exception, so the caller has to test
    // for them.
    const std::optional<qel_SDIBImage> image = PicturePixels(picture);
    if (!image)
        return {};
    return Encode(image->width, image->height, [&](int32_t h, int32_t v) {
        return image->pixels[static_cast<size_t>(int64_t{v} * image->width + h)];
    });
}

std::unique_ptr<qel_COffscreenBitmap> DecodeBitmap(std::span<const uint8_t> bytes)
{
    // Comes before the first Get call: the fields read below all lie in the first 54 bytes. It
    // also keeps bytes.size() - 14 from wrapping.
    if (bytes.size() < 54)
        Refuse(std::to_string(bytes.size()) + " bytes are too few for the headers");
    if (bytes[0] != 'B' || bytes[1] != 'M')
        Refuse("no BM signature");
    const uint32_t offset = Get32(bytes, 10);
    const uint32_t headerSize = Get32(bytes, 14);
    if (headerSize < 40 || headerSize > bytes.size() - 14)
        Refuse("header size " + std::to_string(headerSize));
    const auto width = static_cast<int32_t>(Get32(bytes, 18));
    const auto rawHeight = static_cast<int32_t>(Get32(bytes, 22));
    const bool topDown = rawHeight < 0;
    // A negative height marks rows stored from the top down. It is negated in 64 bits because the
    // lowest 32-bit value has no positive counterpart in 32 bits.
    const int64_t height = topDown ? -int64_t{rawHeight} : rawHeight;
    const uint32_t depth = Get16(bytes, 28);
    const uint32_t compression = Get32(bytes, 30);
    if (width < 1 || width > kMaxExtent || height < 1 || height > kMaxExtent || int64_t{width} * height > kMaxPixels)
        Refuse("size " + std::to_string(width) + " x " + std::to_string(height));
    if (depth != 8 && depth != 24 && depth != 32)
        Refuse("depth " + std::to_string(depth));
    if (compression != 0)
        Refuse("compression " + std::to_string(compression));
    std::vector<uint32_t> palette;
    if (depth == 8) {
        // A stored count of 0 stands for the full 256 entries. The palette follows the info header
        // at its stated size, so a longer header moves it: with 40 bytes it starts at 54, and 256
        // entries end at 1078.
        uint32_t colours = Get32(bytes, 46);
        if (colours == 0)
            colours = 256;
        if (colours > 256 || 14 + uint64_t{headerSize} + uint64_t{colours} * 4 > bytes.size())
            Refuse("palette of " + std::to_string(colours) + " colours");
        for (uint32_t i = 0; i < colours; ++i)
            palette.push_back(Get32(bytes, 14 + headerSize + 4 * size_t{i}) & 0x00FFFFFF);
    }
    // Rounds the row up to whole 32-bit units: 5 pixels at 8 bits are 40 bits, (40 + 31) / 32 = 2
    // units, 8 bytes.
    const uint64_t rowBytes = ((uint64_t{static_cast<uint32_t>(width)} * depth + 31) / 32) * 4;
    // The offset is tested first, as the subtraction would wrap if it lay past the end. The pixel
    // loop has no bounds checks of its own and depends on this one.
    if (offset > bytes.size() || rowBytes * static_cast<uint64_t>(height) > bytes.size() - offset)
        Refuse("pixel rows past the end");
    auto bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, width, static_cast<double>(height)), 32);
    qel_CGraphicsPort& port = bitmap->GetPort();
    const qel_SPixelRect bounds = port.GetBounds();
    for (int64_t row = 0; row < height; ++row) {
        const size_t at = offset + static_cast<size_t>(row * static_cast<int64_t>(rowBytes));
        // In a bottom-up file of height 4, stored row 0 is v = 3 and stored row 3 is v = 0.
        const auto v = static_cast<int32_t>(topDown ? row : height - 1 - row);
        for (int32_t h = 0; h < width; ++h) {
            uint32_t rgb = 0;
            if (depth == 8) {
                const uint8_t index = bytes[at + static_cast<size_t>(h)];
                // A shorter palette is allowed, so an index beyond its end gives black instead of
                // reading past it.
                rgb = index < palette.size() ? palette[index] : 0;
            } else {
                // A step of 3 or 4 bytes. At 32 bits the fourth byte is not read, so alpha in the
                // file has no effect.
                const size_t p = at + static_cast<size_t>(h) * (depth / 8);
                rgb = bytes[p] | (uint32_t{bytes[p + 1]} << 8) | (uint32_t{bytes[p + 2]} << 16);
            }
            port.SetPixel(bounds.left + h, bounds.top + v,
                          qel_CColor::From8Bit(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                               static_cast<uint8_t>(rgb)));
        }
    }
    return bitmap;
}

void WriteDIBRecord(qel_CWriteStream& stream, std::span<const uint8_t> packedDIB)
{
    const uint32_t n = qel_UPackedDIB::GetPackedDIBSize(packedDIB);
    // The 12 are the three 4-byte header fields. The stored length leaves them out: a DIB of 100
    // bytes gives a record of 112 with 100 in its length field. The check runs before anything is
    // written.
    const int32_t size = CheckedSize(uint64_t{n} + 12, "DIB record");
    stream.WriteUInt32(kDIBRecordType);
    stream.WriteUInt32(kDIBRecordVersion);
    stream.WriteInt32(size - 12);
    stream.WriteBytes(packedDIB.data(), size - 12);
}

uint32_t GetDIBRecordSize(std::span<const uint8_t> packedDIB)
{
    return static_cast<uint32_t>(CheckedSize(uint64_t{qel_UPackedDIB::GetPackedDIBSize(packedDIB)} + 12, "DIB record"));
}

std::vector<uint8_t> ReadDIBRecord(qel_CReadStream& stream)
{
    const uint32_t type = stream.ReadUInt32();
    const uint32_t version = stream.ReadUInt32();
    const int32_t n = stream.ReadInt32();
    stream.CheckCount(n, 1, "DIB record");
    // The bytes are skipped by the stored length, so a record of unknown type or newer version
    // costs its content but not the place in the stream. The caller sees the same empty result as
    // for a record of length 0.
    if (type != kDIBRecordType || version > kDIBRecordVersion || n == 0) {
        stream.SkipBytes(n);
        return {};
    }
    return ReadBody(stream, n, "DIB record");
}

std::vector<uint8_t> MakeDIBRecordBytes(std::span<const uint8_t> packedDIB)
{
    // The sink has a fixed size, so GetDIBRecordSize and WriteDIBRecord have to agree on the
    // length; both add 12 to the same packed size.
    std::vector<uint8_t> record(GetDIBRecordSize(packedDIB), 0);
    qel_CMemorySink sink(record.data(), static_cast<int32_t>(record.size()), 0);
    qel_CWriteStream out(sink, true); // big-endian, as documents are
    WriteDIBRecord(out, packedDIB);
    return record;
}

// Unlike ReadDIBRecord, keeps the record whatever its type and version, header included, so that
// WriteRecordBytes can put it out again unread.
std::vector<uint8_t> ReadRecordBytes(qel_CReadStream& stream)
{
    const uint32_t type = stream.ReadUInt32();
    const uint32_t version = stream.ReadUInt32();
    const int32_t n = stream.ReadInt32();
    stream.CheckCount(n, 1, "record");
    // The header is added to the body, and the sum must still fit a signed 32-bit size: 2147483635
    // is the largest body let through.
    if (n > INT32_MAX - 12)
        throw qel_XFormatError("record of " + std::to_string(n) + " bytes is too large to hold");
    std::vector<uint8_t> body = ReadBody(stream, n, "record");
    std::vector<uint8_t> record(12, 0);
    qel_CMemorySink sink(record.data(), 12, 0);
    // The header is built in the byte order of the stream it came from, so the kept bytes match
    // those read and ReadIconRecord can parse them again with the same setting.
    qel_CWriteStream out(sink, stream.SwapsBytes());
    out.WriteUInt32(type);
    out.WriteUInt32(version);
    out.WriteInt32(n);
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

void WriteRecordBytes(qel_CWriteStream& stream, std::span<const uint8_t> record)
{
    // The record brings its own header, so no length is written here, and its bytes go out as they
    // are whatever the stream's byte order.
    stream.WriteBytes(record.data(), CheckedSize(record.size(), "record"));
}

std::vector<uint8_t> MakePackedDIB(const qel_COffscreenBitmap& bitmap, int32_t bitCount)
{
    return Pack(BitmapPixels(bitmap), bitCount);
}

std::unique_ptr<qel_COffscreenBitmap> DecodePackedDIB(std::span<const uint8_t> packedDIB)
{
    const qel_SDIBImage image = qel_UPackedDIB::DecodePackedDIB(packedDIB);
    auto bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, image.width, image.height), 32);
    qel_CGraphicsPort& port = bitmap->GetPort();
    const qel_SPixelRect bounds = port.GetBounds();
    for (int32_t v = 0; v < image.height; ++v) {
        for (int32_t h = 0; h < image.width; ++h) {
            const uint32_t rgb = image.pixels[static_cast<size_t>(v) * static_cast<size_t>(image.width) + static_cast<size_t>(h)];
            port.SetPixel(bounds.left + h, bounds.top + v,
                          qel_CColor::From8Bit(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                               static_cast<uint8_t>(rgb)));
        }
    }
    return bitmap;
}

void WriteIconRecord(qel_CWriteStream& stream, const qel_CIcon& icon)
{
    // Kept records go out unchanged in place of a new rendering, which would lose an unknown
    // record type or a mask of another depth.
    if (icon.HasArchivalBuffers()) {
        WriteRecordBytes(stream, *icon.GetArchivalData());
        WriteRecordBytes(stream, *icon.GetArchivalMask());
        return;
    }
    if (!icon.HasIcon()) {
        // An icon without an image still writes two records, because ReadIconRecord reads two in
        // every case.
        WriteDIBRecord(stream, {});
        WriteDIBRecord(stream, {});
        return;
    }
    const int32_t side = icon.GetPixelSize();
    const std::vector<uint32_t>& art = icon.GetRep().RenderAt(side, side);
    std::vector<uint32_t> colours(art.size());
    std::vector<uint32_t> mask(art.size());
    for (size_t i = 0; i < art.size(); ++i) {
        // A bitmap mask has no partial transparency, so alpha is cut at half: 0x80 counts as
        // opaque, 0x7F as transparent. Transparent pixels get black in the colours and white in
        // the mask.
        const bool opaque = (art[i] >> 24) >= 0x80;
        colours[i] = opaque ? art[i] & 0x00FFFFFF : 0;
        mask[i] = opaque ? 0 : 0x00FFFFFF;
    }
    WriteDIBRecord(stream, qel_UPackedDIB::MakePackedDIB({side, side, colours.data(), side}, 24));
    // The mask's table is black, white in that order whatever its pixels, so that bit 1
    // is white (transparent) as icon masks have it.
    std::vector<uint8_t> packedMask = qel_UPackedDIB::MakePackedDIB({side, side, mask.data(), side}, 1);
    // The two table entries follow the 40-byte header at 40 and 44, so the rows begin at 48. Since
    // the table is overwritten, the bits the encoder chose may no longer match it, and the loop
    // below sets every row anew.
    packedMask[40] = packedMask[41] = packedMask[42] = 0;
    packedMask[44] = packedMask[45] = packedMask[46] = 0xFF;
    const uint32_t rowBytes = qel_UPackedDIB::RowBytes(side, 1);
    for (int32_t y = 0; y < side; ++y) {
        // Rows lie bottom first: for side 32 with rows of 4 bytes, y = 0 starts at 48 + 31 * 4 =
        // 172.
        uint8_t* row = packedMask.data() + 48 + static_cast<size_t>(side - 1 - y) * rowBytes;
        std::fill(row, row + rowBytes, uint8_t{0});
        // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with 0x80 >> 2 = 0x20.
        for (int32_t x = 0; x < side; ++x)
            if (mask[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] != 0)
                row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
    }
    WriteDIBRecord(stream, packedMask);
}

qel_CIcon ReadIconRecord(qel_CReadStream& stream, int32_t id, int32_t sizeClass)
{
    auto buffers = std::make_unique<qel_CIcon::SArchivalBuffers>();
    // Both records are taken off the stream before either is decoded, colours first, in the order
    // WriteIconRecord writes them.
    buffers->data = ReadRecordBytes(stream);
    buffers->mask = ReadRecordBytes(stream);
    // Each record again through the record reader, for its skip rules.
    auto body = [&](std::vector<uint8_t>& record) {
        qel_CMemorySink sink(record.data(), static_cast<int32_t>(record.size()), static_cast<int32_t>(record.size()));
        qel_CReadStream in(sink, stream.SwapsBytes());
        return ReadDIBRecord(in);
    };
    const std::vector<uint8_t> colourDIB = body(buffers->data);
    const std::vector<uint8_t> maskDIB = body(buffers->mask);
    // Without usable colours the icon has no image, but it still carries the bytes read, so an
    // unknown record type is not lost when the icon is written again.
    if (colourDIB.empty()) {
        qel_CIcon empty = qel_CIcon::FromPlatformIcon(nullptr, id, sizeClass);
        empty.SetArchivalBuffers(std::move(buffers));
        return empty;
    }
    qel_SDIBImage colours = qel_UPackedDIB::DecodePackedDIB(colourDIB, kMaxIconRenderSide);
    // Starts all opaque, which is what an icon without a usable mask keeps. The size test below
    // has to hold before mask pixels are used as indexes into this vector.
    std::vector<bool> transparent(colours.pixels.size(), false);
    if (!maskDIB.empty()) {
        const qel_SDIBImage mask = qel_UPackedDIB::DecodePackedDIB(maskDIB, kMaxIconRenderSide);
        if (mask.width != colours.width || mask.height != colours.height)
            throw qel_XFormatError("icon record: a mask of " + std::to_string(mask.width) + " x " +
                                   std::to_string(mask.height) + " for colours of " + std::to_string(colours.width) +
                                   " x " + std::to_string(colours.height));
        // Light mask pixels are transparent, whatever the mask's depth.
        for (size_t i = 0; i < mask.pixels.size(); ++i) {
            const uint32_t m = mask.pixels[i];
            // The channel sum is compared with 384: grey 0x80 reaches it exactly and is
            // transparent, grey 0x7F gives 381 and is opaque.
            transparent[i] = ((m >> 16) & 0xFF) + ((m >> 8) & 0xFF) + (m & 0xFF) >= 3 * 128;
        }
    }
    // The decoded colours get their alpha here: 0xFF for opaque pixels, while transparent ones
    // become 0 in all four bytes.
    for (size_t i = 0; i < colours.pixels.size(); ++i)
        colours.pixels[i] = transparent[i] ? 0 : 0xFF000000u | colours.pixels[i];
    qel_CIcon icon = qel_CIcon::FromPlatformIcon(
        std::make_shared<qel_CPixelIcon>(colours.width, colours.height, std::move(colours.pixels)), id, sizeClass);
    icon.SetArchivalBuffers(std::move(buffers));
    return icon;
}

std::vector<uint8_t> RenderPictureToDIB(const qel_CPicture& picture, int32_t bitCount)
{
    const std::optional<qel_SDIBImage> image = PicturePixels(picture);
    return image ? Pack(*image, bitCount) : std::vector<uint8_t>();
}

void WriteBackgroundBlock(qel_CWriteStream& stream, const qel_CPicture* picture, const qel_COffscreenBitmap* bitmap)
{
    // The record is made first, so that the length before it is the length of what
    // follows, whatever the record's colour table and rows came to.
    std::vector<uint8_t> packed;
    // A picture with content wins over the bitmap; a null or empty one falls through to it. A
    // picture that has content but yields no pixels is an error and does not fall back. Each
    // failure here comes before the first write to the stream.
    if (picture != nullptr && picture->HasPicture()) {
        packed = RenderPictureToDIB(*picture, 8);
        if (packed.empty())
            throw qel_XFormatError("graph background: the picture has no pixels to store");
    } else if (bitmap != nullptr) {
        packed = MakePackedDIB(*bitmap, bitmap->GetPort().GetDepth() == 1 ? 1 : 32);
    } else {
        throw qel_XFormatError("graph background: neither a picture nor a bitmap to store");
    }
    qel_CDequeSink record;
    qel_CWriteStream out(record, stream.SwapsBytes());
    WriteDIBRecord(out, packed);
    stream.WriteUInt32(kBitmapBlockType);
    // This length includes the record's 12-byte header: a DIB of 100 bytes gives 112 here and 100
    // inside the record.
    stream.WriteInt32(record.GetLength());
    stream.WriteBytes(record.GetBytes().data(), record.GetLength());
}

std::vector<uint8_t> ReadBackgroundBlock(qel_CReadStream& stream)
{
    const uint32_t type = stream.ReadUInt32();
    if (type != kBitmapBlockType)
        throw qel_XFormatError("graph background: code " + std::to_string(type) + " where 'BMP ' was expected");
    const int32_t length = stream.ReadInt32();
    stream.CheckCount(length, 1, "graph background");
    // Makes sure the three header fields fit in the block, and keeps length - 12 below from going
    // negative.
    if (length < 12)
        throw qel_XFormatError("graph background: a block of " + std::to_string(length) +
                               " bytes cannot hold a DIB record");
    const uint32_t recordType = stream.ReadUInt32();
    const uint32_t version = stream.ReadUInt32();
    const int32_t n = stream.ReadInt32();
    // The inner length must stay inside the outer one, or the read would run on into what follows
    // the block.
    if (n < 0 || n > length - 12)
        throw qel_XFormatError("graph background: a DIB record of " + std::to_string(n) + " bytes in a block of " +
                               std::to_string(length));
    std::vector<uint8_t> packed;
    if (recordType == kDIBRecordType && version <= kDIBRecordVersion && n > 0)
        packed = ReadBody(stream, n, "graph background");
    else
        stream.SkipBytes(n);
    // Steps over bytes after the record, so the stream ends at the block's end: a block of 120
    // with a DIB of 100 leaves 120 - 12 - 100 = 8 to skip.
    stream.SkipBytes(length - 12 - n);
    return packed;
}

}  // namespace bdl_UBitmapRecord

/*
 * Moves images between framework pictures, QImage and BMP or DIB bytes. Incoming bytes pass
 * CheckInfoHeader before Qt's BMP reader sees them, and DecodeDIB puts a file header in front and
 * goes on through DecodeBMP, so both readers share one set of checks. Malformed input leaves
 * through Refuse as a qel_XFormatError. Pictures are rendered or recorded through a graphics port,
 * pixel by pixel unless the port already holds a Qt image. No state is kept between calls.
 */
#include "qel_qt_UImageServices.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsPort.h"
#include "qel_CPicture.h"
#include "qel_CPictureCanvas.h"
#include "qel_Exceptions.h"
#include "qel_UPackedDIB.h"
#include "qel_qt_CImagePort.h"

#include <QBuffer>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Reads least significant byte first whatever the host's byte order: 28 00 00 00 gives 40. Each
// byte is widened to uint32_t before its shift, so that a top byte of 0x80 or more does not run
// into the sign bit of an int. There is no bounds check: the caller must know that at + 4 bytes
// exist.
uint32_t Le32(std::span<const uint8_t> b, size_t at)
{
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// Same precondition as Le32, for two bytes.
uint16_t Le16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

[[noreturn]] void Refuse(const std::string& what)
{
    throw qel_XFormatError("BMP image: " + what);
}

constexpr size_t kFileHeaderSize = 14;

// The information header of a DIB at offset at: checks it and answers the number of
// bytes of palette or colour masks that follow it.
size_t CheckInfoHeader(std::span<const uint8_t> bytes, size_t at, size_t& rowBytes, int64_t& rows)
{
    // Only the size field is needed to begin with; the rest of the header is measured once its
    // size is known.
    if (bytes.size() < at + 4) {
        Refuse("no information header");
    }
    const uint32_t headerSize = Le32(bytes, at);
    int64_t width = 0;
    int64_t height = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    // The 12-byte header holds unsigned 16-bit extents and has no compression or colour count, so
    // those two keep their zeros: uncompressed, with a full palette.
    if (headerSize == 12) {
        if (bytes.size() < at + 12) {
            Refuse("information header of 12 bytes cut short");
        }
        width = Le16(bytes, at + 4);
        height = Le16(bytes, at + 6);
        bitCount = Le16(bytes, at + 10);
    } else if (headerSize >= 40 && headerSize <= 124) {
        if (bytes.size() < at + headerSize) {
            Refuse("information header of " + std::to_string(headerSize) + " bytes cut short");
        }
        // The extents are signed here: a negative height marks rows stored top-down, and a
        // negative width is refused below.
        width = static_cast<int32_t>(Le32(bytes, at + 4));
        height = static_cast<int32_t>(Le32(bytes, at + 8));
        bitCount = Le16(bytes, at + 14);
        compression = Le32(bytes, at + 16);
        coloursUsed = Le32(bytes, at + 32);
    } else {
        Refuse("unknown information header size " + std::to_string(headerSize));
    }
    // Taken in 64 bits, where even the lowest 32-bit height has a magnitude.
    rows = std::llabs(height);
    // Each extent is bounded before the two are multiplied. The pixel limit is the tighter one for
    // large images: 8192 x 4096 is exactly 2^25 and passes, 16384 x 4096 does not.
    if (width < 1 || width > qel_qt_UImageServices::kMaxImageExtent || rows < 1 ||
        rows > qel_qt_UImageServices::kMaxImageExtent || width * rows > qel_qt_UImageServices::kMaxImagePixels) {
        Refuse("size " + std::to_string(width) + " x " + std::to_string(height) + " out of range");
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        Refuse("unknown bit depth " + std::to_string(bitCount));
    }
    // A compression is accepted only with the bit depths it is defined for: run-length 1 with 8
    // bits, run-length 2 with 4 bits, colour masks with 16 or 32.
    const bool runLength = (compression == 1 && bitCount == 8) || (compression == 2 && bitCount == 4);
    const bool masks = compression == 3 && (bitCount == 16 || bitCount == 32);
    if (compression != 0 && !runLength && !masks) {
        Refuse("unknown compression " + std::to_string(compression));
    }
    // Run-length rows have no fixed size; their pixel count is bounded above.
    rowBytes = runLength ? 0 : ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    size_t palette = 0;
    if (bitCount <= 8) {
        // A colour count of 0 stands for the full palette. With 8 bits that is 256 entries: 1024
        // bytes after a long header with 4-byte entries, 768 after the 12-byte header with 3-byte
        // ones. Larger counts are refused before the multiplication, so it cannot overflow.
        const uint32_t entries = coloursUsed != 0 ? coloursUsed : (1u << bitCount);
        if (entries > (1u << bitCount)) {
            Refuse(std::to_string(entries) + " palette entries for " + std::to_string(bitCount) + " bits");
        }
        palette = entries * (headerSize == 12 ? 3u : 4u);
    } else if (masks && headerSize == 40) {
        // Three 4-byte masks follow a 40-byte header; longer headers carry the masks within their
        // own size.
        palette = 12;
    }
    // Whether these bytes are really there is not tested here; DecodeBMP does that by comparing
    // the total with the pixel offset.
    return headerSize + palette;
}

} // namespace

QImage qel_qt_UImageServices::PictureToImage(const qel_CPicture& picture)
{
    const qel_CRect frame = picture.GetFrame();
    if (!picture.HasPicture() || frame.IsEmpty()) {
        return QImage();
    }
    const std::unique_ptr<qel_CGraphicsPort> port = RenderPictureToBitmap(picture, 32);
    // The port is destroyed on return, so the caller gets a copy with pixels of its own.
    if (const auto* image = dynamic_cast<const qel_qt_CImagePort*>(port.get())) {
        return image->GetImage().copy();
    }
    QImage image(port->GetPixelWidth(), port->GetPixelHeight(), QImage::Format_RGB32);
    // The port's coordinates need not start at 0, whereas the image's do, hence the offset in
    // every read.
    const qel_SPixelRect bounds = port->GetBounds();
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            const qel_CColor c = port->GetPixel(bounds.left + x, bounds.top + y);
            image.setPixel(x, y, qRgb(c.GetRed8(), c.GetGreen8(), c.GetBlue8()));
        }
    }
    return image;
}

qel_CPicture qel_qt_UImageServices::PictureFromImage(const QImage& source)
{
    if (source.isNull()) {
        return qel_CPicture();
    }
    QImage image(source.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the white also shows through wherever the source is
    // transparent.
    image.fill(Qt::white);
    {
        // The block ends the painting before the pixels are read back below.
        QPainter painter(&image);
        painter.drawImage(0, 0, source);
    }
    qel_CPicture picture(qel_CRect(0, 0, image.width(), image.height()));
    {
        // The canvas refers to the picture, so it is destroyed at the end of this block, before
        // the picture is returned.
        qel_CPictureCanvas canvas(picture, nullptr);
        qel_CGraphicsPort& port = *canvas.GetPort();
        for (int32_t y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int32_t x = 0; x < image.width(); ++x) {
                port.SetPixel(x, y, qel_CColor::From8Bit(static_cast<uint8_t>(qRed(row[x])),
                                                         static_cast<uint8_t>(qGreen(row[x])),
                                                         static_cast<uint8_t>(qBlue(row[x]))));
            }
        }
    }
    return picture;
}

QByteArray qel_qt_UImageServices::EncodeBMP(const QImage& image, int32_t depth)
{
    QImage converted;
    if (depth <= 8) {
        converted = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        // A full palette, so that the file is 8 bits a pixel whatever the colour count.
        QList<QRgb> palette = converted.colorTable();
        palette.resize(256, qRgb(0, 0, 0));
        converted.setColorTable(palette);
    } else {
        converted = image.convertToFormat(QImage::Format_RGB888);
    }
    QByteArray bytes;
    // The buffer writes into bytes itself, which is therefore the finished file after the save.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    converted.save(&buffer, "BMP");
    return bytes;
}

QImage qel_qt_UImageServices::DecodeBMP(std::span<const uint8_t> bytes)
{
    // The length test comes first: it covers the signature here and the pixel offset field at
    // bytes 10 to 13 below.
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') {
        Refuse("no BM signature");
    }
    size_t rowBytes = 0;
    int64_t rows = 0;
    const size_t headers = kFileHeaderSize + CheckInfoHeader(bytes, kFileHeaderSize, rowBytes, rows);
    const uint32_t pixelOffset = Le32(bytes, 10);
    // The lower bound keeps the pixels from overlapping the headers: at least byte 54 for a
    // 40-byte header with 24 bits, 1078 with 8 bits and a full palette (14 + 40 + 1024). The upper
    // bound keeps the subtraction below from wrapping.
    if (pixelOffset < headers || pixelOffset > bytes.size()) {
        Refuse("pixels at byte " + std::to_string(pixelOffset) + " outside the " + std::to_string(bytes.size()) +
               " bytes after the headers");
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits and take 16 bytes, so 10 rows
    // need 160. A rowBytes of 0 marks run-length data, whose length cannot be told from the
    // extents.
    if (rowBytes != 0 && static_cast<uint64_t>(rows) * rowBytes > bytes.size() - pixelOffset) {
        Refuse(std::to_string(rows) + " rows of " + std::to_string(rowBytes) + " bytes, but only " +
               std::to_string(bytes.size() - pixelOffset) + " bytes of pixels");
    }
    QImage image;
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) {
        Refuse("cannot be decoded");
    }
    return image;
}

QImage qel_qt_UImageServices::DecodeDIB(std::span<const uint8_t> bytes)
{
    size_t rowBytes = 0;
    int64_t rows = 0;
    // A DIB does not say where its pixels start, so the offset is derived from the header and
    // palette sizes.
    const size_t headers = CheckInfoHeader(bytes, 0, rowBytes, rows);
    // A file header in front makes it a BMP file, with the pixels right after the palette.
    QByteArray file(static_cast<qsizetype>(kFileHeaderSize), '\0');
    const uint64_t size = kFileHeaderSize + bytes.size();
    const uint64_t offset = kFileHeaderSize + headers;
    file[0] = 'B';
    file[1] = 'M';
    // Writes the file size at byte 2 and the pixel offset at byte 10, low byte first: an offset of
    // 54 becomes 36 00 00 00. The reserved bytes between them stay zero.
    for (int i = 0; i < 4; ++i) {
        file[2 + i] = static_cast<char>(size >> (8 * i));
        file[10 + i] = static_cast<char>(offset >> (8 * i));
    }
    file.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return DecodeBMP(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(file.constData()),
                                              static_cast<size_t>(file.size())));
}

std::vector<uint8_t> qel_qt_UImageServices::EncodeDIB(const QImage& image, int32_t bitCount, bool topDown)
{
    if (image.isNull())
        Refuse("no image to encode");
    QImage opaque;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        if (opaque.isNull())
            throw qel_XMemoryError("no memory for an image of " + std::to_string(image.width()) + " x " +
                                   std::to_string(image.height()) + " pixels");
        opaque.fill(Qt::white);
        // The painter ends with this branch, before the pixels are read.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    } else {
        // Shares the pixels of an image that is 32 bits already.
        opaque = image.convertToFormat(QImage::Format_RGB32);
        if (opaque.isNull())
            throw qel_XMemoryError("no memory for an image of " + std::to_string(image.width()) + " x " +
                                   std::to_string(image.height()) + " pixels");
    }
    // The view borrows the pixels of opaque, which must outlive the call below. The last value is
    // the distance between rows in 4-byte pixels, not in bytes.
    const qel_SDIBPixelsView view{opaque.width(), opaque.height(), reinterpret_cast<const uint32_t*>(opaque.constBits()),
                                  static_cast<ptrdiff_t>(opaque.bytesPerLine() / 4)};
    return qel_UPackedDIB::MakePackedDIB(view, bitCount, topDown);
}

/*
 * Small hand-made images go through qel_qt_UImageServices as pictures, BMP files and packed DIBs,
 * and the pixels that come back are compared with those that went in. ThreeColours and FourColours
 * supply the images, and SameRgb does the comparing. For the refusals, BmpHeaders and PutLe build
 * headers byte by byte, so that a chosen wrong field meets the decoder and the exact message shows
 * which check caught it. Packed DIBs are also read by qel_UPackedDIB, so the two decoders have to
 * agree.
 */
#include "qel_qt_UImageServices.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPicture.h"
#include "qel_CPictureCanvas.h"
#include "qel_CPlatformPicture.h"
#include "qel_Exceptions.h"
#include "qel_StandardColors.h"
#include "qel_qt_DrawingTestSupport.h"
#include "qel_ExpectThrow.h"
#include "qel_UPackedDIB.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

// A red, a blue and a white pixel in a row, then a black row.
QImage ThreeColours()
{
    QImage image(3, 2, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill must come before the three setPixel
    // calls; it also supplies the black second row.
    image.fill(Qt::black);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    image.setPixel(2, 0, qRgb(255, 255, 255));
    return image;
}

// The mask drops the top byte, so images that differ only in alpha count as the same. Sizes are
// compared first, which keeps pixel() inside both images; two null images compare equal.
bool SameRgb(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// A 7 x 5 image of the format whose pixel (x, y) is one of four colours.
QImage FourColours(QImage::Format format)
{
    QImage rgb(7, 5, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 30, 60), qRgb(10, 120, 250)};
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            // Neighbours differ along rows and columns, so a shifted or flipped image is noticed:
            // row 0 takes colours 0, 3, 2, 1, 0, 3, 2 and row 1 starts 1, 0, 3, 2.
            rgb.setPixel(x, y, colours[(x * 3 + y) % 4]);
        }
    }
    return rgb.convertToFormat(format);
}

// The span borrows the array's memory, so the QByteArray must outlive it and stay unchanged while
// it is in use.
std::span<const uint8_t> Span(const QByteArray& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// Writes the low n bytes of v, lowest first: 1000 in four bytes becomes E8 03 00 00. Nothing
// checks the range, so at + n must lie within b, and n may be 4 at most because a longer shift of
// a 32-bit value is undefined.
void PutLe(std::vector<uint8_t>& b, size_t at, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i) {
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// A BMP file header and 40-byte information header, then pixelBytes zero bytes.
std::vector<uint8_t> BmpHeaders(int32_t width, int32_t height, uint16_t bits, uint32_t compression, size_t pixelBytes)
{
    // 54 is the 14-byte file header plus the 40-byte information header. Fields not written below
    // stay zero, among them the count of colours used.
    std::vector<uint8_t> b(54 + pixelBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 2, static_cast<uint32_t>(b.size()), 4);
    PutLe(b, 10, 54, 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, static_cast<uint32_t>(width), 4);
    // A negative height means rows stored top-down; the cast keeps its two's complement bits, so
    // -100 is written as 9C FF FF FF.
    PutLe(b, 22, static_cast<uint32_t>(height), 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, bits, 2);
    PutLe(b, 30, compression, 4);
    return b;
}

class QelqtImageServices : public CDrawingTest {};

} // namespace

// A picture becomes an image of its own size and an image a picture of the same pixels.
TEST_F(QelqtImageServices, PicturesAndImagesConvert)
{
    const qel_CPicture picture = qel_qt_UImageServices::PictureFromImage(ThreeColours());
    ASSERT_TRUE(picture.HasPicture());
    EXPECT_TRUE(picture.GetHandle()->CanDraw());
    EXPECT_TRUE(picture.GetFrame().Equals(qel_CRect(0, 0, 3, 2)));
    EXPECT_TRUE(SameRgb(qel_qt_UImageServices::PictureToImage(picture), ThreeColours()));

    EXPECT_TRUE(qel_qt_UImageServices::PictureToImage(qel_CPicture()).isNull());
    EXPECT_FALSE(qel_qt_UImageServices::PictureFromImage(QImage()).HasPicture());
}

TEST_F(QelqtImageServices, TransparentPixelsComeOutWhite)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    // The hidden colour is black, so merely dropping the alpha would give black here, not white.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const QImage out = qel_qt_UImageServices::PictureToImage(qel_qt_UImageServices::PictureFromImage(image));
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(out.pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
}

// BMP files at 8 and 24 bits a pixel read back to the same pixels, with or without the
// file header.
TEST_F(QelqtImageServices, BmpAndDibRoundTrip)
{
    for (const int32_t depth : {8, 24}) {
        SCOPED_TRACE(depth);
        const QByteArray bmp = qel_qt_UImageServices::EncodeBMP(ThreeColours(), depth);
        ASSERT_TRUE(bmp.startsWith("BM"));
        // Byte 28 is the low byte of the bit count: 14 bytes of file header, then 14 into the
        // information header.
        EXPECT_EQ(static_cast<uint8_t>(bmp[28]), depth);
        EXPECT_TRUE(SameRgb(qel_qt_UImageServices::DecodeBMP(Span(bmp)), ThreeColours()));
        // Without its 14-byte file header, the BMP starts at the information header, which is
        // where DecodeDIB begins reading.
        const QByteArray dib = bmp.mid(14);
        EXPECT_TRUE(SameRgb(qel_qt_UImageServices::DecodeDIB(Span(dib)), ThreeColours()));
    }
}

// Headers that cannot be right are refused before the image is decoded.
TEST_F(QelqtImageServices, RefusesBadBmpHeaders)
{
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Each message pins down the check that fires. The 30000 x 30000 image is refused for its
    // size, not for its four pixel bytes. A 100-pixel row at 24 bits takes 300 bytes with no
    // padding, and height -100 is reported as 100 rows. Compression 1 is 8-bit run-length coding,
    // so it does not fit 24 bits.
    std::vector<SRow> rows = {
        {"no signature", std::vector<uint8_t>(60, 0), "BMP image: no BM signature"},
        {"huge size, few bytes", BmpHeaders(30000, 30000, 24, 0, 4), "BMP image: size 30000 x 30000 out of range"},
        {"zero width", BmpHeaders(0, 5, 24, 0, 4), "BMP image: size 0 x 5 out of range"},
        {"rows past the end", BmpHeaders(100, -100, 24, 0, 10),
         "BMP image: 100 rows of 300 bytes, but only 10 bytes of pixels"},
        {"unknown bit depth", BmpHeaders(2, 2, 7, 0, 16), "BMP image: unknown bit depth 7"},
        {"unknown compression", BmpHeaders(2, 2, 24, 5, 16), "BMP image: unknown compression 5"},
        {"run-length with the wrong depth", BmpHeaders(2, 2, 24, 1, 16), "BMP image: unknown compression 1"},
    };
    {
        std::vector<uint8_t> b = BmpHeaders(2, 2, 24, 0, 16);
        PutLe(b, 14, 20, 4);
        rows.push_back({"unknown header size", b, "BMP image: unknown information header size 20"});
    }
    {
        std::vector<uint8_t> b = BmpHeaders(2, 2, 24, 0, 16);
        // Bytes 10 to 13 hold the offset of the pixels; 1000 lies beyond the whole file of 54 + 16
        // = 70 bytes.
        PutLe(b, 10, 1000, 4);
        rows.push_back({"pixels past the end", b, "BMP image: pixels at byte 1000 outside the 70 bytes after the headers"});
    }
    {
        std::vector<uint8_t> b = BmpHeaders(2, 2, 8, 0, 16);
        // Eight bits can index 256 colours at most, so 300 entries are too many.
        PutLe(b, 46, 300, 4); // colours used
        rows.push_back({"palette too large", b, "BMP image: 300 palette entries for 8 bits"});
    }
    {
        std::vector<uint8_t> b = BmpHeaders(2, 2, 24, 0, 0);
        // Thirty bytes leave only 16 of the information header, while its size field still says
        // 40.
        b.resize(30);
        rows.push_back({"header cut short", b, "BMP image: information header of 40 bytes cut short"});
    }
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        QEL_EXPECT_THROW_MSG(qel_qt_UImageServices::DecodeBMP(row.bytes), qel_XFormatError, row.message);
    }
    // Two bytes cannot even hold the header's four-byte size field.
    QEL_EXPECT_THROW_MSG(qel_qt_UImageServices::DecodeDIB(std::vector<uint8_t>{1, 2}), qel_XFormatError,
                         "BMP image: no information header");
}

// Images of the formats Qt hands us become packed DIBs that read back pixel for pixel at
// every depth that holds their colours, in both row orders (the 7-pixel rows need
// padding at every depth).
TEST_F(QelqtImageServices, PackedDibRoundTripsImagesOfEveryFormat)
{
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                                      QImage::Format_Indexed8, QImage::Format_RGB16};
    for (const QImage::Format format : formats) {
        const QImage image = FourColours(format);
        for (const int32_t bits : {4, 8, 24, 32}) {
            for (const bool topDown : {false, true}) {
                SCOPED_TRACE("format " + std::to_string(format) + ", " + std::to_string(bits) + " bits" +
                             (topDown ? ", top-down" : ""));
                const std::vector<uint8_t> dib = qel_qt_UImageServices::EncodeDIB(image, bits, topDown);
                // DIB rows are rounded up to four bytes: seven pixels take 4 bytes at 4 bits, 8 at
                // 8 bits, 24 at 24 bits and 28 at 32 bits.
                EXPECT_EQ(dib.size(), qel_UPackedDIB::BlockSize(7, 5, bits));
                // The comparison is with the converted image, because Format_RGB16 has already
                // rounded the colours.
                EXPECT_TRUE(SameRgb(qel_qt_UImageServices::DecodeDIB(dib), image));
                const qel_SDIBImage framework = qel_UPackedDIB::DecodePackedDIB(dib);
                // Index 8 is column 1 of row 1 in rows of seven, counted from the top in both row
                // orders. Unflipped bottom-up rows would put row 3 there, whose pixel has another
                // colour.
                EXPECT_EQ(framework.pixels[8], image.pixel(1, 1) & 0xFFFFFF);
            }
        }
    }
    // Nine pixels at one bit spill into a second byte, and the single set pixel would show a
    // reversed bit or row order.
    QImage mono(9, 2, QImage::Format_Mono);
    mono.fill(0);
    mono.setPixel(3, 1, 1);
    EXPECT_TRUE(SameRgb(qel_qt_UImageServices::DecodeDIB(qel_qt_UImageServices::EncodeDIB(mono, 1)), mono));
}

// Transparent and half-transparent pixels are laid over white, as the page shows them.
TEST_F(QelqtImageServices, PackedDibLaysTranslucentImagesOverWhite)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 0));
    // Alpha 128 over white leaves 255 - 128 = 127 of red and green, while blue stays 255; the
    // tolerance of 1 below allows for rounding.
    image.setPixel(1, 0, qRgba(0, 0, 255, 128));
    const QImage read = qel_qt_UImageServices::DecodeDIB(qel_qt_UImageServices::EncodeDIB(image, 24));
    EXPECT_EQ(read.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    const QColor half(read.pixel(1, 0));
    EXPECT_NEAR(half.red(), 127, 1);
    EXPECT_NEAR(half.green(), 127, 1);
    EXPECT_EQ(half.blue(), 255);
}

TEST_F(QelqtImageServices, PackedDibRefusesWhatCannotBePacked)
{
    QEL_EXPECT_THROW_MSG(qel_qt_UImageServices::EncodeDIB(QImage(), 24), qel_XFormatError,
                         "BMP image: no image to encode");
    // Four colours would fit in two bits, so it is the depth itself that is refused.
    QEL_EXPECT_THROW_MSG(qel_qt_UImageServices::EncodeDIB(FourColours(QImage::Format_RGB32), 2), qel_XFormatError,
                         "packed bitmap: cannot pack at 2 bits");
}

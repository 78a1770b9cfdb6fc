// qel_qt_UImageServices: pictures as Qt images, and the BMP and DIB bytes that image
// records in documents and on the clipboard hold, read and written through QImage.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

class qel_CPicture;

namespace qel_qt_UImageServices {

// The widest and highest image the readers accept, and the most pixels.
inline constexpr int32_t kMaxImageExtent = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 25;

// The picture drawn at its own size on white (a picture this build cannot draw shows its
// placeholder); a null image for a picture without pixels (no picture, or an empty frame).
QImage PictureToImage(const qel_CPicture& picture);
// A picture recorded from the image at its own size, frame (0, 0, width, height);
// transparent pixels come out over white. An empty holder for a null image. Throws what
// recording throws.
qel_CPicture PictureFromImage(const QImage& image);

// The image as a BMP file: 8 bits a pixel with a palette for depth 8 or less, else 24.
QByteArray EncodeBMP(const QImage& image, int32_t depth);
// Reads a BMP file. Its headers are checked first: the signature, the header sizes, a
// width and height of 1 to kMaxImageExtent and at most kMaxImagePixels pixels, a known
// bit depth and compression, and pixel rows that fit the bytes; only then is it decoded.
// Throws qel_XFormatError naming what is wrong.
QImage DecodeBMP(std::span<const uint8_t> bytes);
// Reads a device-independent bitmap: a BMP file without its 14-byte file header (the
// information header, the palette or colour masks, the rows). Same checks and errors.
QImage DecodeDIB(std::span<const uint8_t> bytes);
// The image as a packed device-independent bitmap, the form the DIB records of documents
// hold (qel_UPackedDIB::MakePackedDIB): 1, 4, 8, 24 or 32 bits a pixel, bottom-up or
// top-down. An image with an alpha channel is laid over white first. Throws
// qel_XFormatError for a null image, another bit count or a size beyond the limits of
// qel_UPackedDIB, and qel_XMemoryError when the image cannot be converted.
std::vector<uint8_t> EncodeDIB(const QImage& image, int32_t bitCount, bool topDown = false);

} // namespace qel_qt_UImageServices

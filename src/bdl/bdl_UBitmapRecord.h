// bdl_UBitmapRecord: the BMP bytes of the 'BMP ' image record that picture contents keep
// for readers that cannot draw platform pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class qel_COffscreenBitmap;
class qel_CPicture;

namespace bdl_UBitmapRecord {

// The widest and highest image read, and the most pixels.
inline constexpr int32_t kMaxExtent = 16384;
inline constexpr int64_t kMaxPixels = int64_t{1} << 25;

// A BMP file (24 bits a pixel, bottom-up rows) of the bitmap's pixels.
std::vector<uint8_t> EncodeBitmap(const qel_COffscreenBitmap& bitmap);
// The picture drawn at its own size on white, as a BMP file; empty when the picture has
// no pixels or cannot be drawn by this build.
std::vector<uint8_t> EncodePicture(const qel_CPicture& picture);
// Reads an uncompressed BMP file of 8 (with palette), 24 or 32 bits a pixel into a new
// bitmap (0, 0, width, height). The headers are checked before anything is allocated:
// the signature, the header size, a width and height of 1 to kMaxExtent, at most
// kMaxPixels pixels, a known depth, no compression, rows and palette within the bytes.
// Throws qel_XFormatError naming what is wrong.
std::unique_ptr<qel_COffscreenBitmap> DecodeBitmap(std::span<const uint8_t> bytes);

}  // namespace bdl_UBitmapRecord

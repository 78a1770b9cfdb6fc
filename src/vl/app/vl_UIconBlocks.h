// vl_UIconBlocks: the encoded pixel-map blocks in which documents store the pictures and
// masks of their own icons, and icon art made from such pixels.
#pragma once

#include "qel_CIcon.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class qel_CReadStream;
class qel_CWriteStream;

// A block is: tag ' DIB', version 2, byte count (each a 32-bit value in the stream's
// order), then that many bytes of a device-independent bitmap: the 40-byte header, the
// palette and the rows, little-endian as bitmaps are. A byte count of 0 is the empty
// block. Main thread.
namespace vl_UIconBlocks {

inline constexpr uint32_t kBlockTag = 0x20444942; // ' DIB'
inline constexpr uint32_t kBlockVersion = 2;
// The widest and highest icon picture read.
inline constexpr int32_t kMaxSide = 256;

// Pixels row by row from the top, 0xAARRGGBB.
struct SPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
    bool IsEmpty() const { return argb.empty(); }
};

// Writes the block of the pixels as a 24-bit bottom-up bitmap; the empty block for empty
// pixels.
void WriteBlock(qel_CWriteStream& stream, const SPixels& pixels);
// Reads one block from the stream and answers its bytes as they stood (tag to last
// byte), so that it can be written back unchanged. A wrong tag or version, or a count
// beyond the bytes left, throws qel_XFormatError; a stream that ends early throws
// qel_XUnderflowError.
std::vector<uint8_t> ReadBlock(qel_CReadStream& stream);
// The pixels of a block as ReadBlock answers it; empty pixels for the empty block. Uncompressed bitmaps of 1, 4, 8 (with palette), 24 or 32
// bits a pixel, top-down or bottom-up, 1 to kMaxSide pixels each way; anything else, or
// rows and palette beyond the bytes, throws qel_XFormatError naming what is wrong. Every
// pixel comes out opaque.
SPixels DecodeBlock(std::span<const uint8_t> block);

// Art of the picture drawn through the mask: where the mask pixel is black the picture
// is white and transparent. The mask is taken at the picture's size (missing mask
// pixels count as not black). Null for an empty picture.
std::shared_ptr<const qel_MPlatformIcon> MakeIconArt(const SPixels& picture, const SPixels& mask);
// The icon's art at side by side pixels as a picture (transparent pixels white) and a
// mask (black where the art is less than half opaque, white elsewhere); both empty
// without art.
void SplitIconArt(const qel_CIcon& icon, int32_t side, SPixels& picture, SPixels& mask);

} // namespace vl_UIconBlocks

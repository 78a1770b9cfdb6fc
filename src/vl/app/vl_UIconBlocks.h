// vl_UIconBlocks: the pixels of the packed bitmaps (DIBs) in which documents store the
// pictures and masks of their own icons, and icon art made from such pixels.
#pragma once

#include "qel_CIcon.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A packed DIB is the 40-byte header, the palette (or the three colour masks) and the
// rows, little-endian. The document content's icon table (vl_CDocumentContent) checks a
// stored DIB's structure; this reads its pixels. Main thread.
namespace vl_UIconBlocks {

// The widest and highest picture decoded.
inline constexpr int32_t kMaxSide = 1024;

// Pixels row by row from the top, 0xAARRGGBB.
struct SPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
    bool IsEmpty() const { return argb.empty(); }
};

// A 24-bit bottom-up DIB of the pixels; empty for empty pixels.
std::vector<uint8_t> EncodeDIB(const SPixels& pixels);
// The pixels of an uncompressed DIB of 1, 4, 8 (with palette), 16, 24 or 32 bits a pixel
// (16 and 32 also with colour masks), top-down or bottom-up, 1 to kMaxSide pixels each
// way; every pixel opaque. Empty pixels for anything else, and for a DIB whose palette or
// rows lie past its bytes: a stored icon that cannot be decoded keeps its bytes but
// shows no art.
SPixels DecodeDIB(std::span<const uint8_t> dib);

// Art of the picture drawn through the mask: where the mask pixel is black the picture
// is white and transparent. Missing mask pixels count as not black. Null for an empty
// picture.
std::shared_ptr<const qel_MPlatformIcon> MakeIconArt(const SPixels& picture, const SPixels& mask);
// The icon's art at side by side pixels as a picture (transparent pixels white) and a
// mask (black where the art is less than half opaque, white elsewhere); both empty
// without art.
void SplitIconArt(const qel_CIcon& icon, int32_t side, SPixels& picture, SPixels& mask);

} // namespace vl_UIconBlocks

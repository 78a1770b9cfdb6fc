// qel_UPictureFormat: the bytes of a platform picture: the version 2 picture that this build
// writes for a recorded picture (direct 32-bit pixels), and the part of that format it can
// read back and draw.
#pragma once

#include "qel_CRect.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class qel_CGraphicsPort;

// One block of direct pixels of a picture: its pixel map (bounds, width x height pixels of
// 0x00RRGGBB, row by row), the part of it drawn (source) and where in the picture's plane
// it goes (destination), with the transfer mode it was drawn in.
struct qel_SPictureBits {
    qel_SPixelRect bounds;
    qel_SPixelRect source;
    qel_SPixelRect destination;
    int16_t mode = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// What a decoded picture holds: its frame and its blocks of pixels, in drawing order.
struct qel_SPictureContents {
    qel_SPixelRect frame;
    std::vector<qel_SPictureBits> bits;
};

namespace qel_UPictureFormat {

// The most pixels a picture may decode to, over all its blocks (128 MB of pixels).
inline constexpr int64_t kMaxPixels = int64_t{1} << 25;
// The widest block the writer puts in one pixel map (its row bytes must stay below 16384).
inline constexpr int32_t kMaxBandWidth = 4000;

// The picture frame of any platform picture (the rectangle after the 16-bit size word);
// nothing when there are fewer than 10 bytes.
std::optional<qel_SPixelRect> ReadFrame(std::span<const uint8_t> bytes);

// Decodes a version 2 picture made of direct-pixel blocks (32-bit pixel maps, unpacked,
// pad-dropped or packed by component) with the header, clip, highlight and comment
// opcodes around them. Any other content (version 1 pictures, drawing opcodes, indexed
// pixels), a truncated or inconsistent picture, or one above kMaxPixels gives nothing:
// such a picture can be kept but not drawn. Every count and size is checked against the
// bytes left before anything is allocated. Never throws except std::bad_alloc.
std::optional<qel_SPictureContents> Decode(std::span<const uint8_t> bytes);

// The version 2 picture (extended header, 72 dots per inch) of the pixels of frame (local
// coordinates of port, 16-bit rule): a clip to the frame and one direct-pixel block per
// band of at most kMaxBandWidth columns, packed by component as the platform packs 32-bit
// pixel maps (blocks narrower than 2 pixels unpacked). An empty frame gives a picture
// without blocks.
std::vector<uint8_t> Encode(const qel_CGraphicsPort& port, const qel_SPixelRect& frame);

} // namespace qel_UPictureFormat

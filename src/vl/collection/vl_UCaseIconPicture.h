// vl_UCaseIconPicture: turning a pasted picture or bitmap into the colour and mask images
// of a case icon.
#pragma once

#include "qel_CRect.h"

#include <cstdint>
#include <memory>

class qel_CGraphicsPort;
class qel_COffscreenBitmap;
class qel_CPicture;

namespace vl_UCaseIconPicture {

// The icon edge for a source of that size: 16 pixels, or 32 when either side is above 16.
int32_t IconEdgeFor(double width, double height);
// Where the source goes in the icon's square: (0, 0, min(edge, width), min(edge, height))
// centred on (0, 0, edge, edge). A smaller source sits unscaled in the middle; a larger one
// fills the square.
qel_CRect IconPictureRect(double width, double height);

// The two images of a new icon: the colour image (white, with the source drawn into the
// target rectangle) and the 1-bit mask (white, black exactly where the source lies, so the
// icon is opaque there). edge is 0 and both images are null when there is no source.
struct SCaseIconImages {
    int32_t edge = 0;
    qel_CRect target;
    std::unique_ptr<qel_COffscreenBitmap> colour;
    std::unique_ptr<qel_COffscreenBitmap> mask;
};

// From the picture when there is one (its frame's size), else from the bitmap (its pixel
// size). Throws what offscreen bitmaps throw (the port factory's error).
SCaseIconImages MakeCaseIconImages(const qel_CPicture* picture, const qel_CGraphicsPort* bitmap);

} // namespace vl_UCaseIconPicture

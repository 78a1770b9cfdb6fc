// qel_UImageServices: the picture operations that the picture holders and the graphics
// context reach the platform picture through.
#pragma once

#include "qel_CRect.h"

#include <cstdint>

class qel_CGraphicsPort;
class qel_CPlatformPicture;

namespace qel_UImageServices {

// The error GetHandleSizeChecked throws for a picture too large for a 32-bit length.
inline constexpr int32_t kPictureSizeError = -116;
// The widest and highest rectangle a picture is drawn into.
inline constexpr int32_t kMaxDrawExtent = 16383;

// The picture's frame.
qel_SPixelRect GetPictureBounds(const qel_CPlatformPicture& picture);
// The number of the picture's bytes; 0 for none. Throws qel_XPlatformError
// (kPictureSizeError) when they do not fit a 32-bit length.
int32_t GetHandleSizeChecked(const qel_CPlatformPicture* picture);
// Disposes of the picture (nothing for none).
void ReleasePicture(qel_CPlatformPicture* picture);
// Draws the picture scaled into rect (local coordinates of port) when rect is at most
// kMaxDrawExtent pixels wide and high; nothing, and no error, when it is larger.
void DrawPictureInPort(qel_CGraphicsPort& port, const qel_CPlatformPicture& picture, const qel_SPixelRect& rect);

} // namespace qel_UImageServices

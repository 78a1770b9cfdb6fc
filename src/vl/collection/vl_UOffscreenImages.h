// vl_UOffscreenImages: copying offscreen images onto the canvas of a graphics context, and
// the modifier keys held now.
#pragma once

#include <cstdint>

class qel_CBitmapMask;
class qel_CGraphicsContext;
class qel_CGraphicsPort;
class qel_COffscreenBitmap;
class qel_CPoint;
class qel_CRect;
struct qel_CPenColors;

// Destination rectangles are in the context's drawing coordinates and are mapped to its
// canvas (scale, then origin) before the copy; source rectangles are in the image's own
// pixel coordinates. Every rectangle is clamped side by side to the 16-bit range. The pen
// chooses the transfer mode: mode 1 or, mode 2 exclusive-or, modes 0 and 3 copy; its
// colours are not used. A draw flag of 0 draws nothing (callers pass kDrawImage). Nothing
// is reported; main thread only; nothing is kept between calls.
namespace vl_UOffscreenImages {

inline constexpr int32_t kDrawImage = 2;

// The source rectangle of the image onto the mapped destination rectangle, scaled when
// the two differ in size.
void CopyOffscreenPixMap(qel_CGraphicsContext& context, const qel_CRect& source, const qel_CRect& destination,
                         const qel_CGraphicsPort& image, const qel_CPenColors& pen, int32_t flag);
// The whole image scaled into the rectangle.
void DrawOffscreenPixMap(qel_CGraphicsContext& context, const qel_CRect& destination, const qel_CGraphicsPort& image,
                         const qel_CPenColors& pen, int32_t flag);
// The whole image at its own size with its top-left corner at the point.
void DrawOffscreenPixMapAt(qel_CGraphicsContext& context, const qel_CPoint& at, const qel_CGraphicsPort& image,
                           const qel_CPenColors& pen, int32_t flag);
// The whole offscreen bitmap (its own rectangle) scaled into the rectangle.
void DrawOffscreenBitmap(qel_CGraphicsContext& context, const qel_CRect& destination,
                         const qel_COffscreenBitmap& bitmap, const qel_CPenColors& pen, int32_t flag);
// The bitmap at its own width from the rectangle's left edge and at the rectangle's
// height, copied, through the mask's region for that rectangle when there is a mask. No
// bitmap draws nothing.
void DrawOffscreenBitmapNaturalWidth(qel_CGraphicsContext& context, const qel_CRect& rect,
                                     const qel_COffscreenBitmap* bitmap, qel_CBitmapMask* mask);

// The modifier keys held now: command 0x100, shift 0x200, option 0x800, control 0x1000,
// no other bit (caps lock and the rest are dropped).
void GetCurrentModifierBits(uint32_t& bits);

} // namespace vl_UOffscreenImages

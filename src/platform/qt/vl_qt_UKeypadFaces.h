// vl_qt_UKeypadFaces: the faces of the formula keypad's keys, painted.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

// Each key of the keypad shows the face numbered by its code (268-298, and 295, 370, 371,
// 372 for the second faces of =, >, < and the decimal point shown while Alt is down); the
// face shown while the key is held down is numbered 185 higher. A face is a raised key
// with its sign (digits, operators, arrows, the radical) in dark ink; a pressed face is
// sunken, darker, its sign one pixel lower and to the right. Painted anew on each call, at
// the size asked for. Main thread (GUI).
namespace vl_qt_UKeypadFaces {

inline constexpr int32_t kPressedOffset = 185;

// Whether the number names a face or a pressed face.
bool HasFace(int32_t number);
// The face of the number at the size (device-independent pixels) and pixel ratio; a null
// image for a number without a face.
QImage Paint(int32_t number, QSize size, qreal pixelRatio = 1.0);

} // namespace vl_qt_UKeypadFaces

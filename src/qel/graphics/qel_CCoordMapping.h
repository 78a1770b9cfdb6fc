// qel_CCoordMapping: the mapping from a drawing's coordinates to a canvas's pixels.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>

class qel_CReadStream;
class qel_CWriteStream;

// Maps a drawing point p to (p.x * xScale + xOrigin, p.y * yScale + yOrigin). A new mapping
// is the identity. Nothing is corrected for: a negative scale maps a rectangle to a
// reversed one, and unmapping through a zero scale gives infinities or NaN. A plain value.
class qel_CCoordMapping {
public:
    double xScale = 1.0;
    double yScale = 1.0;
    double xOrigin = 0.0;
    double yOrigin = 0.0;

    void SetIdentity();
    void SetOrigin(double x, double y);
    qel_CPoint GetOrigin() const { return qel_CPoint(xOrigin, yOrigin); }
    void Translate(double dx, double dy);

    // Drawing -> canvas.
    qel_CPoint MapPoint(const qel_CPoint& point) const;
    qel_CRect MapRect(const qel_CRect& rect) const;
    // Canvas -> drawing: (value - origin) / scale.
    qel_CPoint UnmapPoint(const qel_CPoint& point) const;
    qel_CRect UnmapRect(const qel_CRect& rect) const;
    // A size: scaled, without the origin.
    qel_CPoint ScalePoint(const qel_CPoint& size) const;

    // Makes this mapping "this, then other": scales multiply and each origin becomes
    // other's scale * this origin + other's origin.
    void Concatenate(const qel_CCoordMapping& other);
    // All four values compare equal.
    bool Equals(const qel_CCoordMapping& other) const;

    // Streamed form: x scale, y scale, x origin, y origin as doubles (32 bytes).
    static constexpr int32_t GetStreamedSize() { return 32; }
    void Write(qel_CWriteStream& stream) const;
    // Throws qel_XUnderflowError when the bytes run out; the mapping is then unchanged.
    void Read(qel_CReadStream& stream);
};

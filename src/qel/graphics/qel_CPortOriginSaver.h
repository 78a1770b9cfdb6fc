// qel_CPortOriginSaver: moves a port's local origin for one scope, keeping its clip over
// the same pixels.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRegion.h"

class qel_CGraphicsPort;

// Records the port's origin, moves it to the given point (16-bit rule; (0, 0) by
// default) and offsets the clip region by the same amount; the destructor puts the
// origin and the clip it found back. The port must outlive the saver. Main thread only.
class qel_CPortOriginSaver {
public:
    explicit qel_CPortOriginSaver(qel_CGraphicsPort& port, const qel_CPoint& origin = qel_CPoint());
    qel_CPortOriginSaver(const qel_CPortOriginSaver&) = delete;
    qel_CPortOriginSaver& operator=(const qel_CPortOriginSaver&) = delete;
    ~qel_CPortOriginSaver();

private:
    void MoveOrigin(const qel_SPixelPoint& to);

    qel_CGraphicsPort& mPort;
    qel_SPixelPoint mSavedOrigin;
    qel_CRegion mSavedClip;
};

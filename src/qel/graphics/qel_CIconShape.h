// qel_CIconShape: an icon placed on a page or a view at a point.
#pragma once

#include "qel_CIcon.h"
#include "qel_CLocatedShape.h"

// A located shape (flags 2, standard pen colours and pen) showing a shared copy of an
// icon in a draw mode (qel_EIconDrawMode). Its size is the given one when both of its
// components are finite, else the icon's pixel size. Main thread only.
class qel_CIconShape : public qel_CLocatedShape {
public:
    qel_CIconShape(const qel_CIcon& icon, const qel_CPoint& location, const qel_CPoint& size, int32_t alignment,
                   int32_t drawMode);

    qel_CPoint GetSize() const override;
    void Draw(qel_CGraphicsContext& context) override;
    // Within the bounds and on an opaque pixel of the icon as it is drawn on the context;
    // the tolerance is not used. A shape with draw mode 0 can still be hit.
    bool HitTest(qel_CGraphicsContext& context, const qel_CPoint& point, double tolerance) const override;

    // Draws the icon as an icon shape of that size would: nothing for draw mode 0.
    static void DrawIcon(qel_CGraphicsContext& context, const qel_CIcon& icon, const qel_CPoint& location,
                         int32_t alignment, int32_t drawMode, const qel_CPoint& size);

    const qel_CIcon& GetIcon() const { return mIcon; }
    void SetIcon(const qel_CIcon& icon) { mIcon = icon; }
    int32_t GetDrawMode() const { return mDrawMode; }
    void SetDrawMode(int32_t drawMode) { mDrawMode = drawMode; }

private:
    qel_CIcon mIcon;
    qel_CPoint mSize;
    int32_t mDrawMode;
};

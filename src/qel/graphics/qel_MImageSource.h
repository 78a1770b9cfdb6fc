// qel_MImageSource: an image that can be drawn into a rectangle (a picture, an icon), as
// shapes that keep rendered copies of one take it; and qel_CIconImageSource, an icon as
// such an image.
#pragma once

#include "qel_CIcon.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"

class qel_CGraphicsContext;

// Main thread only.
class qel_MImageSource {
public:
    virtual ~qel_MImageSource() = default;
    // Width and height in drawing units.
    virtual qel_CPoint GetImageSize() const = 0;
    // Draws the whole image scaled into rect.
    virtual void DrawImage(qel_CGraphicsContext& context, const qel_CRect& rect) const = 0;
};

// An icon at its pixel size, drawn normally.
class qel_CIconImageSource : public qel_MImageSource {
public:
    explicit qel_CIconImageSource(const qel_CIcon& icon) : mIcon(icon) {}

    qel_CPoint GetImageSize() const override { return mIcon.GetSizePoint(); }
    void DrawImage(qel_CGraphicsContext& context, const qel_CRect& rect) const override
    {
        PlotIconInRect(context, mIcon, rect, kIconDrawNormal);
    }

private:
    qel_CIcon mIcon;
};

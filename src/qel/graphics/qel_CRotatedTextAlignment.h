// qel_CRotatedTextAlignment: a text alignment that also turns the text a quarter turn, for
// vertical labels.
#pragma once

#include "qel_CTextAlignment.h"

// The codes keep their meaning for the turned text: for a text turned clockwise (rotation
// 1, reading top to bottom) its left edge faces the rectangle's top and its top faces the
// rectangle's right; turned anticlockwise (2, reading bottom to top) its left edge faces
// the bottom and its top the left. Rotation 0 is the plain alignment. A value; any thread.
class qel_CRotatedTextAlignment : public qel_CTextAlignment {
public:
    qel_CRotatedTextAlignment(const qel_CTextAlignment& alignment, int32_t rotation)
        : qel_CTextAlignment(alignment), mRotation(rotation)
    {
    }

    int32_t GetRotation() const { return mRotation.GetRotation(); }

    // Centred, right-aligned or middle-aligned texts need their size.
    bool NeedsTextSize() const override;
    // The plain box at the anchor, turned about the anchor.
    void GetTextBox(qel_CRect& box, const qel_CPoint& anchor, const qel_CPoint& textSize,
                    double ascent) const override;
    // The horizontal code picks the y of the anchor and the vertical code its x, from the
    // rectangle read in the turned text's own directions (baseline counts as top).
    qel_CPoint GetAnchorIn(const qel_CRect& rect) const override;

private:
    qel_CTextRotation mRotation;
};

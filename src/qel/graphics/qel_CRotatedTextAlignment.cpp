/*
 * Adapts the plain alignment to quarter turns: without rotation each answer is the base class's,
 * otherwise the box is turned after it is built and the anchor is picked along the text's own
 * directions.
 */
#include "qel_CRotatedTextAlignment.h"

bool qel_CRotatedTextAlignment::NeedsTextSize() const
{
    if (mRotation.GetRotation() == qel_CTextRotation::kNone)
        return qel_CTextAlignment::NeedsTextSize();
    return GetVertical() == kAlignMiddle || GetHorizontal() == kAlignRight || GetHorizontal() == kAlignCenter;
}

void qel_CRotatedTextAlignment::GetTextBox(qel_CRect& box, const qel_CPoint& anchor, const qel_CPoint& textSize,
                                           double ascent) const
{
    qel_CTextAlignment::GetTextBox(box, anchor, textSize, ascent);
    if (mRotation.GetRotation() != qel_CTextRotation::kNone)
        mRotation.RotateRectAbout(anchor, box);
}

qel_CPoint qel_CRotatedTextAlignment::GetAnchorIn(const qel_CRect& rect) const
{
    if (mRotation.GetRotation() == qel_CTextRotation::kNone)
        return qel_CTextAlignment::GetAnchorIn(rect);
    // The rectangle in the turned text's directions: its left, top, right and bottom.
    const bool anticlockwise = mRotation.GetRotation() == qel_CTextRotation::kAnticlockwise;
    // For a rectangle with top 0, left 0, bottom 100 and right 40, anticlockwise text gets left
    // 100, top 0, right 0 and bottom 40; right with middle alignment then gives y = 0 and x = 20.
    // Codes not tested below keep the left and top edges.
    const double left = anticlockwise ? rect.bottom : rect.top;
    const double top = anticlockwise ? rect.left : rect.right;
    const double right = anticlockwise ? rect.top : rect.bottom;
    const double bottom = anticlockwise ? rect.right : rect.left;
    double y = left;
    if (GetHorizontal() == kAlignRight)
        y = right;
    else if (GetHorizontal() == kAlignCenter)
        y = (left + right) / 2;
    double x = top;
    if (GetVertical() == kAlignBottom)
        x = bottom;
    else if (GetVertical() == kAlignMiddle)
        x = (top + bottom) / 2;
    return qel_CPoint(x, y);
}

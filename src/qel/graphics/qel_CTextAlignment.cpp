/*
 * Turns alignment codes into offsets between an anchor point and a text, and turns rectangles by
 * quarter turns. GetDrawingOrigin and GetTextBox answer for the same anchor, one with the baseline
 * start and the other with the occupied rectangle, so a change to one must be matched in the
 * other. Y grows downwards throughout.
 */
#include "qel_CTextAlignment.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

qel_CTextAlignment& qel_CTextAlignment::SetHorizontal(int32_t code)
{
    mHorizontal = code;
    return *this;
}

void qel_CTextAlignment::SetVertical(int32_t code)
{
    mVertical = code;
}

bool qel_CTextAlignment::IsBoxAligned() const
{
    return mVertical != kAlignBaseline;
}

// Top alignment needs the ascent but not the size, so left with top or baseline can skip
// measuring.
bool qel_CTextAlignment::NeedsTextSize() const
{
    return mHorizontal != kAlignLeft || mVertical == kAlignBottom || mVertical == kAlignMiddle;
}

// For a width of 40: right gives -40, centre -20, left 0.
double qel_CTextAlignment::HorizontalOffset(double width) const
{
    switch (mHorizontal) {
    case kAlignRight:
        return -width;
    case kAlignCenter:
        return -0.5 * width;
    default:
        return 0.0;
    }
}

// With height 12, ascent 9 and an anchor at y = 100, the baseline falls at 109 for top, 97 for
// bottom, 103 for middle and 100 for baseline.
void qel_CTextAlignment::GetDrawingOrigin(const qel_CPoint& textSize, double ascent, qel_CPoint& point) const
{
    double dy = 0.0;
    switch (mVertical) {
    case kAlignTop:
        dy = ascent;
        break;
    case kAlignBottom:
        dy = ascent - textSize.y;
        break;
    case kAlignMiddle:
        dy = ascent - 0.5 * textSize.y;
        break;
    default:
        break;
    }
    point.x += HorizontalOffset(textSize.x);
    point.y += dy;
}

// With the same numbers the box's top is at 100 for top, 88 for bottom, 94 for middle and 91 for
// baseline, each time 9 above the drawing origin.
void qel_CTextAlignment::GetTextBox(qel_CRect& box, const qel_CPoint& anchor, const qel_CPoint& textSize,
                                    double ascent) const
{
    double dy = 0.0;
    switch (mVertical) {
    case kAlignBottom:
        dy = -textSize.y;
        break;
    case kAlignBaseline:
        dy = -ascent;
        break;
    case kAlignMiddle:
        dy = -0.5 * textSize.y;
        break;
    default:
        break;
    }
    box = qel_CRect(anchor.x, anchor.y, anchor.x + textSize.x, anchor.y + textSize.y);
    box.Offset(HorizontalOffset(textSize.x), dy);
}

qel_CPoint qel_CTextAlignment::GetAnchorIn(const qel_CRect& rect) const
{
    qel_CPoint anchor(rect.left, rect.top);
    if (mHorizontal == kAlignRight) {
        anchor.x = rect.right;
    } else if (mHorizontal == kAlignCenter) {
        anchor.x = rect.GetCenter().x;
    }
    if (mVertical == kAlignBottom) {
        anchor.y = rect.bottom;
    } else if (mVertical == kAlignMiddle) {
        anchor.y = rect.GetCenter().y;
    }
    return anchor;
}

void qel_CTextAlignment::Write(qel_CWriteStream& stream) const
{
    stream.WriteInt16(static_cast<int16_t>(mHorizontal));
    stream.WriteInt16(static_cast<int16_t>(mVertical));
}

void qel_CTextAlignment::Read(qel_CReadStream& stream)
{
    // Both codes are read before either is stored, so a throw on the second leaves the object
    // whole.
    const int16_t horizontal = stream.ReadInt16();
    const int16_t vertical = stream.ReadInt16();
    mHorizontal = horizontal;
    mVertical = vertical;
}

// Has no case for kNone; RotateRect returns before calling it with that code.
qel_CPoint qel_CTextRotation::RotatePoint(const qel_CPoint& point) const
{
    if (mCode == kAnticlockwise) {
        return qel_CPoint(point.y, -point.x);
    }
    return qel_CPoint(-point.y, point.x);
}

void qel_CTextRotation::RotateRect(qel_CRect& rect) const
{
    if (mCode == kNone) {
        return;
    }
    // A turned top-left corner is no longer the top-left: (0, 0, 10, 4) turned clockwise gives the
    // corners (0, 0) and (-4, 10), which ordering makes left -4, top 0, right 0, bottom 10.
    qel_CPoint a = RotatePoint(rect.TopLeft());
    qel_CPoint b = RotatePoint(rect.BottomRight());
    qel_CPoint::Normalize(a, b);
    rect = qel_CRect::FromCorners(a, b);
}

void qel_CTextRotation::RotateRectAbout(const qel_CPoint& point, qel_CRect& rect) const
{
    // Moves the pivot to the origin, since the turn itself is about (0, 0), and back afterwards.
    rect.Offset(-point.x, -point.y);
    RotateRect(rect);
    rect.Offset(point.x, point.y);
}

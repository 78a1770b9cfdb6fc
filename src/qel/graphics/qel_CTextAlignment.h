// qel_CTextAlignment: how a text sits against an anchor point or inside a rectangle, and
// qel_CTextRotation, the quarter turn of rotated texts.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>

class qel_CReadStream;
class qel_CWriteStream;

// Horizontal codes: the anchor is the text's left edge, its right edge, or its centre.
enum qel_EHorizontalAlignment : int32_t {
    kAlignLeft = 0,
    kAlignRight = 1,
    kAlignCenter = 2,
};

// Vertical codes: the anchor is the text's top, its bottom, on its baseline, or its middle.
enum qel_EVerticalAlignment : int32_t {
    kAlignTop = 0,
    kAlignBottom = 16,
    kAlignBaseline = 32,
    kAlignMiddle = 48,
};

// A horizontal and a vertical code, and the arithmetic that places a text of a given size
// (width, height) and ascent. Codes outside the lists above place like left and top. A
// value; any thread.
class qel_CTextAlignment {
public:
    qel_CTextAlignment() = default;
    qel_CTextAlignment(int32_t horizontal, int32_t vertical) : mHorizontal(horizontal), mVertical(vertical) {}
    virtual ~qel_CTextAlignment() = default;
    qel_CTextAlignment(const qel_CTextAlignment&) = default;
    qel_CTextAlignment& operator=(const qel_CTextAlignment&) = default;

    int32_t GetHorizontal() const { return mHorizontal; }
    int32_t GetVertical() const { return mVertical; }
    qel_CTextAlignment& SetHorizontal(int32_t code);
    void SetVertical(int32_t code);

    // True unless the anchor lies on the baseline.
    virtual bool IsBoxAligned() const;
    // True when placing needs the text's size: not left-aligned, or bottom or middle.
    virtual bool NeedsTextSize() const;
    // Moves the anchor point to where the text's baseline starts.
    virtual void GetDrawingOrigin(const qel_CPoint& textSize, double ascent, qel_CPoint& point) const;
    // The rectangle the text occupies when anchored at anchor.
    virtual void GetTextBox(qel_CRect& box, const qel_CPoint& anchor, const qel_CPoint& textSize,
                            double ascent) const;
    // This alignment's anchor inside rect (baseline counts as top).
    virtual qel_CPoint GetAnchorIn(const qel_CRect& rect) const;

    // Streamed form: horizontal, then vertical, each a 16-bit integer (4 bytes).
    static constexpr int32_t GetStreamedSize() { return 4; }
    void Write(qel_CWriteStream& stream) const;
    // Throws qel_XUnderflowError when fewer than 4 bytes are left; the alignment is then
    // unchanged.
    void Read(qel_CReadStream& stream);

private:
    double HorizontalOffset(double width) const;

    int32_t mHorizontal = kAlignLeft;
    int32_t mVertical = kAlignTop;
};

// A quarter-turn code for rectangles: 0 none; 2 maps (x, y) to (y, -x), a quarter turn
// anticlockwise on the screen; any other code maps (x, y) to (-y, x), a quarter turn
// clockwise. A value.
class qel_CTextRotation {
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kClockwise = 1;
    static constexpr int32_t kAnticlockwise = 2;

    qel_CTextRotation() = default;
    explicit qel_CTextRotation(int32_t code) : mCode(code) {}

    int32_t GetRotation() const { return mCode; }
    void SetRotation(int32_t code) { mCode = code; }
    // Maps both corners and orders the result; nothing for code 0.
    void RotateRect(qel_CRect& rect) const;
    // Turns rect about point.
    void RotateRectAbout(const qel_CPoint& point, qel_CRect& rect) const;

private:
    qel_CPoint RotatePoint(const qel_CPoint& point) const;

    int32_t mCode = kNone;
};

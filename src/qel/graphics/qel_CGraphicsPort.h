// qel_CGraphicsPort: a surface of 32-bit pixels that the framework's drawing calls paint,
// with its drawing state (colours, pen, text), local origin and clip region.
#pragma once

#include "qel_CColor.h"
#include "qel_CFontFamilyRegistry.h"
#include "qel_CFontMetrics.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CRegion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class qel_CPixelPattern;
class qel_CPixelStamp;

// Pen modes: 8 + the transfer mode of the pen colours.
enum qel_EPenMode : int32_t {
    kPenCopy = 8,
    kPenOr = 9,
    kPenXor = 10,
    kPenBitClear = 11,
};

// An 8 x 8 bit pattern, one byte a row, high bit leftmost. A 1 bit paints in the
// foreground; a 0 bit paints the background in copy mode and leaves the pixel otherwise.
using qel_Pattern = std::array<uint8_t, 8>;
inline constexpr qel_Pattern SolidPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The eight fill patterns that pens choose by pattern index (entries 1 to 8): solid,
// dark grey, grey, light grey, sparse dots, diagonal lines, horizontal lines, vertical
// lines. An entry outside 1 to 8 gives the solid pattern.
const qel_Pattern& GetSystemPattern(int32_t entry);

// Face bits as the port draws them.
enum qel_EPortFace : int32_t {
    kPortFaceBold = 1,
    kPortFaceItalic = 2,
    kPortFaceUnderline = 4,
};

// The pen: a width x height rectangle hanging below and to the right of the point it is
// at, the mode, and the bit pattern or, when set, the pixel pattern it paints with.
struct qel_SPenState {
    int16_t width = 1;
    int16_t height = 1;
    int32_t mode = kPenCopy;
    qel_Pattern pattern = SolidPattern;
    const qel_CPixelPattern* pixelPattern = nullptr;

    // A 1 x 1 copying pen with the solid pattern.
    void SetNormal() { *this = qel_SPenState(); }
    bool operator==(const qel_SPenState&) const = default;
};

// The text state: a family number of the font registry, the face bits above, the pixel
// size and the text mode (a transfer mode: 0 copy and 1 or draw the glyphs in the
// foreground, 2 inverts under them, 3 paints them in the background).
struct qel_STextState {
    qel_FontFamily font = 0;
    int32_t face = 0;
    int16_t size = 12;
    int32_t mode = 1;

    bool operator==(const qel_STextState&) const = default;
};

struct qel_SPortState {
    qel_CColor foreColor = qel_CColor(0, 0, 0);
    qel_CColor backColor = qel_CColor(0xFFFF, 0xFFFF, 0xFFFF);
    qel_SPenState pen;
    qel_STextState text;

    bool operator==(const qel_SPortState&) const = default;
};

// Glyph coverage of one text, as the platform renders it: width x height bytes, 0 to
// 255, row by row; column 0 lies left of the drawing point and row 0 above the baseline by
// the given offsets.
struct qel_STextMask {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> coverage;
};

// A drawing surface. Its pixels are width x height opaque 0xFFRRGGBB values (at depth 1
// only black and white); the platform layer owns the memory and renders text. Everything
// else (shapes, lines, patterns, modes, clipping) is the framework's own, so the pixel
// rules hold on every surface: rectangles are half-open, the pen hangs below-right of its
// path, frames lie inside their rectangle.
//
// Coordinates are local: pixel (0, 0) of the surface is the local point (origin.h,
// origin.v). Every painting call paints only inside the bounds and the clip region
// (local coordinates, the whole 16-bit plane when made; SetOrigin does not move it).
// Geometry that is empty, reversed or outside paints nothing; nothing here throws except
// for memory. The port does not own its pixel patterns. Main thread only.
class qel_CGraphicsPort {
public:
    qel_CGraphicsPort(const qel_CGraphicsPort&) = delete;
    qel_CGraphicsPort& operator=(const qel_CGraphicsPort&) = delete;
    virtual ~qel_CGraphicsPort();

    int32_t GetPixelWidth() const { return mWidth; }
    int32_t GetPixelHeight() const { return mHeight; }
    // 1 for black-and-white surfaces (masks), else 32.
    int32_t GetDepth() const { return mDepth; }
    // (origin.h, origin.v, origin.h + width, origin.v + height).
    qel_SPixelRect GetBounds() const;
    qel_SPixelPoint GetOrigin() const { return mOrigin; }
    void SetOrigin(int16_t h, int16_t v);
    const qel_CRegion& GetClip() const { return mClip; }
    void SetClip(const qel_CRegion& clip);

    qel_SPortState& GetState() { return mState; }
    const qel_SPortState& GetState() const { return mState; }

    // Shapes in the pen's pattern, mode and colours. Frames are the pen's width and
    // height thick, inside the shape; a frame thicker than half the shape paints it all.
    void PaintRect(const qel_SPixelRect& rect);
    void FrameRect(const qel_SPixelRect& rect);
    void PaintOval(const qel_SPixelRect& rect);
    void FrameOval(const qel_SPixelRect& rect);
    // Corners are quarters of an ovalWidth x ovalHeight oval (clamped to the rectangle).
    void PaintRoundRect(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight);
    void FrameRoundRect(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight);
    // Fills by the even-odd rule over pixel centres, closing the outline from the last
    // point back to the first.
    void PaintPolygon(std::span<const qel_SPixelPoint> points);
    // The lines from each point to the next (not closed unless the points repeat the first).
    void FramePolygon(std::span<const qel_SPixelPoint> points);
    void PaintRegion(const qel_CRegion& region);
    void FrameRegion(const qel_CRegion& region);
    // The pen moved from one point to the other, both ends included: every pixel that the
    // pen's rectangle covers on the way, each painted once (so exclusive-or lines that
    // cross themselves still vanish when drawn again). A pen of zero width or height
    // paints nothing.
    void DrawLine(const qel_SPixelPoint& from, const qel_SPixelPoint& to);

    // Draws text (UTF-8) with its baseline starting at the point, in the text state and
    // the foreground colour (background for text mode 3).
    void DrawText(std::string_view text, const qel_SPixelPoint& point);
    // The advance width of text in whole pixels.
    int32_t TextWidth(std::string_view text);
    // Ascent, descent, leading and widest advance of the current text font.
    qel_CFontMetrics GetFontMetrics();
    // The number of bytes of text, ending on a character boundary, whose characters fit
    // in width pixels: the longest prefix not wider than width. 0 for a width below 1.
    size_t PixelToChar(std::string_view text, int32_t width);

    // A pixel at local (h, v); white outside the surface. SetPixel ignores the clip and
    // does nothing outside.
    qel_CColor GetPixel(int32_t h, int32_t v) const;
    void SetPixel(int32_t h, int32_t v, const qel_CColor& colour);
    // Sets every pixel to colour, ignoring the clip.
    void EraseAll(const qel_CColor& colour);
    // Paints the stamp's pixels with its top-left at local (left, top), inside the bounds
    // and the clip, ignoring the drawing state.
    void PaintStamp(const qel_CPixelStamp& stamp, int32_t left, int32_t top);

    // Copies sourceRect of source (its local coordinates) onto destinationRect here,
    // scaled to it (nearest pixel), inside this port's clip. Transfer modes: 0 copy, 1 or
    // (each component the darker: white source pixels leave the destination), 2
    // exclusive-or (black source pixels invert, white ones leave it), 3 bit-clear (dark
    // source pixels paint the background colour).
    void CopyBits(const qel_CGraphicsPort& source, const qel_SPixelRect& sourceRect,
                  const qel_SPixelRect& destinationRect, int32_t mode);
    // Fills this port, from its top-left pixel, with source turned a quarter: clockwise
    // or anticlockwise. This port should be source's height wide and its width high;
    // what does not fit is cut.
    void CopyTurned(const qel_CGraphicsPort& source, bool clockwise);
    // Moves the pixels inside rect (local coordinates) by (-dx, -dy), as scrolling the
    // content by (dx, dy) moves it: each pixel whose source lies inside rect takes that
    // source's old value; the strips left without a source keep their pixels (the caller
    // redraws them). Ignores the clip; the part cut to the surface is used. Nothing when
    // a shift is as large as the rect.
    void ScrollPixels(const qel_SPixelRect& rect, int32_t dx, int32_t dy);

    // The union of surface pixels painted since the last TakeDirtyRect, in surface (not
    // local) coordinates; empty when nothing was painted.
    qel_SPixelRect TakeDirtyRect();
    // Shows what was painted where the surface is on screen; nothing for other surfaces.
    virtual void Flush();

protected:
    qel_CGraphicsPort(int32_t width, int32_t height, int32_t depth);

    // Row of surface pixels (0 <= row < height), width values.
    virtual uint32_t* GetScanLine(int32_t row) = 0;
    virtual const uint32_t* GetScanLine(int32_t row) const = 0;
    virtual int32_t MeasureText(std::string_view text, const qel_STextState& state) = 0;
    virtual qel_CFontMetrics MeasureFont(const qel_STextState& state) = 0;
    virtual void RenderText(std::string_view text, const qel_STextState& state, qel_STextMask& mask) = 0;
    // For surfaces that change size (window backing stores): new pixel dimensions.
    void SetPixelSize(int32_t width, int32_t height);

private:
    struct SPaint;
    struct SSpan {
        int32_t y;
        int32_t x0;
        int32_t x1;
    };

    struct SInsets {
        int32_t height = -1;
        double rx = 0.0;
        double ry = 0.0;
        std::vector<int32_t> insets;
    };

    SPaint MakePaint() const;
    const int32_t* GetRowInsets(int32_t height, double rx, double ry);
    uint32_t Quantize(uint32_t pixel) const;
    // A span in local coordinates, clipped here.
    void FillSpan(const SPaint& paint, int32_t y, int32_t x0, int32_t x1);
    void FillRun(const SPaint& paint, uint32_t* surfaceRow, int32_t y, int32_t x0, int32_t x1);
    void PaintRounded(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight);
    void FrameRounded(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight);
    void AddLineSpans(const qel_SPixelPoint& from, const qel_SPixelPoint& to);
    void PaintCollectedSpans();
    void MarkDirty(int32_t x0, int32_t y, int32_t x1);
    template <typename Blend>
    void ForEachClippedPixel(int32_t y, int32_t x0, int32_t x1, Blend blend);

    int32_t mWidth;
    int32_t mHeight;
    int32_t mDepth;
    qel_SPixelPoint mOrigin;
    qel_CRegion mClip;
    qel_SPortState mState;
    std::vector<SSpan> mSpans;
    std::array<SInsets, 2> mInsets;
    size_t mLastInsets = 0;
    int32_t mDirtyLeft;
    int32_t mDirtyTop;
    int32_t mDirtyRight;
    int32_t mDirtyBottom;
};

// Makes offscreen surfaces; a service (qel_UServices.h): the platform layer installs one
// at start-up (tests install theirs). Offscreen surfaces start white.
class qel_MPortFactory {
public:
    virtual ~qel_MPortFactory() = default;
    // Throws qel_XPlatformError (code kOffscreenAllocationError) when the surface cannot
    // be made.
    virtual std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t depth) = 0;

    // The installed factory; throws std::logic_error when the platform installed none.
    static qel_MPortFactory& Get();
    // Installs the factory (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MPortFactory* Install(qel_MPortFactory* factory);
};

// The code an offscreen surface that cannot be allocated throws with (out of memory).
inline constexpr int32_t kOffscreenAllocationError = -108;


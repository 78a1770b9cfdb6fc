// qel_CGraphicsContext: what drawing calls are made on, a canvas and the mapping from the
// caller's drawing coordinates to its pixels.
#pragma once

#include "qel_CCoordMapping.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CPen.h"
#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CTextAlignment.h"
#include "qel_StandardColors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class qel_CCanvas;
class qel_CGraphicsPort;
class qel_CPicture;
class qel_CRegion;
class qel_CTextStyle;

// Clips the segment p0 -> p1 to the closed rectangle r (points on an edge are inside) by
// the Liang-Barsky parametric method; answers false when nothing is left. A segment of
// one point is kept when r holds it.
bool ClipSegment(qel_CPoint& p0, qel_CPoint& p1, const qel_CRect& r);

// A canvas (not owned; it outlives the context) and a mapping. Each public drawing call
// maps its geometry, converts it by the 16-bit rule, sets the port's state through a
// qel_CDrawingStateSaver and restores it before it returns; the Raw calls draw in the
// state already set. Flags: bit 0 frames, bit 1 fills. Empty, reversed or far-away
// geometry is skipped or clamped, never an error. The canvas must have a port. A stack
// object for one drawing pass. Main thread only.
class qel_CGraphicsContext {
public:
    // The canvas's mapping.
    explicit qel_CGraphicsContext(qel_CCanvas& canvas);
    // The canvas's mapping with its origin replaced by origin.
    qel_CGraphicsContext(qel_CCanvas& canvas, const qel_CPoint& origin);
    qel_CGraphicsContext(const qel_CGraphicsContext&) = delete;
    qel_CGraphicsContext& operator=(const qel_CGraphicsContext&) = delete;
    virtual ~qel_CGraphicsContext();

    // The part of the canvas clip that lies in this context's plane.
    virtual qel_CRect GetClipRect() const;
    // Maps rect and narrows the canvas clip to it; never widens it.
    virtual void IntersectClipRect(const qel_CRect& rect);

    qel_CCanvas* GetCanvas() const { return &mCanvas; }
    qel_CGraphicsPort* GetPort() const;
    qel_CGraphicsPort* GetCanvasPort() const { return GetPort(); }
    bool IsPrinting() const;
    bool IsPictureOrPrinting() const;

    const qel_CCoordMapping& GetMapping() const { return mMapping; }
    qel_CCoordMapping& GetMapping() { return mMapping; }
    qel_CPoint MapPoint(const qel_CPoint& point) const { return mMapping.MapPoint(point); }
    qel_CRect MapRect(const qel_CRect& rect) const { return mMapping.MapRect(rect); }
    qel_CRect UnmapRect(const qel_CRect& rect) const { return mMapping.UnmapRect(rect); }
    qel_CPoint ScalePoint(const qel_CPoint& size) const { return mMapping.ScalePoint(size); }
    qel_CPoint UnscaleSize(const qel_CPoint& size) const;
    double ScaleX(double length) const { return length * mMapping.xScale; }
    // The canvas's 16-bit plane mapped back into drawing coordinates.
    qel_CRect GetDrawableRect() const;

    // Filled and framed shapes. Flags 3 fills and frames in the pen colours' foreground,
    // then frames again in the pen's colour (rectangles, centred rectangles, ovals,
    // centred ovals, polygons); rounded rectangles and regions make one pass in the pen
    // colours' foreground.
    void DrawRect(const qel_CRect& rect, int32_t flags = 1, const qel_CPenColors& colours = PlainPenColors,
                  const qel_CPen& pen = StandardPen);
    void DrawRectRaw(const qel_CRect& rect, int32_t flags);
    // A point symbol: a whole-pixel size placed symmetrically about its centre pixel
    // (MapCenteredRect). Nothing when a size component is not above 0.
    void DrawCenteredRect(const qel_CPoint& centre, const qel_CPoint& size, int32_t flags = 1,
                          const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);
    void DrawOval(const qel_CRect& rect, int32_t flags = 1, const qel_CPenColors& colours = PlainPenColors,
                  const qel_CPen& pen = StandardPen);
    void DrawOvalRaw(const qel_CRect& rect, int32_t flags);
    void DrawCenteredOval(const qel_CPoint& centre, const qel_CPoint& size, int32_t flags = 1,
                          const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);
    // cornerSize: the corner oval's width and height, scaled.
    void DrawRoundRect(const qel_CPoint& cornerSize, const qel_CRect& rect, int32_t flags = 1,
                       const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);
    void DrawRoundRectRaw(const qel_CPoint& cornerSize, const qel_CRect& rect, int32_t flags);
    // The points mapped one by one; the fill closes the outline, the frame joins the
    // points in order.
    void DrawPolygon(std::span<const qel_CPoint> points, int32_t flags = 1,
                     const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);
    void DrawPolygonRaw(std::span<const qel_CPoint> points, int32_t flags);
    // The region moved by the context's translation, not scaled: by m.left - b.left and
    // m.top - b.top, with b its bounds and m those mapped. The caller's region is unchanged.
    void DrawRegion(const qel_CRegion& region, int32_t flags = 1, const qel_CPenColors& colours = PlainPenColors,
                    const qel_CPen& pen = StandardPen);
    void DrawRegionRaw(const qel_CRegion& region, int32_t flags);

    // A line in the pen colours' foreground, first clipped to GetDrawableRect.
    void DrawLine(const qel_CPoint& from, const qel_CPoint& to, int32_t flag = 1,
                  const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);
    // Horizontal, vertical and 45-degree lines stop short of their end by the pen size,
    // like a rectangle's edge; other lines reach their end point.
    void DrawLineRaw(const qel_CPoint& from, const qel_CPoint& to, int32_t flag);

    // Edge bits: 1 top, 2 right, 4 bottom, 8 left; drawn with the standard pen.
    void DrawRectEdges(const qel_CRect& rect, int32_t edges, const qel_CPenColors& colours = PlainPenColors);
    // A separator bar in the colour scheme's face colour, edged in its dark and light
    // edge colours, across its longer side.
    void DrawSeparator(const qel_CRect& rect);
    // Fills the four bands between outer and inner (they overlap at the corners).
    void FillFrameBetween(const qel_CRect& outer, const qel_CRect& inner,
                          const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);
    // Edges inside rect, widths and colours left, top, right, bottom; an edge whose width
    // is not above 0 is skipped.
    void DrawBevel(const qel_CRect& rect, const std::array<double, 4>& widths,
                   const std::array<qel_CPenColors, 4>& colours);
    // A downward triangle of stacked rows, the first from (x, y) to (x + width, y).
    void DrawDownTriangle(double x, double y, double width);

    // Text (UTF-8) in the pen colours' foreground, their mode as the text mode.
    void DrawString(std::string_view text, const qel_CPoint& point, const qel_CTextStyle& style,
                    const qel_CTextAlignment& alignment, int32_t flag = 1,
                    const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);
    void DrawStringRaw(std::string_view text, const qel_CPoint& point, const qel_CTextAlignment& alignment);
    // rotation: 0 none, 1 a quarter turn clockwise (reading top to bottom), any other a
    // quarter turn anticlockwise. A turned text is the text's box turned about the anchor.
    void DrawRotatedString(std::string_view text, const qel_CPoint& point, const qel_CTextStyle& style,
                           const qel_CTextAlignment& alignment, int32_t flag, const qel_CPenColors& colours,
                           const qel_CPen& pen, int32_t rotation);
    // Wraps the text at spaces (and carriage returns) inside rect, each line flush left,
    // right or centred by the alignment's horizontal code; what falls outside is clipped.
    void DrawStringInBox(std::string_view text, const qel_CRect& rect, const qel_CTextStyle& style,
                         const qel_CTextAlignment& alignment, int32_t flag = 1,
                         const qel_CPenColors& colours = PlainPenColors, const qel_CPen& pen = StandardPen);

    // (width, ascent + descent) of text in the port's current font, in pixels.
    qel_CPoint MeasureStringRaw(std::string_view text) const;
    // The same in the style, in drawing units (divided by the scales).
    qel_CPoint MeasureString(std::string_view text, const qel_CTextStyle& style);
    // Measures on the shared temporary canvas, without any window.
    static qel_CPoint MeasureStringOffscreen(std::string_view text, const qel_CTextStyle& style);
    // The number of bytes of text whose characters fit in width (drawing units); 0 for a
    // width not above 0.
    size_t FindCharAtPixel(std::string_view text, double width, const qel_CTextStyle& style);

    // The picture scaled into rect (mapped, 16-bit rule). Nothing without a picture, or
    // when the device rectangle is wider or higher than 16383 pixels. A picture this build
    // cannot draw (another build's vector picture) shows as a framed placeholder.
    void DrawPicture(const qel_CPicture& picture, const qel_CRect& rect);
    // At its own size: its frame placed by qel_CRect::Align(anchor, code).
    void DrawPictureAligned(const qel_CPicture& picture, const qel_CPoint& anchor, uint16_t code);

    // The device rectangle of a point symbol (see DrawCenteredRect).
    qel_CRect MapCenteredRect(const qel_CPoint& centre, const qel_CPoint& size) const;

private:
    template <typename Raw>
    void DrawTwoPass(int32_t flags, const qel_CPenColors& colours, const qel_CPen& pen, Raw raw);
    void DrawCenteredRaw(const qel_CPoint& centre, const qel_CPoint& size, int32_t flags, bool oval);
    void DrawWrappedText(std::string_view text, const qel_CRect& box, int32_t justification);

    qel_CCanvas& mCanvas;
    qel_CCoordMapping mMapping;
};

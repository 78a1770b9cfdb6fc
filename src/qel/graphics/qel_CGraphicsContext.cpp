/*
 * Draws shapes, lines and text given in drawing units as pixels on a canvas's port. The usual path
 * starts in a public call, which drops requests that would leave nothing to draw, sets colours,
 * pen or font through a scoped state saver and hands over to a Raw method or private helper. That
 * one maps the geometry, converts it to 16-bit pixels and calls the port. The Raw methods and
 * helpers read the port's current pen and font, so the saver has to be in place before they
 * measure, align or draw. Composite drawings such as bevels and separators are built from the
 * public line and rectangle calls.
 */
#include "qel_CGraphicsContext.h"

#include "qel_CCanvas.h"
#include "qel_CClipSaver.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsPort.h"
#include "qel_CRegion.h"
#include "qel_CStdColors.h"
#include "qel_CTextStyle.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool ClipSegment(qel_CPoint& p0, qel_CPoint& p1, const qel_CRect& r)
{
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    if (dx == 0.0 && dy == 0.0 && r.Contains(p0)) {
        return true;
    }
    // t0 and t1 bound the visible part as fractions of the way from p0 to p1. For (-10,5) to
    // (30,5) in a rectangle 0 to 20 wide and 0 to 10 high, dx is 40: the left edge gives -10 / -40
    // = 0.25 and the right edge 30 / 40 = 0.75, so the ends become x = 0 and x = 20.
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {p0.x - r.left, r.right - p0.x, p0.y - r.top, r.bottom - p0.y};
    for (int edge = 0; edge < 4; ++edge) {
        // A negative p means the segment runs inward across this edge, so the crossing can only
        // raise t0; a positive p means it runs outward and can only lower t1. Once the two would
        // pass each other, no visible part remains.
        if (p[edge] < 0.0) {
            const double ratio = q[edge] / p[edge];
            if (ratio > t1) {
                return false;
            }
            t0 = std::max(t0, ratio);
        } else if (p[edge] > 0.0) {
            const double ratio = q[edge] / p[edge];
            if (ratio < t0) {
                return false;
            }
            t1 = std::min(t1, ratio);
        } else if (q[edge] < 0.0) {
            // The segment is parallel to this edge and lies outside it, so no fraction of it can
            // be visible. With q at 0 it lies on the edge and is kept.
            return false;
        }
    }
    // Both ends come from the unclipped start.
    const qel_CPoint start = p0;
    // An end that needs no clipping is left alone, so it keeps its exact coordinates instead of a
    // recomputed, possibly rounded value.
    if (t1 < 1.0) {
        p1 = qel_CPoint(start.x + t1 * dx, start.y + t1 * dy);
    }
    if (t0 > 0.0) {
        p0 = qel_CPoint(start.x + t0 * dx, start.y + t0 * dy);
    }
    return true;
}

qel_CGraphicsContext::qel_CGraphicsContext(qel_CCanvas& canvas) : mCanvas(canvas), mMapping(canvas.GetMapping())
{
}

qel_CGraphicsContext::qel_CGraphicsContext(qel_CCanvas& canvas, const qel_CPoint& origin)
    : mCanvas(canvas), mMapping(canvas.GetMapping())
{
    // Only this context's own mapping member gets the new origin; the scales stay those taken from
    // the canvas.
    mMapping.SetOrigin(origin.x, origin.y);
}

qel_CGraphicsContext::~qel_CGraphicsContext() = default;

qel_CRect qel_CGraphicsContext::GetClipRect() const
{
    return mCanvas.GetClipBoundsUnmapped();
}

void qel_CGraphicsContext::IntersectClipRect(const qel_CRect& rect)
{
    // The narrowed clip belongs to the canvas and outlasts this call, and this context too. A
    // caller that needs the old clip back must hold a qel_CClipSaver, as DrawWrappedText does.
    mCanvas.IntersectClipRect(MapRect(rect));
}

qel_CGraphicsPort* qel_CGraphicsContext::GetPort() const
{
    return mCanvas.GetPort();
}

bool qel_CGraphicsContext::IsPrinting() const
{
    return mCanvas.IsPrinting();
}

bool qel_CGraphicsContext::IsPictureOrPrinting() const
{
    return mCanvas.IsPicture() || mCanvas.IsPrinting();
}

qel_CPoint qel_CGraphicsContext::UnscaleSize(const qel_CPoint& size) const
{
    // Only the scales enter, not the origin, because a size has no position: 30 by 12 pixels at
    // scale 2 gives 15 by 6 units. Neither scale may be 0.
    return qel_CPoint(size.x / mMapping.xScale, size.y / mMapping.yScale);
}

qel_CRect qel_CGraphicsContext::GetDrawableRect() const
{
    return UnmapRect(qel_CCanvas::GetMaxBounds());
}

template <typename Raw>
void qel_CGraphicsContext::DrawTwoPass(int32_t flags, const qel_CPenColors& colours, const qel_CPen& pen, Raw raw)
{
    {
        // This block ends the first saver before the second one starts, so the outline pass begins
        // from the port's original state and not from the fill's.
        const qel_CDrawingStateSaver saver(*this, colours, pen, flags);
        raw(flags);
    }
    // Runs only when both bits are set. The first pass has already framed the shape in the
    // foreground colour; this one draws the same frame again with the pen's colour in its place,
    // leaving the other pen colours as they were.
    if ((flags & kDrawFrameAndFill) == kDrawFrameAndFill) {
        qel_CPenColors outline = colours;
        outline.foreground = pen.colour;
        const qel_CDrawingStateSaver saver(*this, outline, pen, kDrawFrame);
        raw(kDrawFrame);
    }
}

void qel_CGraphicsContext::DrawRect(const qel_CRect& rect, int32_t flags, const qel_CPenColors& colours,
                                    const qel_CPen& pen)
{
    // Tested before any state is set, so a skipped shape leaves the port untouched. DrawRectRaw
    // repeats the test because it can also be called directly.
    if ((flags & kDrawFrameAndFill) == 0 || rect.IsEmpty()) {
        return;
    }
    DrawTwoPass(flags, colours, pen, [&](int32_t pass) { DrawRectRaw(rect, pass); });
}

namespace {
// Fills, then frames, the pixel rectangle or the oval inside it, as the flags ask.
void FillAndFrame(qel_CGraphicsPort& port, const qel_SPixelRect& r, int32_t flags, bool oval)
{
    // The fill comes first so that the frame, drawn along the edge of the same pixels, ends up on
    // top.
    if ((flags & kDrawFill) != 0) {
        oval ? port.PaintOval(r) : port.PaintRect(r);
    }
    if ((flags & kDrawFrame) != 0) {
        oval ? port.FrameOval(r) : port.FrameRect(r);
    }
}
} // namespace

void qel_CGraphicsContext::DrawRectRaw(const qel_CRect& rect, int32_t flags)
{
    if ((flags & kDrawFrameAndFill) == 0 || rect.IsEmpty()) {
        return;
    }
    FillAndFrame(*GetPort(), MapRect(rect).ToMacRect(), flags, false);
}

qel_CRect qel_CGraphicsContext::MapCenteredRect(const qel_CPoint& centre, const qel_CPoint& size) const
{
    qel_CPoint c = mMapping.MapPoint(centre);
    // The pixel size of one drawing unit. Subtracting it below centres the symbol on the whole
    // unit at the centre point, not on that unit's top left corner.
    const qel_CPoint one = mMapping.ScalePoint(qel_CPoint(1.0, 1.0));
    qel_CPoint s = mMapping.ScalePoint(size);
    // Rounded before placing, so that opposite edges lie a whole number of pixels apart. A size
    // that scales to less than half a pixel becomes 0 and leaves an empty rectangle.
    s.x = std::round(s.x);
    s.y = std::round(s.y);
    // At scale 1 with the centre mapped to 100, size 5 moves the left edge back by 2 and gives 98
    // to 103, two pixels on each side of pixel 100. Size 4 moves it by round(1.5) = 2 and gives 98
    // to 102, so the spare pixel falls on the left.
    c.x -= std::round((s.x - one.x) * 0.5);
    c.y -= std::round((s.y - one.y) * 0.5);
    return qel_CRect(c.x, c.y, c.x + s.x, c.y + s.y);
}

void qel_CGraphicsContext::DrawCenteredRaw(const qel_CPoint& centre, const qel_CPoint& size, int32_t flags, bool oval)
{
    // Makes no checks of its own: both public callers have already refused empty flags and sizes
    // not above 0.
    FillAndFrame(*GetPort(), MapCenteredRect(centre, size).ToMacRect(), flags, oval);
}

void qel_CGraphicsContext::DrawCenteredRect(const qel_CPoint& centre, const qel_CPoint& size, int32_t flags,
                                            const qel_CPenColors& colours, const qel_CPen& pen)
{
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if ((flags & kDrawFrameAndFill) == 0 || !(size.x > 0.0) || !(size.y > 0.0)) {
        return;
    }
    DrawTwoPass(flags, colours, pen, [&](int32_t pass) { DrawCenteredRaw(centre, size, pass, false); });
}

void qel_CGraphicsContext::DrawOval(const qel_CRect& rect, int32_t flags, const qel_CPenColors& colours,
                                    const qel_CPen& pen)
{
    if ((flags & kDrawFrameAndFill) == 0 || rect.IsEmpty()) {
        return;
    }
    DrawTwoPass(flags, colours, pen, [&](int32_t pass) { DrawOvalRaw(rect, pass); });
}

void qel_CGraphicsContext::DrawOvalRaw(const qel_CRect& rect, int32_t flags)
{
    if ((flags & kDrawFrameAndFill) == 0 || rect.IsEmpty()) {
        return;
    }
    FillAndFrame(*GetPort(), MapRect(rect).ToMacRect(), flags, true);
}

void qel_CGraphicsContext::DrawCenteredOval(const qel_CPoint& centre, const qel_CPoint& size, int32_t flags,
                                            const qel_CPenColors& colours, const qel_CPen& pen)
{
    if ((flags & kDrawFrameAndFill) == 0 || !(size.x > 0.0) || !(size.y > 0.0)) {
        return;
    }
    DrawTwoPass(flags, colours, pen, [&](int32_t pass) { DrawCenteredRaw(centre, size, pass, true); });
}

void qel_CGraphicsContext::DrawRoundRect(const qel_CPoint& cornerSize, const qel_CRect& rect, int32_t flags,
                                         const qel_CPenColors& colours, const qel_CPen& pen)
{
    if ((flags & kDrawFrameAndFill) == 0) {
        return;
    }
    // A single saver covers fill and frame, so with both flags the outline takes the same
    // foreground as the fill, unlike the shapes that go through DrawTwoPass.
    const qel_CDrawingStateSaver saver(*this, colours, pen, flags);
    DrawRoundRectRaw(cornerSize, rect, flags);
}

void qel_CGraphicsContext::DrawRoundRectRaw(const qel_CPoint& cornerSize, const qel_CRect& rect, int32_t flags)
{
    if ((flags & kDrawFrameAndFill) == 0) {
        return;
    }
    const qel_SPixelRect r = MapRect(rect).ToMacRect();
    // The corner is a size, so it is scaled but not moved; mapping it as a point would add the
    // origin to the corner's width and height.
    const qel_SPixelPoint corner = ScalePoint(cornerSize).ToMacPoint();
    qel_CGraphicsPort& port = *GetPort();
    if ((flags & kDrawFill) != 0) {
        port.PaintRoundRect(r, corner.h, corner.v);
    }
    if ((flags & kDrawFrame) != 0) {
        port.FrameRoundRect(r, corner.h, corner.v);
    }
}

void qel_CGraphicsContext::DrawPolygon(std::span<const qel_CPoint> points, int32_t flags,
                                       const qel_CPenColors& colours, const qel_CPen& pen)
{
    if ((flags & kDrawFrameAndFill) == 0 || points.empty()) {
        return;
    }
    DrawTwoPass(flags, colours, pen, [&](int32_t pass) { DrawPolygonRaw(points, pass); });
}

void qel_CGraphicsContext::DrawPolygonRaw(std::span<const qel_CPoint> points, int32_t flags)
{
    if ((flags & kDrawFrameAndFill) == 0 || points.empty()) {
        return;
    }
    // Fill and frame share this one converted list, so the outline follows exactly the pixels that
    // bound the fill.
    std::vector<qel_SPixelPoint> pixels;
    pixels.reserve(points.size());
    for (const qel_CPoint& point : points) {
        pixels.push_back(MapPoint(point).ToMacPoint());
    }
    qel_CGraphicsPort& port = *GetPort();
    if ((flags & kDrawFill) != 0) {
        port.PaintPolygon(pixels);
    }
    if ((flags & kDrawFrame) != 0) {
        port.FramePolygon(pixels);
    }
}

void qel_CGraphicsContext::DrawRegion(const qel_CRegion& region, int32_t flags, const qel_CPenColors& colours,
                                      const qel_CPen& pen)
{
    if ((flags & kDrawFrameAndFill) == 0 || region.IsEmpty()) {
        return;
    }
    const qel_CDrawingStateSaver saver(*this, colours, pen, flags);
    DrawRegionRaw(region, flags);
}

void qel_CGraphicsContext::DrawRegionRaw(const qel_CRegion& region, int32_t flags)
{
    if ((flags & kDrawFrameAndFill) == 0 || region.IsEmpty()) {
        return;
    }
    // A moved copy: the caller's region (and any region sharing it) stays where it was.
    const qel_CRect bounds = region.GetBounds();
    const qel_CRect mapped = MapRect(bounds);
    qel_CRegion moved = region;
    // Only the mapped top left corner counts: bounds starting at 10 that map to 25 shift the whole
    // region by 15, whatever the mapped width is.
    moved.Offset(qel_CPoint(mapped.left - bounds.left, mapped.top - bounds.top));
    qel_CGraphicsPort& port = *GetPort();
    if ((flags & kDrawFill) != 0) {
        port.PaintRegion(moved);
    }
    if ((flags & kDrawFrame) != 0) {
        port.FrameRegion(moved);
    }
}

void qel_CGraphicsContext::DrawLine(const qel_CPoint& from, const qel_CPoint& to, int32_t flag,
                                    const qel_CPenColors& colours, const qel_CPen& pen)
{
    if (flag == 0) {
        return;
    }
    // Working copies, because ClipSegment changes its arguments in place.
    qel_CPoint a = from;
    qel_CPoint b = to;
    // Clipping comes before the mapping and the 16-bit conversion. Limiting the coordinates of a
    // far-away end one by one would change the slope of the line; cutting it where it leaves the
    // drawable area keeps the visible part in place.
    if (!ClipSegment(a, b, GetDrawableRect())) {
        return;
    }
    const qel_CDrawingStateSaver saver(*this, colours, pen, kDrawFrame);
    DrawLineRaw(a, b, flag);
}

void qel_CGraphicsContext::DrawLineRaw(const qel_CPoint& from, const qel_CPoint& to, int32_t flag)
{
    if (flag == 0) {
        return;
    }
    const qel_SPixelPoint a = MapPoint(from).ToMacPoint();
    qel_SPixelPoint b = MapPoint(to).ToMacPoint();
    // Judged on the converted pixels, not the drawing units, so a line that is slightly slanted in
    // drawing units counts as straight if both ends land on the same row or column. The
    // differences are taken as int and cannot overflow 16 bits.
    const bool straight = a.v == b.v || a.h == b.h || std::abs(b.h - a.h) == std::abs(b.v - a.v);
    qel_CGraphicsPort& port = *GetPort();
    // The pen size is read from the port, so the caller's saver must already have set the pen.
    if (straight) {
        // The pen then covers the pixels from the start up to, not including, the end.
        const qel_SPenState& pen = port.GetState().pen;
        const auto pull = [](int16_t start, int16_t end, int16_t size) {
            // Works on each axis alone: from 10 to 20 with a pen 3 wide the end becomes 17, and
            // the pen there covers 17 to 19. From 20 to 10 it becomes 13. An axis whose start and
            // end are equal is left as it is.
            if (end > start) {
                return static_cast<int16_t>(end - size);
            }
            if (end < start) {
                return static_cast<int16_t>(end + size);
            }
            return end;
        };
        b.h = pull(a.h, b.h, pen.width);
        b.v = pull(a.v, b.v, pen.height);
    }
    port.DrawLine(a, b);
}

void qel_CGraphicsContext::DrawRectEdges(const qel_CRect& rect, int32_t edges, const qel_CPenColors& colours)
{
    const qel_CPoint topLeft(rect.left, rect.top);
    const qel_CPoint topRight(rect.right, rect.top);
    const qel_CPoint bottomRight(rect.right, rect.bottom);
    const qel_CPoint bottomLeft(rect.left, rect.bottom);
    // The right and bottom edges are drawn at rect.right and rect.bottom themselves, not one unit
    // inside them as in DrawSeparator.
    if ((edges & 1) != 0) {
        DrawLine(topLeft, topRight, 1, colours, StandardPen);
    }
    if ((edges & 2) != 0) {
        DrawLine(topRight, bottomRight, 1, colours, StandardPen);
    }
    if ((edges & 4) != 0) {
        DrawLine(bottomLeft, bottomRight, 1, colours, StandardPen);
    }
    if ((edges & 8) != 0) {
        DrawLine(bottomLeft, topLeft, 1, colours, StandardPen);
    }
}

void qel_CGraphicsContext::DrawSeparator(const qel_CRect& rect)
{
    const qel_CStdColors& scheme = GetColorScheme();
    const qel_CPenColors face{scheme.GetEntry(9), WhiteColor, kTransferCopy};
    const qel_CPenColors dark{scheme.GetEntry(11), WhiteColor, kTransferCopy};
    const qel_CPenColors light{scheme.GetEntry(12), WhiteColor, kTransferCopy};
    // The face goes down first because it covers the whole bar, including the places where the
    // edge lines follow.
    DrawRect(rect, kDrawFill, face, StandardPen);
    const double l = rect.left;
    const double t = rect.top;
    const double r = rect.right;
    const double b = rect.bottom;
    // The comparison is strict, so a square is treated as a vertical bar. For a bar 100 wide and 6
    // high at the origin, the dark lines lie at y = 0 and y = 5 and the light one at y = 1. The
    // light line is drawn last and so wins where a bar only 2 high puts it on the second dark one.
    if (rect.GetWidth() > rect.GetHeight()) {
        DrawLine({l, t}, {r, t}, 1, dark, StandardPen);
        DrawLine({l, b - 1}, {r, b - 1}, 1, dark, StandardPen);
        DrawLine({l, t + 1}, {r, t + 1}, 1, light, StandardPen);
    } else {
        DrawLine({l, t}, {l, b}, 1, dark, StandardPen);
        DrawLine({r - 1, t}, {r - 1, b}, 1, dark, StandardPen);
        DrawLine({l + 1, t}, {l + 1, b}, 1, light, StandardPen);
    }
}

void qel_CGraphicsContext::FillFrameBetween(const qel_CRect& outer, const qel_CRect& inner,
                                            const qel_CPenColors& colours, const qel_CPen& pen)
{
    // Left and right bands take the full height, top and bottom the full width. With outer 0 to 10
    // and inner 2 to 8 on both axes, each 2 by 2 corner is painted twice, so the colours' mode has
    // to give the same result when repeated.
    const qel_CRect bands[] = {
        {outer.left, outer.top, inner.left, outer.bottom},
        {outer.left, outer.top, outer.right, inner.top},
        {inner.right, outer.top, outer.right, outer.bottom},
        {outer.left, inner.bottom, outer.right, outer.bottom},
    };
    for (const qel_CRect& band : bands) {
        if (!band.IsEmpty()) {
            DrawRect(band, kDrawFill, colours, pen);
        }
    }
}

void qel_CGraphicsContext::DrawBevel(const qel_CRect& rect, const std::array<double, 4>& widths,
                                     const std::array<qel_CPenColors, 4>& colours)
{
    const double wl = widths[0];
    const double wt = widths[1];
    const double wr = widths[2];
    const double wb = widths[3];
    // Top and left edges start one unit inside rect whatever their widths, while right and bottom
    // are set back by their own widths to leave room for the pen. A rectangle of 100 by 50 with
    // widths of 2 gives corners (1,1), (98,1), (98,48) and (1,48).
    const qel_CPoint a(rect.left + 1, rect.top + 1);
    const qel_CPoint b(rect.right - wr, rect.top + 1);
    const qel_CPoint c(rect.right - wr, rect.bottom - wb);
    const qel_CPoint d(rect.left + 1, rect.bottom - wb);
    const auto edge = [&](double width, const qel_CPoint& from, const qel_CPoint& to, const qel_CPenColors& paint) {
        if (width > 0.0) {
            qel_CPen pen;
            pen.width = std::trunc(width);
            DrawLine(from, to, 1, paint, pen);
        }
    };
    // The array order is left, top, right, bottom, but the drawing goes round from the top, so a
    // later edge lies over an earlier one where they meet at a corner.
    edge(wt, a, b, colours[1]);
    edge(wr, b, c, colours[2]);
    edge(wb, c, d, colours[3]);
    edge(wl, d, a, colours[0]);
}

void qel_CGraphicsContext::DrawDownTriangle(double x, double y, double width)
{
    if (!(width >= 0.0)) {
        return;
    }
    qel_CPoint start(x, y);
    qel_CPoint end(x + width, y);
    // Each row starts one unit further in and ends one unit sooner. A width of 6 from x = 0 gives
    // rows 0 to 6, 1 to 5, 2 to 4 and the single point 3, four rows in all; a width of 0 gives one
    // point.
    while (start.x <= end.x) {
        DrawLine(start, end, 1, PlainPenColors, StandardPen);
        start.x += 1.0;
        end.x -= 1.0;
        start.y += 1.0;
        end.y += 1.0;
    }
}

void qel_CGraphicsContext::DrawString(std::string_view text, const qel_CPoint& point, const qel_CTextStyle& style,
                                      const qel_CTextAlignment& alignment, int32_t flag,
                                      const qel_CPenColors& colours, const qel_CPen& pen)
{
    if (flag == 0) {
        return;
    }
    // Must come before DrawStringRaw, which measures and draws in whatever font the port then
    // holds.
    const qel_CDrawingStateSaver saver(*this, colours, pen, style, kDrawFill);
    DrawStringRaw(text, point, alignment);
}

void qel_CGraphicsContext::DrawStringRaw(std::string_view text, const qel_CPoint& point,
                                         const qel_CTextAlignment& alignment)
{
    qel_CPoint p = MapPoint(point);
    // Measuring is skipped when the alignment has no use for the size. Extent, ascent and the
    // mapped point are all in pixels here, so the alignment is worked out without regard to the
    // scale.
    const qel_CPoint extent = alignment.NeedsTextSize() ? MeasureStringRaw(text) : qel_CPoint();
    const double ascent = alignment.IsBoxAligned() ? GetPort()->GetFontMetrics().GetAscent() : 0.0;
    // p goes in as the mapped anchor and comes out as the point where the text is drawn.
    alignment.GetDrawingOrigin(extent, ascent, p);
    GetPort()->DrawText(text, p.ToMacPoint());
}

void qel_CGraphicsContext::DrawRotatedString(std::string_view text, const qel_CPoint& point,
                                             const qel_CTextStyle& style, const qel_CTextAlignment& alignment,
                                             int32_t flag, const qel_CPenColors& colours, const qel_CPen& pen,
                                             int32_t rotation)
{
    if (text.empty()) {
        return;
    }
    if (rotation == 0) {
        DrawString(text, point, style, alignment, flag, colours, pen);
        return;
    }
    // This size is in drawing units and serves to place the box; the one measured below is in
    // pixels and serves to size the bitmaps. A text without width or height ends here, before any
    // bitmap is made.
    const qel_CPoint size = MeasureString(text, style);
    if (size.x == 0.0 || size.y == 0.0 || flag == 0) {
        return;
    }
    qel_CPoint pixels;
    double ascent = 0.0;
    {
        const qel_CDrawingStateSaver saver(*this, style);
        pixels = MeasureStringRaw(text);
        // Divided by the scale to match the units of size, since both go into the same text box.
        ascent = GetPort()->GetFontMetrics().GetAscent() / mMapping.yScale;
    }
    // Rounded up so that a fractional last column or row still has room in the bitmap.
    const auto width = static_cast<int32_t>(std::ceil(pixels.x));
    const auto height = static_cast<int32_t>(std::ceil(pixels.y));

    // The text upright in a bitmap of its own, then turned into a second one.
    qel_COffscreenBitmap upright(qel_CRect(0, 0, width, height), 32);
    {
        // The block ends the context and its canvas before the bitmap's pixels are read for
        // turning.
        qel_CDeviceBitmapCanvas canvas(upright, &mCanvas);
        qel_CGraphicsContext context(canvas);
        context.DrawString(text, qel_CPoint(), style, qel_CTextAlignment(kAlignLeft, kAlignTop), flag, colours, pen);
    }
    const bool clockwise = rotation == 1;
    // Width and height change places, as the quarter turn requires.
    qel_COffscreenBitmap turned(qel_CRect(0, 0, height, width), 32);
    turned.GetPort().CopyTurned(upright.GetPort(), clockwise);

    // The text's box turned about its anchor, like the text.
    qel_CRect box;
    // The ascent matters only when the anchor lies on the baseline; for other vertical alignments
    // 0 is passed.
    alignment.GetTextBox(box, point, size, alignment.GetVertical() == kAlignBaseline ? ascent : 0.0);
    qel_CTextRotation(clockwise ? qel_CTextRotation::kClockwise : qel_CTextRotation::kAnticlockwise)
        .RotateRectAbout(point, box);
    const qel_SPixelRect target = MapRect(box).ToMacRect();
    const qel_SPixelRect source = turned.GetPort().GetBounds();
    // Only the top left corner comes from the mapped box; the extent is the turned bitmap's own,
    // so rounding in the mapping cannot stretch the text. A text of 40 by 12 pixels placed at top
    // 100, left 20 goes to top 100, left 20, bottom 140, right 32.
    const qel_SPixelRect destination{target.top, target.left, static_cast<int16_t>(target.top + width),
                                     static_cast<int16_t>(target.left + height)};
    // Only these two modes are handed on to the copy; any other is passed as 0.
    const int32_t mode = colours.mode == kTransferOr || colours.mode == kTransferXor ? colours.mode : 0;
    GetPort()->CopyBits(turned.GetPort(), source, destination, mode);
}

void qel_CGraphicsContext::DrawStringInBox(std::string_view text, const qel_CRect& rect,
                                           const qel_CTextStyle& style, const qel_CTextAlignment& alignment,
                                           int32_t flag, const qel_CPenColors& colours, const qel_CPen& pen)
{
    if (flag == 0) {
        return;
    }
    // Passing through the 16-bit pixel rectangle gives the box whole-pixel edges, so wrapping and
    // clipping work with the same limits.
    qel_CRect box = qel_CRect::FromMacRect(MapRect(rect).ToMacRect());
    const qel_CDrawingStateSaver saver(*this, colours, pen, style, kDrawFill);
    int32_t justification = 0;
    // DrawWrappedText treats only -1 and 1 specially; -2 and the default 0 both come out flush
    // left.
    switch (alignment.GetHorizontal()) {
    case kAlignRight:
        justification = -1;
        break;
    case kAlignCenter:
        justification = 1;
        break;
    case kAlignLeft:
        justification = -2;
        break;
    default:
        break;
    }
    // Raises the first baseline and the top of the clip together by the whole pixels of the
    // descent, 3 for a descent of 3.4. The bottom stays put. The saver above has to be active by
    // now, because the metrics are those of the style's font.
    box.top -= std::floor(GetPort()->GetFontMetrics().GetDescent());
    DrawWrappedText(text, box, justification);
}

void qel_CGraphicsContext::DrawWrappedText(std::string_view text, const qel_CRect& box, int32_t justification)
{
    qel_CGraphicsPort& port = *GetPort();
    const qel_CFontMetrics metrics = port.GetFontMetrics();
    const auto ascent = static_cast<int32_t>(std::ceil(metrics.GetAscent()));
    // At least 1, so that y moves down after every line even if the font's metrics come to 0.
    const auto lineHeight = std::max(1, static_cast<int32_t>(std::ceil(metrics.GetLineHeight())));
    const auto boxWidth = static_cast<int32_t>(box.GetWidth());
    if (boxWidth <= 0 || box.IsEmpty()) {
        return;
    }
    // Restores the canvas clip on return. The box is already in pixels, so it goes straight to the
    // canvas and not through this context's IntersectClipRect, which would map it a second time.
    const qel_CClipSaver clip(mCanvas);
    mCanvas.IntersectClipRect(box);

    auto y = static_cast<int32_t>(box.top) + ascent;
    const auto drawLine = [&](std::string_view line) {
        const int32_t width = port.TextWidth(line);
        auto x = static_cast<int32_t>(box.left);
        if (justification == -1) {
            x = static_cast<int32_t>(box.right) - width;
        } else if (justification == 1) {
            // A line of 41 pixels in a box of 100 is moved right by 59 / 2 = 29, leaving the odd
            // pixel on its right. A line wider than the box gets a negative shift and is clipped
            // on both sides.
            x += (boxWidth - width) / 2;
        }
        // Limited before the cast, because a plain narrowing to 16 bits could wrap a far-away line
        // back into view.
        port.DrawText(line, qel_SPixelPoint{static_cast<int16_t>(std::clamp(y, -32768, 32767)),
                                            static_cast<int16_t>(std::clamp(x, -32768, 32767))});
        y += lineHeight;
    };

    size_t start = 0;
    // y - ascent is the top of the next line, so a line that starts inside the box is drawn even
    // if the clip cuts its lower part. Letting start equal the text's size gives a final line
    // break an empty line after it.
    while (start <= text.size() && y - ascent < box.bottom) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view paragraph = text.substr(start, end - start);
        // Greedy filling: the longest run of whole words that fits, or, for a word wider
        // than the box, as many of its characters as fit (at least one).
        do {
            const size_t fit = port.PixelToChar(paragraph, boxWidth);
            size_t cut = paragraph.size();
            size_t next = paragraph.size();
            if (fit < paragraph.size()) {
                // Looks one byte past the fitting run, so a space directly behind it counts as a
                // break. In "hello world" with 5 bytes fitting, the space at 5 is found: the line
                // is "hello" and the next starts at 6. A space at position 0 is not used, since it
                // would leave an empty line.
                const size_t space = paragraph.substr(0, fit + 1).find_last_of(' ');
                if (space != std::string_view::npos && space > 0) {
                    cut = space;
                    next = paragraph.find_first_not_of(' ', space);
                } else {
                    // At least one byte is taken, or a box narrower than the first character would
                    // never use up the text. The loop then adds any continuation bytes, so a
                    // two-byte character with nothing fitting is still drawn whole.
                    cut = std::max<size_t>(fit, 1);
                    while (cut < paragraph.size() && (static_cast<unsigned char>(paragraph[cut]) & 0xC0) == 0x80) {
                        ++cut;
                    }
                    next = cut;
                }
                // Nothing but spaces followed the break, so the rest of the paragraph is dropped
                // instead of becoming a blank line.
                if (next == std::string_view::npos) {
                    next = paragraph.size();
                }
            }
            drawLine(paragraph.substr(0, cut));
            paragraph = paragraph.substr(next);
        } while (!paragraph.empty() && y - ascent < box.bottom);
        if (end == text.size()) {
            break;
        }
        // A carriage return followed by a line feed counts as one break: in "a\r\nb" the break is
        // at 1 and the next paragraph starts at 3. Two equal breaks in a row leave an empty
        // paragraph, which still takes up one line.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

qel_CPoint qel_CGraphicsContext::MeasureStringRaw(std::string_view text) const
{
    qel_CGraphicsPort& port = *GetPort();
    // The height comes from the font alone and leaves out the leading, which only the line spacing
    // in DrawWrappedText includes.
    return qel_CPoint(port.TextWidth(text), port.GetFontMetrics().GetHeight());
}

qel_CPoint qel_CGraphicsContext::MeasureString(std::string_view text, const qel_CTextStyle& style)
{
    const qel_CDrawingStateSaver saver(*this, style);
    // The result is computed before the saver goes out of scope, so the measurement still sees the
    // style's font.
    return UnscaleSize(MeasureStringRaw(text));
}

qel_CPoint qel_CGraphicsContext::MeasureStringOffscreen(std::string_view text, const qel_CTextStyle& style)
{
    // The size is divided by the shared canvas's own scales, so it need not match what a context
    // with another scale would report.
    qel_CGraphicsContext context(qel_CTemporaryCanvas::GetShared());
    return context.MeasureString(text, style);
}

size_t qel_CGraphicsContext::FindCharAtPixel(std::string_view text, double width, const qel_CTextStyle& style)
{
    if (width <= 0.0) {
        return 0;
    }
    const qel_CDrawingStateSaver saver(*this, style);
    const double pixels = ScaleX(width);
    // A NaN width gets past the test above and is turned into 0 here, because converting NaN to an
    // integer is undefined. Other values lose their fraction, 10.9 becoming 10, and stay within 0
    // to 32767.
    const int32_t whole = std::isnan(pixels) ? 0 : static_cast<int32_t>(std::clamp(std::trunc(pixels), 0.0, 32767.0));
    return GetPort()->PixelToChar(text, whole);
}

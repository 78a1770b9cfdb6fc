/*
 * Turns the port calls of the styled math engine into calls on a graphics port. Points and
 * rectangles are reordered and clamped to 16 bits, and styles are written into the port's state,
 * where later measuring and drawing of text find them; a style therefore has to be set before text
 * is measured or drawn. Stretched brackets, arcs and three symbols are built from lines, ovals and
 * polygons. Colours and pen modes changed for a single call are put back, but drawing a symbol or
 * bracket leaves the pen at 1 by 1, whatever it was before.
 */
#include "qel_CMFSGraphicsPort.h"

#include "qel_CGraphicsPort.h"
#include "qel_CStdColors.h"
#include "qel_UClock.h"
#include "qel_UMFSSymbols.h"
#include "qel_USound.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Saturates instead of wrapping round: 40000 becomes 32767, where a bare cast would give -25536
// and throw the point to the opposite side.
int16_t To16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Pixel points take the vertical coordinate first. Both members are filled by position, so
// swapping them would still compile.
qel_SPixelPoint Pixel(qel_SMFSPoint p) { return qel_SPixelPoint{To16(p.v), To16(p.h)}; }

qel_SPixelRect PixelRect(const qel_SMFSRect& r)
{
    // The order changes here as well: engine rectangles run left, top, right, bottom, and pixel
    // rectangles top, left, bottom, right.
    return qel_SPixelRect{To16(r.top), To16(r.left), To16(r.bottom), To16(r.right)};
}

std::vector<qel_SPixelPoint> Pixels(std::span<const qel_SMFSPoint> points)
{
    std::vector<qel_SPixelPoint> out;
    out.reserve(points.size());
    for (const qel_SMFSPoint& p : points)
        out.push_back(Pixel(p));
    return out;
}

} // namespace

qel_CMFSGraphicsPort::qel_CMFSGraphicsPort(qel_CGraphicsPort& port) : mPort(&port) {}
qel_CMFSGraphicsPort::~qel_CMFSGraphicsPort() = default;

void qel_CMFSGraphicsPort::SetStyle(const qel_SMFSPortStyle& style)
{
    mStyle = style;
    qel_SPortState& state = mPort->GetState();
    // Clamped before the cast, so a negative font number becomes family 0.
    state.text.font = static_cast<qel_FontFamily>(std::clamp(style.font, 0, 32767));
    state.text.size = To16(std::max(1, style.size));
    // The face bits are carried over one by one, because the engine and the port have their own
    // constants. Style bits other than these three are dropped.
    int32_t face = 0;
    if (style.face & kMFSFaceBold)
        face |= kPortFaceBold;
    if (style.face & kMFSFaceItalic)
        face |= kPortFaceItalic;
    if (style.face & kMFSFaceUnderline)
        face |= kPortFaceUnderline;
    state.text.face = face;
    state.text.mode = 1;
    // A style without a colour leaves the port's fore colour as it stands, including one set by an
    // earlier style.
    if (style.hasColor)
        state.foreColor = qel_CColor(style.red, style.green, style.blue);
}

void qel_CMFSGraphicsPort::GetFontInfo(int32_t& ascent, int32_t& descent)
{
    const qel_CFontMetrics metrics = mPort->GetFontMetrics();
    // Both parts are rounded up, so a line never comes out lower than the font's metrics: 9.2 and
    // 2.5 give 10 and 3.
    ascent = static_cast<int32_t>(std::ceil(metrics.GetAscent()));
    descent = static_cast<int32_t>(std::ceil(metrics.GetDescent()));
}

int32_t qel_CMFSGraphicsPort::TextWidth(std::string_view text) { return mPort->TextWidth(text); }

void qel_CMFSGraphicsPort::DrawText(qel_SMFSPoint point, std::string_view text)
{
    mPort->DrawText(text, Pixel(point));
}

size_t qel_CMFSGraphicsPort::PixelToChar(std::string_view text, int32_t x, bool& trailing)
{
    // The longest prefix that fits, then the nearer of its two ends.
    const size_t fits = mPort->PixelToChar(text, x);
    trailing = false;
    // A position beyond the text answers its end, with trailing false.
    if (fits >= text.size())
        return text.size();
    size_t next = fits + 1;
    // Steps over UTF-8 continuation bytes, so that the offset lands on a character boundary:
    // before a two-byte character at offset 0, next becomes 2.
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
        ++next;
    const int32_t before = mPort->TextWidth(text.substr(0, fits));
    const int32_t after = mPort->TextWidth(text.substr(0, next));
    // A tie goes to the left end. With ends at 10 and 16, x 13 answers the offset before the
    // character and x 14 the one after it. When trailing is set, the offset returned is already
    // past the character.
    if (x - before > after - x) {
        trailing = true;
        return next;
    }
    return fits;
}

int32_t qel_CMFSGraphicsPort::SymbolWidth(int32_t code, int32_t size)
{
    // These widths have to agree with the shapes in DrawSymbol: 256 and 258 span the full size,
    // 257 seven eighths of it, so 28 at size 32. Other codes are as wide as their text in the
    // style last set.
    if (code == 256 || code == 258)
        return size;
    if (code == 257)
        return size * 7 / 8;
    return mPort->TextWidth(MFSSymbolToUtf8(code));
}

void qel_CMFSGraphicsPort::DrawSymbol(qel_SMFSPoint point, int32_t code, int32_t size)
{
    // Stroke thickness grows with the size but never falls below one pixel: 3 at size 48, 1 at
    // size 12.
    const int32_t d = std::max(1, size / 16);
    qel_SPenState& pen = mPort->GetState().pen;
    switch (code) {
    case 256: {
        pen.width = pen.height = To16(d);
        // The point is the lower left corner: the shape rises from it by size, as text rises from
        // its baseline.
        const qel_SMFSRect circle{point.h, point.v - size, point.h + size, point.v};
        mPort->FrameOval(PixelRect(circle));
        const int32_t cx = point.h + size / 2;
        const int32_t cy = point.v - size / 2;
        mPort->PaintOval(PixelRect(qel_SMFSRect{cx - d, cy - d, cx + d, cy + d}));
        break;
    }
    case 257: {
        pen.width = pen.height = To16(d);
        const int32_t w = size * 7 / 8;
        // A quarter of the symbol's width. At size 32 the width is 28 and the inset 7, which puts
        // the strokes at 7 and 21.
        const int32_t inset = size * 7 / 32;
        mPort->DrawLine(Pixel({point.h + inset, point.v - size}), Pixel({point.h + inset, point.v}));
        mPort->DrawLine(Pixel({point.h + w - inset, point.v - size}), Pixel({point.h + w - inset, point.v}));
        break;
    }
    case 258: {
        pen.width = pen.height = To16(d);
        // The first corner is repeated at the end to close the outline.
        const qel_SMFSPoint points[] = {{point.h, point.v}, {point.h + size / 2, point.v - size}, {point.h + size, point.v},
                                    {point.h, point.v}};
        const std::vector<qel_SPixelPoint> pixels = Pixels(points);
        mPort->FramePolygon(pixels);
        break;
    }
    default: mPort->DrawText(MFSSymbolToUtf8(code), Pixel(point)); break;
    }
    // The pen goes back to 1 by 1, not to its former size, so a caller that had set another size
    // must set it again.
    pen.width = pen.height = 1;
}

qel_SMFSBracketMetrics qel_CMFSGraphicsPort::MeasureScaledBracketPair(char, char, int32_t height)
{
    // Strokes: a bracket is a fifth of its height wide (at least 4), with a margin above
    // and below of a thirty-second of the height.
    const int32_t width = std::max(4, height / 5);
    const int32_t pad = height / 32 + 1;
    qel_SMFSBracketMetrics m;
    m.openWidth = m.closeWidth = width;
    int32_t ascent = 0;
    int32_t descent = 0;
    GetFontInfo(ascent, descent);
    // Height 100 gives width 20, pad 4 and total 108. The total is divided in the font's own
    // proportion: with ascent 12 and descent 4, the descent is 27 and the ascent 81.
    const int32_t total = height + 2 * pad;
    m.ascent = total - (total * descent) / std::max(1, ascent + descent);
    // Taken by subtraction, so the two parts add up to the total whatever the division dropped.
    m.descent = total - m.ascent;
    return m;
}

void qel_CMFSGraphicsPort::DrawBracket(char c, int32_t left, int32_t width, int32_t top, int32_t bottom)
{
    qel_SPenState& pen = mPort->GetState().pen;
    const int32_t h = bottom - top;
    const int32_t thick = std::max(1, h / 40 + 1);
    pen.width = pen.height = To16(thick);
    const bool opening = c == '(' || c == '[' || c == '{';
    // Inner is the side facing the enclosed text, outer the side away from it, so one set of
    // strokes serves both directions. For left 0, width 20 and thickness 3, an opening bracket has
    // inner 16 and outer 1, and a closing one the reverse.
    const int32_t inner = opening ? left + width - thick - 1 : left + 1;
    const int32_t outer = opening ? left + 1 : left + width - thick - 1;
    if (c == '[' || c == ']') {
        mPort->DrawLine(Pixel({inner, top}), Pixel({outer, top}));
        mPort->DrawLine(Pixel({outer, top}), Pixel({outer, bottom - thick}));
        mPort->DrawLine(Pixel({outer, bottom - thick}), Pixel({inner, bottom - thick}));
    } else if (c == '{' || c == '}') {
        // The spine runs down the centre, broken at mid height by a tip that reaches outer; the
        // ends bend towards inner. Each bend takes an eighth of the height.
        const int32_t mid = top + h / 2;
        const int32_t centre = (inner + outer) / 2;
        mPort->DrawLine(Pixel({inner, top}), Pixel({centre, top + h / 8}));
        mPort->DrawLine(Pixel({centre, top + h / 8}), Pixel({centre, mid - h / 8}));
        mPort->DrawLine(Pixel({centre, mid - h / 8}), Pixel({outer, mid}));
        mPort->DrawLine(Pixel({outer, mid}), Pixel({centre, mid + h / 8}));
        mPort->DrawLine(Pixel({centre, mid + h / 8}), Pixel({centre, bottom - h / 8}));
        mPort->DrawLine(Pixel({centre, bottom - h / 8}), Pixel({inner, bottom - thick}));
    } else {
        // A parenthesis: a polyline along a flattened half ellipse.
        const int32_t steps = 12;
        qel_SMFSPoint previous{inner, top};
        for (int32_t i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            // The sine is 0 at both ends and 1 halfway, so the curve starts and ends at inner and
            // touches outer at step 6.
            const double bulge = std::sin(t * 3.14159265358979);
            const qel_SMFSPoint p{static_cast<int32_t>(std::lround(inner + (outer - inner) * bulge)),
                              top + static_cast<int32_t>(std::lround((h - thick) * t))};
            mPort->DrawLine(Pixel(previous), Pixel(p));
            previous = p;
        }
    }
    pen.width = pen.height = 1;
}

void qel_CMFSGraphicsPort::DrawScaledBracketPair(qel_SMFSPoint point, char opening, char closing, int32_t height,
                                                 int32_t distance)
{
    // Measured again rather than passed in, so the style has to be the one the layout measured
    // with; another font could split ascent and descent differently and shift the brackets.
    const qel_SMFSBracketMetrics m = MeasureScaledBracketPair(opening, closing, height);
    const int32_t top = point.v - m.ascent;
    const int32_t bottom = point.v + m.descent;
    DrawBracket(opening, point.h, m.openWidth, top, bottom);
    // The distance runs from the left edge of the opening bracket to the left edge of the closing
    // one; it is not the gap between them.
    DrawBracket(closing, point.h + distance, m.closeWidth, top, bottom);
}

void qel_CMFSGraphicsPort::SetPenSize(int32_t width, int32_t height)
{
    qel_SPenState& pen = mPort->GetState().pen;
    pen.width = To16(width);
    pen.height = To16(height);
}

void qel_CMFSGraphicsPort::DrawLine(qel_SMFSPoint from, qel_SMFSPoint to) { mPort->DrawLine(Pixel(from), Pixel(to)); }

void qel_CMFSGraphicsPort::FillRect(const qel_SMFSRect& rect) { mPort->PaintRect(PixelRect(rect)); }

void qel_CMFSGraphicsPort::FramePolygon(std::span<const qel_SMFSPoint> points) { mPort->FramePolygon(Pixels(points)); }

void qel_CMFSGraphicsPort::PaintPolygon(std::span<const qel_SMFSPoint> points) { mPort->PaintPolygon(Pixels(points)); }

void qel_CMFSGraphicsPort::FrameArc(const qel_SMFSRect& rect, int32_t startAngle, int32_t arcAngle)
{
    // The arc as a polyline: angles clockwise from twelve o'clock.
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    const double rx = (rect.right - rect.left) / 2.0;
    const double ry = (rect.bottom - rect.top) / 2.0;
    const int32_t steps = 16;
    qel_SMFSPoint previous{};
    for (int32_t i = 0; i <= steps; ++i) {
        // Computed in floating point, so short arcs keep their fractional steps. In a rectangle 40
        // wide and 20 high at 0, 0, start 0 and arc 90 run from (20, 0) to (40, 10). A negative
        // arc runs anticlockwise.
        const double degrees = startAngle + arcAngle * static_cast<double>(i) / steps;
        const double radians = degrees * 3.14159265358979 / 180.0;
        const qel_SMFSPoint p{static_cast<int32_t>(std::lround(cx + rx * std::sin(radians))),
                          static_cast<int32_t>(std::lround(cy - ry * std::cos(radians)))};
        // The first pass only fixes the starting point, so 17 points make 16 strokes.
        if (i > 0)
            mPort->DrawLine(Pixel(previous), Pixel(p));
        previous = p;
    }
}

void qel_CMFSGraphicsPort::EraseRect(const qel_SMFSRect& rect)
{
    qel_SPortState& state = mPort->GetState();
    const qel_CColor fore = state.foreColor;
    // The rectangle is painted in the fore colour, so the back colour stands in for it during the
    // call.
    state.foreColor = state.backColor;
    mPort->PaintRect(PixelRect(rect));
    state.foreColor = fore;
}

void qel_CMFSGraphicsPort::XorLine(qel_SMFSPoint from, qel_SMFSPoint to)
{
    qel_SPenState& pen = mPort->GetState().pen;
    const int32_t mode = pen.mode;
    // Drawing the same line a second time in this mode restores the pixels beneath. The pen's size
    // is used as it stands.
    pen.mode = kPenXor;
    mPort->DrawLine(Pixel(from), Pixel(to));
    pen.mode = mode;
}

void qel_CMFSGraphicsPort::HiliteRect(const qel_SMFSRect& rect)
{
    qel_SPortState& state = mPort->GetState();
    const qel_CColor fore = state.foreColor;
    // Looked up at each call, so a changed scheme shows at the next highlight.
    state.foreColor = GetColorScheme().GetHiliteColor();
    mPort->PaintRect(PixelRect(rect));
    state.foreColor = fore;
}

bool qel_CMFSGraphicsPort::GetDrawBounds(qel_SMFSRect& bounds)
{
    const qel_SPixelRect clip = mPort->GetClip().GetPixelBounds();
    const qel_SPixelRect port = mPort->GetBounds();
    // The overlap of clip and port: 50 to 200 and 0 to 120 give 50 to 120. When they do not meet,
    // an edge passes its opposite, and the answer is still true.
    bounds = qel_SMFSRect{std::max(clip.left, port.left), std::max(clip.top, port.top), std::min(clip.right, port.right),
                      std::min(clip.bottom, port.bottom)};
    return true;
}

uint32_t qel_CMFSGraphicsPort::TickCount() { return static_cast<uint32_t>(qel_UClock::GetTicks()); }

void qel_CMFSGraphicsPort::Beep()
{
    // The installed sound service beeps (none in headless runs).
    qel_MSoundService* service = qel_MSoundService::Install(nullptr);
    // Installing null hands back the current service but also removes it, so it must be put back
    // at once, before anything else asks for it.
    qel_MSoundService::Install(service);
    if (service != nullptr)
        service->Beep();
}

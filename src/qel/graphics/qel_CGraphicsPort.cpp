/*
 * Draws shapes, text, stamps and copied images in software, into rows of 32-bit pixels fetched
 * with GetScanLine. Shape methods snapshot the pen with MakePaint, cut the shape into horizontal
 * spans and pass them through FillSpan and ForEachClippedPixel to FillRun; text, stamps and
 * CopyBits use the same clipper with their own blend. Coordinates are the port's own, and mOrigin
 * is subtracted to index a row. Changed areas gather in one dirty rectangle in surface coordinates
 * until TakeDirtyRect hands it over. A 1-bit port has the same pixel layout, but Quantize reduces
 * colours to black or white.
 */
#include "qel_CGraphicsPort.h"

#include "qel_CPixelPattern.h"
#include "qel_CShapeStamps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// One byte per row from the top, with the highest bit as the leftmost pixel; FillRun reads them in
// that order. The order of the entries matters, because GetSystemPattern indexes them by number.
constexpr std::array<qel_Pattern, 8> kSystemPatterns = {{
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, // solid
    {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}, // dark grey
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, // grey
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, // light grey
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}, // sparse dots
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // diagonal lines
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // horizontal lines
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, // vertical lines
}};

// Pixels are laid out as alpha, red, green, blue from the high byte down, and alpha is kept at
// full throughout.
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kBlackPixel = 0xFF000000u;
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;

// Shared by Install and Get and not owned: nothing here deletes it, so the factory must outlive
// its time as the installed one.
qel_MPortFactory* sFactory = nullptr;

uint32_t ToPixel(const qel_CColor& colour)
{
    return kOpaque | (uint32_t{colour.GetRed8()} << 16) | (uint32_t{colour.GetGreen8()} << 8) | colour.GetBlue8();
}

qel_CColor FromPixel(uint32_t pixel)
{
    return qel_CColor::From8Bit(static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                static_cast<uint8_t>(pixel));
}

uint32_t Invert(uint32_t pixel)
{
    // Leaves the alpha byte alone, so black and white swap exactly on a 1-bit port and a second
    // inversion restores the pixel.
    return pixel ^ 0x00FFFFFFu;
}

// Per component: a + (b - a) * weight / 255, rounded.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight)
{
    uint32_t result = kOpaque;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t ca = static_cast<int32_t>((a >> shift) & 0xFF);
        const int32_t cb = static_cast<int32_t>((b >> shift) & 0xFF);
        // The 127 takes the sign of the difference because integer division truncates towards
        // zero; without that, fades to a darker colour would round differently from fades to a
        // lighter one. From 200 to 100 at weight 128: (-12800 - 127) / 255 = -50, giving 150.
        const int32_t c = ca + ((cb - ca) * static_cast<int32_t>(weight) + (cb >= ca ? 127 : -127)) / 255;
        result |= static_cast<uint32_t>(c) << shift;
    }
    return result;
}

// Takes the minimum of each component separately, so the result can be a colour that neither input
// has: red with green gives black.
uint32_t Darker(uint32_t a, uint32_t b)
{
    uint32_t result = kOpaque;
    for (int shift = 0; shift <= 16; shift += 8) {
        result |= std::min((a >> shift) & 0xFF, (b >> shift) & 0xFF) << shift;
    }
    return result;
}

// The weights add up to 100, so the limit is a lightness of 128 scaled by 100. Grey 127 gives
// 12700 and is dark; grey 128 gives 12800 and is not.
bool IsDark(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF;
    const uint32_t g = (pixel >> 8) & 0xFF;
    const uint32_t b = pixel & 0xFF;
    // The lightness weights of qel_CColor, in integers.
    return 24 * r + 65 * g + 11 * b < 100 * 128;
}

int32_t RoundedInset(double radius, double dy)
{
    // Keeps the value under the square root positive; at or past the tip of the ellipse the inset
    // is the whole radius.
    if (dy <= -1.0 || dy >= 1.0) {
        return static_cast<int32_t>(radius);
    }
    // The inset is never negative, so truncation rounds it (and stays out of libm).
    return static_cast<int32_t>(radius - radius * std::sqrt(1.0 - dy * dy) + 0.5);
}

// The inset of row i (from the top) from each side of a rounded rectangle of the given
// height whose corners have the radii (rx, ry); an oval is the rectangle with radii of
// half its size.
int32_t RowInset(int32_t height, double rx, double ry, int32_t i)
{
    // Square corners have no inset, and leaving here also keeps a zero ry out of the divisions
    // below.
    if (rx <= 0.0 || ry <= 0.0) {
        return 0;
    }
    // The curve is sampled at the middle of the row, which makes top and bottom mirror each other.
    // For height 10 and radii of 5, row 0 gives dy = -0.9 and an inset of 3, and row 9 gives dy =
    // 0.9 and 3 again.
    const double centre = i + 0.5;
    if (centre < ry) {
        return RoundedInset(rx, (centre - ry) / ry);
    }
    if (centre > height - ry) {
        return RoundedInset(rx, (centre - (height - ry)) / ry);
    }
    return 0;
}

bool IsEmptyRect(const qel_SPixelRect& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

} // namespace

// Entries count from 1, so entry 3 is index 2, the grey. A number outside 1 to 8 falls back to
// solid rather than failing.
const qel_Pattern& GetSystemPattern(int32_t entry)
{
    if (entry < 1 || entry > 8) {
        return kSystemPatterns[0];
    }
    return kSystemPatterns[static_cast<size_t>(entry - 1)];
}

// The pen as one drawing call needs it, with colours already quantized for the port's depth. After
// MakePaint exactly one of pattern and pixelPattern is set. Both are borrowed pointers, and
// pattern points into mState, so a paint must not outlive the call or a change of the pen.
struct qel_CGraphicsPort::SPaint {
    uint32_t fore = 0;
    uint32_t back = 0;
    int32_t mode = kPenCopy;
    const qel_Pattern* pattern = nullptr;
    const qel_CPixelPattern* pixelPattern = nullptr;
    // Lets FillRun fill a whole run at once; it stays false for a pixel pattern, whose colour can
    // differ from pixel to pixel.
    bool solid = false;
};

// Negative sizes become 0, and a depth other than 1 becomes 32. The starting clip spans the 16-bit
// coordinate range, so at first the surface bounds are what limits drawing.
qel_CGraphicsPort::qel_CGraphicsPort(int32_t width, int32_t height, int32_t depth)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mDepth(depth == 1 ? 1 : 32),
      mClip(qel_CRegion::FromPixelRect(qel_SPixelRect{-32768, -32768, 32767, 32767}))
{
    // Called for its side effect: it sets the dirty extents to their empty state, and the returned
    // rectangle is dropped.
    TakeDirtyRect();
}

qel_CGraphicsPort::~qel_CGraphicsPort() = default;

// Changes just the limits used for clipping. GetScanLine must be able to supply rows of the new
// size before anything is drawn. The origin, the clip and the dirty extents stay as they were.
void qel_CGraphicsPort::SetPixelSize(int32_t width, int32_t height)
{
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
}

// The surface's rectangle in port coordinates, with the origin as its top left. Far edges are
// clamped to 16 bits: an origin of 32000 and a width of 1000 end at 32767, not at a wrapped
// negative number.
qel_SPixelRect qel_CGraphicsPort::GetBounds() const
{
    const auto clamp16 = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    return qel_SPixelRect{mOrigin.v, mOrigin.h, clamp16(mOrigin.v + mHeight), clamp16(mOrigin.h + mWidth)};
}

// Moves no pixels; it changes which port coordinate falls on the surface's top-left pixel. The
// clip is held in port coordinates, so it shifts relative to the surface. Note that the point
// stores v before h, the reverse of the parameters.
void qel_CGraphicsPort::SetOrigin(int16_t h, int16_t v)
{
    mOrigin = qel_SPixelPoint{v, h};
}

void qel_CGraphicsPort::SetClip(const qel_CRegion& clip)
{
    mClip = clip;
}

uint32_t qel_CGraphicsPort::Quantize(uint32_t pixel) const
{
    if (mDepth != 1) {
        return pixel;
    }
    return IsDark(pixel) ? kBlackPixel : kWhitePixel;
}

// A mode outside the range from kPenCopy to kPenBitClear is treated as kPenCopy. A pixel pattern
// that isn't empty wins over the bit pattern.
qel_CGraphicsPort::SPaint qel_CGraphicsPort::MakePaint() const
{
    SPaint paint;
    paint.fore = Quantize(ToPixel(mState.foreColor));
    paint.back = Quantize(ToPixel(mState.backColor));
    paint.mode = (mState.pen.mode >= kPenCopy && mState.pen.mode <= kPenBitClear) ? mState.pen.mode : kPenCopy;
    if (mState.pen.pixelPattern != nullptr && !mState.pen.pixelPattern->IsEmpty()) {
        paint.pixelPattern = mState.pen.pixelPattern;
    } else {
        paint.pattern = &mState.pen.pattern;
        paint.solid = mState.pen.pattern == SolidPattern;
    }
    return paint;
}

// Takes surface coordinates, with x1 exclusive and y a single row. The extents form one bounding
// box, so marking the first and last rows of a block covers everything between them.
void qel_CGraphicsPort::MarkDirty(int32_t x0, int32_t y, int32_t x1)
{
    mDirtyLeft = std::min(mDirtyLeft, x0);
    mDirtyRight = std::max(mDirtyRight, x1);
    mDirtyTop = std::min(mDirtyTop, y);
    mDirtyBottom = std::max(mDirtyBottom, y + 1);
}

// Hands over the collected area and starts afresh, so a second call with no drawing in between
// finds nothing and returns a default rectangle.
qel_SPixelRect qel_CGraphicsPort::TakeDirtyRect()
{
    qel_SPixelRect dirty;
    if (mDirtyLeft < mDirtyRight && mDirtyTop < mDirtyBottom) {
        dirty = qel_SPixelRect{static_cast<int16_t>(mDirtyTop), static_cast<int16_t>(mDirtyLeft),
                               static_cast<int16_t>(mDirtyBottom), static_cast<int16_t>(mDirtyRight)};
    }
    // The extremes are inverted on purpose: the first MarkDirty replaces all four through min and
    // max, with no separate flag for an empty state.
    mDirtyLeft = std::numeric_limits<int32_t>::max();
    mDirtyTop = std::numeric_limits<int32_t>::max();
    mDirtyRight = std::numeric_limits<int32_t>::min();
    mDirtyBottom = std::numeric_limits<int32_t>::min();
    return dirty;
}

void qel_CGraphicsPort::Flush()
{
}

// Cuts the half-open span x0 to x1 on row y down to the surface and then to the clip, calling
// blend once for each piece that is left. Blend gets the surface row but port coordinates, so it
// must subtract mOrigin.h to index. With an origin of 100 and a width of 50, a span from 90 to 120
// becomes 100 to 120, which is indices 0 to 19.
template <typename Blend>
void qel_CGraphicsPort::ForEachClippedPixel(int32_t y, int32_t x0, int32_t x1, Blend blend)
{
    if (y < mOrigin.v || y >= mOrigin.v + mHeight) {
        return;
    }
    x0 = std::max(x0, int32_t{mOrigin.h});
    x1 = std::min(x1, mOrigin.h + mWidth);
    if (x0 >= x1) {
        return;
    }
    // Bands hold rows with identical spans, so one lookup serves the row. No band means that the
    // clip has nothing here.
    const qel_CRegion::SBand* band = mClip.FindBand(y);
    if (band == nullptr) {
        return;
    }
    const std::span<const int32_t> clip = mClip.GetSpans(*band);
    uint32_t* row = GetScanLine(y - mOrigin.v);
    // The clip's numbers come in pairs, a start and an exclusive end.
    for (size_t i = 0; i + 1 < clip.size(); i += 2) {
        const int32_t a = std::max(x0, clip[i]);
        const int32_t b = std::min(x1, clip[i + 1]);
        if (a >= b) {
            continue;
        }
        // The whole piece is marked, even if blend then leaves some of its pixels unchanged.
        MarkDirty(a - mOrigin.h, y - mOrigin.v, b - mOrigin.h);
        blend(row, a, b);
    }
}

void qel_CGraphicsPort::FillSpan(const SPaint& paint, int32_t y, int32_t x0, int32_t x1)
{
    ForEachClippedPixel(y, x0, x1, [&](uint32_t* row, int32_t a, int32_t b) { FillRun(paint, row, y, a, b); });
}

// Expects a run already clipped by ForEachClippedPixel, since it does no bounds checks of its own.
void qel_CGraphicsPort::FillRun(const SPaint& paint, uint32_t* surfaceRow, int32_t y, int32_t x0, int32_t x1)
{
    const int32_t h = mOrigin.h;
    if (paint.solid && paint.mode == kPenCopy) {
        std::fill(surfaceRow + (x0 - h), surfaceRow + (x1 - h), paint.fore);
        return;
    }
    // Patterns are anchored to port coordinates, not to the shape, so neighbouring shapes join
    // without a seam. The mask with 7 also works for negative coordinates: -1 gives 7. With a
    // pixel pattern all bits are on, so each pixel takes the pattern's colour.
    const uint8_t bits = paint.pattern != nullptr ? (*paint.pattern)[static_cast<size_t>(y & 7)] : 0xFF;
    for (int32_t x = x0; x < x1; ++x) {
        const bool on = ((bits >> (7 - (x & 7))) & 1) != 0;
        uint32_t& pixel = surfaceRow[x - h];
        uint32_t fore = paint.fore;
        if (paint.pixelPattern != nullptr) {
            fore = Quantize(ToPixel(paint.pixelPattern->GetColorAt(x, y)));
        }
        switch (paint.mode) {
        // Copy is the one mode that also writes the pattern's off bits, in the back colour; the
        // others leave those pixels alone.
        case kPenCopy:
            pixel = on ? fore : paint.back;
            break;
        case kPenOr:
            if (on) {
                pixel = fore;
            }
            break;
        // Inverts what is there and ignores the pen's colour. Painting a pixel twice in one call
        // would undo it, which is why the framing methods keep their spans from overlapping.
        case kPenXor:
            if (on) {
                pixel = Invert(pixel);
            }
            break;
        default:
            if (on) {
                pixel = paint.back;
            }
            break;
        }
    }
}

void qel_CGraphicsPort::PaintRect(const qel_SPixelRect& rect)
{
    if (IsEmptyRect(rect)) {
        return;
    }
    const SPaint paint = MakePaint();
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        FillSpan(paint, y, rect.left, rect.right);
    }
}

void qel_CGraphicsPort::FrameRect(const qel_SPixelRect& rect)
{
    const int32_t w = mState.pen.width;
    const int32_t h = mState.pen.height;
    if (IsEmptyRect(rect) || w <= 0 || h <= 0) {
        return;
    }
    // When the pen's two sides meet or overlap there is no hole left, and separate side spans
    // could cover the same pixels twice. A rectangle 10 wide with a pen 5 wide is painted whole.
    if (rect.right - rect.left <= 2 * w || rect.bottom - rect.top <= 2 * h) {
        PaintRect(rect);
        return;
    }
    const SPaint paint = MakePaint();
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        if (y < rect.top + h || y >= rect.bottom - h) {
            FillSpan(paint, y, rect.left, rect.right);
        } else {
            FillSpan(paint, y, rect.left, rect.left + w);
            FillSpan(paint, y, rect.right - w, rect.right);
        }
    }
}

// Returns one inset per row, height entries in all. The pointer is into the cache and lasts until
// its entry is replaced, so a caller may hold the results of the last two calls but not of a
// third.
const int32_t* qel_CGraphicsPort::GetRowInsets(int32_t height, double rx, double ry)
{
    // Point symbols repeat one size many times over: keep the last two shapes' insets. A
    // miss replaces the entry not answered last, so a frame's outer and inner insets
    // stay valid together.
    for (size_t i = 0; i < mInsets.size(); ++i) {
        SInsets& entry = mInsets[i];
        // Comparing doubles exactly is fine here, as the radii are halves of whole numbers, which
        // a double holds without rounding.
        if (entry.height == height && entry.rx == rx && entry.ry == ry) {
            mLastInsets = i;
            return entry.insets.data();
        }
    }
    mLastInsets = 1 - mLastInsets;
    SInsets& entry = mInsets[mLastInsets];
    entry.height = height;
    entry.rx = rx;
    entry.ry = ry;
    entry.insets.resize(static_cast<size_t>(height));
    for (int32_t i = 0; i < height; ++i) {
        entry.insets[static_cast<size_t>(i)] = RowInset(height, rx, ry, i);
    }
    return entry.insets.data();
}

// Corner sizes are full diameters, clamped to the rectangle and then halved, so opposite corners
// can't overlap. A row whose insets meet gives an empty span, which the clipper drops.
void qel_CGraphicsPort::PaintRounded(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight)
{
    if (IsEmptyRect(rect)) {
        return;
    }
    const double rx = std::clamp(ovalWidth, 0, rect.right - rect.left) / 2.0;
    const double ry = std::clamp(ovalHeight, 0, rect.bottom - rect.top) / 2.0;
    const SPaint paint = MakePaint();
    const int32_t* insets = GetRowInsets(rect.bottom - rect.top, rx, ry);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const int32_t inset = insets[y - rect.top];
        FillSpan(paint, y, rect.left + inset, rect.right - inset);
    }
}

// Paints each row of the outer shape minus the same row of an inner shape that is smaller by the
// pen on each side. A 10 by 10 oval with a pen of 1 has an inner oval of 8 by 8: row 0 is painted
// from 3 to 7 in one piece, while row 5 gets just 0 to 1 and 9 to 10.
void qel_CGraphicsPort::FrameRounded(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight)
{
    const int32_t w = mState.pen.width;
    const int32_t h = mState.pen.height;
    if (IsEmptyRect(rect) || w <= 0 || h <= 0) {
        return;
    }
    const qel_SPixelRect inner{static_cast<int16_t>(rect.top + h), static_cast<int16_t>(rect.left + w),
                               static_cast<int16_t>(rect.bottom - h), static_cast<int16_t>(rect.right - w)};
    // The pen fills the shape completely, so there is no inner outline to leave open.
    if (IsEmptyRect(inner)) {
        PaintRounded(rect, ovalWidth, ovalHeight);
        return;
    }
    const double rx = std::clamp(ovalWidth, 0, rect.right - rect.left) / 2.0;
    const double ry = std::clamp(ovalHeight, 0, rect.bottom - rect.top) / 2.0;
    // The inner corners keep the outer ones' centres, so their radii shrink by the pen and turn
    // square once the pen is thicker than the corner.
    const double innerRx = std::max(rx - w, 0.0);
    const double innerRy = std::max(ry - h, 0.0);
    const SPaint paint = MakePaint();
    // Both lookups come one right after the other, with no further one in the loop, so that both
    // pointers stay valid.
    const int32_t* outerInsets = GetRowInsets(rect.bottom - rect.top, rx, ry);
    const int32_t* innerInsets = GetRowInsets(inner.bottom - inner.top, innerRx, innerRy);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const int32_t inset = outerInsets[y - rect.top];
        const int32_t x0 = rect.left + inset;
        const int32_t x1 = rect.right - inset;
        // Starts as an empty hole at the right end, so rows above and below the inner shape fall
        // into the full-span case.
        int32_t i0 = x1;
        int32_t i1 = x1;
        if (y >= inner.top && y < inner.bottom) {
            const int32_t innerInset = innerInsets[y - inner.top];
            // Holding the hole inside the outer span keeps rounding from making the left and right
            // pieces overlap or stick out.
            i0 = std::max(inner.left + innerInset, x0);
            i1 = std::min(inner.right - innerInset, x1);
        }
        if (i0 >= i1) {
            FillSpan(paint, y, x0, x1);
        } else {
            FillSpan(paint, y, x0, i0);
            FillSpan(paint, y, i1, x1);
        }
    }
}

void qel_CGraphicsPort::PaintOval(const qel_SPixelRect& rect)
{
    PaintRounded(rect, rect.right - rect.left, rect.bottom - rect.top);
}

void qel_CGraphicsPort::FrameOval(const qel_SPixelRect& rect)
{
    FrameRounded(rect, rect.right - rect.left, rect.bottom - rect.top);
}

void qel_CGraphicsPort::PaintRoundRect(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight)
{
    PaintRounded(rect, ovalWidth, ovalHeight);
}

void qel_CGraphicsPort::FrameRoundRect(const qel_SPixelRect& rect, int32_t ovalWidth, int32_t ovalHeight)
{
    FrameRounded(rect, ovalWidth, ovalHeight);
}

// Even-odd scan conversion: in each row the crossings with the edges are sorted and filled in
// pairs, so areas enclosed twice stay open. The last point is joined to the first, and fewer than
// three points paint nothing.
void qel_CGraphicsPort::PaintPolygon(std::span<const qel_SPixelPoint> points)
{
    if (points.size() < 3) {
        return;
    }
    int32_t top = points[0].v;
    int32_t bottom = points[0].v;
    for (const qel_SPixelPoint& p : points) {
        top = std::min<int32_t>(top, p.v);
        bottom = std::max<int32_t>(bottom, p.v);
    }
    const SPaint paint = MakePaint();
    std::vector<double> crossings;
    for (int32_t y = top; y < bottom; ++y) {
        // Points have whole coordinates, so a row's centre never hits a vertex. Each edge is then
        // clearly crossed or not, and the closed outline gives an even number of crossings.
        const double centre = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const qel_SPixelPoint& a = points[i];
            const qel_SPixelPoint& b = points[(i + 1) % points.size()];
            // A horizontal edge crosses no row centre, and it would divide by zero below.
            if (a.v == b.v) {
                continue;
            }
            const double lo = std::min(a.v, b.v);
            const double hi = std::max(a.v, b.v);
            if (centre >= lo && centre < hi) {
                crossings.push_back(a.h + (centre - a.v) * (b.h - a.h) / static_cast<double>(b.v - a.v));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // Pixels whose centre lies between a pair of crossings.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Picks the first pixel whose centre is at or right of the crossing. Crossings at 2.5
            // and 6.5 give 2 and 6, so pixels 2 to 5 are painted: a centre on the left crossing is
            // in, one on the right is out.
            const auto x0 = static_cast<int32_t>(std::ceil(crossings[i] - 0.5));
            const auto x1 = static_cast<int32_t>(std::ceil(crossings[i + 1] - 0.5));
            if (x0 < x1) {
                FillSpan(paint, y, x0, x1);
            }
        }
    }
}

// Joins consecutive points and doesn't return to the first; for a closed outline the points must
// end where they began. All lines are collected before painting, so shared corners are painted
// once. A single point leaves one pen mark.
void qel_CGraphicsPort::FramePolygon(std::span<const qel_SPixelPoint> points)
{
    mSpans.clear();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        AddLineSpans(points[i], points[i + 1]);
    }
    if (points.size() == 1) {
        AddLineSpans(points[0], points[0]);
    }
    PaintCollectedSpans();
}

void qel_CGraphicsPort::PaintRegion(const qel_CRegion& region)
{
    const SPaint paint = MakePaint();
    for (const qel_CRegion::SBand& band : region.GetBands()) {
        const std::span<const int32_t> spans = region.GetSpans(band);
        for (int32_t y = band.top; y < band.bottom; ++y) {
            for (size_t i = 0; i + 1 < spans.size(); i += 2) {
                FillSpan(paint, y, spans[i], spans[i + 1]);
            }
        }
    }
}

// A region 10 pixels square with a pen of 1 keeps an interior of 8 by 8 and paints the ring around
// it. Neighbours are tested along the two axes, not diagonally.
void qel_CGraphicsPort::FrameRegion(const qel_CRegion& region)
{
    const int32_t w = mState.pen.width;
    const int32_t h = mState.pen.height;
    if (region.IsEmpty() || w <= 0 || h <= 0) {
        return;
    }
    // The interior keeps the pixels whose neighbours up to the pen's size away on every
    // side are in the region too; the frame is the rest.
    qel_CRegion interior = region;
    // Each distance up to the pen's size must be tested, not just the largest: with a pen of 3, a
    // shift of 3 alone would jump over a gap one pixel wide and leave its edge unframed. It is
    // always the original region that is shifted, not the shrinking interior.
    for (int32_t k = 1; k <= w; ++k) {
        for (const int32_t dh : {k, -k}) {
            qel_CRegion moved = region;
            moved.OffsetPixels(dh, 0);
            interior.Intersect(moved);
        }
    }
    for (int32_t k = 1; k <= h; ++k) {
        for (const int32_t dv : {k, -k}) {
            qel_CRegion moved = region;
            moved.OffsetPixels(0, dv);
            interior.Intersect(moved);
        }
    }
    qel_CRegion frame = region;
    frame.Subtract(interior);
    PaintRegion(frame);
}

// Appends to mSpans without painting, so the caller clears the list first and calls
// PaintCollectedSpans afterwards. The pen hangs right and down from each point, and both ends are
// included.
void qel_CGraphicsPort::AddLineSpans(const qel_SPixelPoint& from, const qel_SPixelPoint& to)
{
    const int32_t w = mState.pen.width;
    const int32_t h = mState.pen.height;
    if (w <= 0 || h <= 0) {
        return;
    }
    int32_t x = from.h;
    int32_t y = from.v;
    // Straight lines need one span per row instead of one per step. From 2 to 5 with a pen 1 wide,
    // the span is 2 to 6, four pixels.
    if (from.v == to.v || from.h == to.h) {
        const int32_t x0 = std::min(from.h, to.h);
        const int32_t x1 = std::max(from.h, to.h) + w;
        const int32_t y0 = std::min(from.v, to.v);
        const int32_t y1 = std::max(from.v, to.v) + h;
        for (int32_t row = y0; row < y1; ++row) {
            mSpans.push_back(SSpan{row, x0, x1});
        }
        return;
    }
    // Bresenham's walk from one end to the other; the pen's rectangle at each step.
    const int32_t dx = std::abs(to.h - from.h);
    // Kept negative so that a single error term serves both axes.
    const int32_t dy = -std::abs(to.v - from.v);
    const int32_t sx = from.h < to.h ? 1 : -1;
    const int32_t sy = from.v < to.v ? 1 : -1;
    int32_t error = dx + dy;
    for (;;) {
        for (int32_t row = y; row < y + h; ++row) {
            mSpans.push_back(SSpan{row, x, x + w});
        }
        if (x == to.h && y == to.v) {
            break;
        }
        // Fixed before either test, so that one step can move on both axes. From (0, 0) to (3, 1)
        // the error starts at 2 and the walk visits (0, 0), (1, 0), (2, 1) and (3, 1).
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// Pen marks of neighbouring steps overlap heavily. Sorting by row and start and then merging makes
// each pixel get painted once, which the inverting mode depends on. Touching spans merge too: 0 to
// 3, 2 to 5 and 5 to 6 become 0 to 6.
void qel_CGraphicsPort::PaintCollectedSpans()
{
    std::sort(mSpans.begin(), mSpans.end(),
              [](const SSpan& a, const SSpan& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    const SPaint paint = MakePaint();
    size_t i = 0;
    while (i < mSpans.size()) {
        SSpan merged = mSpans[i++];
        while (i < mSpans.size() && mSpans[i].y == merged.y && mSpans[i].x0 <= merged.x1) {
            merged.x1 = std::max(merged.x1, mSpans[i].x1);
            ++i;
        }
        FillSpan(paint, merged.y, merged.x0, merged.x1);
    }
    mSpans.clear();
}

void qel_CGraphicsPort::DrawLine(const qel_SPixelPoint& from, const qel_SPixelPoint& to)
{
    mSpans.clear();
    AddLineSpans(from, to);
    PaintCollectedSpans();
}

// RenderText supplies one coverage byte per pixel, in rows without padding, placed relative to the
// given point. Text mode 2 inverts, 3 draws in the back colour, and others use the fore colour;
// the background between the letters is left untouched.
void qel_CGraphicsPort::DrawText(std::string_view text, const qel_SPixelPoint& point)
{
    if (text.empty()) {
        return;
    }
    qel_STextMask mask;
    RenderText(text, mState.text, mask);
    // Checks the mask before indexing it: the sizes must be positive before the casts to size_t,
    // and the coverage must hold all the rows.
    if (mask.width <= 0 || mask.height <= 0 ||
        mask.coverage.size() < static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height)) {
        return;
    }
    const uint32_t fore = Quantize(ToPixel(mState.foreColor));
    const uint32_t back = Quantize(ToPixel(mState.backColor));
    const int32_t mode = mState.text.mode;
    const int32_t left = point.h + mask.left;
    for (int32_t row = 0; row < mask.height; ++row) {
        const uint8_t* coverage = mask.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(mask.width);
        const int32_t y = point.v + mask.top + row;
        ForEachClippedPixel(y, left, left + mask.width, [&](uint32_t* pixels, int32_t a, int32_t b) {
            for (int32_t x = a; x < b; ++x) {
                const uint32_t weight = coverage[x - left];
                if (weight == 0) {
                    continue;
                }
                uint32_t& pixel = pixels[x - mOrigin.h];
                if (mode == 2) {
                    // Inverting can't be partial, so coverage is cut at half, as it is for 1-bit
                    // ports below.
                    if (weight >= 128) {
                        pixel = Invert(pixel);
                    }
                } else {
                    const uint32_t ink = mode == 3 ? back : fore;
                    // Blending would make greys that a 1-bit port can't hold, so there a pixel
                    // takes the ink at half coverage or more and otherwise stays as it is.
                    pixel = mDepth == 1 ? (weight >= 128 ? ink : pixel) : Mix(pixel, ink, weight);
                }
            }
        });
    }
}

int32_t qel_CGraphicsPort::TextWidth(std::string_view text)
{
    return text.empty() ? 0 : MeasureText(text, mState.text);
}

qel_CFontMetrics qel_CGraphicsPort::GetFontMetrics()
{
    return MeasureFont(mState.text);
}

// Returns a byte offset into the text, not a count of characters, and never one inside a
// character. If not even the first character fits, it is 0.
size_t qel_CGraphicsPort::PixelToChar(std::string_view text, int32_t width)
{
    if (width < 1 || text.empty()) {
        return 0;
    }
    // Character boundaries of the UTF-8 text, then the longest prefix that fits; prefix
    // widths grow with the prefix, so a binary search finds it.
    std::vector<size_t> ends;
    for (size_t i = 1; i <= text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character, so a boundary is where the next byte
        // isn't one. For a one-byte letter followed by a two-byte one, ends is 1 and 3.
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ends.push_back(i);
        }
    }
    size_t lo = 0;
    size_t hi = ends.size();
    while (lo < hi) {
        // lo counts characters known to fit, and prefixes longer than hi don't. Rounding up makes
        // lo advance when the two are one apart, and keeps mid at 1 or more for the index below.
        const size_t mid = (lo + hi + 1) / 2;
        if (MeasureText(text.substr(0, ends[mid - 1]), mState.text) <= width) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo == 0 ? 0 : ends[lo - 1];
}

// Copies the stamp's runs as they are, without the pen's pattern or mode, though still clipped.
void qel_CGraphicsPort::PaintStamp(const qel_CPixelStamp& stamp, int32_t left, int32_t top)
{
    // The converted pixels are kept in the stamp itself, despite the const reference, and rebuilt
    // when it is painted on a port of another depth. Repeated stamps then cost little more than a
    // copy.
    if (stamp.mPixelsDepth != mDepth) {
        stamp.mPixels.clear();
        for (const qel_CColor& colour : stamp.GetColours())
            stamp.mPixels.push_back(Quantize(ToPixel(colour)));
        stamp.mPixelsDepth = mDepth;
    }
    const std::vector<uint32_t>& pixels = stamp.mPixels;
    for (const qel_CPixelStamp::SRun& run : stamp.GetRuns()) {
        const int32_t x0 = left + run.x0;
        ForEachClippedPixel(top + run.y, x0, left + run.x1, [&](uint32_t* row, int32_t a, int32_t b) {
            // Skips the pixels clipped off at the left. With left 10, run.x0 2 and run.first 40,
            // the run starts at 12; if the clip starts at 15, copying begins at pixel 43.
            const auto from = pixels.begin() + static_cast<ptrdiff_t>(run.first + static_cast<size_t>(a - x0));
            std::copy(from, from + (b - a), row + (a - mOrigin.h));
        });
    }
}

// Points off the surface read as white. The clip plays no part, here or in SetPixel.
qel_CColor qel_CGraphicsPort::GetPixel(int32_t h, int32_t v) const
{
    const int32_t x = h - mOrigin.h;
    const int32_t y = v - mOrigin.v;
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return qel_CColor(0xFFFF, 0xFFFF, 0xFFFF);
    }
    return FromPixel(GetScanLine(y)[x]);
}

void qel_CGraphicsPort::SetPixel(int32_t h, int32_t v, const qel_CColor& colour)
{
    const int32_t x = h - mOrigin.h;
    const int32_t y = v - mOrigin.v;
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return;
    }
    GetScanLine(y)[x] = Quantize(ToPixel(colour));
    MarkDirty(x, y, x + 1);
}

// Covers the whole surface regardless of origin and clip. The two marks for the first and last
// rows are enough to make all of it dirty.
void qel_CGraphicsPort::EraseAll(const qel_CColor& colour)
{
    const uint32_t pixel = Quantize(ToPixel(colour));
    for (int32_t y = 0; y < mHeight; ++y) {
        uint32_t* row = GetScanLine(y);
        std::fill(row, row + mWidth, pixel);
    }
    if (mWidth > 0 && mHeight > 0) {
        MarkDirty(0, 0, mWidth);
        MarkDirty(0, mHeight - 1, mWidth);
    }
}

// Scales by nearest pixel and clips to this port. Destination pixels that map outside the source
// surface keep their value, and the mode numbers are separate from the pen's.
void qel_CGraphicsPort::CopyBits(const qel_CGraphicsPort& source, const qel_SPixelRect& sourceRect,
                                 const qel_SPixelRect& destinationRect, int32_t mode)
{
    if (IsEmptyRect(sourceRect) || IsEmptyRect(destinationRect)) {
        return;
    }
    // 64 bits, because an offset times a size can reach about 65535 * 65535, more than an int32_t
    // holds.
    const int64_t sw = sourceRect.right - sourceRect.left;
    const int64_t sh = sourceRect.bottom - sourceRect.top;
    const int64_t dw = destinationRect.right - destinationRect.left;
    const int64_t dh = destinationRect.bottom - destinationRect.top;
    const uint32_t back = Quantize(ToPixel(mState.backColor));
    for (int32_t y = destinationRect.top; y < destinationRect.bottom; ++y) {
        // Division truncates, so enlarging repeats pixels: from 10 rows to 20, destination rows 0
        // and 1 both read row 0, and rows 2 and 3 read row 1.
        const auto sy = static_cast<int32_t>(sourceRect.top + (y - destinationRect.top) * sh / dh) - source.mOrigin.v;
        if (sy < 0 || sy >= source.mHeight) {
            continue;
        }
        const uint32_t* sourceRow = source.GetScanLine(sy);
        ForEachClippedPixel(y, destinationRect.left, destinationRect.right, [&](uint32_t* row, int32_t a, int32_t b) {
            for (int32_t x = a; x < b; ++x) {
                const auto sx =
                    static_cast<int32_t>(sourceRect.left + (x - destinationRect.left) * sw / dw) - source.mOrigin.h;
                if (sx < 0 || sx >= source.mWidth) {
                    continue;
                }
                const uint32_t s = sourceRow[sx];
                uint32_t& pixel = row[x - mOrigin.h];
                switch (mode) {
                case 1:
                    pixel = Quantize(Darker(pixel, s));
                    break;
                case 2:
                    // The source is inverted first, so black source pixels flip the destination
                    // and white ones leave it alone.
                    pixel = Quantize(pixel ^ (~s & 0x00FFFFFFu));
                    break;
                case 3:
                    // Dark source pixels erase to the back colour, and light ones change nothing.
                    if (IsDark(s)) {
                        pixel = back;
                    }
                    break;
                default:
                    pixel = Quantize(s);
                    break;
                }
            }
        });
    }
}

// Moves the contents by -dx and -dy, ignoring the clip. With dy = 10 in a surface 100 rows high,
// rows 0 to 89 receive rows 10 to 99, and rows 90 to 99 keep their old pixels for the caller to
// repaint. A shift as large as the area does nothing.
void qel_CGraphicsPort::ScrollPixels(const qel_SPixelRect& rect, int32_t dx, int32_t dy)
{
    // From here on these are surface coordinates, cut to the surface so that neither source nor
    // destination leaves it.
    const int32_t left = std::max<int32_t>(rect.left - mOrigin.h, 0);
    const int32_t top = std::max<int32_t>(rect.top - mOrigin.v, 0);
    const int32_t right = std::min<int32_t>(rect.right - mOrigin.h, mWidth);
    const int32_t bottom = std::min<int32_t>(rect.bottom - mOrigin.v, mHeight);
    const int32_t width = right - left - std::abs(dx);
    const int32_t height = bottom - top - std::abs(dy);
    if (width <= 0 || height <= 0 || (dx == 0 && dy == 0)) {
        return;
    }
    // Destination columns and rows; the source is dx and dy further on. The rows go in the
    // order that reads each source row before it is overwritten; within a row memmove
    // copes with the overlap.
    const int32_t x0 = dx >= 0 ? left : left - dx;
    const int32_t y0 = dy >= 0 ? top : top - dy;
    const auto bytes = static_cast<size_t>(width) * sizeof(uint32_t);
    for (int32_t i = 0; i < height; ++i) {
        // Top down when the contents move up, bottom up when they move down. With dy = -10, row 99
        // takes row 89 before row 89 is itself overwritten.
        const int32_t y = dy >= 0 ? y0 + i : y0 + height - 1 - i;
        std::memmove(GetScanLine(y) + x0, GetScanLine(y + dy) + x0 + dx, bytes);
    }
    MarkDirty(x0, y0, x0 + width);
    MarkDirty(x0, y0 + height - 1, x0 + width);
}

// Turns by 90 degrees, so widths pair with heights; where sizes don't match, just the common part
// is written. Origins and clip are ignored. For a source 3 wide and 2 high, the top-left pixel
// comes from (0, 1) clockwise and from (2, 0) the other way.
void qel_CGraphicsPort::CopyTurned(const qel_CGraphicsPort& source, bool clockwise)
{
    const int32_t width = std::min(mWidth, source.mHeight);
    const int32_t height = std::min(mHeight, source.mWidth);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = GetScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
            // Clockwise, the source's bottom-left pixel comes to the top-left.
            const int32_t sx = clockwise ? y : source.mWidth - 1 - y;
            const int32_t sy = clockwise ? source.mHeight - 1 - x : x;
            row[x] = Quantize(source.GetScanLine(sy)[sx]);
        }
    }
    if (width > 0 && height > 0) {
        MarkDirty(0, 0, width);
        MarkDirty(0, height - 1, width);
    }
}

// Returns the factory that was installed before, so a caller can put it back later. Passing null
// uninstalls, after which Get throws.
qel_MPortFactory* qel_MPortFactory::Install(qel_MPortFactory* factory)
{
    return std::exchange(sFactory, factory);
}

qel_MPortFactory& qel_MPortFactory::Get()
{
    if (sFactory == nullptr) {
        throw std::logic_error("no offscreen surfaces: the platform layer has not installed its port factory");
    }
    return *sFactory;
}

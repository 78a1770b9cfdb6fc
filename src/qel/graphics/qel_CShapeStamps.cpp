/*
 * Draws a repeated symbol by copying pixels: Draw decides whether a shape qualifies, Find looks up
 * or makes the stamp for its pixel size, and Capture records that stamp from a trial drawing. The
 * stamp list and the facts about the last shape carry over from one Draw call to the next. When a
 * shape does not qualify or its stamp proves unusable, the shape's own Draw does the work. Stamps
 * are found by the shape's address and pixel size, so a shape altered between calls would still be
 * painted with its old pixels.
 */
#include "qel_CShapeStamps.h"

#include "qel_CBoundedShape.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CGraphicsPort.h"
#include "qel_COffscreenBitmap.h"

#include <cmath>

// Comparing two surfaces finds the painted pixels without a mask: an untouched pixel reads white
// on one and black on the other, an opaque one reads the same on both. draw runs twice and must
// paint alike each time. A drawing that paints nothing still answers true, with no runs, so
// callers test IsEmpty as well.
bool qel_CPixelStamp::Capture(int32_t width, int32_t height, const std::function<void(qel_CGraphicsContext&)>& draw)
{
    mRuns.clear();
    mColours.clear();
    mPixels.clear();
    // Pixel values converted from earlier colours must not outlive those colours.
    mPixelsDepth = 0;
    if (width <= 0 || height <= 0)
        return false;
    const qel_CRect rect(0, 0, width, height);
    const qel_CColor white(0xFFFF, 0xFFFF, 0xFFFF);
    const qel_CColor black(0, 0, 0);
    qel_COffscreenBitmap onWhite(rect, 32);
    qel_COffscreenBitmap onBlack(rect, 32);
    onWhite.GetPort().EraseAll(white);
    onBlack.GetPort().EraseAll(black);
    for (qel_COffscreenBitmap* bitmap : {&onWhite, &onBlack}) {
        // Canvas and context end with each pass, before the pixels are read back below.
        qel_CDeviceBitmapCanvas canvas(*bitmap);
        qel_CGraphicsContext context(canvas);
        draw(context);
    }
    // A pixel left white on white or black on black may still have been painted so: the
    // other surface tells.
    for (int32_t y = 0; y < height; ++y) {
        int32_t x = 0;
        while (x < width) {
            const qel_CColor a = onWhite.GetPort().GetPixel(x, y);
            const qel_CColor b = onBlack.GetPort().GetPixel(x, y);
            const bool painted = !(a == white) || !(b == black);
            if (!painted) {
                ++x;
                continue;
            }
            // Inverting paint, for example, leaves black on the white surface and white on the
            // black one. One such pixel rules out the whole stamp, so the runs gathered so far are
            // dropped too.
            if (!(a == b)) {
                mRuns.clear();
                mColours.clear();
                return false;
            }
            // A run goes on only while the row is the same and no gap came between; x1 is one past
            // its last pixel. Painted pixels 2, 3 and 6 of a row give the runs [2, 4) and [6, 7),
            // whose first colours lie 0 and 2 places on from where the row began.
            if (mRuns.empty() || mRuns.back().y != y || mRuns.back().x1 != x)
                mRuns.push_back({y, x, x, mColours.size()});
            mColours.push_back(a);
            mRuns.back().x1 = ++x;
        }
    }
    return true;
}

struct qel_CShapeStamps::SImpl {
    struct SEntry {
        const qel_CShape* shape;
        int32_t width;
        int32_t height;
        // False marks a size whose capture failed or came out empty; Draw then falls back to the
        // shape itself.
        bool usable;
        qel_CPixelStamp stamp;
    };
    std::vector<SEntry> entries;
    // What the last shape drawn is, so that a run of one symbol asks once.
    const qel_CShape* lastShape = nullptr;
    const qel_CBoundedShape* lastBounded = nullptr;
    bool lastOval = false;
    bool lastStampable = false;

    // The returned reference points into entries and holds only until the next call, which may add
    // an entry and move the others.
    const SEntry& Find(const qel_CBoundedShape& shape, bool oval, const qel_CPoint& size, int32_t width, int32_t height)
    {
        // Flags, colours and pen are not compared; the key relies on the shape staying as it was.
        for (const SEntry& entry : entries)
            if (entry.shape == &shape && entry.width == width && entry.height == height)
                return entry;
        SEntry entry{&shape, width, height, false, {}};
        // Placed so that the centred rectangle is the whole surface: on an unscaled plane
        // its left is the centre less round((size - 1) / 2).
        const qel_CPoint centre(std::round((width - 1) * 0.5), std::round((height - 1) * 0.5));
        entry.usable = entry.stamp.Capture(width, height, [&](qel_CGraphicsContext& context) {
            // A width of 4 puts the centre at round(1.5) = 2 and the left edge at 2 - 2 = 0. If
            // the rectangle lands elsewhere, returning without painting leaves an empty stamp,
            // which is turned down below.
            const qel_SPixelRect placed = context.MapCenteredRect(centre, size).ToMacRect();
            if (placed.left != 0 || placed.top != 0 || placed.right != width || placed.bottom != height)
                return;
            if (oval)
                context.DrawCenteredOval(centre, size, shape.GetFlags(), shape.GetPenColors(), shape.GetPen());
            else
                context.DrawCenteredRect(centre, size, shape.GetFlags(), shape.GetPenColors(), shape.GetPen());
        });
        // A symbol that painted nothing where it was put (its rectangle landed elsewhere)
        // draws as itself.
        entry.usable = entry.usable && !entry.stamp.IsEmpty();
        // Unusable entries are kept as well, so that a failed capture is not tried again for each
        // copy.
        entries.push_back(std::move(entry));
        return entries.back();
    }
};

qel_CShapeStamps::qel_CShapeStamps() : mImpl(std::make_unique<SImpl>()) {}

qel_CShapeStamps::~qel_CShapeStamps() = default;

size_t qel_CShapeStamps::CountStamps() const { return mImpl->entries.size(); }

void qel_CShapeStamps::Draw(qel_CGraphicsContext& context, qel_CShape& shape)
{
    SImpl& impl = *mImpl;
    if (impl.lastShape != &shape) {
        impl.lastShape = &shape;
        impl.lastBounded = dynamic_cast<const qel_CBoundedShape*>(&shape);
        impl.lastOval = dynamic_cast<const qel_COvalShape*>(&shape) != nullptr;
        impl.lastStampable = impl.lastOval || dynamic_cast<const qel_CRectangleShape*>(&shape) != nullptr;
    }
    const qel_CBoundedShape* bounded = impl.lastBounded;
    const bool oval = impl.lastOval;
    qel_CGraphicsPort* port = context.GetPort();
    // Mapping a unit vector shows the scale of both axes; anything but (1, 1) rules out stamping.
    const qel_CPoint one = context.GetMapping().ScalePoint(qel_CPoint(1.0, 1.0));
    // Patterns are aligned to the surface, not to the shape: a patterned symbol looks
    // different at each place.
    const qel_CPen& pen = shape.GetPen();
    const bool solid = pen.pixelPattern == nullptr && pen.GetSystemPatternEntry() == 1 && !pen.IsOutlineStyle();
    if (bounded == nullptr || !impl.lastStampable || shape.GetAlignment() != kShapeAlignCentered || !solid ||
        port == nullptr || context.IsPictureOrPrinting() || one.x != 1.0 || one.y != 1.0) {
        shape.Draw(context);
        return;
    }
    const qel_CRect& rect = bounded->GetRect();
    const qel_CPoint size(rect.GetWidth(), rect.GetHeight());
    // Nothing to frame or fill, or no area: return before a stamp is made. Written as !(size > 0)
    // so that a NaN size ends here too.
    if ((shape.GetFlags() & kDrawFrameAndFill) == 0 || !(size.x > 0.0) || !(size.y > 0.0))
        return;
    // The same mapping call as in the capture, so the pixel size found here is the one the stamp
    // is checked against.
    const qel_SPixelRect placed = context.MapCenteredRect(shape.GetAnchor(), size).ToMacRect();
    const SImpl::SEntry& entry =
        mImpl->Find(*bounded, oval, size, placed.right - placed.left, placed.bottom - placed.top);
    if (!entry.usable) {
        shape.Draw(context);
        return;
    }
    // Runs are relative to the stamp's top-left, so the placed corner is all that is needed to
    // position them.
    port->PaintStamp(entry.stamp, placed.left, placed.top);
}

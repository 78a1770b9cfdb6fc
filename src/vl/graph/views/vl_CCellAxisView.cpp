/*
 * Lays out and draws a category axis, and maps cells to pixels and back. Ticks, labels and minor
 * cell centres take their places from ValueToPixel, so the scale factor and a cell being dragged
 * move them together. CalcLabelExtents measures the names and keeps the label thickness and the
 * crowded flags until the size changes or CalcThickness asks again; Draw calls it first because
 * the label drawing reads both. Without a cell axis the view behaves as one unnamed cell.
 */
#include "vl_CCellAxisView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "qel_UTextLines.h"
#include "vl_CAxisTracker.h"
#include "vl_CCellAxis.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kCellDragCursor = vl_UResourceIDs::kOpenHandCursor;
constexpr double kTickLength = 4.0;
constexpr double kLabelGap = 5.0;

// The category names of a cell axis (or of its minor cells) in display order.
class CCollectNames : public vl_UNominal::CDoToEachCategoryFunc {
public:
    void operator()(int32_t, const vl_SNominalCategory& category, int32_t, int32_t) override
    {
        names.push_back(category.name);
    }
    std::vector<qel_CString> names;
};

std::vector<qel_CString> CellNames(const vl_CCellAxis* axis)
{
    CCollectNames names;
    if (axis != nullptr)
        axis->DoToEachCell(names);
    // One empty name stands in for an axis without cells, matching GetCellCount, which is at least
    // 1: the single cell still gets its tick.
    if (names.names.empty())
        names.names.emplace_back();
    // The vector is a member of a local object, so a plain return would copy it; the move avoids
    // that.
    return std::move(names.names);
}

std::vector<qel_CString> MinorNames(const vl_CCellAxis* axis)
{
    CCollectNames names;
    // Unlike CellNames this may return an empty list, and the loops over minor labels then do
    // nothing.
    if (axis != nullptr && axis->HasSubCells())
        axis->DoToEachSubCell(names);
    return std::move(names.names);
}

qel_CPoint Measure(const qel_CString& text)
{
    // Measures off screen because the thickness is needed when no drawing context is at hand. The
    // font must be the one DrawLabel uses, or the crowding test would not match what is drawn.
    return qel_CGraphicsContext::MeasureStringOffscreen(text.c_str(), GetDefaultTextFont());
}

} // namespace

// Null when there is no axis or it is of another kind; the callers test for it and fall back to a
// single cell.
vl_CCellAxis* vl_CCellAxisView::GetCellAxis() const { return dynamic_cast<vl_CCellAxis*>(GetAxis()); }

double vl_CCellAxisView::GetScaleFactor() const
{
    return GetAxis() != nullptr ? GetAxis()->GetScaleFactor() : 1.0;
}

int32_t vl_CCellAxisView::GetCellCount() const
{
    const vl_CCellAxis* axis = GetCellAxis();
    return axis != nullptr ? std::max(1, axis->GetCellCount()) : 1;
}

void vl_CCellAxisView::SetOrientation(int32_t orientation)
{
    vl_CAxisView::SetOrientation(orientation);
    // Hands that point the way the scale's low and high ends stretch.
    mLowStretchCursor = orientation == kHorizontal ? 4096 : 4099;
    mHighStretchCursor = orientation == kHorizontal ? 4098 : 4101;
}

double vl_CCellAxisView::GetCellLength()
{
    // A cell's full share of the range: 300 pixels and 3 cells give 100 at scale factor 1.
    return GetRangeLength() / std::max(1, GetCellCount()) * GetScaleFactor();
}

double vl_CCellAxisView::GetCellContentWidth()
{
    // Narrower than the cell's share, which leaves space between neighbours: 300 pixels and 3
    // cells give 0.9 * 300 / 3.5, about 77 of the 100 pixels. A single cell gets 0.9 * 300 / 1.5 =
    // 180.
    return 0.9 * GetRangeLength() / std::max(1.5, GetCellCount() + 0.5) * GetScaleFactor();
}

double vl_CCellAxisView::ValueToPixel(double value)
{
    // The dragged cell sits where the drag put it, unscaled. The value is rounded first, so a
    // fractional value near the cell follows it too.
    if (mDragActive && std::rint(value) == mDragCell)
        return mDragPosition;
    const auto [start, end] = GetPixelRange();
    const double m = (start + end) / 2.0;
    const int32_t n = GetCellCount();
    const int32_t orientation = GetOrientation();
    // The centre of the cell, then stretched about the middle of the range. On a range from 0 to
    // 300 with 3 cells, value 0 gives 50 and value 1 gives 150; at scale factor 2 the first moves
    // to 150 + 2 * (50 - 150) = -50, while the second stays.
    const double d = orientation == kHorizontal || orientation == kVertical
                         ? (value + 0.5) / n * GetRangeLength()
                         : 0.5;
    return m + GetScaleFactor() * (d - m);
}

int32_t vl_CCellAxisView::PixelToCell(double pixel)
{
    const vl_CCellAxis* axis = GetCellAxis();
    // Without categories the axis counts as one cell; an axis that has them but holds no cell
    // gives 0 just below.
    const int32_t k = axis != nullptr && axis->HasCategories() ? axis->GetCellCount() : 1;
    if (k - 1 < 0)
        return 0;
    const auto [start, end] = GetPixelRange();
    if (GetOrientation() == kHorizontal) {
        const double length = GetRangeLength();
        if (length <= 0.0)
            return 0;
        // Clamping sends places beyond the ends to the first or last cell: with length 300 and 3
        // cells, -20 becomes 1 and gives cell 0, and 1000 becomes 299 and gives cell 2.
        const double p = std::clamp(pixel, 1.0, std::max(1.0, length - 1.0));
        // The minimum matters for very short ranges: at length 0.5 the clamped pixel is 1, and 1 *
        // 3 / 0.5 = 6 would lie far past the last of 3 cells.
        return std::min(k - 1, static_cast<int32_t>(std::trunc(p * k / length)));
    }
    if (GetOrientation() == kVertical) {
        // On a vertical axis the range starts at the bottom and ends at the top, and cells are
        // counted from the top down.
        const double top = end;
        const double bottom = start;
        if (bottom - top <= 0.0)
            return 0;
        const double p = std::clamp(pixel, top + 1.0, std::max(top + 1.0, bottom - 1.0));
        return std::min(k - 1, static_cast<int32_t>(std::trunc((p - top) * k / (bottom - top))));
    }
    return -1;
}

double vl_CCellAxisView::PixelToValue(double pixel) { return PixelToCell(pixel); }

int32_t vl_CCellAxisView::PixelToCategoryIndex(double pixel) { return PixelToCell(pixel); }

int32_t vl_CCellAxisView::GetMinorCellCount() const
{
    const vl_CCellAxis* axis = GetCellAxis();
    return axis != nullptr ? std::max(1, axis->GetSubCellCount()) : 1;
}

double vl_CCellAxisView::GetMinorCellWidth()
{
    const int32_t mc = GetMinorCellCount();
    const double e = GetCellContentWidth() / mc;
    // Several minor cells give up a quarter of their share as gaps: a content width of 100 with 2
    // of them gives 37.5 each, while a single one keeps all 100.
    return mc > 1 ? e * 0.75 : e;
}

double vl_CCellAxisView::GetMinorCellCentre(int32_t cell, int32_t minor)
{
    const int32_t mc = GetMinorCellCount();
    const double centre = ValueToPixel(cell);
    if (mc < 2)
        return centre;
    const double e = GetMinorCellWidth();
    const double g = 0.85 * GetCellContentWidth();
    // Spreads the minor cells evenly over 85 percent of the content width, outer edges flush with
    // it. For content width 100 and 2 minor cells, g is 85 and e 37.5, so the centres lie 23.75 to
    // either side of the cell's centre with a gap of 10 between the two. The early return above
    // keeps mc - 1 from being zero.
    return centre - g / 2.0 + e / 2.0 + minor * (g - e) / (mc - 1);
}

void vl_CCellAxisView::SetDraggedCell(int32_t cell, double position)
{
    // From here until ClearDraggedCell, ValueToPixel returns this position for the cell, and its
    // minor cells move along because their centres are based on it.
    mDragActive = true;
    mDragCell = cell;
    mDragPosition = position;
    Invalidate();
}

void vl_CCellAxisView::ClearDraggedCell()
{
    mDragActive = false;
    mDragCell = -1;
    Invalidate();
}

void vl_CCellAxisView::CalcLabelExtents()
{
    if (mExtentsValid)
        return;
    const vl_CCellAxis* axis = GetCellAxis();
    const int32_t n = GetCellCount();
    const auto [start, end] = GetPixelRange();
    const double spacing = std::fabs(end - start) / std::max(1, n) * GetScaleFactor();

    // Labels overlap when one starts before the previous one ends; the band across the
    // axis is the widest label when they turn, else the tallest one, at least 5 pixels.
    mMajorLabelsCrowded = false;
    // Starting at 0 makes a first label that sticks out before the axis count as crowded too: at
    // spacing 100 a label 120 wide would start at 50 - 60 = -10.
    double previousEnd = 0.0;
    qel_CPoint largest(5.0, 5.0);
    const std::vector<qel_CString> names = CellNames(axis);
    for (size_t i = 0; i < names.size(); ++i) {
        // An empty name draws nothing and takes no room.
        if (names[i].empty())
            continue;
        // The added space is measured but not drawn; it keeps a little distance between
        // neighbouring labels that just fit.
        const qel_CPoint size = Measure(names[i] + " ");
        const double centre = (static_cast<double>(i) + 0.5) * spacing;
        if (previousEnd > centre - size.x / 2.0)
            mMajorLabelsCrowded = true;
        previousEnd = centre + size.x / 2.0;
        largest.x = std::max(largest.x, size.x);
        largest.y = std::max(largest.y, size.y);
    }
    // Crowded labels are written across the axis, so their width sets the band; otherwise they run
    // along it and their height does.
    mMajorLabelThickness = mMajorLabelsCrowded ? largest.x : largest.y;

    mMinorLabelsCrowded = false;
    mMinorLabelThickness = 0.0;
    if (axis != nullptr && axis->HasSubCells()) {
        const std::vector<qel_CString> minors = MinorNames(axis);
        qel_CPoint minorLargest(5.0, 5.0);
        // Unlike the major labels, the first minor label is not tested against the start of the
        // axis. The end is carried from cell to cell, so the last label of one cell is also tested
        // against the first of the next.
        double minorEnd = -std::numeric_limits<double>::infinity();
        for (int32_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < minors.size(); ++j) {
                if (minors[j].empty())
                    continue;
                const qel_CPoint size = Measure(minors[j] + " ");
                const double centre = GetMinorCellCentre(i, static_cast<int32_t>(j));
                if (minorEnd > centre - size.x / 2.0)
                    mMinorLabelsCrowded = true;
                minorEnd = centre + size.x / 2.0;
                minorLargest.x = std::max(minorLargest.x, size.x);
                minorLargest.y = std::max(minorLargest.y, size.y);
            }
        }
        mMinorLabelThickness = mMinorLabelsCrowded ? minorLargest.x : minorLargest.y;
    }
    mExtentsValid = true;
}

double vl_CCellAxisView::GetLabelThickness() { return mMajorLabelThickness + mMinorLabelThickness; }

double vl_CCellAxisView::CalcThickness()
{
    vl_CAxis* axis = GetAxis();
    const double factor = GetScaleFactor();
    // The thickness is measured at scale factor 1, so stretching the axis does not change the room
    // it asks for. The cached extents must be dropped first, and the old factor is put back
    // afterwards.
    if (axis != nullptr)
        axis->SetScaleFactor(1.0, false);
    mExtentsValid = false;
    CalcLabelExtents();
    if (axis != nullptr)
        axis->SetScaleFactor(factor, false);
    return GetLabelThickness() + 7.0;
}

void vl_CCellAxisView::SizeChanged(const qel_CPoint& oldSize)
{
    mExtentsValid = false;
    vl_CAxisView::SizeChanged(oldSize);
}

bool vl_CCellAxisView::AdjustCursor(const qel_CPoint&)
{
    // The same limit as in CreateTracker: with fewer than two cells there is nothing to drag, so
    // the hand is not shown.
    if (GetCellCount() < 2)
        return false;
    qel_MEventServices::Get().SetCursor(kCellDragCursor);
    return true;
}

std::unique_ptr<qel_CTracker> vl_CCellAxisView::CreateTracker(const qel_CPoint&)
{
    vl_CCellAxis* axis = GetCellAxis();
    if (axis == nullptr || GetCellCount() < 2)
        return nullptr;
    return std::make_unique<vl_CCellAxisTracker>(*this, *axis);
}

// The two orientations are mirror images: labels of a horizontal axis stand upright until crowded
// and are then turned, those of a vertical axis are turned until crowded and then upright. Labels
// that are not centred align to an edge of the cell, to which the caller moves the anchor.
vl_CCellAxisView::SLabelLayout vl_CCellAxisView::GetLabelLayout(int32_t orientation, bool crowded, bool centred)
{
    if (orientation == kHorizontal) {
        if (!crowded)
            return {0, centred ? kAlignCenter : kAlignLeft, kAlignTop};
        return {2, kAlignRight, centred ? kAlignMiddle : kAlignTop};
    }
    if (!crowded)
        return {2, centred ? kAlignCenter : kAlignLeft, kAlignBottom};
    return {0, kAlignRight, centred ? kAlignMiddle : kAlignBottom};
}

void vl_CCellAxisView::Draw(qel_CCanvas& canvas)
{
    CalcLabelExtents();
    qel_CViewContext context(canvas, *this);
    DrawAxisLine(context);
    DrawTicksAndLabels(context);
}

void vl_CCellAxisView::DrawAxisLine(qel_CGraphicsContext& context)
{
    const auto [start, end] = GetPixelRange();
    const qel_CPoint size = GetSize();
    // The line runs along the strip's right edge or its top edge; ticks and labels extend from
    // that edge into the strip.
    if (GetOrientation() == kVertical)
        context.DrawLine(qel_CPoint(size.x - 1, start), qel_CPoint(size.x - 1, end));
    else if (GetOrientation() == kHorizontal)
        context.DrawLine(qel_CPoint(start, 0), qel_CPoint(end, 0));
}

void vl_CCellAxisView::DrawLabel(qel_CGraphicsContext& context, qel_CString text, const qel_CPoint& anchor,
                                 bool crowded, double room)
{
    const vl_CCellAxis* axis = GetCellAxis();
    const bool centred = axis == nullptr || axis->GetCellLabelOption();
    const SLabelLayout layout = GetLabelLayout(GetOrientation(), crowded, centred);
    // A label written across the axis is cut to the strip's room.
    const bool across = (GetOrientation() == kVertical) == (layout.rotation == 0);
    // Only labels across the axis are cut. Those along it are used when they were found not to
    // crowd each other. The text is a copy, so cutting it leaves the caller's name whole.
    if (across)
        qel_UTextUtilities::TruncateTextToWidth(context, room, GetDefaultTextFont(), text);
    const qel_CTextAlignment alignment(layout.horizontal, layout.vertical);
    if (layout.rotation == 0)
        context.DrawString(text.c_str(), anchor, GetDefaultTextFont(), alignment);
    else
        context.DrawRotatedString(text.c_str(), anchor, GetDefaultTextFont(), alignment, 1, PlainPenColors,
                                  StandardPen, layout.rotation);
}

void vl_CCellAxisView::DrawTicksAndLabels(qel_CGraphicsContext& context)
{
    const vl_CCellAxis* axis = GetCellAxis();
    const bool hasMinor = axis != nullptr && axis->HasSubCells();
    const bool ticks = axis == nullptr || axis->GetCellTickOption();
    const bool centred = axis == nullptr || axis->GetCellLabelOption();
    const bool ruler = axis != nullptr && axis->GetCellGroupOption();
    const auto [start, end] = GetPixelRange();
    const qel_CPoint size = GetSize();
    // Half a cell, which moves the anchor from the cell's centre to its left edge, or on a
    // vertical axis to its bottom edge.
    const double shift = centred ? 0.0 : GetCellLength() / 2.0;
    // Minor labels stand next to the axis and the major ones beyond them: with a minor thickness
    // of 12, the major labels of a horizontal axis start at 12 + 5 = 17.
    const double band = hasMinor ? mMinorLabelThickness : 0.0;
    const bool vertical = GetOrientation() == kVertical;
    const double top = end;
    const double left = start;

    if (ruler) {
        // Eleven marks evenly along the range, the middle one twice as long.
        const double from = vertical ? top + 8.0 : left + 8.0;
        const double to = vertical ? start - 8.0 : end - 8.0;
        for (int32_t k = 0; k <= 10; ++k) {
            // On a range from 0 to 116 the marks run from 8 to 108 in steps of 10, with the long
            // one at 58.
            const double at = from + (to - from) * k / 10.0;
            const double length = k == 5 ? 8.0 : 4.0;
            if (vertical)
                context.DrawLine(qel_CPoint(size.x, at), qel_CPoint(size.x - length, at));
            else
                context.DrawLine(qel_CPoint(at, 0), qel_CPoint(at, length));
        }
    }

    const std::vector<qel_CString> names = CellNames(axis);
    const std::vector<qel_CString> minors = MinorNames(axis);
    for (size_t i = 0; i < names.size(); ++i) {
        const int32_t cell = static_cast<int32_t>(i);
        const double c = ValueToPixel(cell);
        if (vertical) {
            const double y = top + c;
            // With minor cells the ticks mark their centres instead, in the loop below.
            if (ticks && !hasMinor)
                context.DrawLine(qel_CPoint(size.x, y), qel_CPoint(size.x - kTickLength, y));
            DrawLabel(context, names[i], qel_CPoint(size.x - kLabelGap - band, y + shift), mMajorLabelsCrowded,
                      size.x - kLabelGap - band);
        } else {
            const double x = left + c;
            if (ticks && !hasMinor)
                context.DrawLine(qel_CPoint(x, 0), qel_CPoint(x, kTickLength));
            DrawLabel(context, names[i], qel_CPoint(x - shift, band + kLabelGap), mMajorLabelsCrowded,
                      size.y - kLabelGap);
        }
        for (size_t j = 0; j < minors.size(); ++j) {
            const double cm = GetMinorCellCentre(cell, static_cast<int32_t>(j));
            if (vertical) {
                context.DrawLine(qel_CPoint(size.x, top + cm), qel_CPoint(size.x - kTickLength, top + cm));
                DrawLabel(context, minors[j], qel_CPoint(size.x - kLabelGap, top + cm + shift), mMinorLabelsCrowded,
                          size.x - kLabelGap);
            } else {
                context.DrawLine(qel_CPoint(left + cm, 0), qel_CPoint(left + cm, kTickLength));
                DrawLabel(context, minors[j], qel_CPoint(left + cm - shift, kLabelGap), mMinorLabelsCrowded,
                          size.y - kLabelGap);
            }
        }
    }
}

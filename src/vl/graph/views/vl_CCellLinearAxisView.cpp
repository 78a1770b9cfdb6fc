/*
 * Maps values to pixels and back for a numeric axis that repeats its scale in each cell, and
 * draws, measures, drags and zooms that scale. Bounds, tick interval and flags are read from the
 * axis on demand, while tick walking, label measuring and tick drawing go to a helper chosen by
 * the axis's format. The helper exists only after SetAxis or UpdateHelper has run, so the code
 * that uses it copes with a null one. Mouse code first turns a local point into an offset along
 * the range and then goes through the same mapping as drawing.
 */
#include "vl_CCellLinearAxisView.h"

#include "vl_CPlotView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "qel_UMouseSource.h"
#include "qel_UTextLines.h"
#include "vl_CAxisTracker.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CDragAxisCommand.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gathers the category names in visiting order. Draw uses a name's index in the vector as its cell
// number, so the order must not be changed.
class CCollectNames : public vl_UNominal::CDoToEachCategoryFunc {
public:
    void operator()(int32_t, const vl_SNominalCategory& category, int32_t, int32_t) override
    {
        names.push_back(category.name);
    }
    std::vector<qel_CString> names;
};

// Measures without a canvas, so thickness and hit tests can be worked out outside Draw.
qel_CPoint Measure(const qel_CString& text)
{
    return qel_CGraphicsContext::MeasureStringOffscreen(text.c_str(), GetDefaultTextFont());
}

constexpr int32_t kZoomOutCursor = vl_UResourceIDs::kZoomOutCursor;
constexpr int32_t kZoomInCursor = vl_UResourceIDs::kZoomInCursor;
// The undo texts of the zooms, string list 705.
constexpr int32_t kZoomInUndoItem = 34;
constexpr int32_t kZoomInRedoItem = 35;
constexpr int32_t kZoomOutUndoItem = 36;
constexpr int32_t kZoomOutRedoItem = 37;
// Both the number of redraws and the root taken of the zoom factor in ZoomAtClick, so changing it
// alters the smoothness but not the final range.
constexpr int kZoomSteps = 10;

} // namespace

vl_CCellLinearAxisView::vl_CCellLinearAxisView() : vl_CCellAxisView() {}

// The base is given a null axis and the real one is set in the body: only there do this class's
// members exist and virtual calls reach its own overrides, which build the helper and choose the
// translate cursor.
vl_CCellLinearAxisView::vl_CCellLinearAxisView(qel_CSuperView* superView, const qel_CRect& frame,
                                               vl_MAxisOwner* owner, int32_t axisIndex, vl_CAxis* axis,
                                               int32_t orientation)
    : vl_CCellAxisView(superView, frame, owner, axisIndex, nullptr, orientation)
{
    SetAxis(axis);
    SetOrientation(orientation);
}

vl_CCellLinearAxisView::~vl_CCellLinearAxisView() = default;

// Null both when there is no axis and when the axis is of another type. The getters below then
// answer as a plain scale from 0 to 1 with interval 1, neither reversed nor whole-numbered.
vl_CCellLinearAxis* vl_CCellLinearAxisView::GetLinearAxis() const
{
    return dynamic_cast<vl_CCellLinearAxis*>(GetAxis());
}

double vl_CCellLinearAxisView::GetLowerBound() const
{
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    return axis != nullptr ? axis->GetLowerBound() : 0.0;
}

double vl_CCellLinearAxisView::GetUpperBound() const
{
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    return axis != nullptr ? axis->GetUpperBound() : 1.0;
}

double vl_CCellLinearAxisView::GetTickInterval() const
{
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    return axis != nullptr ? axis->GetTickInterval() : 1.0;
}

int32_t vl_CCellLinearAxisView::GetExponent() const { return GetAxis() != nullptr ? GetAxis()->GetExponent() : 0; }

bool vl_CCellLinearAxisView::IsReversed() const
{
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    return axis != nullptr && axis->IsReversed();
}

bool vl_CCellLinearAxisView::IsWholeNumbers() const
{
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    return axis != nullptr && axis->IsWholeNumbers();
}

// Turns the value into an offset from the lower bound, then places it in the cell. With bounds 0
// to 10 and cells 100 long, value 3 has offset 30; in cell 1 that is pixel 130 on a horizontal
// axis and 170 when reversed, and on a vertical axis 170 and 130. Values outside the bounds are
// not clamped and land outside the cell.
double vl_CCellLinearAxisView::ValueToPixelInCell(int32_t cell, double value)
{
    if (!std::isfinite(value))
        return NAN;
    const double l0 = GetLowerBound();
    const double l1 = GetUpperBound();
    const double l = GetCellLength();
    const bool rev = IsReversed();
    const auto [start, end] = GetPixelRange();
    const double m = (start + end) / 2.0;
    // Equal bounds would divide by zero; every value then sits at the cell's low end.
    const double offset = l1 != l0 ? (value - l0) * l / (l1 - l0) : 0.0;
    const bool dragged = IsDraggedCell(cell);
    const double d = GetDragPosition();
    double pixel = 0.0;
    if (GetOrientation() == kHorizontal) {
        // The drag position is the centre of the dragged cell, hence the half length taken off or
        // added: centred at 250 with length 100, offset 30 gives pixel 230, or 270 when reversed.
        if (dragged)
            pixel = rev ? d - offset + l / 2.0 : d + offset - l / 2.0;
        else
            pixel = rev ? (cell + 1) * l - offset : cell * l + offset;
    } else {
        // From the top of the range, so that plot views and the axis share coordinates.
        if (dragged)
            pixel = rev ? d + offset - l / 2.0 : d - offset + l / 2.0;
        else
            pixel = rev ? cell * l + offset : (cell + 1) * l - offset;
    }
    // Scales about the middle of the range; at factor 1 the pixel stays as it is.
    return m + GetScaleFactor() * (pixel - m);
}

// Lets a and b be the pixels of the lower and upper bound of an unreversed cell, so one formula
// serves both orientations. In vertical cell 1 of length 100, a is 200 and b is 100; pixel 170
// gives -30 / -100 = 0.3 of the range, and so does pixel 130 when reversed. A pixel outside the
// cell extrapolates past the bounds.
double vl_CCellLinearAxisView::PixelToValueInCell(int32_t cell, double pixel)
{
    const double l = GetCellLength();
    if (l == 0.0)
        return 0.0;
    double a = 0.0;
    double b = 0.0;
    if (GetOrientation() == kHorizontal) {
        a = cell * l;
        b = a + l;
    } else {
        a = (cell + 1) * l;
        b = a - l;
    }
    const double offset = IsReversed() ? b - pixel : pixel - a;
    const double l0 = GetLowerBound();
    return l0 + (GetUpperBound() - l0) * offset / (b - a);
}

// PixelToCell clamps the pixel only to choose the cell; the pixel itself goes on unclamped, so a
// point just before the first cell yields a value beyond its bound.
double vl_CCellLinearAxisView::PixelToValue(double pixel) { return PixelToValueInCell(PixelToCell(pixel), pixel); }

double vl_CCellLinearAxisView::ValueToPixel(double value) { return ValueToPixelInCell(0, value); }

// The scale fills its whole cell, without the gap the base leaves between categories.
double vl_CCellLinearAxisView::GetCellContentWidth() { return GetCellLength(); }

// The first pixel belongs to the lower bound and need not be the smaller one: an unreversed
// vertical cell 0 of length 100 gives {100, 0}.
std::pair<double, double> vl_CCellLinearAxisView::GetCellBoundsPixels(int32_t cell)
{
    return {ValueToPixelInCell(cell, GetLowerBound()), ValueToPixelInCell(cell, GetUpperBound())};
}

void vl_CCellLinearAxisView::DoToEachTick(int32_t cell, const vl_CLinearAxisViewHelper::TickFunc& func)
{
    if (mHelper)
        mHelper->DoToEachTick(cell, func);
}

double vl_CCellLinearAxisView::GetStandardThickness()
{
    return qel_UTextUtilities::GetLineHeight(GetDefaultTextFont()) + 7.0;
}

// The previous helper is destroyed here, so a pointer obtained from GetHelper must not be kept
// across a change of axis or format. Without an axis, format 0 is used.
void vl_CCellLinearAxisView::UpdateHelper()
{
    const int32_t format = GetAxis() != nullptr ? GetAxis()->GetFormat() : 0;
    mHelper = vl_CAxisViewHelperRegistry::CreateHelper(format, *this);
}

void vl_CCellLinearAxisView::SetAxis(vl_CAxis* axis)
{
    vl_CCellAxisView::SetAxis(axis);
    UpdateHelper();
}

void vl_CCellLinearAxisView::ListenToMessage(qel_CNotification& notification)
{
    // Both tests are made before the base call, so that afterwards a local alone decides whether
    // this view may still be used.
    const bool formatChanged = notification.GetCode() == kNotifyAxisFormatChanged;
    // The base deletes the view on -102: nothing of it may be touched after that.
    const bool dying = notification.GetCode() == kNotifyNotifierDying;
    vl_CCellAxisView::ListenToMessage(notification);
    if (formatChanged && !dying)
        UpdateHelper();
}

void vl_CCellLinearAxisView::SetOrientation(int32_t orientation)
{
    vl_CCellAxisView::SetOrientation(orientation);
    mTranslateCursor = orientation == kHorizontal ? 4097 : 4100;
}

// Adds up the bands across the axis. With category names 40 wide, a split name 12 high and tick
// labels 25 wide, a vertical axis needs 40 + 12 + 25 + 7 = 84. The suffix counts only on a
// vertical axis, where it widens the labels' side.
double vl_CCellLinearAxisView::CalcThickness()
{
    qel_CPoint names(0.0, 0.0);
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    if (axis != nullptr && axis->HasCategories()) {
        CCollectNames collect;
        axis->DoToEachCell(collect);
        for (const qel_CString& name : collect.names) {
            const qel_CPoint size = Measure(name);
            names.x = std::max(names.x, size.x);
            names.y = std::max(names.y, size.y);
        }
        qel_CString split;
        axis->GetCellAttributeName(split);
        if (!split.empty()) {
            // The split name is drawn turned on a vertical axis, so in both orientations it is its
            // height that uses up thickness.
            const double h = Measure(split).y;
            names.x += h;
            names.y += h;
        }
    }
    double l0 = GetLowerBound();
    double l1 = GetUpperBound();
    double k = GetTickInterval();
    // A vanishing interval would never end a walk over the ticks: measure a plain scale.
    if (!std::isnan(k) && k < 0x1p-52) {
        l0 = 0.0;
        l1 = 10.0;
        k = 1.0;
    }
    const qel_CPoint labels = mHelper ? mHelper->MeasureLabels(l0, l1, k, GetExponent()) : qel_CPoint(0.0, 0.0);
    const qel_CPoint affix = mLabelSuffix.empty() ? qel_CPoint(0.0, 0.0) : Measure(mLabelSuffix);
    if (GetOrientation() == kVertical)
        return names.x + affix.x + labels.x + 7.0;
    if (GetOrientation() == kHorizontal)
        return names.y + labels.y + 7.0;
    return 7.0;
}

// Must match where Draw puts the split name: at the left edge, turned, on a vertical axis, so
// width and height change places, and at the bottom edge otherwise. Empty when the axis has no
// split name.
qel_CRect vl_CCellLinearAxisView::GetCellNameRect() const
{
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    qel_CString name;
    if (axis != nullptr)
        axis->GetCellAttributeName(name);
    if (name.empty())
        return qel_CRect();
    const qel_CPoint size = Measure(name);
    const auto [start, end] = GetPixelRange();
    const double c = (start + end) / 2.0;
    if (GetOrientation() == kVertical)
        return qel_CRect(0.0, c - size.x / 2.0, size.y, c + size.x / 2.0);
    const double h = GetSize().y;
    return qel_CRect(c - size.x / 2.0, h - size.y, c + size.x / 2.0, h);
}

void vl_CCellLinearAxisView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    DrawAxisLine(context);
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    qel_CString split;
    if (axis != nullptr)
        axis->GetCellAttributeName(split);
    const auto [start, end] = GetPixelRange();
    const double m = (start + end) / 2.0;
    if (!split.empty()) {
        if (GetOrientation() == kVertical)
            context.DrawRotatedString(split.c_str(), qel_CPoint(0.0, m), GetDefaultTextFont(),
                                      qel_CTextAlignment(kAlignCenter, kAlignTop), 1, PlainPenColors, StandardPen, 2);
        else
            context.DrawString(split.c_str(), qel_CPoint(m, GetSize().y), GetDefaultTextFont(),
                               qel_CTextAlignment(kAlignCenter, kAlignBottom));
    }
    if (!mHelper)
        return;
    // The drawer also gets the address of mLabelExtent, which is how GetLabelExtent learns its
    // value from a Draw.
    std::unique_ptr<vl_CLinearAxisViewHelper::CCellScaleDrawer> drawer =
        mHelper->CreateTickDrawer(context, &mLabelExtent);
    if (axis != nullptr && axis->HasCategories()) {
        CCollectNames collect;
        axis->DoToEachCell(collect);
        for (size_t i = 0; i < collect.names.size(); ++i)
            (*drawer)(static_cast<int32_t>(i), collect.names[i]);
    } else {
        (*drawer)(0, qel_CString());
    }
}

// ---- Dragging and zooming

bool vl_CCellLinearAxisView::HandleMouseDown(const qel_CMouseEvent& event)
{
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    if (!IsHitOnScale(LocalToWindow(point)))
        return false;
    const uint16_t modifiers = event.GetModifiers();
    // An Option double click is no zoom and falls through to the base, as does an Option press
    // when the axis is not a cell-linear one.
    if ((modifiers & kOptionKey) != 0 && event.GetClickCount() != 2 && GetLinearAxis() != nullptr) {
        ZoomAtClick(point, (modifiers & kShiftKey) == 0);
        return true;
    }
    return vl_CCellAxisView::HandleMouseDown(event);
}

std::unique_ptr<qel_CTracker> vl_CCellLinearAxisView::CreateTracker(const qel_CPoint& point)
{
    vl_CCellLinearAxis* axis = GetLinearAxis();
    if (axis != nullptr && IsInScaleArea(point))
        return std::make_unique<vl_CAxisTracker>(*this, *axis);
    return vl_CCellAxisView::CreateTracker(point);
}

int32_t vl_CCellLinearAxisView::GetDragZone(const qel_CPoint& point) const
{
    // GetCellContentWidth is virtual and not const, so the cast is needed to call it from this
    // const method.
    auto& self = const_cast<vl_CCellLinearAxisView&>(*this);
    const double c = self.GetCellContentWidth();
    if (c == 0.0)
        return vl_CCellAxisView::GetDragZone(point);
    const auto [start, end] = GetPixelRange();
    const bool horizontal = GetOrientation() == kHorizontal;
    if (!horizontal && GetOrientation() != kVertical)
        return 0;
    const double t = horizontal ? point.x - start : point.y - end;
    const double cell = std::trunc(t / c);
    if (cell < 0 || cell >= GetCellCount())
        return 0;
    // Offset inside the cell. With cells 80 long, zone 1 ends at 30 and zone 2 at 50, so offset 20
    // is zone 1 on a horizontal axis, 3 on a vertical one, and 1 again on a vertical reversed one.
    const double o = t - cell * c;
    if (o >= c)
        return 0;
    // Along a horizontal cell the low end comes first, down a vertical one the high end.
    int32_t zone = o < 3.0 * c / 8.0 ? 1 : (o < 5.0 * c / 8.0 ? 2 : 3);
    if (!horizontal)
        zone = 4 - zone;
    if (IsReversed() && zone != 2)
        zone = 4 - zone;
    return zone;
}

bool vl_CCellLinearAxisView::IsInScaleArea(const qel_CPoint& point)
{
    if (GetCellCount() < 2)
        return true;
    // On a split axis the labels are measured anew with each call. In a vertical view 100 wide
    // with labels 25 wide, the scale area is x above 70; the rest belongs to the category names.
    const qel_CPoint labels =
        mHelper ? mHelper->MeasureLabels(GetLowerBound(), GetUpperBound(), GetTickInterval(), GetExponent())
                : qel_CPoint(0.0, 0.0);
    const qel_CPoint size = GetSize();
    if (GetOrientation() == kVertical)
        return point.x > size.x - labels.x - 4.0 - 1.0;
    if (GetOrientation() == kHorizontal)
        return point.y < 4.0 + labels.y + 1.0;
    return false;
}

bool vl_CCellLinearAxisView::AdjustCursor(const qel_CPoint& windowPoint)
{
    const qel_CPoint point = WindowToLocal(windowPoint);
    if (!IsInScaleArea(point))
        return vl_CCellAxisView::AdjustCursor(windowPoint);
    qel_MEventServices& services = qel_MEventServices::Get();
    const uint16_t modifiers = services.GetCurrentModifiers();
    // Option is tested before the pinned axis and the zones because HandleMouseDown zooms on an
    // Option press wherever in the scale it falls; the Shift test must agree with the one there.
    if ((modifiers & kOptionKey) != 0) {
        services.SetCursor((modifiers & kShiftKey) != 0 ? kZoomOutCursor : kZoomInCursor);
        return true;
    }
    const vl_CCellLinearAxis* axis = GetLinearAxis();
    if (axis != nullptr && axis->IsPinnedAtZero()) {
        services.SetCursor(GetHighStretchCursor());
        return true;
    }
    switch (GetDragZone(point)) {
    case 1:
        services.SetCursor(GetLowStretchCursor());
        return true;
    case 2:
        services.SetCursor(mTranslateCursor);
        return true;
    case 3:
        services.SetCursor(GetHighStretchCursor());
        return true;
    default:
        return false;
    }
}

// AdjustCursor depends on the modifiers, so a key going down or up has to refresh the cursor even
// when the mouse rests.
bool vl_CCellLinearAxisView::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    return vl_ReadjustCursorForModifierKey(*this, event);
}

bool vl_CCellLinearAxisView::HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event)
{
    return vl_ReadjustCursorForModifierKey(*this, event);
}

void vl_CCellLinearAxisView::ZoomAtClick(const qel_CPoint& point, bool zoomIn)
{
    vl_CCellLinearAxis* axis = GetLinearAxis();
    qel_MCommandOwner* target = GetCommandOwner();
    if (axis == nullptr || target == nullptr)
        return;
    // Built before the first step and done after the last, so that one command covers the whole
    // animation. If a step throws, the unique_ptr still frees it.
    auto command = std::make_unique<vl_CDragAxisCommand>(target, GetOwner(), GetAxisIndex(),
                                                         zoomIn ? kZoomInUndoItem : kZoomOutUndoItem,
                                                         zoomIn ? kZoomInRedoItem : kZoomOutRedoItem);
    const auto [start, end] = GetPixelRange();
    const double p = GetOrientation() == kHorizontal ? point.x - start : point.y - end;
    // Fixed once before the loop, since each ScaleAbout changes the mapping from pixels to values.
    const double v = PixelToValueInCell(PixelToCell(p), p);
    // The tenth root of the whole factor: about 0.933 per step zooming in and 1.072 zooming out,
    // which multiply to 0.5 and 2 after ten steps.
    const double step = std::pow(zoomIn ? 0.5 : 2.0, 1.0 / kZoomSteps);
    for (int i = 0; i < kZoomSteps; ++i) {
        axis->ScaleAbout(v, step);
        qel_CHostWindow::UpdateAllWindowsNow();
    }
    axis->Notify(kNotifyAxisScaleChanged);
    // Ownership leaves the unique_ptr here; this method must not touch the command after Do.
    command.release()->Do(true);
}

/*
 * Draws the legend of a numeric attribute as a title, a spectrum bar and a horizontal axis, and
 * lets the user select cases by clicking or dragging on the bar. The engine supplies the value
 * range; unless the axis is locked, a changed range only clears a flag, and the next Draw sets the
 * axis's bounds from it. Painting, status text and selection all convert pixels through the axis
 * subview, so the bar and the axis must share one horizontal origin. The rest draws the filled
 * squares of a categorical legend and chooses which legend a plot gets.
 */
#include "vl_CColorLegendView.h"

#include "qel_CColor.h"
#include "qel_CCursor.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CStatusBar.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_UNumberText.h"
#include "qel_USystemCursors.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAxis.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CGraphSpec.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CPlot.h"
#include "vl_CPlotSpec.h"
#include "vl_CPlotView.h"
#include "vl_MAxisOwner.h"
#include "vl_UAnalysis.h"
#include "vl_UGraphCursors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kLegendAxis = 2;
constexpr int32_t kLegendRole = 4;
constexpr qel_FourCC kAxisViewID = qel_FourChar("lgax");
constexpr double kBarHeight = 10.0;
// A click without a drag selects the values this many pixels either side of the mouse.
constexpr double kClickReach = 8.0;
// From this many cases on, the busy cursor shows while the selection is made.
constexpr int32_t kBusyCaseCount = 101;
// SetEngine registers for these codes and ReceiveNotification filters by the same table, so a code
// added here is both listened to and acted upon.
constexpr qel_FourCC kCaseCodes[] = {qel_FourChar("Ccvl"), qel_FourChar("Ccin"), qel_FourChar("Ccrm"),
                                     qel_FourChar("Cacr"), qel_FourChar("CStC")};

// The initial "applied" range is empty, so the first rescale always applies.
constexpr double kNoLow = std::numeric_limits<double>::max();
constexpr double kNoHigh = std::numeric_limits<double>::min();

// Adds to the selection the cases whose value lies between the bounds, both included. Cases
// already selected are passed over, and a value that is not finite never matches.
class CSelectCaseIfBetween : public vl_UAnalysis::CDoToEachValueFunc {
public:
    CSelectCaseIfBetween(vl_CCaseDataNode& node, double low, double high) : mNode(node), mLow(low), mHigh(high) {}
    void operator()(double x, int32_t, int32_t, int32_t caseIndex, bool selected) override
    {
        if (!selected && std::isfinite(x) && mLow <= x && x <= mHigh)
            mNode.SelectCases(caseIndex, true, 1);
    }

private:
    vl_CCaseDataNode& mNode;
    double mLow;
    double mHigh;
};

// The marquee over the bar, remembering the horizontal span dragged: a drag along the bar
// gives a marquee of no height, which the marquee itself keeps as empty.
class CBarMarquee : public qel_CMarqueeTracker {
public:
    explicit CBarMarquee(qel_CView& view) : qel_CMarqueeTracker(view, false, false, true), mView(view) {}
    // Sorts the two ends and clamps them to the view: in a view from 0 to 100, a drag from 130
    // back to 90 gives 90 to 100. A purely vertical drag has no width and counts as not dragged,
    // so the caller treats it as a click.
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override
    {
        const bool moved = qel_CMarqueeTracker::OnEnd(start, end);
        const qel_CRect bounds = mView.GetLocalBounds();
        mLeft = std::clamp(std::min(start.x, end.x), bounds.left, bounds.right);
        mRight = std::clamp(std::max(start.x, end.x), bounds.left, bounds.right);
        mDragged = moved && mRight > mLeft;
        return moved;
    }
    bool WasDragged() const { return mDragged; }
    double GetLeft() const { return mLeft; }
    double GetRight() const { return mRight; }

private:
    qel_CView& mView;
    bool mDragged = false;
    double mLeft = 0.0;
    double mRight = 0.0;
};

} // namespace

// --- vl_CColorLegendView

vl_CColorLegendView::vl_CColorLegendView(qel_CSuperView* superView, const qel_CRect& frame, vl_MAxisOwner* owner)
    : vl_CLegendView(superView, frame), mOwner(owner), mAppliedLow(kNoLow), mAppliedHigh(kNoHigh)
{
    if (vl_CCellLinearAxis* axis = GetLegendAxis()) {
        axis->SetScaleFactor(1.0, true);
        ListenTo(axis, kNotifyAxisChanged);
    }
}

vl_CColorLegendView::~vl_CColorLegendView() = default;

// Looked up through the owner at each call rather than kept, so a replaced axis is picked up; null
// without an owner or when the axis is of another type.
vl_CCellLinearAxis* vl_CColorLegendView::GetLegendAxis() const
{
    return mOwner != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(mOwner->GetAxis(kLegendAxis)) : nullptr;
}

// Null until CreateSubviews has made the axis view, so callers must check the result.
vl_CCellLinearAxisView* vl_CColorLegendView::GetAxisView() const
{
    return dynamic_cast<vl_CCellLinearAxisView*>(const_cast<vl_CColorLegendView*>(this)->FindSubviewByID(kAxisViewID));
}

// A locked axis keeps the bounds it has, whatever the data do.
bool vl_CColorLegendView::FollowsData() const
{
    const vl_CCellLinearAxis* axis = GetLegendAxis();
    return axis != nullptr && !axis->IsLocked();
}

void vl_CColorLegendView::SetEngine(vl_CAnalysisEngine* engine)
{
    if (mEngine != nullptr)
        StopListening(mEngine);
    mEngine = engine;
    // The receiver check keeps the same engine from being registered with twice, which would
    // deliver its messages twice.
    if (mEngine != nullptr && !mEngine->HasReceiver(this, kNotifyNotifierDying)) {
        ListenTo(mEngine, kNotifyNotifierDying);
        for (qel_FourCC code : kCaseCodes)
            ListenTo(mEngine, code);
    }
    // RescaleAxis does not test the lock itself. Marking the range as applied is what keeps the
    // next Draw from overwriting a locked axis.
    if (FollowsData())
        RescaleAxis();
    else
        mRangeApplied = true;
}

// Leaves low above high, an empty range, when there is no numeric legend or no finite minimum and
// maximum. Otherwise low is below high even for a single value, which DrawSpectrumBar relies on
// when it divides by the difference: 5 gives 0 to 10, -3 gives -6 to 0, and 0 gives -1 to 1.
void vl_CColorLegendView::GetValueRange(double& low, double& high) const
{
    low = kNoLow;
    high = std::numeric_limits<double>::lowest();
    if (mEngine == nullptr || !mEngine->HasNumericLegend())
        return;
    double minimum = NAN;
    double maximum = NAN;
    bool integers = false;
    mEngine->GetRange(kLegendRole, minimum, maximum, integers);
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum)
        return;
    low = minimum;
    high = maximum;
    if (low == high) {
        // One value: a range on its side of zero, twice as far out.
        if (low == 0.0) {
            low = -1.0;
            high = 1.0;
        } else if (low < 0.0) {
            low = 2.0 * low;
            high = 0.0;
        } else {
            low = 0.0;
            high = 2.0 * high;
        }
    }
}

// Does nothing until the flag is cleared, so Draw can call it each time. The applied bounds are
// remembered for ReceiveNotification to compare with.
void vl_CColorLegendView::RescaleAxis()
{
    if (mRangeApplied)
        return;
    double low = NAN;
    double high = NAN;
    GetValueRange(low, high);
    if (vl_CCellLinearAxis* axis = GetLegendAxis())
        axis->SetBounds(low, high, true, true);
    mAppliedLow = low;
    mAppliedHigh = high;
    mRangeApplied = true;
}

void vl_CColorLegendView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // Drops the pointer before anything can use the dying engine; the other methods then see
        // null and show or select nothing.
        if (notification.GetSender() == mEngine)
            mEngine = nullptr;
        return;
    }
    // The axis's labels may now need another thickness, which is part of the content size.
    if (code == kNotifyAxisChanged) {
        InvalidateContentSize();
        return;
    }
    if (std::find(std::begin(kCaseCodes), std::end(kCaseCodes), code) == std::end(kCaseCodes) || !FollowsData())
        return;
    double low = NAN;
    double high = NAN;
    GetValueRange(low, high);
    // A case change that leaves the range alone costs neither layout nor redraw. Otherwise the
    // axis is not touched here; the cleared flag leaves that to the next Draw.
    if (low != mAppliedLow || high != mAppliedHigh) {
        mRangeApplied = false;
        InvalidateContentSize();
        Invalidate();
    }
}

void vl_CColorLegendView::CreateSubviews()
{
    vl_CLegendView::CreateSubviews();
    auto* view = new vl_CCellLinearAxisView(this, qel_CRect(), mOwner, kLegendAxis, GetLegendAxis(),
                                            vl_CAxisView::kHorizontal);
    view->SetBinding(0x35);
    // GetAxisView finds the view by this ID; without it the content size would be zero and the bar
    // would not be painted.
    view->SetViewID(kAxisViewID);
}

// Measured on a fixed sample with a capital and a descender, so the layout does not shift with the
// wording of the title.
double vl_CColorLegendView::TextHeight()
{
    return qel_CGraphicsContext::MeasureStringOffscreen("Xy", GetDefaultTextFont()).y;
}

bool vl_CColorLegendView::HasContent() { return mEngine != nullptr && mEngine->HasNumericLegend(); }

qel_CPoint vl_CColorLegendView::ComputeContentSize()
{
    vl_CCellLinearAxisView* axis = GetAxisView();
    if (!HasContent() || axis == nullptr)
        return qel_CPoint(0.0, 0.0);
    // The three bands stacked by LayoutAxisView: with text 12 high and an axis 22 thick, the
    // height is 22 + 12 + 10 = 44.
    return qel_CPoint(100.0, axis->CalcThickness() + TextHeight() + kBarHeight);
}

// Puts the axis below the title and the bar. The frame and the pixel range both start at 0 like
// the bar, so an x local to this view can be passed straight to the axis's PixelToValue. The
// maxima keep the frame from turning inside out in a view that is too small.
void vl_CColorLegendView::LayoutAxisView()
{
    vl_CCellLinearAxisView* axis = GetAxisView();
    if (axis == nullptr)
        return;
    const double h = TextHeight();
    const qel_CPoint size = GetSize();
    axis->SetFrame(qel_CRect(0.0, h + kBarHeight, std::max(0.0, size.x - 10.0), std::max(h + kBarHeight, size.y)));
    axis->SetPixelRange(0.0, size.x - 10.0);
}

void vl_CColorLegendView::InstallHandlers()
{
    vl_CLegendView::InstallHandlers();
    LayoutAxisView();
}

void vl_CColorLegendView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_CLegendView::SizeChanged(oldSize);
    LayoutAxisView();
}

qel_CRect vl_CColorLegendView::GetBarRect() const
{
    const double h = TextHeight();
    return qel_CRect(0.0, h, GetSize().x, h + kBarHeight);
}

void vl_CColorLegendView::Draw(qel_CCanvas& canvas)
{
    if (!HasContent())
        return;
    // Must come before the bar is painted, because the bar converts its pixels through the axis's
    // bounds.
    RescaleAxis();
    qel_CViewContext context(canvas, *this);
    if (vl_CCellLinearAxis* axis = GetLegendAxis())
        context.DrawString(axis->GetLabelText().c_str(), qel_CPoint(0.0, 0.0), GetDefaultTextFont(),
                           qel_CTextAlignment(kAlignLeft, kAlignTop));
    DrawSpectrumBar(context, GetBarRect());
}

void vl_CColorLegendView::DrawSpectrumBar(qel_CGraphicsContext& context, const qel_CRect& rect)
{
    vl_CCellLinearAxisView* axis = GetAxisView();
    if (GetLegendAxis() == nullptr || mEngine == nullptr || axis == nullptr)
        return;
    double low = NAN;
    double high = NAN;
    GetValueRange(low, high);
    const auto [start, end] = axis->GetPixelRange();
    for (double x = start; x < end; x += 1.0) {
        const double f = (axis->PixelToValue(x) - low) / (high - low);
        // Pixels whose value lies beyond the data stay unpainted. The negated form also skips a
        // NaN fraction, which would pass a plain test for being out of range.
        if (!(f >= 0.0 && f <= 1.0))
            continue;
        qel_CColor colour;
        SpectrumColor(f, 1.0, colour);
        qel_CPenColors pen;
        InitPenColors(pen, colour, qel_CColor::From8Bit(255, 255, 255), 0);
        context.DrawLine(qel_CPoint(x, rect.top), qel_CPoint(x, rect.bottom), kDrawFrame, pen);
    }
}

bool vl_CColorLegendView::AdjustCursor(const qel_CPoint& windowPoint)
{
    // The base goes first, so a cursor it has set is not replaced by the bar's.
    if (vl_CLegendView::AdjustCursor(windowPoint))
        return true;
    if (!GetBarRect().Contains(WindowToLocal(windowPoint)))
        return false;
    qel_USystemCursors::GetAppCursor141().Set();
    return true;
}

// Shows the attribute's name and the value under the mouse in the status bar, such as "Age = 42".
// False outside the bar leaves the status text as it was.
bool vl_CColorLegendView::MouseMovedOver(const qel_CPoint& windowPoint)
{
    vl_CCellLinearAxisView* axis = GetAxisView();
    const qel_CPoint point = WindowToLocal(windowPoint);
    if (mEngine == nullptr || axis == nullptr || !GetBarRect().Contains(point))
        return false;
    qel_CString name;
    mEngine->GetAttributeName(kLegendRole, name, 0);
    std::string value;
    qel_UNumberText::FormatNumber(axis->PixelToValue(point.x), 5, value);
    qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), name + qel_CString(" = ") + qel_CString(value));
    return true;
}

void vl_CColorLegendView::MouseWithin(const qel_CPoint& windowPoint, const qel_CSystemEvent&)
{
    MouseMovedOver(windowPoint);
}

// Only adds to the selection; clearing is up to the caller. Low must not exceed high, or no case
// matches.
void vl_CColorLegendView::SelectCasesBetween(double low, double high)
{
    vl_CCaseDataNode* node = mEngine != nullptr ? mEngine->GetCaseDataNode() : nullptr;
    if (node == nullptr)
        return;
    CSelectCaseIfBetween select(*node, low, high);
    mEngine->DoToEachValueOfRole(kLegendRole, select);
}

bool vl_CColorLegendView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() == 2 || !GetFrameInCanvas().Contains(event.GetLocalWhere()) || mEngine == nullptr)
        return false;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    vl_CCaseDataNode* node = mEngine->GetCaseDataNode();
    vl_CCellLinearAxisView* axis = GetAxisView();
    if (!GetBarRect().Contains(point) || node == nullptr || axis == nullptr)
        return false;
    // Opened before the selection is cleared, so that clearing and selecting fall into one batch.
    // Each way out from here on must close it exactly once.
    node->BeginChangeBatch();
    try {
        // With Shift or Command the old selection stays and the new cases join it.
        if (!(event.IsShiftKeyDown() || event.IsCommandKeyDown()))
            node->ClearSelection();
        vl_UGraphCursors::GetCaseDragCursor().Set();
        CBarMarquee tracker(*this);
        tracker.Track(event);
        double low = NAN;
        double high = NAN;
        if (tracker.WasDragged()) {
            low = axis->PixelToValue(tracker.GetLeft());
            high = axis->PixelToValue(tracker.GetRight());
        } else {
            // On an axis from 0 to 10 over 100 pixels, a click at 50 selects 4.2 to 5.8. Near an
            // end the reach may leave the range, and the value then simply runs past the bound.
            low = axis->PixelToValue(point.x - kClickReach);
            high = axis->PixelToValue(point.x + kClickReach);
        }
        // On a reversed axis the left pixel has the larger value.
        if (low > high)
            std::swap(low, high);
        if (node->GetCaseCount() >= kBusyCaseCount)
            qel_USystemCursors::GetFrameworkCursor4().Set();
        SelectCasesBetween(low, high);
        qel_MCursorServices::Get().SetArrowCursor();
    } catch (...) {
        // The batch must close whatever the selection threw, or the node stays in it.
        node->EndChangeBatch();
        throw;
    }
    node->EndChangeBatch();
    return true;
}

// --- vl_CFillLegendView

double vl_CFillLegendView::GetSquareSide() const { return std::max(PointSize(), 12.0); }

void vl_CFillLegendView::DrawCells(qel_CGraphicsContext& context)
{
    vl_CNominalAnalysisEngine* engine = GetLegendEngine();
    if (engine == nullptr)
        return;
    const vl_SLegendGrid grid = vl_SLegendGrid::Make(GetLocalBounds(), engine->GetCategoryCount());
    const double s = GetSquareSide();
    // Visits the categories one at a time. It holds references to the context and the grid, which
    // is sound because the visit ends before DrawCells returns.
    class CDrawCell : public vl_UNominal::CDoToEachCategoryFunc {
    public:
        CDrawCell(qel_CGraphicsContext& context, const vl_SLegendGrid& grid, double side)
            : mContext(context), mGrid(grid), mSide(side)
        {
        }
        void operator()(int32_t position, const vl_SNominalCategory& category, int32_t, int32_t) override
        {
            const qel_CPoint corner = mGrid.CellCorner(position);
            const qel_CRect square(corner.x, corner.y, corner.x + mSide, corner.y + mSide);
            // The display position chooses both the grid cell and the paint, so reordering the
            // categories recolours them by their new places.
            const vl_SPaint paint = vl_CPlotSpec::GetShared().GetBarPaint(position);
            qel_CPenColors fill;
            InitPenColors(fill, paint.foreground, paint.background, 0);
            mContext.DrawRect(square, kDrawFill, fill, vl_CPlotSpec::GetFillPattern(position));
            // Drawn after the fill, which would otherwise cover the inner part of the frame.
            mContext.DrawRect(square, kDrawFrame);
            DrawCellText(mContext, mGrid, category.name, corner.x, corner.y, mSide + 3.0, 0.0);
        }

    private:
        qel_CGraphicsContext& mContext;
        const vl_SLegendGrid& mGrid;
        double mSide;
    };
    CDrawCell draw(context, grid, s);
    engine->DoToEachCategory(draw);
}

// --- The legend of a plot view

vl_CLegendView* vl_MakePlotLegend(vl_CPlotView& view, vl_CLegendWrapperView& wrapper, bool withPlotEngine, bool fill)
{
    vl_CPlot* plot = view.GetPlot();
    if (plot == nullptr)
        return nullptr;
    auto* spec = dynamic_cast<vl_CGraphSpec*>(plot->GetGraphSpec());
    if (plot->HasSecondarySplit()) {
        vl_CNominalLegendView* legend = nullptr;
        if (fill) {
            legend = new vl_CFillLegendView(&wrapper, qel_CRect(), spec);
        } else {
            auto* points = new vl_CPointLegendView(&wrapper, qel_CRect(), spec);
            if (withPlotEngine)
                points->SetPlotEngine(plot->GetAnalysisEngine());
            legend = points;
        }
        legend->SetLegendEngine(plot->GetSecondaryCategoryEngine());
        return legend;
    }
    if (plot->HasNumericLegend()) {
        auto* legend = new vl_CColorLegendView(&wrapper, qel_CRect(), view.GetAxisOwner());
        legend->SetEngine(plot->GetAnalysisEngine());
        return legend;
    }
    return nullptr;
}

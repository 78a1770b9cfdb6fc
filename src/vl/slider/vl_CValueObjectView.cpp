/*
 * Stacks a value object's label, thumb row and axis view in one frame and keeps them in step with
 * the model. Nothing is laid out until CreateSubviews has run; InstallHandlers then settles
 * visibility, geometry and label digits in that order. A press on the thumb runs a tracker that
 * turns mouse positions into values and stores them in the model, whose notifications bring back
 * the redraw, the visibility and any growth of the axis. The drag opens an undo group, which
 * FitAxisToValue looks for to make its axis change undoable too. The plug stands apart and writes
 * a component reference.
 */
#include "vl_CValueObjectView.h"

#include "bdl_CComponent.h"
#include "qel_CCanvas.h"
#include "qel_CIcon.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_CViewContext.h"
#include "qel_CCommand.h"
#include "qel_UDateTime.h"
#include "qel_UEventServices.h"
#include "qel_UStringLists.h"
#include "qel_UTextLines.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CChangeAxisCmd.h"
#include "vl_CControlTextView.h"
#include "vl_CFormulaValue.h"
#include "vl_CSliderControlText.h"
#include "vl_CUnitRegistry.h"
#include "vl_COperand.h"
#include "vl_CAxis.h"
#include "vl_CValueObjectModel.h"

#include <algorithm>
#include <cmath>

namespace {
// The axis view leaves half a thumb free at either end, so the thumb at a bound stays in
// the view.
constexpr double kAxisInset = vl_CValueObjectView::kThumbSize / 2.0 + 1.0;
constexpr int32_t kAxisIndex = 0;

vl_CCellLinearAxis* AxisOf(vl_CValueObjectModel& model) { return &model.GetLinearAxis(); }

bool IsDateUnit(uint16_t unit)
{
    return unit != 0 && vl_CUnitRegistry::Instance().IsDateTimeUnit(unit);
}

// The finite test comes first, so ClassifyDateValue is not asked about NaN or infinity.
bool IsValidDate(double x)
{
    return std::isfinite(x) && qel_UDateTime::ClassifyDateValue(x) == 1;
}
}  // namespace

// --- vl_CValueObjectView ---------------------------------------------------------------

vl_CValueObjectView::vl_CValueObjectView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                         vl_CValueObjectModel& model, vl_CSliderControlText& text)
    : qel_CSuperView(superView, frame, viewId), mModel(model), mText(text)
{
    ListenTo(&mModel, kNotifyValueMoved);
    ListenTo(&mModel, kNotifyUpdatingStateChanged);
    ListenTo(&mModel, kNotifyOperandFormulaChanged);
    ListenTo(&mModel, kNotifyValueChanged);
}

vl_CValueObjectView::~vl_CValueObjectView() = default;

void vl_CValueObjectView::CreateSubviews()
{
    mLabel = new vl_CControlTextView(this, qel_CRect(), kLabelID, GetDefaultTextFont(), 0);
    mLabel->SetBinding(0);
    mLabel->AttachControlText(&mText, true);
    mThumb = new vl_CThumbView(this, qel_CRect(), kThumbID, mModel);
    if (vl_CCellLinearAxis* axis = AxisOf(mModel))
        ListenTo(axis, kNotifyAxisChanged);
    mAxisView = new vl_CCellLinearAxisView(this, qel_CRect(), &mModel, kAxisIndex, AxisOf(mModel),
                                           vl_CAxisView::kHorizontal);
    mAxisView->SetViewID(kAxisID);
    // No other axis meets this one: its lower end gets its label too.
    mAxisView->SetLabelsLowerEnd(true);
    mAxisView->SetBinding(0);
    // The thumb is made before the axis view, so it gets the pointer here; until then its
    // conversions answer NaN and it has an empty rectangle.
    mThumb->SetAxisView(mAxisView);
    mPlug = new vl_CSliderPlugView(this, qel_CRect(), kPlugID);
    mPlug->SetToolTip(qel_CStringListItem(kTipsList, kPlugTip).GetString());
    mPlug->SetShown(false);
}

void vl_CValueObjectView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    // The digits come last because they depend on the pixel range that Layout sets, and Layout
    // depends on what is shown. ShowValueState lays out only after a visibility change, hence the
    // explicit Layout.
    ShowValueState();
    Layout();
    UpdateDigits();
}

void vl_CValueObjectView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    // Layout itself changes the height through SetSize. Reacting to the width alone keeps that
    // from starting another layout, and the height has no effect on the horizontal axis's digits.
    if (oldSize.x != GetSize().x) {
        Layout();
        UpdateDigits();
    }
}

void vl_CValueObjectView::Activate()
{
    qel_CSuperView::Activate();
    // The hook runs before Layout because it may show or hide controls, and a shown plug narrows
    // the label.
    ShowControls(true);
    Layout();
    Invalidate();
}

void vl_CValueObjectView::Deactivate()
{
    qel_CSuperView::Deactivate();
    ShowControls(false);
    Layout();
    Invalidate();
}

qel_CRect vl_CValueObjectView::GetThumbRowRect() const
{
    const double top = GetLabelHeight() + 6.0;
    return qel_CRect(0.0, top, GetSize().x, top + kThumbRowHeight);
}

// Unlike GetPreferredHeight, this includes the label height and the gap of 6 under it, so the
// result is a y coordinate in the view.
double vl_CValueObjectView::GetAxisBottom() const
{
    double bottom = GetLabelHeight() + 6.0;
    if (mThumb != nullptr && mThumb->IsShown())
        bottom += kThumbRowHeight;
    if (mAxisView != nullptr && mAxisView->IsShown())
        bottom += mAxisView->CalcThickness();
    return bottom;
}

void vl_CValueObjectView::Layout()
{
    // The label stands for all the subviews: the others are used below without a test, so
    // CreateSubviews has to make them together.
    if (mLabel == nullptr)
        return;
    const double width = GetSize().x;
    const double labelHeight = GetLabelHeight();
    const double plugWidth = mPlug->IsShown() ? kPlugWidth : 0.0;
    // The label ends where a shown plug begins. In a very narrow view the max keeps the right edge
    // from falling left of the inset.
    mLabel->SetFrame(qel_CRect(GetLabelLeftInset(), 0.0, std::max(GetLabelLeftInset(), width - plugWidth),
                               labelHeight + 3.0));
    mPlug->SetFrame(qel_CRect(width - kPlugWidth, 0.0, width, kPlugHeight));
    const qel_CRect row = GetThumbRowRect();
    // The thumb is a pixel taller than its row: its view reaches a pixel above the row, so
    // that a moved thumb leaves nothing of its top behind.
    mThumb->SetFrame(qel_CRect(row.left, row.top - 1.0, row.right, row.bottom));
    const double axisHeight = mAxisView->CalcThickness();
    mAxisView->SetFrame(qel_CRect(kAxisInset, row.bottom, std::max(kAxisInset, width - kAxisInset),
                                  row.bottom + axisHeight));
    // Pixels count from the axis view's own left edge. With a width of 200 the inset is 9, so the
    // view spans 9 to 191 and the range is 0 to 182.
    mAxisView->SetPixelRange(0.0, std::max(0.0, width - 2.0 * kAxisInset));
    const double preferred = GetPreferredHeight();
    mHeightFits = true;
    if (GetSize().y != preferred)
        SetSize(qel_CPoint(width, preferred));
    // The size is read back because SetSize need not have granted the preferred height; HeightFits
    // then reports the outcome.
    mHeightFits = GetSize().y == preferred;
    SetPreferredSize(qel_CPoint(width, preferred));
    Invalidate();
}

double vl_CValueObjectView::GetPreferredHeight() const
{
    double height = 0.0;
    if (mThumb != nullptr && mThumb->IsShown())
        height += kThumbRowHeight;
    if (mAxisView != nullptr && mAxisView->IsShown())
        height += mAxisView->CalcThickness();
    return height;
}

void vl_CValueObjectView::ShowValueState()
{
    if (mThumb == nullptr)
        return;
    const vl_CDataElement& value = mModel.GetFormulaValue().GetValue();
    if (value.IsEmpty())
        return;
    const bool numeric = value.IsNumeric();
    // Either view being out of step is enough to lay out again, since both add to the preferred
    // height.
    const bool changed = mThumb->IsShown() != numeric || mAxisView->IsShown() != numeric;
    mThumb->SetShown(numeric);
    mAxisView->SetShown(numeric);
    if (changed)
        Layout();
}

int32_t vl_CValueObjectView::DigitsForPixelValue(double v)
{
    const double a = std::fabs(v);
    // Written as a negation so that NaN gives 0 as well. For 0.05 the loop rejects 0.1, accepts
    // 0.01 and returns 2; for 0 nothing matches and the result is 12.
    if (!(a < 1.0))
        return 0;
    for (int32_t i = 1; i <= 12; ++i)
        if (a >= std::pow(10.0, -i))
            return i;
    return 12;
}

void vl_CValueObjectView::UpdateDigits()
{
    if (mAxisView == nullptr || mAxisView->GetRangeLength() <= 0.0)
        return;
    // The value of one pixel is the difference between two neighbouring pixels. Bounds 0 and 10
    // over 182 pixels give about 0.055, hence 2 digits; the sign of a reversed axis drops out in
    // DigitsForPixelValue.
    const double perPixel = mAxisView->PixelToValue(1.0) - mAxisView->PixelToValue(0.0);
    if (!std::isfinite(perPixel))
        return;
    mText.SetDigitsNotifying(DigitsForPixelValue(perPixel));
}

bool vl_CValueObjectView::IsInCompoundCommand() const
{
    qel_MCommandOwner* owner = GetCommandOwner();
    return owner != nullptr && owner->GetUndoHistory().GetGroupDepth() > 0;
}

void vl_CValueObjectView::FitAxisToValue()
{
    vl_CCellLinearAxis* axis = AxisOf(mModel);
    if (axis == nullptr)
        return;
    const double value = mModel.GetValue();
    if (!std::isfinite(value))
        return;
    const bool valueIsDate = IsDateUnit(mModel.GetFormulaValue().GetUnit());
    const bool axisIsDate = axis->GetFormat() == 1;
    double lower = axis->GetLowerBound();
    double upper = axis->GetUpperBound();
    const bool outside = value > upper || value < lower;
    // A value inside the bounds still goes on when only one of value and axis is a date; then the
    // format changes and the bounds stay.
    if (!outside && valueIsDate == axisIsDate)
        return;
    if (outside) {
        // A date bound that is usable is kept, so only an invalid one is replaced by the value
        // plus or minus 10.
        if (valueIsDate) {
            if (!IsValidDate(lower))
                lower = value - 10.0;
            if (!IsValidDate(upper))
                upper = value + 10.0;
        } else if (axisIsDate) {
            // A number on a date axis: the bounds start again around the number.
            lower = value * 0.9;
            upper = value * 1.1;
            // A negative number turns the factors round: -50 gives -45 and -55, which are swapped
            // into order.
            if (lower > upper)
                std::swap(lower, upper);
        }
        // The margin is a tenth of the new span. On an axis from 0 to 10, the value 12 moves the
        // upper bound to 13.2, and -5 moves the lower one to -6.5.
        if (value > upper)
            upper = value + 0.1 * (value - lower);
        if (value < lower)
            lower = value - 0.1 * (upper - value);
    }
    const int32_t format = valueIsDate ? 1 : 0;
    qel_MCommandOwner* owner = GetCommandOwner();
    // Inside an open group the change becomes a command, so undoing the group restores the axis
    // along with the value. Outside one the axis is set directly, with no undo record.
    if (owner != nullptr && IsInCompoundCommand()) {
        (new vl_CChangeAxisCmd(owner, mModel, kAxisIndex, format, lower, upper))->Do(true);
        return;
    }
    axis->SetFormat(format);
    axis->SetLowerBound(lower);
    axis->SetUpperBound(upper);
}

bool vl_CValueObjectView::ClickInLabel(const qel_CMouseEvent& event)
{
    // The label's frame is taken in canvas coordinates because that is what the event's position
    // is in; compare CanvasToLocal in the thumb's HandleMouseDown.
    if (mLabel == nullptr || !mLabel->GetFrameInCanvas().Contains(event.GetLocalWhere()))
        return false;
    return mLabel->HandleMouseDown(event);
}

void vl_CValueObjectView::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyAxisChanged:
        UpdateDigits();
        // The thumb's place depends on the axis, but the thumb view does not listen to it, so the
        // whole view is redrawn.
        Invalidate();
        break;
    case kNotifyValueMoved:
        FitAxisToValue();
        break;
    case kNotifyValueChanged:
        ShowValueState();
        break;
    default:
        break;
    }
}

// --- vl_CThumbView -----------------------------------------------------------------------

vl_CThumbView::vl_CThumbView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                             vl_CValueObjectModel& model)
    : qel_CView(superView, frame, viewId), mModel(model)
{
    SetBinding(0);
    ListenTo(&mModel, kNotifyValueChanged);
    ListenTo(&mModel, kNotifyOperandFormulaChanged);
}

vl_CThumbView::~vl_CThumbView() = default;

double vl_CThumbView::ValueToLocalX(double value) const
{
    if (mAxisView == nullptr || !std::isfinite(value))
        return NAN;
    const double pixel = mAxisView->ValueToPixel(value);
    // The two views are siblings with different left edges, so the pixel is shifted by their
    // distance. At width 200 with bounds 0 and 10, the value 5 is pixel 91 and local x 100.
    return mAxisView->GetLocation().x - GetLocation().x + pixel;
}

double vl_CThumbView::LocalXToValue(double x) const
{
    if (mAxisView == nullptr)
        return NAN;
    return mAxisView->PixelToValue(x - (mAxisView->GetLocation().x - GetLocation().x));
}

qel_CRect vl_CThumbView::GetThumbRect() const
{
    const double x = ValueToLocalX(mModel.GetValue());
    if (!std::isfinite(x))
        return qel_CRect();
    const double w = vl_CValueObjectView::kThumbSize;
    // Rounding puts the square on whole pixels. At width 200 it runs from 1 to 17 at the lower
    // bound and from 183 to 199 at the upper one.
    const double left = std::round(x - w / 2.0);
    const double bottom = GetSize().y;
    return qel_CRect(left, bottom - w, left + w, bottom);
}

void vl_CThumbView::Draw(qel_CCanvas& canvas)
{
    const qel_CRect rect = GetThumbRect();
    if (rect.IsEmpty())
        return;
    const qel_CIcon icon(mModel.CanDrag() ? kThumbIcon : kLockedThumbIcon, kIconSizeSmall, true);
    qel_CViewContext context(canvas, *this);
    qel_CRect place = rect;
    // The icon is drawn one pixel right of the square that hit testing uses.
    place.left += 1.0;
    place.right += 1.0;
    PlotIconInRect(context, icon, place, kIconDrawNormal);
}

bool vl_CThumbView::AdjustCursor(const qel_CPoint& windowPoint)
{
    const qel_CRect rect = GetThumbRect();
    if (!mModel.CanDrag() || rect.IsEmpty() || !rect.Contains(WindowToLocal(windowPoint)))
        return false;
    qel_MEventServices::Get().SetCursor(kOpenHandCursor);
    return true;
}

bool vl_CThumbView::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() != 1 || !mModel.CanDrag() || mAxisView == nullptr)
        return false;
    const qel_CRect rect = GetThumbRect();
    if (rect.IsEmpty() || !rect.Contains(CanvasToLocal(event.GetLocalWhere())))
        return false;
    qel_MCommandOwner* owner = GetCommandOwner();
    if (owner == nullptr)
        return false;
    // A label being edited gives up its text first, so the drag starts from the value the
    // user typed.
    if (auto* view = dynamic_cast<vl_CValueObjectView*>(GetSuperView());
        view != nullptr && view->GetLabelView() != nullptr && view->GetLabelView()->IsTarget())
        view->GetLabelView()->ResignTarget();
    qel_MEventServices::Get().SetCursor(kClosedHandCursor);
    qel_CUndoHistory& history = owner->GetUndoHistory();
    qel_CCompoundCommandScope scope(history, owner);
    const int32_t recordsAtStart = history.CountRecords();
    // The command copies the current value when it is made, so it must come after the label gave
    // up its text and before the tracker changes anything.
    auto command = std::make_unique<vl_CDragValueCommand>(owner, mModel.GetFormulaValue());
    vl_CDragSliderTracker tracker(*this, *mAxisView, mModel);
    const bool moved = tracker.Track(event);
    // The command is recorded when the mouse ended elsewhere or when something else, such as an
    // axis change, was recorded meanwhile. Otherwise the unique_ptr deletes it and a mere click
    // leaves no value change to undo.
    if (moved || history.CountRecords() > recordsAtStart)
        command.release()->Do(true);
    scope.CommitUnnamed();
    qel_MEventServices::Get().SetCursor(kOpenHandCursor);
    return true;
}

void vl_CThumbView::ReceiveNotification(qel_CNotification& notification)
{
    // A formula change can alter CanDrag and with it the icon, even when the value stays the same.
    if (notification.GetCode() == kNotifyValueChanged || notification.GetCode() == kNotifyOperandFormulaChanged)
        Invalidate();
}

// --- vl_CDragSliderTracker ---------------------------------------------------------------

vl_CDragSliderTracker::vl_CDragSliderTracker(vl_CThumbView& thumb, vl_CCellLinearAxisView& axisView,
                                             vl_CValueObjectModel& model)
    : qel_CInWindowTracker(thumb, false, false, true), mThumb(thumb), mAxisView(axisView), mModel(model)
{
}

qel_CPoint vl_CDragSliderTracker::OnBegin(const qel_CPoint& start)
{
    const double x = mThumb.ValueToLocalX(mModel.GetValue());
    // Gripping at x 97 a thumb centred on 100 gives an offset of 3, so moving to 107 sets the
    // value for 110 and the thumb does not jump.
    mOffset = std::isfinite(x) ? x - start.x : 0.0;
    return start;
}

double vl_CDragSliderTracker::ValueAt(double x) const
{
    double v = mThumb.LocalXToValue(x);
    const double lower = mAxisView.GetLowerBound();
    const double upper = mAxisView.GetUpperBound();
    // std::clamp needs its limits in order, and a reversed axis has its lower bound above its
    // upper one.
    v = std::clamp(v, std::min(lower, upper), std::max(lower, upper));
    // Rounding comes after the limit and could leave the range again: with bounds 0 and 10 and a
    // restriction of 4, 10 would round to 12. Passing true asks for a multiple within the bounds.
    return mModel.RoundToRestriction(v, true);
}

qel_CPoint vl_CDragSliderTracker::OnMove(const qel_CPoint& /*start*/, const qel_CPoint& last,
                                         const qel_CPoint& current)
{
    if (current.x == last.x && current.y == last.y)
        return current;
    mModel.SetValueChecked(ValueAt(current.x + mOffset));
    return current;
}

bool vl_CDragSliderTracker::OnEnd(const qel_CPoint& start, const qel_CPoint& end)
{
    return start.x != end.x || start.y != end.y;
}

// --- vl_CDragValueCommand ----------------------------------------------------------------

vl_CDragValueCommand::vl_CDragValueCommand(qel_MCommandOwner* target, vl_COperand& operand)
    : qel_CCommand(target, kUndoSingleAction, true, true), mOperand(operand), mSaved(operand.GetValue())
{
    SetUndoRedoNames(kTextsList, 0, 1);
}

void vl_CDragValueCommand::Swap()
{
    // The current value is copied before SetValue overwrites it. After a drag from 3 to 7, undo
    // sets 3 and saves 7, and redo sets 7 and saves 3, so one method serves both.
    vl_CDataElement replaced = mOperand.GetValue();
    mOperand.SetValue(mSaved);
    mSaved = replaced;
}

// --- vl_CSliderPlugView ------------------------------------------------------------------

vl_CSliderPlugView::vl_CSliderPlugView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CView(superView, frame, viewId)
{
    SetBinding(0);
    SetPreferredSize(qel_CPoint(vl_CValueObjectView::kPlugWidth, vl_CValueObjectView::kPlugWidth));
}

void vl_CSliderPlugView::Draw(qel_CCanvas& canvas)
{
    if (canvas.IsPicture() || canvas.IsPrinting())
        return;
    const qel_CIcon icon(kPlugIcon, kIconSizeStandard, true);
    qel_CViewContext context(canvas, *this);
    PlotIconInRect(context, icon, GetLocalBounds(), kIconDrawNormal);
}

bool vl_CSliderPlugView::AdjustCursor(const qel_CPoint& /*windowPoint*/)
{
    qel_MEventServices::Get().SetCursor(vl_CThumbView::kOpenHandCursor);
    return true;
}

bool vl_CSliderPlugView::HandleMouseDown(const qel_CMouseEvent& event)
{
    qel_MEventServices::Get().SetCursor(vl_CThumbView::kClosedHandCursor);
    TrackDrag(*this, event);
    qel_MEventServices::Get().SetCursor(vl_CThumbView::kOpenHandCursor);
    return true;
}

void vl_CSliderPlugView::GetOfferedFormats(std::vector<qel_FourCC>& codes) { codes.push_back(kFormat); }

void vl_CSliderPlugView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    if (code != kFormat)
        return;
    const bdl_CComponent* component = FindEnclosingComponent(*this);
    // Without an enclosing component there is nothing to refer to, and the stream is left
    // untouched.
    if (component == nullptr)
        return;
    bdl_CComponentReference reference;
    component->GetReference(reference);
    reference.Write(stream);
}

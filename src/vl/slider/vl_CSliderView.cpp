/*
 * Shows a slider with a play button and a formula line, and turns a click on the button into
 * starting or stopping the model. Notifications come back through ReceiveNotification, which
 * refreshes the icons, the layout or the reported scale. ReportScale passes the width of an axis
 * tick to the model, whose animation step can depend on it. CreateSubviews has to run before
 * TogglePlay, which needs the button. The command and the handler at the end let a formula editor
 * read and change the formula of the same model.
 */
#include "vl_CSliderView.h"

#include "qel_CIconButtonView.h"
#include "qel_CIcon.h"
#include "qel_CNotifierView.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCellLinearAxisView.h"
#include "vl_CControlTextView.h"
#include "vl_CFormula.h"
#include "vl_CAxis.h"
#include "vl_CFormulaValue.h"
#include "vl_COperand.h"
#include "vl_CNamespace.h"
#include "vl_CSliderModel.h"
#include "vl_CStackedFormulaView.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kButtonLeft = 3.0;
constexpr double kButtonTop = 3.0;
constexpr double kButtonRight = 29.0;
constexpr double kButtonBottom = 25.0;
}  // namespace

vl_CSliderView::vl_CSliderView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                               vl_CSliderModel& model, vl_CSliderControlText& text, bool reportsScale)
    : vl_CValueObjectView(superView, frame, viewId, model, text), mReportsScale(reportsScale)
{
}

vl_CSliderView::~vl_CSliderView() = default;

// The cast holds because the constructor accepts nothing but a vl_CSliderModel for the base to
// keep.
vl_CSliderModel& vl_CSliderView::GetSliderModel() const { return static_cast<vl_CSliderModel&>(GetModel()); }

void vl_CSliderView::CreateSubviews()
{
    mPlayButton = new qel_CIconButtonView(this, qel_CRect(kButtonLeft, kButtonTop, kButtonRight, kButtonBottom),
                                          kPlayButtonID, kStoppedIcon, kStoppedPressedIcon, kIconSizeSmall, false, -1);
    mPlayButton->SetBinding(0);
    ListenTo(mPlayButton, kNotifyViewChanged);
    mFormulaView = new vl_CFunctionView(this, qel_CRect(), GetSliderModel(), 0, 0);
    mFormulaView->SetViewID(kFormulaID);
    mFormulaView->SetBinding(0);
    vl_CValueObjectView::CreateSubviews();
    // The button was made with the stopped icons, but the model may be running already when its
    // view is created.
    ShowRunningState();
    if (mReportsScale) {
        ReportScale();
        if (auto* axis = &GetModel().GetLinearAxis())
            ListenTo(axis, kNotifyAxisScaleChanged);
    }
}

void vl_CSliderView::ShowRunningState()
{
    // Until CreateSubviews has made the button there are no icons to change; it calls this method
    // itself once the button exists.
    if (mPlayButton == nullptr)
        return;
    if (GetSliderModel().IsRunning())
        mPlayButton->SetIcons(kPlayingIcon, kPlayingPressedIcon);
    else
        mPlayButton->SetIcons(kStoppedIcon, kStoppedPressedIcon);
}

void vl_CSliderView::TogglePlay()
{
    // The label gives up the target before the model is asked anything, so whatever ending the
    // edit does to the value or formula is in place when the tests below read them.
    if (vl_CControlTextView* label = GetLabelView(); label != nullptr && label->IsTarget())
        label->ResignTarget();
    vl_CSliderModel& model = GetSliderModel();
    if (model.IsRunning()) {
        mPlayButton->SetIcons(kStoppedIcon, kStoppedPressedIcon);
        // IsRunning does not tell an update task from an animator, so both are stopped;
        // StopAnimation does nothing when there is no animator.
        model.StopUpdating();
        model.StopAnimation();
        return;
    }
    const bool hasFormula = model.HasFormula();
    // With neither a formula nor a number there is nothing to play, and the button keeps its
    // stopped icons.
    if (!hasFormula && !model.GetFormulaValue().HasNumericValue())
        return;
    mPlayButton->SetIcons(kPlayingIcon, kPlayingPressedIcon);
    if (!hasFormula) {
        model.StartAnimation();
        return;
    }
    // The update task must exist before RunOnceIfNoRate is called, which answers false without one
    // and would leave the playing icons in place.
    model.StartUpdating();
    // Without a rate the formula is evaluated once and the slider stops again.
    if (model.RunOnceIfNoRate())
        mPlayButton->SetIcons(kStoppedIcon, kStoppedPressedIcon);
}

void vl_CSliderView::ReportScale()
{
    vl_CCellLinearAxisView* axisView = GetAxisView();
    // Without an axis view or with an empty range there is no tick width to measure, and the model
    // keeps the one it has.
    if (axisView == nullptr || axisView->GetRangeLength() <= 0.0)
        return;
    const double lower = axisView->GetLowerBound();
    // The distance between two neighbouring ticks, made positive because pixels may fall as values
    // rise, and cut to whole pixels. With ticks every 2 units and 16.7 pixels per unit, 33.4
    // becomes 33; a distance of 0.4 becomes 0 and is reported as 1. A result that is not finite is
    // not reported.
    const double pixels =
        std::trunc(std::fabs(axisView->ValueToPixel(lower + axisView->GetTickInterval()) - axisView->ValueToPixel(lower)));
    // Ticks closer than a pixel would make the animation's step unbounded: one tick then
    // counts as one pixel.
    if (std::isfinite(pixels))
        GetSliderModel().SetPixelsPerInterval(std::max(1.0, pixels));
}

void vl_CSliderView::SizeChanged(const qel_CPoint& oldSize)
{
    // The base handles the new size first, because the report reads pixel positions from the axis
    // view.
    vl_CValueObjectView::SizeChanged(oldSize);
    if (mReportsScale)
        ReportScale();
}

void vl_CSliderView::Layout()
{
    // The formula line's state first: the base's layout takes the preferred height, which
    // counts the line while it shows.
    const bool hasFormula = mFormulaView != nullptr && GetSliderModel().HasFormula();
    if (mFormulaView != nullptr) {
        if (mFormulaView->IsShown() != hasFormula)
            mFormulaView->SetShown(hasFormula);
        // The line is measured before the base's layout runs, since GetPreferredHeight adds its
        // preferred height.
        if (hasFormula)
            mFormulaView->UpdateSize();
    }
    vl_CValueObjectView::Layout();
    // hasFormula is also false while there is no formula view, so this return protects the use of
    // mFormulaView below.
    if (!hasFormula)
        return;
    const bool axisShown = GetAxisView() != nullptr && GetAxisView()->IsShown();
    const double top = axisShown ? GetAxisBottom() : kButtonBottom + 3.0;
    mFormulaView->SetFrame(qel_CRect(0.0, top, GetSize().x, top + mFormulaView->GetPreferredSize().y));
}

double vl_CSliderView::GetPreferredHeight() const
{
    double height = vl_CValueObjectView::GetPreferredHeight() + 28.0;
    if (mFormulaView != nullptr && mFormulaView->IsShown())
        height += mFormulaView->GetPreferredSize().y;
    return height;
}

// Cases that break go on to the base after their own work; a view change returns and does not
// reach it, whichever view sent it.
void vl_CSliderView::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyAxisChanged:
        Layout();
        break;
    case kNotifyAxisScaleChanged:
        if (mReportsScale)
            ReportScale();
        break;
    // A formula that appears or vanishes shows or hides the line and so changes the preferred
    // height, which takes a full layout and not just a new size for the line.
    case kNotifyOperandFormulaChanged:
        if (mFormulaView != nullptr)
            mFormulaView->UpdateSize();
        Layout();
        break;
    // Keeps the icons right when something other than the button starts or stops the model.
    case kNotifyUpdatingStateChanged:
        ShowRunningState();
        break;
    case kNotifyViewChanged:
        if (notification.GetSender() == mPlayButton)
            TogglePlay();
        return;
    default:
        break;
    }
    vl_CValueObjectView::ReceiveNotification(notification);
}

// --- vl_CChangeSliderFormulaCmd ----------------------------------------------------------

vl_CChangeSliderFormulaCmd::vl_CChangeSliderFormulaCmd(qel_MCommandOwner* target, vl_CSliderModel& model,
                                                       const vl_CFormula& oldFormula, const vl_CFormula& newFormula,
                                                       int32_t commandNumber)
    : vl_CChangeOperandFormulaCmd(target, oldFormula, newFormula), mModel(model)
{
    // Takes the value the operand holds at the moment the command is made.
    SetCellA(model.GetFormulaValue().GetValue());
    SetTextsFor(commandNumber);
}

vl_COperand* vl_CChangeSliderFormulaCmd::GetOperand() { return &mModel.GetFormulaValue(); }

// --- vl_CSliderEditFormulaHdlr -----------------------------------------------------------

vl_CSliderEditFormulaHdlr::vl_CSliderEditFormulaHdlr(vl_CSliderModel& model, qel_CHostWindow* window,
                                                     qel_MCommandOwner* target)
    : mModel(model), mWindow(window), mTarget(target)
{
}

const vl_CFormula* vl_CSliderEditFormulaHdlr::GetFormula() { return mModel.GetFormulaValue().GetFormula(); }

// Changes the model directly, without a command; changes that can be taken back go through
// MakeChangeCommand. Final and other calls are treated alike.
void vl_CSliderEditFormulaHdlr::SetTargetFormula(const vl_CFormula& formula, bool /*final*/)
{
    mModel.SetFormula(0, formula, false);
}

std::unique_ptr<vl_CNamespace> vl_CSliderEditFormulaHdlr::GetNamespace() { return mModel.MakeNamespace(); }

void vl_CSliderEditFormulaHdlr::GetEditorTitle(qel_CString& title) { mModel.GetFormulaName(0, title); }

void vl_CSliderEditFormulaHdlr::GetEditorPrompt(qel_CString& prompt) { mModel.GetFormulaPrompt(0, prompt); }

std::unique_ptr<qel_CCommand> vl_CSliderEditFormulaHdlr::MakeChangeCommand(int32_t commandNumber,
                                                                           qel_MCommandOwner* target,
                                                                           const vl_CFormula& oldFormula,
                                                                           const vl_CFormula& newFormula)
{
    // The command is given the target passed in, not mTarget.
    return std::make_unique<vl_CChangeSliderFormulaCmd>(target, mModel, oldFormula, newFormula, commandNumber);
}

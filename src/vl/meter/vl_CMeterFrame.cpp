/*
 * Shows a meter in its frame and turns clicks on its two buttons into calls on the model. The
 * frame builds the view once it has a meter content and derives its own height from the view's. In
 * the view, ShowControls decides which buttons are visible and Layout then packs the visible ones,
 * so a change of visibility needs a layout after it. Model and button changes both arrive in
 * ReceiveNotification.
 */
#include "vl_CMeterFrame.h"

#include "qel_CIcon.h"
#include "qel_CIconButtonView.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CNotifierView.h"
#include "qel_CResourceFile.h"
#include "qel_CStdFonts.h"
#include "qel_LStreamableClass.h"
#include "qel_UStringLists.h"
#include "qel_UTextLines.h"
#include "vl_CComponentMenuHandlers.h"
#include "vl_CControlTextView.h"
#include "vl_CDocumentMenuHandler.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterModel.h"

#include <algorithm>

namespace {
double FontLineHeight() { return qel_UTextUtilities::GetLineHeight(GetDefaultTextFont()); }
}  // namespace

// --- vl_CMeterView -----------------------------------------------------------------------

vl_CMeterView::vl_CMeterView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                             vl_CMeterModel& model, vl_CSliderControlText& text)
    : vl_CValueObjectView(superView, frame, viewId, model, text)
{
    ListenTo(&model, kNotifyMeterSlotChanged);
}

vl_CMeterView::~vl_CMeterView() = default;

// The cast holds because the constructor accepts nothing but a vl_CMeterModel.
vl_CMeterModel& vl_CMeterView::GetMeterModel() const { return static_cast<vl_CMeterModel&>(GetModel()); }

void vl_CMeterView::CreateSubviews()
{
    vl_CValueObjectView::CreateSubviews();
    const qel_CRect square(0.0, 0.0, kPlugHeight, kPlugHeight);
    mZeroButton = new qel_CIconButtonView(this, square, kZeroButtonID, kZeroIcon, kZeroPressedIcon, kIconSizeSmall,
                                          false, -1);
    mZeroButton->SetToolTip(qel_CStringListItem(kTipsList, kZeroTip).GetString());
    // Stays hidden until ShowControls finds the frame active and the model able to zero.
    mZeroButton->SetShown(false);
    mReverseButton = new qel_CIconButtonView(this, square, kReverseButtonID, kReverseIcon, kReversePressedIcon,
                                             kIconSizeSmall, false, -1);
    mReverseButton->SetToolTip(qel_CStringListItem(kTipsList, kReverseTip).GetString());
    mReverseButton->SetShown(false);
    for (qel_CIconButtonView* button : {mZeroButton, mReverseButton}) {
        // Bound to no edge, since Layout places the buttons itself.
        button->SetBinding(0);
        ListenTo(button, kNotifyViewChanged);
    }
}

double vl_CMeterView::GetLabelHeight() const { return FontLineHeight(); }

double vl_CMeterView::GetPreferredHeight() const
{
    // The same font height as GetLabelHeight, plus 6 for the space around the row.
    return vl_CValueObjectView::GetPreferredHeight() + FontLineHeight() + 6.0;
}

void vl_CMeterView::ShowControls(bool active)
{
    // The plug and the buttons do not exist before CreateSubviews, so an earlier call does
    // nothing.
    if (GetPlugView() == nullptr || mZeroButton == nullptr)
        return;
    vl_CMeterModel& model = GetMeterModel();
    GetPlugView()->SetShown(active);
    mZeroButton->SetShown(active && model.CanZero());
    mReverseButton->SetShown(active && model.CanReverse());
}

void vl_CMeterView::Layout()
{
    vl_CValueObjectView::Layout();
    if (mZeroButton == nullptr || GetLabelView() == nullptr)
        return;
    // Suppose kPlugHeight is 16 and the plug's left edge is at 190: the zero button spans 171 to
    // 187, the reverse button 152 to 168, and the label ends at 149 at the latest. A hidden button
    // takes no room, so the reverse button alone would span 171 to 187.
    double right = GetPlugView()->IsShown() ? GetPlugView()->GetFrameInSuper().left - kButtonGap : GetSize().x;
    for (qel_CIconButtonView* button : {mZeroButton, mReverseButton}) {
        if (!button->IsShown())
            continue;
        button->SetFrame(qel_CRect(right - kPlugHeight, 0.0, right, kPlugHeight));
        right -= kPlugHeight + kButtonGap;
    }
    qel_CRect label = GetLabelView()->GetFrameInSuper();
    // The label is only ever shortened here, and never past its own left edge, so a narrow view
    // gives it width 0 rather than a negative one.
    label.right = std::max(label.left, std::min(label.right, right));
    GetLabelView()->SetFrame(label);
}

void vl_CMeterView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyMeterSlotChanged) {
        // Another channel may differ in whether it can be zeroed or reversed, so the buttons are
        // judged anew. A view outside a component frame counts as inactive.
        const auto* frame = dynamic_cast<bdl_CComponentFrame*>(GetFrameView());
        ShowControls(frame != nullptr && frame->IsFrameActive());
        // ShowControls only switches visibility; this closes or opens the gaps and refits the
        // label.
        Layout();
        return;
    }
    if (notification.GetCode() == kNotifyViewChanged) {
        if (notification.GetSender() == mZeroButton)
            GetMeterModel().Zero();
        else if (notification.GetSender() == mReverseButton)
            GetMeterModel().ReverseSign();
        // This code ends here whoever sent it, so the base does not see it.
        return;
    }
    vl_CValueObjectView::ReceiveNotification(notification);
}

// --- vl_CMeterFrame ----------------------------------------------------------------------

vl_CMeterFrame::vl_CMeterFrame(qel_CHostWindow* window) : vl_CValueObjectFrame(window) {}

vl_CMeterFrame::vl_CMeterFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CValueObjectFrame(component, window, bounds)
{
    SetComponent(component);
}

vl_CMeterFrame::~vl_CMeterFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CMeterFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CMeterFrame>(window);
}

qel_CPoint vl_CMeterFrame::DefaultSize()
{
    // Static, so there is no view to ask for its label height; the same font height that
    // GetLabelHeight answers is used.
    return DefaultSizeFor(FontLineHeight());
}

const qel_MStreamable::CClassNode& vl_CMeterFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CMeterFrame, vl_CValueObjectFrame>::Instance();
}

vl_CMeterContent* vl_CMeterFrame::GetMeterContent() const
{
    return dynamic_cast<vl_CMeterContent*>(GetValueObjectContent());
}

qel_CString vl_CMeterFrame::GetFrameTitle() const { return qel_CStringListItem(kTitleList, kTitleItem).GetString(); }

void vl_CMeterFrame::CreateSubviews()
{
    vl_CValueObjectFrame::CreateSubviews();
    vl_CMeterContent* content = GetMeterContent();
    // Without a meter content there is no model to show, and a repeated call must not add a second
    // view.
    if (content == nullptr || mMeterView != nullptr)
        return;
    mMeterView = new vl_CMeterView(this, GetContentBounds(), kMeterViewID, content->GetMeterModel(),
                                   content->GetControlText());
    // The width follows the frame while the height stays as set.
    mMeterView->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    SetValueObjectView(mMeterView);
    mMeterView->BuildContents();
}

void vl_CMeterFrame::InstallHandlers()
{
    vl_CValueObjectFrame::InstallHandlers();
    FitHeight();
}

double vl_CMeterFrame::GetPreferredFrameHeight() const
{
    // The inset counts twice, above and below the view. Before the view exists the current height
    // is the answer.
    return mMeterView != nullptr ? mMeterView->GetPreferredHeight() + 2.0 * kInset : GetSize().y;
}



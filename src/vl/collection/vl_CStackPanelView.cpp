/*
 * Shows the two names of a stacking origin in edit fields, with a button that stacks again. The
 * texts go into the fields when the handlers are installed and back to the origin when an edit is
 * accepted or the button is pressed. Accepting an edit stores the names without restacking; the
 * button stores them and then regenerates. Layout places the subviews from top to bottom and runs
 * again when the size or the preferences change.
 */
#include "vl_CStackPanelView.h"

#include "qel_CButtonView.h"
#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CPen.h"
#include "qel_CPushButtonView.h"
#include "qel_CStaticTextView.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CStackAttributesOrigin.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kPanelTexts = vl_UResourceIDs::kOriginTextsList;
constexpr int32_t kIntroductionItem = 3;
constexpr int32_t kGroupLabelItem = 4;
constexpr int32_t kValueLabelItem = 5;
constexpr int32_t kStackAgainItem = 6;
constexpr int16_t kFieldWidthInChars = 20;
constexpr double kInset = 5;
// Keeps its place when the panel is resized.
constexpr uint16_t kLaidOutBinding = 0x35;

qel_CString Item(int32_t item)
{
    return qel_CString(qel_CStringListItem(kPanelTexts, item).GetString());
}

} // namespace

vl_CStackPanelView::vl_CStackPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                       vl_CStackAttributesOrigin& origin)
    : vl_COriginPanelView(superView, bounds, nullptr, &origin)
{
    FollowLock();
}

vl_CStackPanelView::~vl_CStackPanelView() = default;

vl_CStackAttributesOrigin* vl_CStackPanelView::GetStackOrigin() const
{
    // The unchecked cast rests on the constructor, which takes no other kind of origin. Callers
    // that may run without an origin test the answer for null.
    return static_cast<vl_CStackAttributesOrigin*>(GetOrigin());
}

void vl_CStackPanelView::CreateSubviews()
{
    const qel_CTextStyle& font = GetDefaultTextFont();
    const qel_CPenColors colours = GetPanelTextColours();
    // The subviews start with empty frames and get their real ones from Layout at the end. This
    // class keeps plain pointers to them and does not delete them itself.
    mIntroduction = new qel_CStaticTextView(this, qel_CRect(), Item(kIntroductionItem), font, kIntroductionID,
                                            qel_CTextAlignment(0, 0), colours);
    mIntroduction->SetFitHeight(true);
    mGroupLabel = new qel_CStaticTextView(this, qel_CRect(), Item(kGroupLabelItem), font, kGroupLabelID,
                                          qel_CTextAlignment(0, 0), colours);
    mGroupField = new qel_CEditFieldView(this, qel_CRect(), kGroupFieldID, qel_CString(), kFieldWidthInChars, false, 0);
    mValueLabel = new qel_CStaticTextView(this, qel_CRect(), Item(kValueLabelItem), font, kValueLabelID,
                                          qel_CTextAlignment(0, 0), colours);
    mValueField = new qel_CEditFieldView(this, qel_CRect(), kValueFieldID, qel_CString(), kFieldWidthInChars, false, 0);
    mStackButton = new qel_CPushButtonView(this, qel_CRect(), kStackButtonID, Item(kStackAgainItem));
    // Placed by Layout, not by the binding rule.
    for (qel_CView* view : {static_cast<qel_CView*>(mIntroduction), static_cast<qel_CView*>(mGroupLabel),
                            static_cast<qel_CView*>(mGroupField), static_cast<qel_CView*>(mValueLabel),
                            static_cast<qel_CView*>(mValueField), static_cast<qel_CView*>(mStackButton)})
        view->SetBinding(kLaidOutBinding);
    UpdateButton();
    // Listening begins after all six subviews exist, so the handler never meets a half-built panel
    // through them.
    ListenTo(mGroupField, kNotifyEditAccepted);
    ListenTo(mValueField, kNotifyEditAccepted);
    ListenTo(mStackButton, kNotifyViewChanged);
    Layout();
}

void vl_CStackPanelView::InstallHandlers()
{
    vl_COriginPanelView::InstallHandlers();
    // The fields' edit views exist once every subview has made its own.
    if (const vl_CStackAttributesOrigin* origin = GetStackOrigin(); origin != nullptr && mGroupField != nullptr) {
        // These are the stored names as typed, which can differ from the attribute names after
        // Stack has legalised its copies.
        mGroupField->SetText(origin->GetGroupName());
        mValueField->SetText(origin->GetValueName());
    }
}

void vl_CStackPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_COriginPanelView::SizeChanged(oldSize);
    Layout();
}

void vl_CStackPanelView::OnPreferencesChanged()
{
    if (mGroupField != nullptr) {
        const qel_CTextStyle& font = GetDefaultTextFont();
        mGroupField->SetTextStyle(font);
        mValueField->SetTextStyle(font);
        mIntroduction->SetTextStyle(font);
        mGroupLabel->SetTextStyle(font);
        mValueLabel->SetTextStyle(font);
    }
    // Row heights come from the font size, so a new font needs a new layout.
    Layout();
}

void vl_CStackPanelView::Layout()
{
    // The group field stands for the whole set: while it is null CreateSubviews has not finished,
    // and the other pointers cannot be relied on.
    if (mGroupField == nullptr)
        return;
    const qel_CPoint size = GetSize();
    const double left = kInset;
    const double right = size.x - kInset;
    const double bottom = size.y - kInset;
    // With a 12 point font h is 13: the group label runs from 10 to 23, its field from 24 to 43.5,
    // the value label from 48.5 to 61.5, its field from 62.5 to 82, and the button starts at 87.
    const double h = GetDefaultTextFont().GetSize() + 1;
    double top = kInset + 5;
    mGroupLabel->SetFrame(qel_CRect(left, top, right, top + h));
    top += h + 1;
    mGroupField->SetFrame(qel_CRect(left, top, right, top + 1.5 * h));
    top += 1.5 * h + 5;
    mValueLabel->SetFrame(qel_CRect(left, top, right, top + h));
    top += h + 1;
    mValueField->SetFrame(qel_CRect(left, top, right, top + 1.5 * h));
    top += 1.5 * h + 5;
    const qel_CPoint button = mStackButton->GetPreferredSize();
    // Set against the right edge at its preferred size, while the other views span the panel's
    // width.
    mStackButton->SetFrame(qel_CRect(right - button.x, top, right, top + button.y));
    top += button.y + 5;
    // The introduction gets the height that is left. In a panel 100 high with a button 20 high,
    // top is 112 and bottom 95, so the maximum gives a height of zero instead of a negative one.
    mIntroduction->SetFrame(qel_CRect(left, top, right, std::max(top, bottom)));
}

void vl_CStackPanelView::StoreNames() const
{
    vl_CStackAttributesOrigin* origin = GetStackOrigin();
    if (origin == nullptr || mGroupField == nullptr)
        return;
    // The setters announce nothing, so storing names does not change the stacked cases.
    origin->SetGroupName(mGroupField->GetText());
    origin->SetValueName(mValueField->GetText());
}

void vl_CStackPanelView::UpdateButton()
{
    // Does nothing until CreateSubviews has made the button, which then calls this for its first
    // state.
    if (mStackButton != nullptr)
        mStackButton->SetEnabled(!IsLocked());
}

void vl_CStackPanelView::ReceiveNotification(qel_CNotification& notification)
{
    // The base class sees each notification first, whatever this panel does with it.
    vl_COriginPanelView::ReceiveNotification(notification);
    qel_MNotifier* sender = notification.GetSender();
    switch (notification.GetCode()) {
    case kNotifyViewChanged:
        // A view change from another sender is ignored. The lock is tested here as well, so a
        // press has no effect on a locked collection even if the button was still enabled.
        if (sender != static_cast<qel_MNotifier*>(mStackButton) || IsLocked())
            return;
        // Stored first, so that text typed but not yet accepted is used by this stacking.
        StoreNames();
        GetStackOrigin()->Regenerate(0, 0, true);
        return;
    case kNotifyEditAccepted:
        // On a locked collection the edited text stays in the field and the origin keeps its
        // names.
        if (!IsLocked())
            StoreNames();
        return;
    default:
        return;
    }
}

/*
 * Stacks radio buttons from the top down and keeps at most one of them selected. Each added button
 * gets an ID that encodes its index, and the cluster listens to it. A click arrives through
 * ReceiveNotification, a selection made in code through SetSelectedIndex or SelectIndexQuietly;
 * both ways go through Select, which switches the buttons. The cluster then announces the change
 * itself, except on the quiet path.
 */
#include "qel_CRadioClusterView.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CTextButtonView.h"
#include "qel_StandardColors.h"
#include "qel_UStringLists.h"

#include <algorithm>

qel_CRadioClusterView::qel_CRadioClusterView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CNotifierView(superView, frame, viewId), mFont(GetStandardFonts().GetProportionalStyle()),
      mPen(PlainPenColors)
{
}

qel_CRadioButtonView* qel_CRadioClusterView::GetButton(int32_t index) const
{
    // The cast is unchecked, so the subviews of a cluster must all be radio buttons.
    return static_cast<qel_CRadioButtonView*>(GetSubview(static_cast<size_t>(index)));
}

double qel_CRadioClusterView::GetLineSpacing()
{
    // The flag decides, not the value, so an explicit spacing of 0 is kept too.
    if (mSpacingSet) {
        return mSpacing;
    }
    if (!mLineHeightMeasured) {
        mLineHeight = qel_CGraphicsContext::MeasureStringOffscreen("Xy", mFont).y;
        mLineHeightMeasured = true;
    }
    return mLineHeight;
}

void qel_CRadioClusterView::AddButton(const qel_CString& title)
{
    // Counted before the new button exists, so the first one gets index 0 and the ID
    // kButtonIdBase.
    const int32_t index = CountButtons();
    auto* button = new qel_CRadioButtonView(this, qel_CRect(), kButtonIdBase + static_cast<uint32_t>(index), title);
    button->SetBinding(0x27);
    ListenTo(button, kNotifyViewChanged);
    // With a spacing of 16, the third button (index 2) starts at 32.
    const double top = index * GetLineSpacing();
    button->SetFrame(qel_CRect(0.0, top, GetSize().x, top + button->GetPreferredSize().y));
}

void qel_CRadioClusterView::AddButtonsFromResource(int16_t listId, int32_t first, int32_t count)
{
    // A first of 3 and a count of 2 read items 3 and 4; a count of 0 or less adds nothing.
    for (int32_t index = first; index < first + count; ++index) {
        qel_CString title;
        LoadIndexedString(title, listId, index);
        AddButton(title);
    }
}

void qel_CRadioClusterView::SetButtonSpacing(double spacing)
{
    mSpacing = spacing;
    mSpacingSet = true;
    for (int32_t i = 0; i < CountButtons(); ++i) {
        // Here the spacing is also the button's height: at 20, button 2 runs from 40 to 60.
        GetButton(i)->SetFrame(qel_CRect(0.0, i * spacing, GetSize().x, (i + 1) * spacing));
    }
}

void qel_CRadioClusterView::Select(int32_t index)
{
    // An index outside the buttons, such as -1, is accepted: the old button goes off and none
    // comes on.
    if (mSelected >= 0 && mSelected < CountButtons()) {
        GetButton(mSelected)->SetValue(false);
    }
    // Set before the new button is switched on, so that a 'VwCh' from that button finds its index
    // already selected and is not announced a second time.
    mSelected = index;
    if (index >= 0 && index < CountButtons()) {
        GetButton(index)->SetValue(true);
    }
}

void qel_CRadioClusterView::SetSelectedIndex(int32_t index)
{
    if (SelectIndexQuietly(index)) {
        NotifyViewChanged();
    }
}

bool qel_CRadioClusterView::SelectIndexQuietly(int32_t index)
{
    // Choosing the selected index again changes nothing and, through SetSelectedIndex, announces
    // nothing.
    if (index == mSelected) {
        return false;
    }
    Select(index);
    return true;
}

void qel_CRadioClusterView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifyViewChanged) {
        return;
    }
    for (int32_t i = 0; i < CountButtons(); ++i) {
        qel_CRadioButtonView* button = GetButton(i);
        // The cast gives the address of the button's notifier part, which is what the sender is
        // compared by.
        if (static_cast<qel_MNotifier*>(button) != notification.GetSender()) {
            continue;
        }
        const int32_t index = static_cast<int32_t>(button->GetViewID() - kButtonIdBase);
        // A button going off, or the selected one reporting again, passes without a broadcast.
        if (button->GetValue() && index != mSelected) {
            Select(index);
            NotifyViewChanged();
        }
        return;
    }
}

int32_t qel_CRadioClusterView::FindButtonAt(const qel_CPoint& point)
{
    qel_CView* hit = FindSubviewAt(LocalToWindow(point), true);
    // A point that hits the cluster itself lies between or beside the buttons and answers -1, like
    // a miss.
    if (hit == nullptr || hit == this) {
        return -1;
    }
    // Reverses the numbering of AddButton: the ID kButtonIdBase + 2 gives index 2.
    return static_cast<int32_t>(hit->GetViewID() - kButtonIdBase);
}

namespace {

qel_CRect ToSuper(const qel_CRadioClusterView& cluster, const qel_CRect& inCluster)
{
    return cluster.LocalToSuperFrame(inCluster);
}

} // namespace

qel_CRect qel_CRadioClusterView::GetButtonMarkRect(int32_t index) const
{
    return ToSuper(*this, GetButton(index)->GetMarkRect());
}

qel_CRect qel_CRadioClusterView::GetButtonTitleRect(int32_t index) const
{
    return ToSuper(*this, GetButton(index)->GetTitleRect());
}

double qel_CRadioClusterView::GetWidestTitleWidth() const
{
    // Starting from 0 makes an empty cluster answer 0.
    double widest = 0.0;
    for (int32_t i = 0; i < CountButtons(); ++i) {
        widest = std::max(widest, GetButton(i)->GetTitleWidth());
    }
    return widest;
}

qel_CPoint qel_CRadioClusterView::GetPreferredSize() const
{
    // Without buttons the index of the last one would be -1, so this case is answered first.
    if (CountButtons() == 0) {
        return qel_CPoint(0.0, 0.0);
    }
    const qel_CRect bounds = GetButton(CountButtons() - 1)->GetLocalBounds();
    return qel_CPoint(bounds.right, bounds.bottom);
}

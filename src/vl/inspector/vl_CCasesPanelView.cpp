/*
 * Lays out and drives a panel that shows one inspected case at a time: an attribute table, a
 * button bar below it and, for a collection, a details pane under a draggable divider. A click on
 * a button arrives in ReceiveNotification and goes to ButtonClicked, which steps the table model
 * and copies the new case index into the panel model. A change notice from the table model leads
 * to UpdateControls, which refreshes the buttons and the counter. The split fraction and the
 * details flag live in the panel model, and LayoutButtons derives the table and pane frames from
 * them, so it must run after either changes.
 */
#include "vl_CCasesPanelView.h"

#include "qel_CButtonView.h"
#include "qel_CIconButtonView.h"
#include "qel_CMenu.h"
#include "qel_CPushButtonView.h"
#include "qel_CResourceFile.h"
#include "qel_CSplitViewTracker.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UEventServices.h"
#include "qel_USystemCursors.h"
#include "qel_UStringLists.h"
#include "vl_CAttributePaneView.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCasesPanelModel.h"
#include "vl_CCollectionItemHandlers.h"
#include "vl_CInspectAttributesView.h"
#include "vl_CInspectCaseHandler.h"
#include "vl_CInspectedCase.h"
#include "vl_UCasePanelBar.h"
#include "vl_UResourceIDs.h"

#include <algorithm>

namespace {

constexpr int16_t kTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kShowDetails = 15;
constexpr int32_t kHideDetails = 16;
constexpr int16_t kHelpTexts = 1092;
constexpr int32_t kDetailsHelp = 0;
constexpr int32_t kPreviousHelp = 2;
constexpr int32_t kNextHelp = 4;
constexpr int32_t kCasesTable = 1;
// The band between the table and the pane, and the divider's upper limit.
constexpr double kDividerBand = 3;
constexpr double kDividerTop = 20;

} // namespace

// --- vl_CAbsCasesPanelView

vl_CAbsCasesPanelView::vl_CAbsCasesPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                             vl_CCasesPanelModel& model)
    : qel_CSuperView(superView, bounds, vl_CCasesPanelView::kViewID), mModel(model), mTableModel(model.GetTableModel())
{
    ListenTo(&mTableModel, vl_CAbsAttributeTableModel::kNotifyTableChanged);
}

void vl_CAbsCasesPanelView::CreateSubviews()
{
    // The views start with empty frames. They get real ones from LayoutButtons, which the derived
    // CreateSubviews calls once its own views exist too.
    mList = new vl_CAttributeListView(this, qel_CRect(), &mTableModel, mTableModel.GetAttributeLayout(),
                                      mTableModel.GetTable(), kCasesTable, vl_UCasePanelBar::kListID);
    mPrevious = vl_UCasePanelBar::MakePreviousButton(*this);
    mPrevious->SetToolTip(qel_CStringListItem(kHelpTexts, kPreviousHelp).GetString());
    mNext = vl_UCasePanelBar::MakeNextButton(*this);
    mNext->SetToolTip(qel_CStringListItem(kHelpTexts, kNextHelp).GetString());
    ListenTo(mPrevious, kNotifyViewChanged);
    ListenTo(mNext, kNotifyViewChanged);
}

void vl_CAbsCasesPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    // The call is virtual, so in vl_CCasesPanelView a resize places the table, the pane and the
    // details button as well.
    LayoutButtons();
}

void vl_CAbsCasesPanelView::LayoutButtons()
{
    // Both buttons are null until CreateSubviews has run, so a layout asked for earlier passes
    // over them.
    if (mPrevious != nullptr && mNext != nullptr)
        vl_UCasePanelBar::PlaceButtons(GetButtonBarBounds(), *mPrevious, *mNext);
}

qel_CString vl_CAbsCasesPanelView::GetCounterText() const
{
    return vl_UCasePanelBar::CounterText(mTableModel);
}

void vl_CAbsCasesPanelView::Draw(qel_CCanvas& canvas)
{
    vl_UCasePanelBar::DrawBar(canvas, *this, GetButtonBarBounds(), mNext, GetCounterText());
}

void vl_CAbsCasesPanelView::UpdateControls()
{
    if (mPrevious == nullptr || mNext == nullptr)
        return;
    mPrevious->SetEnabled(mTableModel.HasPreviousCase());
    mNext->SetEnabled(mTableModel.HasNextCase());
    // The counter is drawn by Draw and is not a view of its own, so the bar has to be redrawn for
    // a new case number to appear.
    InvalidateRect(GetButtonBarBounds());
}

void vl_CAbsCasesPanelView::ButtonClicked(qel_FourCC viewId, bool optionKey)
{
    // The edit belongs to the case still shown, so it must end before Step changes the inspected
    // case. This also happens for the details button, whose override calls this method first.
    if (mList != nullptr)
        mList->EndCellEdit();
    // The panel model's index is written only when Step reports a move, and it is read back from
    // the table model, so the two agree on the case.
    if (vl_UCasePanelBar::Step(mTableModel, viewId, optionKey))
        mModel.SetCurrentCaseIndex(mTableModel.GetInspectedCaseIndex());
}

void vl_CAbsCasesPanelView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == vl_CAbsAttributeTableModel::kNotifyTableChanged) {
        UpdateControls();
        return;
    }
    // The buttons are subscribed to by kNotifyViewChanged. The cast picks out the clicks, and
    // notifications of other types are dropped here.
    if (const auto* click = dynamic_cast<const qel_CButtonNotification*>(&notification)) {
        ButtonClicked(click->GetViewID(), (click->GetModifiers() & kOptionKey) != 0);
        UpdateControls();
    }
}

// --- vl_CCasesPanelView

vl_CCasesPanelView::vl_CCasesPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCasesPanelModel& model)
    : vl_CAbsCasesPanelView(superView, bounds, model), mDetailsAllowed(model.IsForCollection())
{
    // Without a case-data source there is nothing to subscribe to, and category changes then cause
    // no redraw from here.
    if (vl_CCaseDataNode* source = model.GetCaseDataSource())
        ListenTo(source->AsNotifier(), kNotifyCategoriesChanged);
}

vl_CCasesPanelView::~vl_CCasesPanelView() = default;

void vl_CCasesPanelView::CreateSubviews()
{
    vl_CAbsCasesPanelView::CreateSubviews();
    // The pane and its button exist only when details are allowed. Otherwise both pointers stay
    // null, and the null tests in the other methods are what switch the feature off.
    if (mDetailsAllowed) {
        mPane = new vl_CAttributePaneView(this, qel_CRect(0, 0, GetLocalBounds().right, vl_GetAttributePaneHeight()),
                                          mTableModel);
        // The flag comes from the panel model, so a new view starts with the details open or
        // closed as the model has them.
        mPane->SetShown(mModel.AreDetailsShown());
        mDetails = new qel_CPushButtonView(this, qel_CRect(), kDetailsID, kTitles, kShowDetails);
        ListenTo(mDetails, kNotifyViewChanged);
    }
    LayoutButtons();
    UpdateControls();
}

void vl_CCasesPanelView::InstallHandlers()
{
    qel_MCommandOwner* owner = mTableModel.GetLayout() != nullptr ? mTableModel.GetLayout()->GetCommandOwner() : nullptr;
    AdoptHandler(new vl_CInspectCaseHandler(*this));
    AdoptHandler(new vl_CNewCasesHandler(GetWindow(), owner, mModel.GetCaseDataSource()));
    if (mPane != nullptr) {
        // The pane may have no popup handler to give, in which case none is installed.
        std::unique_ptr<qel_MEventHandler> popup = mPane->MakeCategoryPopupHandler();
        if (popup != nullptr)
            AdoptHandler(popup);
    }
    LayoutButtons();
}

qel_CRect vl_CCasesPanelView::GetButtonBarBounds() const
{
    const qel_CRect bounds = GetLocalBounds();
    return qel_CRect(bounds.left, bounds.bottom - kBarHeight, bounds.right, bounds.bottom);
}

void vl_CCasesPanelView::LayoutButtons()
{
    vl_CAbsCasesPanelView::LayoutButtons();
    const qel_CRect bounds = GetLocalBounds();
    const qel_CRect bar = GetButtonBarBounds();
    if (mDetails != nullptr) {
        const qel_CPoint size = mDetails->GetPreferredSize();
        const double right = bounds.right - 22;
        mDetails->SetFrame(qel_CRect(right - size.x, bounds.bottom - 2 - size.y, right, bounds.bottom - 2));
    }
    const bool details = mPane != nullptr && mModel.AreDetailsShown();
    // With bounds from 0 to 324 the bar takes 24 and leaves 300. A fraction of 0.6 ends the table
    // at 180, the divider band runs to 183 and the pane fills 183 to 300. Without details the
    // table reaches the bar at 300.
    const double split = details ? mModel.GetSplitFraction() * (bounds.GetHeight() - kBarHeight) + bounds.top : bar.top;
    if (mList != nullptr)
        mList->SetFrame(qel_CRect(bounds.left, bounds.top, bounds.right, split));
    // The maximum keeps the pane's bottom from rising above its top: with the split at 300 and the
    // bar at 300 the pane becomes 303 to 303, with no height.
    if (mPane != nullptr)
        mPane->SetFrame(qel_CRect(bounds.left, split + kDividerBand, bounds.right, std::max(bar.top, split + kDividerBand)));
}

qel_CRect vl_CCasesPanelView::GetDividerBand() const
{
    if (mPane == nullptr || !mModel.AreDetailsShown())
        return qel_CRect();
    // Taken from the pane's actual frame rather than from the fraction, so drawing, cursor and
    // mouse hits agree with the last layout. The pane's superview is this view, so the result is
    // in local coordinates.
    const qel_CRect pane = mPane->GetFrameInSuper();
    return qel_CRect(pane.left, pane.top - kDividerBand, pane.right, pane.top);
}

void vl_CCasesPanelView::ButtonClicked(qel_FourCC viewId, bool optionKey)
{
    vl_CAbsCasesPanelView::ButtonClicked(viewId, optionKey);
    if (viewId != kDetailsID || mPane == nullptr)
        return;
    mModel.SetDetailsShown(!mModel.AreDetailsShown());
    mPane->SetShown(mModel.AreDetailsShown());
    // The title is changed before the layout, because LayoutButtons asks the button for its
    // preferred size and should measure the new text.
    UpdateControls();
    LayoutButtons();
    Invalidate();
}

void vl_CCasesPanelView::UpdateControls()
{
    vl_CAbsCasesPanelView::UpdateControls();
    if (mDetails == nullptr)
        return;
    const bool shown = mModel.AreDetailsShown();
    // The title names what the next click will do, so it is the opposite of the present state.
    mDetails->SetTitle(qel_CStringListItem(kTitles, shown ? kHideDetails : kShowDetails).GetString());
    mDetails->SetToolTip(shown ? qel_CString() : qel_CStringListItem(kHelpTexts, kDetailsHelp).GetString());
}

void vl_CCasesPanelView::Draw(qel_CCanvas& canvas)
{
    vl_CAbsCasesPanelView::Draw(canvas);
    const qel_CRect band = GetDividerBand();
    if (band.IsEmpty())
        return;
    qel_CViewContext context(canvas, *this);
    context.DrawSeparator(band);
}

bool vl_CCasesPanelView::AdjustCursor(const qel_CPoint& point)
{
    const qel_CRect band = GetDividerBand();
    if (!band.IsEmpty() && band.Contains(point)) {
        qel_USystemCursors::GetAppCursor138().Set();
        return true;
    }
    return vl_CAbsCasesPanelView::AdjustCursor(point);
}

void vl_CCasesPanelView::MoveDivider(double y)
{
    const qel_CRect bounds = GetLocalBounds();
    const double bottom = GetButtonBarBounds().top - vl_GetAttributePaneHeight();
    // The lower limit leaves the pane its full height above the bar. With the bar at 300 and a
    // pane height of 120 the limit is 180, so a y of 250 gives 180 and a y of 5 gives 20. In a
    // panel too short for both limits the upper one wins and the result is 20.
    const double top = std::min(std::max(y, kDividerTop), std::max(kDividerTop, bottom));
    // LayoutButtons multiplies by this same height, so the stored fraction leads back to the same
    // position: 180 of 300 is stored as 0.6. A height of zero or less has no fraction, and the old
    // one is kept.
    const double height = bounds.GetHeight() - kBarHeight;
    if (height <= 0)
        return;
    mModel.SetSplitFraction((top - bounds.top) / height);
    LayoutButtons();
    Invalidate();
}

bool vl_CCasesPanelView::HandleMouseDown(const qel_CMouseEvent& event)
{
    const qel_CRect band = GetDividerBand();
    if (band.IsEmpty() || !band.Contains(CanvasToLocal(event.GetLocalWhere())))
        return false;
    qel_CSplitViewTracker tracker(*this, 2);
    tracker.SetVerticalLimits(kDividerTop, GetButtonBarBounds().top - vl_GetAttributePaneHeight());
    // The model and the layout change once, after tracking has ended with success. MoveDivider
    // applies the limits again, which also covers a panel too short for the tracker's range.
    if (tracker.Track(event))
        MoveDivider(tracker.GetSplitPoint().y);
    // A press on the band counts as handled even when the drag came to nothing.
    return true;
}

void vl_CCasesPanelView::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyCategoriesChanged) {
        // The base class has no part in this notification, so it is not passed on.
        Invalidate();
        return;
    }
    vl_CAbsCasesPanelView::ReceiveNotification(notification);
}

std::unique_ptr<qel_CPopupMenu> vl_CCasesPanelView::MakeContextMenu()
{
    return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kContextMenuID);
}

std::unique_ptr<qel_CPopupMenu> vl_CCasesPanelView::CreateContextMenu(const qel_CMouseEvent&)
{
    return MakeContextMenu();
}

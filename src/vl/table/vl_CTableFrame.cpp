/*
 * Shows a case table's content in a document frame: a title bar on top, a scrolled table below it
 * and the room for the base's filter bar at the bottom. SetComponent must come first, because it
 * finds the content that CreateSubviews builds the views from, and InstallHandlers then adds
 * handlers just for the views that exist. Without a case table component the content and the views
 * stay null, which the methods check before using them. Notices from the filter node and the
 * shared layout come back through ReceiveNotification and refresh the status line.
 */
#include "vl_CTableFrame.h"

#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_CScrollerView.h"
#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableView.h"
#include "qel_CUndoHistory.h"
#include "qel_CViewContext.h"
#include "qel_LStreamableClass.h"
#include "qel_UMouseSource.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableScrollerView.h"
#include "vl_CCaseTableView.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollapsedCaseTableView.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"
#include "vl_CTableMenuHandler.h"
#include "vl_CCTEditFormulaHandler.h"
#include "vl_CTitleBarView.h"
#include "vl_UCaseTableAttributes.h"
#include "vl_UResourceIDs.h"

namespace {
constexpr uint8_t kTabKey = 48;
constexpr int16_t kTableTexts = vl_UResourceIDs::kTableTextsList;
constexpr int32_t kTableMenuTitle = 5;
constexpr qel_FourCC kCollapsedViewID = qel_FourChar("icon");

// The menu resource; a resource file without it (a test's) gives an empty menu of the
// title.
std::unique_ptr<qel_CMenu> LoadMenu(int16_t id, const qel_CString& title)
{
    const qel_CResourceFile& file = qel_CResourceFile::Get();
    if (file.FindMenu(id) == nullptr)
        return std::make_unique<qel_CMenu>(id, title);
    auto menu = std::make_unique<qel_CMenu>(file, id);
    // An empty title keeps the one in the resource, which is how the context menus are loaded.
    if (!title.empty())
        menu->SetTitle(title);
    return menu;
}
}  // namespace

// Leaves the frame without a component. It has no content, menu or views of its own until
// SetComponent is called.
vl_CTableFrame::vl_CTableFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window)
{
    SetRefreshAllOnResize(true);
}

vl_CTableFrame::vl_CTableFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CFilteredFrame(component, window, bounds)
{
    SetRefreshAllOnResize(true);
    // While the base constructor runs, a virtual call can't reach this class's override, so the
    // component is set again here to fill in the content, the listening and the menu.
    SetComponent(component);
}

vl_CTableFrame::~vl_CTableFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CTableFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CTableFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CTableFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CTableFrame, vl_CFilteredFrame>::Instance();
}

void vl_CTableFrame::SetComponent(bdl_CComponent* component)
{
    vl_CFilteredFrame::SetComponent(component);
    // Gives null for a null component and for one of another class. The frame then stays without
    // content and gets no table menu.
    mComponent = dynamic_cast<vl_CTableComponent*>(component);
    mContent = mComponent == nullptr ? nullptr : &mComponent->GetTableContent();
    mTableMenu.SetMenu(nullptr);
    if (mContent == nullptr)
        return;
    ListenToTable();
    mTableMenu.SetMenu(LoadMenu(kTableMenuID, qel_CStringListItem(kTableTexts, kTableMenuTitle).GetString()));
}

void vl_CTableFrame::ListenToTable()
{
    // The filter is listened to, not the sorter, because the status line takes its case and
    // selection counts from the filter. Sorting changes neither count.
    vl_CCaseDataFilter& filter = mContent->GetFilterNode();
    for (const qel_FourCC code : {kNotifyChangeBatchEnds, kNotifyCasesInserted, kNotifyCasesRemoved,
                                  kNotifyCaseValuesChanged, kNotifyAttributeAdded, kNotifyAttributeRemoved,
                                  kNotifyAllCleared, kNotifySelectionChanged})
        ListenTo(&filter, code);
    // The shared layout supplies the other numbers of the status line: the visible, selected and
    // hidden attributes.
    vl_CCaseTableSharedLayout& shared = mContent->GetModel().GetSharedLayout();
    for (const qel_FourCC code : {kNotifyChangeBatchEnds, kNotifyTableColumnsShown, kNotifyTableColumnsHidden,
                                  kNotifyTableSelectionMode, kNotifyTableAttrSelection})
        ListenTo(&shared, code);
}

qel_CMenu* vl_CTableFrame::GetTableMenu() const
{
    return mTableMenu.GetMenu();
}

void vl_CTableFrame::SelectHook()
{
    vl_CFilteredFrame::SelectHook();
    mTableMenu.Show(GetPlatformWindow());
}

void vl_CTableFrame::DeselectHook()
{
    // Undoes SelectHook in reverse: the menu goes before the base deselects, as it came after the
    // base had selected.
    mTableMenu.Hide();
    vl_CFilteredFrame::DeselectHook();
}

qel_CRect vl_CTableFrame::GetContentRect() const
{
    // Leaves one pixel for the border on the left, right and bottom; at the top the border lies in
    // the title bar. With bounds 0, 0, 400, 300 (left, top, right, bottom), a title bar of 20 and
    // a filter bar of 24, the result is 1, 20, 399, 275.
    qel_CRect rect = GetLocalBounds();
    rect.top += vl_CTitleBarView::GetStdHeight();
    rect.left += 1;
    rect.right -= 1;
    rect.bottom -= GetFilterBarHeight() + 1;
    return rect;
}

void vl_CTableFrame::CreateSubviews()
{
    vl_CFilteredFrame::CreateSubviews();
    // An existing table view marks the subviews as built, so a second call adds no second set.
    if (mContent == nullptr || mTableView != nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    mTitleBar = new vl_CTitleBarView(this, qel_CRect(bounds.left, bounds.top, bounds.right,
                                                     bounds.top + vl_CTitleBarView::GetStdHeight()),
                                     kTitleBarID, mComponent);
    // The frame draws its border line in the bar's last pixel row.
    mTitleBar->SetInsetBottom(true);
    mTitleBar->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    mTitleBar->BuildContents();

    const qel_CRect content = GetContentRect();
    mScroller = new vl_CCaseTableScrollerView(this, content, kScrollerID);
    mScroller->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    mScroller->BuildContents();
    // The table view's parent is the scroller, so its rectangle starts at 0, 0 and takes just the
    // width and height of the content area.
    mTableView = new vl_CCaseTableView(mScroller, qel_CRect(0, 0, content.right - content.left, content.bottom - content.top), *mContent);
    mTableView->BuildContents();
    mScroller->SetScrolledView(mTableView);
}

void vl_CTableFrame::Draw(qel_CCanvas& canvas)
{
    // The base draws first, so that the border lies on top of what it paints.
    vl_CFilteredFrame::Draw(canvas);
    if (IsCollapsed())
        return;
    // The border: from the title bar's last pixel row, which the bar leaves free, down to
    // the filter bar, across the frame's full width.
    const qel_CRect bounds = GetLocalBounds();
    qel_CViewContext context(canvas, *this);
    // With the bounds of 400 by 300, a title bar of 20 and a filter bar of 24, the frame runs from
    // 0, 19 to 400, 276, one pixel outside the content rectangle on each side.
    context.DrawRect(qel_CRect(bounds.left, bounds.top + vl_CTitleBarView::GetStdHeight() - 1, bounds.right,
                               bounds.bottom - GetFilterBarHeight()),
                     kDrawFrame);
}

void vl_CTableFrame::InstallHandlers()
{
    vl_CFilteredFrame::InstallHandlers();
    // The handlers work on the subviews, so CreateSubviews has to run before this method. Without
    // a table view neither of these two is made.
    if (mTableView != nullptr)
        AdoptHandler(new vl_CTableMenuHandler(*this));
    if (mTableView != nullptr)
        AdoptHandler(new vl_CCTEditFormulaHandler(*this));
    if (mScroller != nullptr && mScroller->GetScroller() != nullptr)
        AdoptHandler(new qel_CScrollKeyHandler(*mScroller->GetScroller()));
}

void vl_CTableFrame::RelayoutForFilter()
{
    // The content rectangle depends on the filter bar's height, so it is worked out afresh here.
    // The title bar doesn't depend on that height and stays where it is.
    if (mScroller != nullptr)
        mScroller->SetFrame(GetContentRect());
}

void vl_CTableFrame::Deactivate()
{
    // Editing ends before the base deactivates the frame, so an open edit is closed while the
    // frame is still active.
    if (mTableView != nullptr)
        mTableView->EndEditing();
    vl_CFilteredFrame::Deactivate();
}

bool vl_CTableFrame::HandleMouseDown(const qel_CMouseEvent& event)
{
    // A click that the base handles leaves the selection alone. Any other click clears it when the
    // table is showing, and still answers false, so the caller sees the click as not handled.
    if (vl_CFilteredFrame::HandleMouseDown(event))
        return true;
    if (mTableView != nullptr && !IsCollapsed())
        mContent->GetModel().GetSharedLayout().ClearSelection();
    return false;
}

bool vl_CTableFrame::ObeyCommand(const qel_CMenuEvent& event)
{
    if (event.GetCommand() != vl_UCaseTableAttributes::kBeginNewAttributeValueCommand || mTableView == nullptr)
        return vl_CFilteredFrame::ObeyCommand(event);
    qel_MCommandOwner* owner = GetCommandOwner();
    // Inside an open undo group the new attribute is not settled yet.
    if (owner == nullptr || owner->GetUndoHistory().IsBusy())
        return false;
    vl_CCaseTableSharedLayout& shared = mContent->GetModel().GetSharedLayout();
    // The command itself carries no column here: the shared layout's current cell names it, so
    // that cell must be set before the command arrives.
    const int32_t column = shared.GetCurrentCell().column;
    vl_CAttributeReference reference;
    shared.GetAttributeReference(column, reference);
    qel_CTableView* body = mTableView->GetBodyView();
    const qel_STableCell cell(column, 0);
    // Editing starts only when the column still leads to a bound attribute and the body accepts an
    // edit in row 0. Otherwise the command does nothing but clear the current cell.
    if (reference.IsBound() && body != nullptr && body->CanBeginEditing(cell))
        body->BeginEditing(cell);
    // Reset whether or not editing began, so the cell isn't left behind as the column for a later
    // command.
    shared.SetCurrentCell(qel_STableCell());
    return true;
}

std::unique_ptr<qel_CPopupMenu> vl_CTableFrame::CreateContextMenu(const qel_CMouseEvent&)
{
    if (mContent == nullptr)
        return nullptr;
    const int16_t id = mContent->GetContextMenuID();
    if (id == 0)
        return nullptr;
    auto menu = std::make_unique<qel_CPopupMenu>(id, qel_CString());
    // The loaded menu is a temporary that is deleted at the end of this statement, so the pop-up
    // takes over its items by copying. If the resource is absent, the loaded menu is empty and
    // there is nothing to copy.
    menu->CopyItemsFrom(*LoadMenu(id, qel_CString()));
    return menu;
}

qel_CCollapsedView* vl_CTableFrame::MakeCollapsedView()
{
    // The table view is still null here if CreateSubviews has not built it, so the collapsed view
    // must be able to take null.
    return new vl_CCollapsedCaseTableView(this, GetLocalBounds(), kCollapsedViewID, kCollapsedIcon, mComponent,
                                          mTableView);
}

bool vl_CTableFrame::UpdateStatusText(const qel_CPoint&)
{
    // The mouse position plays no part: the whole frame shows the same line.
    if (mContent == nullptr)
        return false;
    ShowStatusLine();
    return true;
}

void vl_CTableFrame::ReceiveNotification(qel_CNotification& notification)
{
    vl_CFilteredFrame::ReceiveNotification(notification);
    if (mContent == nullptr)
        return;
    const qel_MNotifier* sender = notification.GetSender();
    const bool fromTable = sender == static_cast<qel_MNotifier*>(&mContent->GetFilterNode()) ||
                           sender == static_cast<qel_MNotifier*>(&mContent->GetModel().GetSharedLayout());
    // Notices sent while the sender is in a change batch are skipped, so a batch that inserts many
    // cases doesn't rebuild the text for each one. The batch-end code is in both lists of
    // ListenToTable so that the line can catch up afterwards.
    if (!fromTable || (sender != nullptr && sender->IsInChangeBatch()))
        return;
    // The status line is the mouse's: it follows the table only while the mouse is over it.
    qel_CHostWindow* window = GetPlatformWindow();
    // The mouse position is given for the window, so it is converted to the frame's own
    // coordinates before it is compared with the local bounds.
    if (window != nullptr && GetLocalBounds().Contains(CanvasToLocal(qel_MMouseSource::Get().GetMouseInWindow(*window))))
        ShowStatusLine();
}

bool vl_CTableFrame::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    // Other keys, and Tab before the table view exists, answer false and are left to the caller.
    if (event.GetKeyCode() != kTabKey || mTableView == nullptr)
        return false;
    mTableView->BeginTyping();
    return true;
}

vl_CCaseDataFilter* vl_CTableFrame::GetFilter() const
{
    // Null until a case table component is set, so callers have to allow for a frame without a
    // filter.
    return mContent == nullptr ? nullptr : &mContent->GetFilterNode();
}

vl_CCaseDataFilter* vl_CTableFrame::GetFilterState() const { return GetFilter(); }

void vl_CTableFrame::ShowStatusLine()
{
    if (mContent != nullptr)
        qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), mContent->GetStatusLineText());
}

/*
 * Builds a tree list inside a scroller and forwards item calls to it, adding two duties of its
 * own: keeping adopted user objects alive and repeating the list's notifications under its own
 * name. The list's slots hold bare pointers into mOwnedObjects, so a slot is changed only after
 * DropOwnedObject has released what it held. Both subviews are made in the constructor, and the
 * destructor removes them before the objects go.
 */
#include "qel_CTreeView.h"

#include "qel_CDrawingStateSaver.h"
#include "qel_CPen.h"
#include "qel_CScrollerView.h"
#include "qel_CTreeViewApproxState.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"

#include <algorithm>
#include <array>

namespace {

constexpr qel_FourCC kScrollerID = qel_FourChar("TVsc");
constexpr qel_FourCC kListID = qel_FourChar("TVls");

// ReceiveNotification passes codes on without checking them, so this table decides which of the
// list's notifications reach the tree view's own listeners.
constexpr std::array<qel_FourCC, 6> kListCodes = {
    qel_NTreeView::kNotifyClicked,          qel_NTreeView::kNotifyDoubleClicked, qel_NTreeView::kNotifyGotFocus,
    qel_NTreeView::kNotifySelectionChanged, qel_NTreeView::kNotifyExpanded,      qel_NTreeView::kNotifyCollapsed,
};

// A scroller view whose vertical line step is one row of its list.
class CTreeScrollerView : public qel_CScrollerView {
public:
    CTreeScrollerView(qel_CSuperView* superView, const qel_CRect& frame, double rowHeight)
        : qel_CScrollerView(superView, frame, kScrollerID, kWantVerticalBar), mRowHeight(rowHeight)
    {
    }

    std::unique_ptr<qel_CScrollInfo> MakeVerticalScrollInfo() override
    {
        return std::make_unique<qel_CFixedScrollInfo>(kScrollVertical, mRowHeight);
    }

private:
    double mRowHeight;
};

// A size of 100 by 50 gives (1, 1, 99, 49). The lower limit of 1 keeps right and bottom from
// falling below left and top: a size of 0 by 0 gives the empty (1, 1, 1, 1).
qel_CRect InsetByOne(const qel_CPoint& size)
{
    return qel_CRect(1, 1, std::max(1.0, size.x - 1), std::max(1.0, size.y - 1));
}

} // namespace

qel_CTreeView::qel_CTreeView(qel_CSuperView* superView, const qel_CRect& frame, const qel_CTextStyle& style,
                             qel_FourCC viewId)
    : qel_CSuperView(superView, frame, viewId)
{
    // The list is made first, in a scroller placed later, so that the scroller's line step
    // can be the list's row height.
    auto* list = new qel_CTreeListView(this, qel_CRect(0, 0, 0, 0), kListID, style);
    auto* scroller = new CTreeScrollerView(this, InsetByOne(GetSize()), list->GetRowHeight());
    scroller->SetBinding(0);
    scroller->AddSubview(list);
    scroller->SetScrolledView(list);
    scroller->BuildContents();
    mScroller = scroller;
    mList = list;
    for (const qel_FourCC code : kListCodes)
        ListenTo(mList, code);
}

qel_CTreeView::~qel_CTreeView()
{
    // The subviews go first, while the objects their slots point to still exist.
    StopListening(mList);
    // C++ destroys the members after this body and the base class after them, so subviews left to
    // the base class would outlive mOwnedObjects.
    DeleteAllSubviews();
}

int32_t qel_CTreeView::InsertItem(const qel_CString& text, int32_t parent, bool sorted)
{
    return mList->InsertItem(text, parent, sorted);
}

// Ownership is found by address: a borrowed object is not in mOwnedObjects, so only its slot is
// cleared and the object itself is left alone.
void qel_CTreeView::DropOwnedObject(int32_t item)
{
    qel_NTreeView::MUserObject* current = mList->GetUserObject(item);
    if (current == nullptr)
        return;
    const auto it = std::find_if(mOwnedObjects.begin(), mOwnedObjects.end(),
                                 [current](const auto& owned) { return owned.get() == current; });
    // The slot is cleared before the erase below deletes the object, so it never points to a
    // deleted one.
    mList->SetUserObject(item, nullptr);
    if (it != mOwnedObjects.end())
        mOwnedObjects.erase(it);
}

void qel_CTreeView::AdoptUserObject(int32_t item, std::unique_ptr<qel_NTreeView::MUserObject>& object)
{
    // Taken before the item is checked, so the caller's pointer is cleared in either case; on the
    // early return the local deletes the object.
    std::unique_ptr<qel_NTreeView::MUserObject> taken = std::move(object);
    if (item < 1 || item > mList->CountItems())
        return;
    DropOwnedObject(item);
    // Growing the vector moves the owning pointers, not the objects, so addresses already stored
    // in other slots stay valid.
    mOwnedObjects.push_back(std::move(taken));
    mList->SetUserObject(item, mOwnedObjects.back().get());
}

void qel_CTreeView::SetUserObject(int32_t item, qel_NTreeView::MUserObject* object)
{
    if (item < 1 || item > mList->CountItems())
        return;
    DropOwnedObject(item);
    mList->SetUserObject(item, object);
}

qel_NTreeView::MUserObject* qel_CTreeView::GetUserObject(int32_t item) const
{
    return mList->GetUserObject(item);
}

int32_t qel_CTreeView::GetSelectedItem() const
{
    return mList->GetSelectedItem();
}

bool qel_CTreeView::GetSelectedItemText(qel_CString& text) const
{
    const int32_t item = mList->GetSelectedItem();
    if (item == 0)
        return false;
    text = mList->GetItemText(item);
    return true;
}

bool qel_CTreeView::SelectedItemHasChildren() const
{
    // With nothing selected the item is 0, for which HasChildren answers false.
    return mList->HasChildren(mList->GetSelectedItem());
}

int32_t qel_CTreeView::GetParentItem(int32_t item) const
{
    return mList->GetParentItem(item);
}

void qel_CTreeView::CollapseAll()
{
    mList->CollapseAll();
}

void qel_CTreeView::SelectItemsWithText(const qel_CString& text)
{
    mList->SelectItemsWithText(text);
}

void qel_CTreeView::SaveApproxState(qel_CTreeViewApproxState& state) const
{
    state.SaveFrom(*mList);
}

// The record is not const because it gives up its scroll place here. Each item expanded again
// announces 'TVid', which this view repeats to its listeners; the collapsing beforehand is silent.
void qel_CTreeView::RestoreApproxState(qel_CTreeViewApproxState& state)
{
    state.RestoreTo(*mList);
}

void qel_CTreeView::InstallHandlers()
{
    qel_CSuperView::InstallHandlers();
    // An existing selection is kept. Selecting item 1 announces 'TVsd', so listeners can hear from
    // the view during this call.
    if (mList->GetSelectedItem() == 0 && mList->CountItems() > 0)
        mList->SelectItem(1);
}

void qel_CTreeView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    // The fill uses the pen's foreground, so a copy of the plain colours is turned white and the
    // frame below still gets the plain ones. The fill comes first, or it would cover the frame.
    qel_CPenColors colours = PlainPenColors;
    colours.foreground = WhiteColor;
    context.DrawRect(bounds, kDrawFill, colours);
    context.DrawRect(bounds, kDrawFrame, PlainPenColors);
}

void qel_CTreeView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    PlaceList();
}

void qel_CTreeView::PlaceList()
{
    // The pointer is null until the constructor has built the scroller; a size change before that
    // places nothing.
    if (mScroller != nullptr)
        mScroller->SetFrame(InsetByOne(GetSize()));
}

void qel_CTreeView::ReceiveNotification(qel_CNotification& notification)
{
    // The list has several bases, so its notifier part may lie at another address than the list
    // itself; the sender is compared with that part.
    if (notification.GetSender() != static_cast<qel_MNotifier*>(mList))
        return;
    Notify(notification.GetCode());
}

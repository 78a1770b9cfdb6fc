/*
 * Lays out the inspector panel of an import module as three panes and ties them to the import
 * origin. The two divider fractions are the shared state: Layout turns them into pane frames, the
 * divider strips are read back from those frames, and drawing, cursor and mouse code work on the
 * strips, so a drag only has to change a fraction and lay out again. The outline view builds its
 * tree from the origin's elements and then hands selection and tree state back to the origin. The
 * origin's notice of a new current element in turn scrolls the choices to their top.
 */
#include "vl_CModuleImportPanelView.h"

#include "qel_CScroller.h"
#include "qel_CScrollerView.h"
#include "qel_CSplitViewTracker.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTreeView.h"
#include "qel_CViewContext.h"
#include "qel_Exceptions.h"
#include "qel_USystemCursors.h"
#include "vl_CImportChoicesView.h"
#include "vl_CImportSummaryView.h"
#include "vl_COriginViewCreator.h"
#include "vl_CRequestImportOrigin.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kFollowAllSides = kBindLeft | kBindRight | kBindTop | kBindBottom;
constexpr uint16_t kLaidOut = 0x35;
// How far from a divider's strip a press still takes it.
constexpr double kDividerSlop = 2.0;
constexpr double kSideLimit = 10.0;
// Measured from the panel's bottom to the top edge of the divider, so the strip is included: at
// this limit the summary itself is 33 high.
constexpr double kLowestSummary = 36.0;
// The choices scroller's bars: vertical only.
constexpr int32_t kChoicesBars = 2;

// Takes the getter instead of a cursor so that the lookup happens inside the try block too; an
// argument evaluated by the caller would throw past it.
void SetCursorIfThere(const qel_CCursor& (*cursor)())
{
    try {
        cursor().Set();
    } catch (const qel_XPlatformError&) {
        // Without the cursor the divider still drags.
    }
}

// A tree item's element, borrowed from the origin's interface.
class COutlineItem final : public qel_NTreeView::MUserObject {
public:
    // Keeps only a reference, so the element has to outlive the tree item that carries this
    // object.
    explicit COutlineItem(vl_COutlineElement& element) : mElement(element) {}
    vl_COutlineElement& GetElement() const { return mElement; }

private:
    vl_COutlineElement& mElement;
};

// Puts each element under the last item of the depth above it.
class CStashElementInTreeViewFunc final : public vl_CDoToEachOutlineElementFunc {
public:
    explicit CStashElementInTreeViewFunc(qel_CTreeView& tree) : mTree(tree) {}
    void operator()(vl_COutlineElement& element, int32_t depth) override
    {
        // Drops the items at this depth and deeper, which leaves the parent on top. For depths 0,
        // 1, 2, 1 the stack holds three items when the fourth element comes; two are popped and it
        // goes under the first.
        while (static_cast<int32_t>(mParents.size()) > depth)
            mParents.pop_back();
        const int32_t parent = mParents.empty() ? 0 : mParents.back();
        const int32_t item = mTree.InsertItem(element.GetName(), parent, false);
        // Item 0 means no item, so there is nothing to attach the element to or to nest others
        // under.
        if (item == 0)
            return;
        std::unique_ptr<qel_NTreeView::MUserObject> object = std::make_unique<COutlineItem>(element);
        mTree.AdoptUserObject(item, object);
        mParents.push_back(item);
    }

private:
    qel_CTreeView& mTree;
    std::vector<int32_t> mParents;
};

} // namespace

// ---- vl_CThreePanePanelView

vl_CThreePanePanelView::vl_CThreePanePanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                               vl_CCollectionOrigin& origin)
    : vl_COriginPanelView(superView, bounds, nullptr, &origin)
{
}

// Calls the pure virtual pane makers, so it can run only once the derived object is constructed,
// never from this class's constructor.
void vl_CThreePanePanelView::CreateSubviews()
{
    mSummary = MakeSummaryPane();
    mOutline = MakeOutlinePane(this);
    mScroller = new qel_CScrollerView(this, qel_CRect(), kChoicesScrollerID, kChoicesBars);
    // The choices pane is a child of the scroller, which is why the scroller, and not this pane,
    // gets the binding and the frame.
    mChoices = MakeChoicesPane(mScroller);
    mScroller->SetScrolledView(mChoices);
    // Layout places them whenever the panel's size changes.
    for (qel_CView* pane : {mSummary, mOutline, static_cast<qel_CView*>(mScroller)})
        if (pane != nullptr)
            pane->SetBinding(kLaidOut);
}

// The panes were made with empty rectangles; this first Layout gives them real frames even if the
// panel's size never changes.
void vl_CThreePanePanelView::InstallHandlers()
{
    vl_COriginPanelView::InstallHandlers();
    Layout();
}

void vl_CThreePanePanelView::SizeChanged(const qel_CPoint& oldSize)
{
    vl_COriginPanelView::SizeChanged(oldSize);
    Layout();
}

void vl_CThreePanePanelView::Layout()
{
    // Covers a size change that comes before the panes are made, and a maker that returns null.
    if (mSummary == nullptr || mOutline == nullptr || mScroller == nullptr)
        return;
    const qel_CRect b = GetLocalBounds();
    // At 600 by 400 with the initial fractions, y is 400 - (100 - 3) = 303 and x is 200: the
    // summary spans 303 to 400, the outline ends at 300 and the scroller starts at 203. The strips
    // left free are the dividers.
    const double y = b.bottom - ((b.bottom - b.top) * mVertical - kDividerWidth);
    const double x = b.left + (b.right - b.left) * mHorizontal;
    mSummary->SetFrame(qel_CRect(0, y, b.right, b.bottom));
    mOutline->SetFrame(qel_CRect(b.left, b.top, x, std::max(b.top, y - kDividerWidth)));
    // In a panel 3 wide, x + 3 is 4 and lies beyond the right edge; max then makes the scroller
    // empty instead of turning its sides around.
    mScroller->SetFrame(qel_CRect(x + kDividerWidth, b.top, std::max(x + kDividerWidth, b.right),
                                  std::max(b.top, y - kDividerWidth)));
    // The dividers are drawn by this view and not by a pane, so moving one means repainting here.
    Invalidate();
}

// Read from the outline's frame and not from the fractions, so the strip matches what Layout last
// set.
qel_CRect vl_CThreePanePanelView::GetVerticalDivider() const
{
    if (mOutline == nullptr)
        return qel_CRect();
    const qel_CRect outline = mOutline->GetFrameInSuper();
    return qel_CRect(outline.right, outline.top, outline.right + kDividerWidth, outline.bottom);
}

qel_CRect vl_CThreePanePanelView::GetHorizontalDivider() const
{
    if (mOutline == nullptr || mSummary == nullptr)
        return qel_CRect();
    const qel_CRect outline = mOutline->GetFrameInSuper();
    const qel_CRect summary = mSummary->GetFrameInSuper();
    return qel_CRect(summary.left, outline.bottom, summary.right, outline.bottom + kDividerWidth);
}

void vl_CThreePanePanelView::Draw(qel_CCanvas& canvas)
{
    vl_COriginPanelView::Draw(canvas);
    qel_CViewContext context(canvas, *this);
    const qel_CRect vertical = GetVerticalDivider();
    if (!vertical.IsEmpty())
        context.DrawSeparator(vertical);
    const qel_CRect horizontal = GetHorizontalDivider();
    if (!horizontal.IsEmpty())
        context.DrawSeparator(horizontal);
}

// The negative insets widen each strip by the slop HandleMouseDown uses, so the cursor changes
// where a press would start a drag. Both methods test the vertical divider first, which settles
// the area where the widened strips meet.
bool vl_CThreePanePanelView::AdjustCursor(const qel_CPoint& point)
{
    qel_CRect vertical = GetVerticalDivider();
    vertical.Inset(-kDividerSlop, -kDividerSlop, -kDividerSlop, -kDividerSlop);
    if (vertical.Contains(point)) {
        SetCursorIfThere(qel_USystemCursors::GetAppCursor137);
        return true;
    }
    qel_CRect horizontal = GetHorizontalDivider();
    horizontal.Inset(-kDividerSlop, -kDividerSlop, -kDividerSlop, -kDividerSlop);
    if (horizontal.Contains(point)) {
        SetCursorIfThere(qel_USystemCursors::GetAppCursor138);
        return true;
    }
    return vl_COriginPanelView::AdjustCursor(point);
}

void vl_CThreePanePanelView::MoveVerticalDivider(double left)
{
    const double width = GetSize().x;
    if (width <= 0)
        return;
    // std::clamp needs a lower limit that does not exceed the upper one. A panel 15 wide would
    // give 10 and 5, so the upper limit is raised to 10.
    const double clamped = std::clamp(left, kSideLimit, std::max(kSideLimit, width - kSideLimit));
    mHorizontal = clamped / width;
    Layout();
}

void vl_CThreePanePanelView::MoveHorizontalDivider(double top)
{
    const double height = GetSize().y;
    if (height <= 0)
        return;
    // Below a height of 72 the middle lies under the lowest place allowed for the divider; the
    // middle then wins. At 60 the limits would be 30 and 24, and both become 30.
    const double clamped = std::clamp(top, height / 2, std::max(height / 2, height - kLowestSummary));
    // The fraction counts from the bottom. A top of 300 in 400 gives 0.25, and Layout puts the
    // outline's bottom back at 400 - 100 = 300, so the divider stays where it was dropped.
    mVertical = 1.0 - clamped / height;
    Layout();
}

bool vl_CThreePanePanelView::HandleMouseDown(const qel_CMouseEvent& event)
{
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    qel_CRect vertical = GetVerticalDivider();
    vertical.Inset(-kDividerSlop, -kDividerSlop, -kDividerSlop, -kDividerSlop);
    qel_CRect horizontal = GetHorizontalDivider();
    horizontal.Inset(-kDividerSlop, -kDividerSlop, -kDividerSlop, -kDividerSlop);
    if (vertical.Contains(point)) {
        qel_CSplitViewTracker tracker(*this, qel_CSplitViewTracker::kMovesHorizontally);
        // These limits bound the drag itself; the panes move only after Track returns true, and
        // MoveVerticalDivider clamps the result again.
        tracker.SetHorizontalLimits(kSideLimit, GetSize().x - kSideLimit);
        if (tracker.Track(event))
            MoveVerticalDivider(tracker.GetSplitPoint().x);
    } else if (horizontal.Contains(point)) {
        qel_CSplitViewTracker tracker(*this, qel_CSplitViewTracker::kMovesVertically);
        tracker.SetVerticalLimits(GetSize().y / 2, GetSize().y - kLowestSummary);
        if (tracker.Track(event))
            MoveHorizontalDivider(tracker.GetSplitPoint().y);
    }
    // A press on the panel's own area is taken even where it does nothing.
    return true;
}

// ---- vl_CModuleImportPanelView

vl_CModuleImportPanelView::vl_CModuleImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds,
                                                     vl_CStdImportOrigin& origin)
    : vl_CThreePanePanelView(superView, bounds, origin), mModule(&origin)
{
    ListenTo(&origin, vl_CStdImportOrigin::kOutlineElementChanged);
}

qel_CView* vl_CModuleImportPanelView::MakeSummaryPane()
{
    return new vl_CImportSummaryView(this, qel_CRect(), *mModule);
}

qel_CView* vl_CModuleImportPanelView::MakeOutlinePane(qel_CSuperView* superView)
{
    return new vl_COutlineView(superView, qel_CRect(), *mModule);
}

qel_CView* vl_CModuleImportPanelView::MakeChoicesPane(qel_CSuperView* superView)
{
    return new vl_CImportChoicesView(superView, qel_CRect(), *mModule);
}

void vl_CModuleImportPanelView::ReceiveNotification(qel_CNotification& notification)
{
    // mModule is a typed copy of the base class's origin pointer, so it must be cleared once
    // GetOrigin returns null. The test is repeated after the base call, which may be what drops
    // the origin.
    if (GetOrigin() == nullptr)
        mModule = nullptr;
    if (mModule != nullptr && notification.GetCode() == vl_CStdImportOrigin::kOutlineElementChanged &&
        notification.GetSender() == static_cast<qel_MNotifier*>(mModule)) {
        if (qel_CScrollerView* scroller = GetChoicesScroller(); scroller != nullptr && scroller->GetScroller() != nullptr)
            scroller->GetScroller()->ScrollTo(qel_CPoint(0, 0));
        return;
    }
    vl_CThreePanePanelView::ReceiveNotification(notification);
    if (GetOrigin() == nullptr)
        mModule = nullptr;
}

// ---- vl_COutlineView

vl_COutlineView::vl_COutlineView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CStdImportOrigin& origin)
    : qel_CSuperView(superView, bounds, 0), mOrigin(&origin)
{
    ListenTo(&origin, kNotifyNotifierDying);
}

// This body runs before the base class destructor, while the tree can still be read. Nothing is
// saved when the origin went first, since the state is kept there.
vl_COutlineView::~vl_COutlineView()
{
    if (mOrigin != nullptr && mTree != nullptr)
        SaveTreeState();
}

void vl_COutlineView::CreateSubviews()
{
    mTree = new qel_CTreeView(this, GetLocalBounds(), GetDefaultTextFont(), kTreeViewID);
    mTree->SetBinding(kFollowAllSides);
    if (mOrigin == nullptr)
        return;
    CStashElementInTreeViewFunc stash(*mTree);
    mOrigin->DoToEachOutlineElement(stash);
    // The items must exist before their state can be restored, and collapsing after the restore
    // would undo it.
    mTree->CollapseAll();
    mTree->RestoreApproxState(mOrigin->GetTreeState());
    if (const vl_COutlineElement* current = mOrigin->GetCurrentOutlineElement()) {
        const int32_t item = FindItemOf(current);
        mTree->GetList().SelectItem(item);
        if (item != 0)
            mTree->GetList().ScrollToItem(item);
    }
    // Listening starts only when the tree is complete. Any earlier, a notice caused by the
    // collapse above could make ReceiveNotification overwrite the stored state before it was
    // restored.
    for (qel_FourCC code : {qel_NTreeView::kNotifyGotFocus, qel_NTreeView::kNotifySelectionChanged,
                            qel_NTreeView::kNotifyExpanded, qel_NTreeView::kNotifyCollapsed})
        ListenTo(mTree, code);
}

vl_COutlineElement* vl_COutlineView::GetElementOf(int32_t item) const
{
    if (mTree == nullptr || item == 0)
        return nullptr;
    // The cast gives null both for an item without a user object and for one that carries another
    // type.
    const auto* object = dynamic_cast<const COutlineItem*>(mTree->GetUserObject(item));
    return object != nullptr ? &object->GetElement() : nullptr;
}

int32_t vl_COutlineView::FindItemOf(const vl_COutlineElement* element) const
{
    if (mTree == nullptr || element == nullptr)
        return 0;
    // Items count from 1, which leaves 0 free to mean none. Elements are compared by address, so
    // an equal copy is not found.
    for (int32_t item = 1; item <= mTree->GetList().CountItems(); ++item)
        if (GetElementOf(item) == element)
            return item;
    return 0;
}

void vl_COutlineView::SaveTreeState()
{
    mTree->SaveApproxState(mOrigin->GetTreeState());
}

void vl_COutlineView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (mOrigin != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mOrigin)) {
        if (code == kNotifyNotifierDying)
            mOrigin = nullptr;
        return;
    }
    if (mOrigin == nullptr || mTree == nullptr || notification.GetSender() != static_cast<qel_MNotifier*>(mTree))
        return;
    // The state is written at each change, so it is up to date even if the origin dies before this
    // view and the destructor can no longer save.
    if (code == qel_NTreeView::kNotifyExpanded || code == qel_NTreeView::kNotifyCollapsed)
        SaveTreeState();
    else if (code == qel_NTreeView::kNotifySelectionChanged)
        mOrigin->SetCurrentOutlineElement(GetElementOf(mTree->GetSelectedItem()));
}

// ---- Registration

void vl_RegisterModuleImportPanels()
{
    // The panel handles the registered origins through their vl_CStdImportOrigin interface, the
    // type the creator is instantiated with.
    std::unique_ptr<vl_COriginViewCreator> creator =
        std::make_unique<vl_LStdOriginViewCreator<vl_CStdImportOrigin, vl_CModuleImportPanelView>>();
    RegisterOriginViewCreator(GetOriginViewCreatorRegistry(), vl_CRequestImportOrigin::kClassID, creator);
}

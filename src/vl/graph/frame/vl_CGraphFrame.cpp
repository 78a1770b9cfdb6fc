/*
 * Shows a graph inside a document frame and keeps the title bar's pop-up, the graph menu and the
 * layout view in step with it. SetComponent picks the content and starts listening to it through
 * Follow; CreateSubviews then builds the views, and InstallHandlers fetches the pop-up from the
 * title bar and fills it. Later changes arrive as notifications, which rebuild the pop-up and the
 * menu from the graph's current state. The pointers to content, graph and node are borrowed, and
 * all are cleared together when the graph announces its end.
 */
#include "vl_CGraphFrame.h"

#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_LStreamableClass.h"
#include "qel_UDeferredCommands.h"
#include "qel_UStringLists.h"
#include "vl_CCollapsedView.h"
#include "vl_CGraph.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_CGrEditFormulaHandler.h"
#include "vl_CGraphHandler.h"
#include "vl_CGraphPictureMenuH.h"
#include "vl_CGraphPopupHandler.h"
#include "vl_CInspectObjItemHandler.h"
#include "vl_CSortBarsCommand.h"
#include "vl_CDotPlotMenuH.h"
#include "vl_CPlot.h"
#include "vl_CPlotCreator.h"
#include "vl_CTitleBarView.h"
#include "qel_CDropHandler.h"
#include "vl_UCommands.h"
#include "vl_UGraphViews.h"

#include <algorithm>
#include <vector>

namespace {
// Lets callers of Get do without a null test on the service. The view it answers is null, so
// mLayoutView may stay null and is tested before each use.
class CNoLayoutViews : public vl_MGraphLayoutViews {
public:
    qel_CView* MakeLayoutView(vl_CGraphFrame&, const qel_CRect&, vl_CGraphLayout&) override { return nullptr; }
};

vl_MGraphLayoutViews* gLayoutViews = nullptr;

constexpr int32_t kScaleCommand = vl_UCommands::kScaleMenu;
constexpr int16_t kScaleMenuID = 3074;

// Puts the graph's menu items into a framework menu.
class CMenuInstaller : public vl_MPlotMenuInstaller {
public:
    explicit CMenuInstaller(qel_CMenu& menu) : mMenu(menu) {}
    void AddItem(const qel_CString& text, int32_t command) override
    {
        // The submenu is attached by the item's position, not by its command, so the index has to
        // be kept.
        const int32_t index = mMenu.AppendItem(text, command);
        // A histogram's "Scale" item carries the scales as its submenu.
        if (command == kScaleCommand)
            mMenu.AttachSubmenuFromResource(index, kScaleMenuID);
    }
    void AddSeparator() override { mMenu.AppendSeparator(); }

private:
    qel_CMenu& mMenu;
};

qel_CString GraphMenuTitle()
{
    qel_CStringListReader reader = OpenStringListReader(vl_CGraphFrame::kGraphMenuTitleList);
    qel_CString title;
    TryReadStringListItem(reader, vl_CGraphFrame::kGraphMenuTitleIndex, title);
    return title;
}
}  // namespace

vl_MGraphLayoutViews& vl_MGraphLayoutViews::Get()
{
    static CNoLayoutViews none;
    return gLayoutViews != nullptr ? *gLayoutViews : none;
}

// Handing back the previous service lets a caller restore it: if A is installed, Install(B)
// answers A, and Install(A) later puts it back. Layout views that already exist are not remade.
vl_MGraphLayoutViews* vl_MGraphLayoutViews::Install(vl_MGraphLayoutViews* service)
{
    vl_MGraphLayoutViews* previous = gLayoutViews;
    gLayoutViews = service;
    return previous;
}

vl_CGraphFrame::vl_CGraphFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window)
{
    MakeGraphMenu();
}

vl_CGraphFrame::vl_CGraphFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CFilteredFrame(component, window, bounds)
{
    // Has to come before SetComponent, which ends by refilling the menu and needs one to be there.
    // The base constructor also receives the component, but a virtual call made there cannot reach
    // this class's SetComponent.
    MakeGraphMenu();
    SetComponent(component);
}

vl_CGraphFrame::~vl_CGraphFrame()
{
    // The menu leaves the window's bar first, then the frame stops listening while its content
    // pointer is still set.
    mGraphMenu.Hide();
    Follow(nullptr);
}

void vl_CGraphFrame::MakeGraphMenu()
{
    // A menu the bar took along is started again empty.
    mGraphMenu.SetMaker([] { return std::make_unique<qel_CMenu>(kGraphMenuID, GraphMenuTitle()); });
    // SetMaker only says how later menus are made. This puts the first one in place, so
    // CurrentGraphMenu can dereference it from the start.
    mGraphMenu.SetMenu(std::make_unique<qel_CMenu>(kGraphMenuID, GraphMenuTitle()));
}

std::unique_ptr<bdl_CComponentFrame> vl_CGraphFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CGraphFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CGraphFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CGraphFrame, vl_CFilteredFrame>::Instance();
}

void vl_CGraphFrame::Follow(vl_CGraphContent* content)
{
    // The old layout and graph are reached through mContent, so listening to them must stop before
    // the pointer changes.
    if (mContent != nullptr) {
        StopListening(&mContent->GetLayout());
        StopListening(&mContent->GetGraph());
    }
    mContent = content;
    // Kept apart from mContent so that a dying graph can be recognised by its address, without
    // asking the content for it.
    mFollowedGraph = mContent != nullptr ? &mContent->GetGraph() : nullptr;
    if (mContent != nullptr) {
        ListenTo(&mContent->GetLayout(), kNotifyGraphStateRestored);
        ListenTo(&mContent->GetGraph(), kNotifyGraphMenuChanged);
        // A frame may outlive its component (a document closing deletes components
        // first): it lets the content go when the content's graph goes.
        ListenTo(&mContent->GetGraph(), kNotifyNotifierDying);
    }
}

void vl_CGraphFrame::SetComponent(bdl_CComponent* component)
{
    vl_CFilteredFrame::SetComponent(component);
    auto* graph = dynamic_cast<vl_CGraphComponent*>(component);
    // A null component, or one that is not a graph component, ends the following; the rebuild
    // below then leaves the menu empty.
    Follow(graph != nullptr ? graph->GetGraphContent() : nullptr);
    mCollection = mContent != nullptr ? mContent->GetInputNode() : nullptr;
    RebuildGraphMenu(false);
}

qel_CRect vl_CGraphFrame::GetContentBounds() const
{
    const qel_CPoint size = GetSize();
    const double top = mTitlePopup != nullptr ? mTitlePopup->GetSize().y : 0;
    // With a height of 300, a title of 20 and a filter bar of 30, the area runs from 20 to 270. At
    // a height of 40 the bottom would be 10, above the top, so it is held at 20 and the area is
    // empty instead of inverted.
    const double bottom = std::max(top, size.y - GetFilterBarHeight());
    return qel_CRect(0, top, size.x, bottom);
}

void vl_CGraphFrame::CreateSubviews()
{
    vl_CFilteredFrame::CreateSubviews();
    // A repeated call runs only the inherited part and makes no second title bar.
    if (mTitlePopup != nullptr)
        return;
    const qel_CPoint size = GetSize();
    mTitlePopup = new vl_CTitleBarPopupView(this, qel_CRect(0, 0, size.x, vl_CTitleBarView::GetStdHeight()),
                                            kTitleBarID, GetEngineComponent(), kGraphMenuID + 1);
    mTitlePopup->SetShown(true);
    // The layout view is made only here, so SetComponent must have supplied the content by now.
    // The title bar has to exist already, because GetContentBounds subtracts its height; otherwise
    // the layout view would start at the top and cover it.
    if (mContent != nullptr) {
        mLayoutView = vl_MGraphLayoutViews::Get().MakeLayoutView(*this, GetContentBounds(), mContent->GetLayout());
        if (mLayoutView != nullptr)
            mLayoutView->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    }
}

void vl_CGraphFrame::InstallHandlers()
{
    vl_CFilteredFrame::InstallHandlers();
    // The title bar makes its pop-up in the pass over the subviews that follows ours.
    if (mTitlePopup != nullptr)
        mPlotPopup = mTitlePopup->GetPopup();
    // mPopupHandler also marks the whole group as adopted, so a second call does not add the
    // handlers twice.
    if (mPopupHandler == nullptr) {
        mPopupHandler = new vl_CGraphPopupHandler(*this);
        AdoptHandler(mPopupHandler);
        AdoptHandler(new vl_CBarChartMenuH(*this));
        AdoptHandler(new vl_CDotPlotMenuH(*this));
        AdoptHandler(new vl_CGraphHandler(*this));
        AdoptHandler(new vl_CGrEditFormulaHandler(*this));
        AdoptHandler(new vl_CGraphPictureMenuH(*this));
        // This handler takes the component by reference, so it can be made only when there is one.
        if (bdl_CComponent* component = GetComponent())
            AdoptHandler(new vl_CInspectObjItemHandler(*component));
    }
    RebuildPlotPopup();
    LetLayoutViewTakeTarget();
    RebuildGraphMenu(true);
}

bool vl_CGraphFrame::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (event.GetClickCount() >= 2) {
        qel_UDeferredCommands::PostCommand(kInspectObjectCommand);
        return true;
    }
    return vl_CFilteredFrame::HandleMouseDown(event);
}

std::unique_ptr<qel_CPopupMenu> vl_CGraphFrame::CreateContextMenu(const qel_CMouseEvent& event)
{
    // The click goes to the layout view before the menu is read, so any change it makes to the
    // graph menu shows up in the copy below.
    if (mLayoutView != nullptr)
        vl_MGraphLayoutViews::Get().PassContextClick(*mLayoutView, event);
    const qel_CMenu& graphMenu = CurrentGraphMenu();
    if (graphMenu.CountItems() == 0)
        return nullptr;
    // The items are copied into a menu of their own because the graph menu itself may be standing
    // in the window's menu bar.
    auto menu = std::make_unique<qel_CPopupMenu>(kContextMenuID, qel_CString());
    menu->CopyItemsFrom(graphMenu);
    return menu;
}

void vl_CGraphFrame::LetLayoutViewTakeTarget()
{
    // Several events lead here, often one after another; testing IsTarget makes the repeats do
    // nothing.
    if (mLayoutView != nullptr && mLayoutView->CanBeTarget() && !mLayoutView->IsTarget())
        mLayoutView->BecomeTarget(true);
}

void vl_CGraphFrame::OnBecameTarget(bool notify)
{
    vl_CFilteredFrame::OnBecameTarget(notify);
    LetLayoutViewTakeTarget();
}

void vl_CGraphFrame::Activate()
{
    vl_CFilteredFrame::Activate();
    LetLayoutViewTakeTarget();
}

void vl_CGraphFrame::ExpandSubviews(const qel_CPoint& size)
{
    vl_CFilteredFrame::ExpandSubviews(size);
    LetLayoutViewTakeTarget();
}

void vl_CGraphFrame::SelectHook()
{
    // The full items go in before Show, so the menu is already filled when it enters the bar.
    RebuildGraphMenu(true);
    if (mContent != nullptr)
        mGraphMenu.Show(GetPlatformWindow());
}

void vl_CGraphFrame::DeselectHook()
{
    // Hide brings the menu back from the bar before its items are cut down to the short form.
    mGraphMenu.Hide();
    RebuildGraphMenu(false);
}

qel_CMenu& vl_CGraphFrame::CurrentGraphMenu() const
{
    return *mGraphMenu.GetMenu();
}

qel_CCollapsedView* vl_CGraphFrame::MakeCollapsedView()
{
    return new vl_CCollapsedView(this, GetLocalBounds(), qel_FourChar("clps"), kCollapsedAppearance,
                                 GetEngineComponent());
}

void vl_CGraphFrame::ReceiveNotification(qel_CNotification& notification)
{
    switch (notification.GetCode()) {
    case kNotifyNotifierDying:
        // The base class may be listening to other notifiers, so a dying notice from any other
        // sender goes on to it.
        if (mFollowedGraph != nullptr && notification.GetSender() == mFollowedGraph) {
            // The layout goes right after its graph; both detach this frame themselves.
            mGraphMenu.Hide();
            // Cleared by hand instead of through Follow(nullptr), which would call into the
            // content and its layout while they are going away.
            mContent = nullptr;
            mFollowedGraph = nullptr;
            mCollection = nullptr;
            CurrentGraphMenu().RemoveAllItems();
            if (mPlotPopup != nullptr)
                mPlotPopup->RemoveAllItems();
        } else {
            vl_CFilteredFrame::ReceiveNotification(notification);
        }
        break;
    case kNotifyGraphMenuChanged:
        RebuildGraphMenu(true);
        break;
    case kNotifyPlotPopupChanged:
        RebuildPlotPopup();
        break;
    case kNotifyGraphStateRestored:
        // The snapshot put back may hold another plot and another source.
        mCollection = mContent != nullptr ? mContent->GetInputNode() : nullptr;
        LetLayoutViewTakeTarget();
        RebuildPlotPopup();
        RebuildGraphMenu(true);
        if (mLayoutView != nullptr)
            mLayoutView->Invalidate();
        break;
    default:
        vl_CFilteredFrame::ReceiveNotification(notification);
        break;
    }
}

vl_CCaseDataFilter* vl_CGraphFrame::GetFilter() const
{
    return mContent != nullptr ? &mContent->GetFilter() : nullptr;
}

vl_CCaseDataFilter* vl_CGraphFrame::GetFilterState() const { return GetFilter(); }

void vl_CGraphFrame::RelayoutForFilter()
{
    // The content area depends on the filter bar's height, so it is computed afresh. The whole
    // frame is then redrawn, since the strip between the two changes as well.
    if (mLayoutView != nullptr)
        mLayoutView->SetFrame(GetContentBounds());
    Invalidate();
}

const qel_CMenu& vl_CGraphFrame::GetGraphMenu() const { return CurrentGraphMenu(); }

void vl_CGraphFrame::RebuildGraphMenu(bool full)
{
    qel_CMenu& menu = CurrentGraphMenu();
    // Emptied before the content is tested, so a frame without content ends up with an empty menu,
    // for which CreateContextMenu answers null.
    menu.RemoveAllItems();
    if (mContent == nullptr)
        return;
    CMenuInstaller installer(menu);
    mContent->GetGraph().AddMenuItems(installer, full);
}

void vl_CGraphFrame::RebuildPlotPopup()
{
    // Returning here leaves the old items in the pop-up; when the graph dies, ReceiveNotification
    // clears them itself.
    if (mPlotPopup == nullptr || mContent == nullptr)
        return;
    mPlotPopup->RemoveAllItems();
    const vl_CGraph& graph = mContent->GetGraph();
    std::vector<vl_CInquiryCreator*> creators;
    graph.ListApplicablePlotCreators(creators);
    // A command number carries nothing but the position in this list: three creators get 9548,
    // 9549 and 9550. Whatever maps a command back to its creator has to use the same order.
    int32_t command = kFirstPlotCommand;
    for (const vl_CInquiryCreator* creator : creators) {
        qel_CString name;
        creator->GetName(name);
        mPlotPopup->AppendItem(name, command++);
    }
    const vl_CPlot* plot = graph.GetFirstPlot();
    mPlotPopup->SetCurrentText(plot != nullptr ? vl_GetPlotKindName(plot->GetClassID()) : qel_CString());
}

std::unique_ptr<qel_CDropHandler> vl_CGraphFrame::MakeDropHandler() { return vl_MakeGraphFrameDropHandler(*this); }

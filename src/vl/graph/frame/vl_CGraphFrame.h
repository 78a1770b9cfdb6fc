// vl_CGraphFrame: the frame that shows a graph component on a page, with its title bar,
// the plot pop-up, the graph menu and the place where the graph's views draw.
#pragma once

#include "bdl_CFrameMenu.h"
#include "qel_CPoint.h"
#include "vl_CFilteredFrame.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CMenu;
class qel_CMenuBar;
class qel_CPopupMenu;
class qel_CPopupMenuView;
class qel_CView;
class vl_CGraphContent;
class vl_CGraphFrame;
class vl_CGraphLayout;
class vl_CTitleBarPopupView;

// The views that draw a graph layout (axes, plots, legends) inside a graph frame: the
// graph views' layer installs the service (qel_UServices.h). Without one a frame leaves
// its content area to its own background.
class vl_MGraphLayoutViews {
public:
    virtual ~vl_MGraphLayoutViews() = default;

    // The view of the layout in the frame at the rectangle (frame coordinates), owned by
    // the view tree; or null.
    virtual qel_CView* MakeLayoutView(vl_CGraphFrame& frame, const qel_CRect& rect, vl_CGraphLayout& layout) = 0;
    // A context click in the frame reaches the graph view (main or residual) under it
    // before the frame builds its menu; nothing here.
    virtual void PassContextClick(qel_CView& /*layoutView*/, const qel_CMouseEvent& /*event*/) {}

    // The installed service; without one, a service that makes no view.
    static vl_MGraphLayoutViews& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MGraphLayoutViews* Install(vl_MGraphLayoutViews* service);
};

// 'GrpF', after 'FltF' (an empty layer). Shows its vl_CGraphComponent: the title bar with
// the data source at its left and the plot pop-up at its right (view id 'gtit', owned by
// the view tree), the layout view below it down to the filter bar, and the filter bar.
//
// The pop-up lists the names of the plot kinds that fit the main graph's placement, with
// commands 9548, 9549, ... in list order; its text is the name of the current plot's kind.
// The graph menu (menu id 3072, titled "&Graph") holds the items the main graph lists, in
// their short form while the frame is not selected and in full while it is. While the
// frame is selected the menu stands in the window's menu bar (after the bar's menus),
// which then owns it; deselected, the frame takes it back. A bar that goes first takes
// the menu along, and the frame starts a new one.
// A double click sends the inspect-object command 7204 after the current event, which
// the frame's own Inspect item (vl_CInspectObjItemHandler) carries out; a context
// click shows the graph menu's items. Whenever the frame is activated, made the target,
// expanded or given a restored snapshot, the layout view takes the keyboard target when
// it can.
//
// Follows the layout for 'grst' (a snapshot was put back) and the main graph for 'GMch'
// (its menu changed): both rebuild the menu, 'grst' the pop-up too. Main thread only.
class vl_CGraphFrame : public vl_CFilteredFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GrpF");
    static constexpr qel_FourCC kTitleBarID = qel_FourChar("gtit");
    static constexpr int16_t kGraphMenuID = 3072;
    static constexpr int16_t kContextMenuID = 3073;
    static constexpr int16_t kGraphMenuTitleList = vl_UResourceIDs::kGraphMenuList;
    static constexpr int32_t kGraphMenuTitleIndex = 1;
    static constexpr int32_t kFirstPlotCommand = vl_UCommands::kFirstPlot;
    static constexpr int32_t kInspectObjectCommand = vl_UCommands::kInspect;
    static constexpr int32_t kCollapsedAppearance = 259;
    static constexpr uint32_t kNotifyPlotPopupChanged = qel_FourChar("GVpc");

    // An empty frame that a document's frames stream fills.
    explicit vl_CGraphFrame(qel_CHostWindow* window);
    // The frame of a component, as the frame creator makes it (then finished).
    vl_CGraphFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CGraphFrame() override;
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    // The inherited, then keeps the graph content and the node it shows, follows the
    // layout and the main graph, and builds the graph menu in its short form.
    void SetComponent(bdl_CComponent* component) override;
    // The filter bar, then the title bar with the pop-up and the layout view.
    void CreateSubviews() override;
    // The inherited, then the pop-up with its handler (vl_CGraphPopupHandler), the graph
    // menu's handlers (vl_CBarChartMenuH, vl_CGraphHandler), the plotted formulas' formula
    // items (vl_CGrEditFormulaHandler) and the full graph menu.
    void InstallHandlers() override;
    // Two clicks or more: command 7204 goes to the application after the current event.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // The context menu: the graph menu's items (menu id 3073), after the layout view heard
    // the click.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    void OnBecameTarget(bool notify) override;
    void Activate() override;
    void ExpandSubviews(const qel_CPoint& size) override;
    void SelectHook() override;
    void DeselectHook() override;
    qel_CCollapsedView* MakeCollapsedView() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // Shows the layout view's drop targets while an attribute drag crosses the frame.
    std::unique_ptr<qel_CDropHandler> MakeDropHandler() override;

    vl_CCaseDataFilter* GetFilter() const override;
    vl_CCaseDataFilter* GetFilterState() const override;
    // The layout view takes the content area: below the title bar, above the filter bar.
    void RelayoutForFilter() override;

    // The frame less the title bar and the filter bar, in frame coordinates.
    qel_CRect GetContentBounds() const;
    vl_CGraphContent* GetGraphContent() const { return mContent; }
    // The node the graph shows (the source's output), or null.
    vl_CCaseDataNode* GetCollection() const { return mCollection; }
    qel_CView* GetLayoutView() const { return mLayoutView; }
    vl_CTitleBarPopupView* GetTitlePopup() const { return mTitlePopup; }
    qel_CPopupMenuView* GetPlotPopup() const { return mPlotPopup; }
    // The graph menu, whether in the menu bar or not.
    const qel_CMenu& GetGraphMenu() const;
    // Whether the graph menu stands in the window's menu bar.
    bool IsGraphMenuInstalled() const { return mGraphMenu.IsShown(); }

    // Empties the graph menu and fills it with the main graph's items.
    void RebuildGraphMenu(bool full);
    // Empties the pop-up and fills it with the kinds that fit; nothing without a pop-up.
    void RebuildPlotPopup();

private:
    void Follow(vl_CGraphContent* content);
    void LetLayoutViewTakeTarget();
    qel_CMenu& CurrentGraphMenu() const;
    void MakeGraphMenu();

    vl_CGraphContent* mContent = nullptr;
    // The content's main graph while the frame follows it (its -102 ends the following).
    const qel_MNotifier* mFollowedGraph = nullptr;
    qel_CView* mLayoutView = nullptr;
    vl_CTitleBarPopupView* mTitlePopup = nullptr;
    qel_CPopupMenuView* mPlotPopup = nullptr;
    vl_CCaseDataNode* mCollection = nullptr;
    // The graph menu while it is out of the bar; while installed, the bar owns it.
    // In the menu bar while the frame is selected; never without a menu.
    bdl_CFrameMenu mGraphMenu;
    // The pop-up's handler, adopted once (with the other graph menu handlers).
    qel_MEventHandler* mPopupHandler = nullptr;
};

// vl_CTableFrame: the frame that shows a case table component on a page: its title bar,
// the filter formula bar and a scroller with the case table view.
#pragma once

#include "bdl_CFrameMenu.h"
#include "vl_CFilteredFrame.h"

#include <memory>

class qel_CMenu;
class qel_CMenuBar;
class qel_CScrollerView;
class vl_CCaseTableView;
class vl_CTableComponent;
class vl_CTableContent;
class vl_CTitleBarView;

// Subviews: the title bar 'cttt' along the top (its last pixel row left to the frame's
// border line), the scroller 'ScVw' in the content rectangle and, inside the scroller, the
// case table view 'CTsv' built on the component's content. The scroller scrolls the body
// with its headers (vl_CCaseTableScrollerView); the case table view itself stays put. The content rectangle is the
// frame's bounds less the title bar above, one pixel at each side and the filter bar's
// height and one more pixel below. Layer 'CTbF' is empty: everything is rebuilt from the
// component when the frame is read.
//
// The component, its content and the views are not owned (the document and the view tree
// own them). Tab in the frame starts typing in the table; a frame that stops being active
// ends any edit in it. While the frame is selected, its Table menu (2816, owned by the
// frame) stands in the window's menu bar. A click on the frame outside the table's views
// clears the table's selection; a context click pops up the menu of the selection mode.
// Command 7170 (posted after a new attribute was made) starts typing its first value. The
// status line follows the table's cases and attributes while the mouse is over the frame.
// Listens to the filter node and the shared layout. Main thread only.
class vl_CTableFrame : public vl_CFilteredFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CTbF");
    static constexpr qel_FourCC kTitleBarID = qel_FourChar("cttt");
    static constexpr qel_FourCC kScrollerID = qel_FourChar("ScVw");
    static constexpr int16_t kTableMenuID = 2816;
    static constexpr int32_t kCollapsedIcon = 261;

    // An empty frame that a document's frames stream fills (SetComponent binds it).
    explicit vl_CTableFrame(qel_CHostWindow* window);
    vl_CTableFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CTableFrame() override;

    // The frame archiver's creator.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    // The base's, then remembers the component as a case table (null for any other kind).
    void SetComponent(bdl_CComponent* component) override;
    // The filter bar, then the title bar, the scroller and the case table view.
    void CreateSubviews() override;
    void InstallHandlers() override;
    void Deactivate() override;
    // Unless collapsed, outlines the table's part of the frame (one pixel, black).
    void Draw(qel_CCanvas& canvas) override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    // The base's handling first; a click it leaves clears the table's selection (and is
    // left to others too).
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Command 7170, when no undo group is open: typing begins in the body under the
    // current cell's column, in the first row; the current cell is reset.
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    void SelectHook() override;
    void DeselectHook() override;
    qel_CCollapsedView* MakeCollapsedView() override;
    bool UpdateStatusText(const qel_CPoint& point) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CCaseDataFilter* GetFilter() const override;
    vl_CCaseDataFilter* GetFilterState() const override;
    void RelayoutForFilter() override;

    // Shows the content's status line in the window's status bar.
    void ShowStatusLine();
    // The rectangle the scroller fills.
    qel_CRect GetContentRect() const;

    vl_CTableComponent* GetTableComponent() const { return mComponent; }
    vl_CTitleBarView* GetTitleBar() const { return mTitleBar; }
    qel_CScrollerView* GetScrollerView() const { return mScroller; }
    vl_CCaseTableView* GetTableView() const { return mTableView; }
    // The Table menu, whether in the menu bar or not; null without a component.
    qel_CMenu* GetTableMenu() const;

private:
    void ListenToTable();

    vl_CTableComponent* mComponent = nullptr;
    vl_CTableContent* mContent = nullptr;
    vl_CTitleBarView* mTitleBar = nullptr;
    qel_CScrollerView* mScroller = nullptr;
    vl_CCaseTableView* mTableView = nullptr;
    // The menu while it is out of the bar; while installed, the bar owns it.
    // In the menu bar while the frame is selected.
    bdl_CFrameMenu mTableMenu;
};

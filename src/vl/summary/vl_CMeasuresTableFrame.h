// vl_CAnalysisTableFrame and vl_CMeasuresTableFrame: the frame that shows a summary table
// on a page: its title bar and the table's view in a scroller.
#pragma once

#include "bdl_CFrameMenu.h"
#include "qel_MNotifier.h"
#include "vl_CFilteredFrame.h"
#include "vl_COrnamentedDropHandler.h"
#include "vl_UResourceIDs.h"

#include <memory>

class qel_CMenu;
class qel_CMenuBar;
class qel_CScrollerView;
class vl_CAnalysisTableComponent;
class vl_CMTView;
class vl_CStackedFormulaView;
class vl_CMeasuresMenuHandler;
class vl_CMeasuresTableComponent;
class vl_CMeasuresTableContent;
class vl_CTitleBarView;

// The frame of an analysis table: remembers its component and content, draws nothing
// while the content is inside a change batch (and redraws at its end), and has no layer
// of its own but the empty 'AnTF'. Main thread only.
class vl_CAnalysisTableFrame : public vl_CFilteredFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AnTF");

    explicit vl_CAnalysisTableFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window) {}
    vl_CAnalysisTableFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
        : vl_CFilteredFrame(component, window, bounds)
    {
    }

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
};

// Subviews: the title bar 'atit' along the top, and below it the summary-table view
// 'VTsv' (which scrolls its body in the scroller 'MTSV'); the filter bar (when the filter
// is on) along the bottom.
// Layer 'MeTF' is empty: everything is rebuilt from the component. A click that no pane
// takes clears the table's selection. The component, its content and the views are not
// owned. Listens to the model for 'NSbg', 'NSen' and the header tables' structure and
// size changes, and lays the view out again once per batch. The frame owns the table's
// Summary menu (3328, "S&ummary"); while the frame is selected the window's menu bar
// holds it, and gives it back when the frame is deselected. Main thread only.
class vl_CMeasuresTableFrame : public vl_CAnalysisTableFrame, public vl_MOrnamentedFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MeTF");
    static constexpr qel_FourCC kTitleBarID = qel_FourChar("atit");
    static constexpr qel_FourCC kFormulaViewID = qel_FourChar("STfv");
    // The formula rows' label: "S", numbered S1, S2...
    static constexpr int16_t kFormulaLabelList = vl_UResourceIDs::kMeasuresTableList;
    static constexpr int32_t kFormulaLabelItem = 21;
    static constexpr qel_FourCC kScrollerID = qel_FourChar("MTSV");
    // Room kept beside and below the table for the body's scroll bars.
    static constexpr double kScrollBarAllowance = 11;
    static constexpr int16_t kMenuID = 3328;

    explicit vl_CMeasuresTableFrame(qel_CHostWindow* window);
    vl_CMeasuresTableFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CMeasuresTableFrame() override;

    // The frame archiver's creator: an empty frame for reading.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    // The base's, then remembers the component as a summary table (null for any other)
    // and makes its Summary menu (none for another component); an older menu goes.
    void SetComponent(bdl_CComponent* component) override;
    // The base's, then the Summary menu goes into the window's menu bar (first).
    void SelectHook() override;
    // The Summary menu leaves the menu bar, then the base's.
    void DeselectHook() override;
    // The Summary menu, in the menu bar or not; null without a summary table.
    qel_CMenu* GetTableMenu() const;
    // The filter bar, then the title bar, the scroller and the table's view.
    void CreateSubviews() override;
    // Shows the corner's drop arrows while a drag is over the frame.
    std::unique_ptr<qel_CDropHandler> MakeDropHandler() override;
    // The corner's drop arrows, shown and hidden.
    void ShowOrnaments(qel_CDragClient& drag) override;
    void HideOrnaments() override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // The base's handlers, then the formula items' handler of the table's formulas and the
    // summary table's menu handler.
    void InstallHandlers() override;
    // The summary menu (3329), its items enabled for the table as it is.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // The base's pass (Rerandomize is the frame's own item for its source's origin), then
    // View In Window, Duplicate and Delete take the state the document's page gives them
    // for this frame (they are served there).
    void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CCaseDataFilter* GetFilter() const override;
    vl_CCaseDataFilter* GetFilterState() const override;
    void RelayoutForFilter() override;

    // The rectangle the table's view fills: under the title bar, above the formulas.
    qel_CRect GetContentRect() const;
    // The formulas' rows under the table, as tall as they want to be while the table keeps
    // its minimum height.
    qel_CRect GetFormulaRect() const;
    // The formulas' rows asking for another height place both views again.
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    // The base's, then the table and the formulas' rows are placed for the new size (they
    // keep their places while the frame's size changes, so nothing moves them twice): the
    // rows take back the height a smaller frame had taken from them.
    void SizeChanged(const qel_CPoint& oldSize) override;
    // The frame's size that shows the whole table.
    qel_CPoint GetWantedSize() const;
    // Grows the frame (never shrinks it) to show the whole table, as a resize recorded in
    // the history; answers whether the frame changed.
    bool FitToContent();

    vl_CMeasuresTableComponent* GetTableComponent() const { return mComponent; }
    vl_CMeasuresTableContent* GetTableContent() const { return mContent; }
    vl_CTitleBarView* GetTitleBar() const { return mTitleBar; }
    qel_CScrollerView* GetScrollerView() const { return mScroller; }
    vl_CMTView* GetTableView() const { return mTableView; }
    vl_CStackedFormulaView* GetFormulaView() const { return mFormulaView; }
    // Null before InstallHandlers.
    vl_CMeasuresMenuHandler* GetMenuHandler() const { return mMenuHandler; }

private:
    vl_CMeasuresTableComponent* mComponent = nullptr;
    vl_CMeasuresTableContent* mContent = nullptr;
    vl_CTitleBarView* mTitleBar = nullptr;
    qel_CScrollerView* mScroller = nullptr;
    vl_CMTView* mTableView = nullptr;
    vl_CStackedFormulaView* mFormulaView = nullptr;
    vl_CMeasuresMenuHandler* mMenuHandler = nullptr;
    bool mInBatch = false;
    // In the menu bar while the frame is selected.
    bdl_CFrameMenu mTableMenu;
};

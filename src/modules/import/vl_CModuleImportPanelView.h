// vl_CThreePanePanelView, vl_CModuleImportPanelView, vl_COutlineView: the inspector panel of
// an import module: the outline of its panels, the choices of the current one, and the
// summary with the request's button, in three panes with draggable dividers.
#pragma once

#include "qel_CTreeListView.h"
#include "vl_COriginPanelView.h"

#include <cstdint>

class qel_CScrollerView;
class qel_CTreeView;
class vl_COutlineElement;
class vl_CStdImportOrigin;

// Three panes: the outline on the upper left, a scroller with the choices on the upper
// right, the summary across the bottom. With the bounds (l, t, r, b), the horizontal
// fraction h (the outline's share of the width, 1/3 at first) and the vertical one v (the
// summary's share of the height, 0.25 at first): y = b - ((b - t) v - 3); the summary gets
// (0, y, r, b), the outline (l, t, l + (r - l) h, y - 3) and the scroller the rest of the
// upper band right of a 3-wide divider. A press within 2 of a divider drags it (the
// vertical one to between 10 from either side, the horizontal one to between the middle
// and 36 above the bottom), and the panes follow where it is dropped; the cursor shows the
// dividers. The fractions are not kept with the document. Main thread.
class vl_CThreePanePanelView : public vl_COriginPanelView {
public:
    static constexpr qel_FourCC kChoicesScrollerID = qel_FourChar("ChSV");
    static constexpr double kDividerWidth = 3.0;

    vl_CThreePanePanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCollectionOrigin& origin);

    void CreateSubviews() override;
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& point) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void Layout() override;

    double GetHorizontalFraction() const { return mHorizontal; }
    double GetVerticalFraction() const { return mVertical; }
    // The dividers' strips in local coordinates.
    qel_CRect GetVerticalDivider() const;
    qel_CRect GetHorizontalDivider() const;
    // A divider moved to a new place (its strip's left edge, or top edge), clamped as a drag
    // clamps it; the panes are laid out again.
    void MoveVerticalDivider(double left);
    void MoveHorizontalDivider(double top);

    qel_CView* GetSummaryPane() const { return mSummary; }
    qel_CView* GetOutlinePane() const { return mOutline; }
    qel_CScrollerView* GetChoicesScroller() const { return mScroller; }
    qel_CView* GetChoicesPane() const { return mChoices; }

protected:
    virtual qel_CView* MakeSummaryPane() = 0;
    virtual qel_CView* MakeOutlinePane(qel_CSuperView* superView) = 0;
    virtual qel_CView* MakeChoicesPane(qel_CSuperView* superView) = 0;

private:
    qel_CView* mSummary = nullptr;
    qel_CView* mOutline = nullptr;
    qel_CScrollerView* mScroller = nullptr;
    qel_CView* mChoices = nullptr;
    double mHorizontal = 1.0 / 3.0;
    double mVertical = 0.25;
};

// The panel of an origin derived from vl_CStdImportOrigin: a vl_CImportSummaryView, a
// vl_COutlineView and a vl_CImportChoicesView over the origin. A new current outline
// element ('OESC') scrolls the choices back to their top. The origin is borrowed.
class vl_CModuleImportPanelView : public vl_CThreePanePanelView {
public:
    vl_CModuleImportPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CStdImportOrigin& origin);

    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    qel_CView* MakeSummaryPane() override;
    qel_CView* MakeOutlinePane(qel_CSuperView* superView) override;
    qel_CView* MakeChoicesPane(qel_CSuperView* superView) override;

private:
    vl_CStdImportOrigin* mModule;
};

// The outline of a module as a tree ('trvw'): one item per outline element, nested as the
// elements are, in their order. Selecting an item makes its element the origin's current
// one; expanding or collapsing one keeps the tree's state in the origin (also when the view
// goes), so that a reopened document shows it as it was. The origin's current element is
// selected when the tree is built. The origin is borrowed and forgotten when it goes.
class vl_COutlineView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kTreeViewID = qel_FourChar("trvw");

    vl_COutlineView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CStdImportOrigin& origin);
    ~vl_COutlineView() override;

    void CreateSubviews() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CTreeView* GetTreeView() const { return mTree; }
    // The element of a tree item, or null.
    vl_COutlineElement* GetElementOf(int32_t item) const;
    // The item of an element, or 0.
    int32_t FindItemOf(const vl_COutlineElement* element) const;

private:
    void SaveTreeState();

    vl_CStdImportOrigin* mOrigin;
    qel_CTreeView* mTree = nullptr;
};

// Registers the module panel for the origins of vl_CRequestImportOrigin ('RqOr').
void vl_RegisterModuleImportPanels();

// vl_CPlotView: the base of the views that draw one plot of a graph, with its plot-view
// space (which axis view shows which of the plot's coordinates), vl_CCellPlotView for the
// plots whose cases sit in cells, and vl_CNullPlotView, the view of an empty plot.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CGraphicsContext;
class qel_CIndexSet;
class qel_CMouseEvent;
class qel_CTracker;
class vl_CAxisView;
class vl_CCaseDataNode;
class vl_CCellAxisView;
class vl_CCoordinateSpace;
class vl_CGraphLayout;
class vl_CLegendView;
class vl_CLegendWrapperView;
class vl_CPlot;
class vl_MAxisOwner;

// A view that writes what lies under the mouse into the status bar.
class vl_MStatusBarUpdater {
public:
    virtual ~vl_MStatusBarUpdater() = default;
    // point: the view's local coordinates.
    virtual void ShowPointInStatusBar(const qel_CPoint& point) = 0;
};

// Which axis view shows which coordinate ("position") of a plot. Positions are the plot's
// own: position 0 its first coordinate (as a rule the values), position 1 its second.
// The plot's coordinate space maps each position to an axis index (0 horizontal, 1
// vertical, 2 and above the legend...); a transposed plot shows position 0 on axis index
// 1. Holds neither the space nor the axis views (entries may be null). Pixels are the
// plot view's local coordinates.
class vl_CPlotViewSpace {
public:
    void SetCoordinateSpace(vl_CCoordinateSpace* space) { mSpace = space; }
    vl_CCoordinateSpace* GetCoordinateSpace() const { return mSpace; }
    // Grows the vector as needed.
    void SetAxisView(int32_t axisIndex, vl_CAxisView* view);
    // Clears every entry that is the view (given as the notifier that announced its end).
    void ForgetAxisView(const qel_MNotifier* view);
    // The entry, or null past the end (or for a negative index).
    vl_CAxisView* GetAxisView(int32_t axisIndex) const;
    // The entry of the axis index the position maps to, or null.
    vl_CAxisView* GetAxisForIndex(int32_t position) const;
    // The cell axis view at the position, or null when there is none or it is no cell axis.
    vl_CCellAxisView* GetCellAxisAt(int32_t position) const;
    // The position maps to itself without a space.
    int32_t GetAxisIndexAt(int32_t position) const;
    // The first position mapped to the axis index; -1 when none.
    int32_t GetPositionOfAxis(int32_t axisIndex) const;
    bool IsTransposed() const { return GetPositionOfAxis(0) != 0; }
    // NaN without an axis view at the position.
    double ValueToPixel(int32_t position, double value) const;
    double CellValueToPixel(int32_t position, int32_t cell, double value) const;
    // first is always the horizontal and second the vertical pixel.
    void ValuesToPoint(double value0, double value1, double& first, double& second) const;
    // first is always the value along position 0, second along position 1.
    void PixelsToValues(const qel_CPoint& point, double& first, double& second) const;
    // The first corner into the first two outs, the second corner into the last two;
    // answers whether the plot is transposed.
    bool RectToValues(const qel_CRect& rect, double& a0, double& a1, double& b0, double& b1) const;

private:
    vl_CCoordinateSpace* mSpace = nullptr;
    std::vector<vl_CAxisView*> mAxisViews;
};

// Draws one plot (not owned) between the axis views of its graph. The view listens to its
// plot for 'PLch', 'PWch', 'PWvc', 'NSdc' (redraw) and -102 (it deletes itself), and to each
// attached axis view for -102 (it forgets it). Drawing, hit testing and selection of the
// concrete views run through functors over the plot's cases; positions of cases on the
// screen are never stored. Main thread.
class vl_CPlotView : public qel_CView, public qel_MReceiver, public qel_MNotifier, public vl_MStatusBarUpdater {
public:
    vl_CPlotView();
    ~vl_CPlotView() override;

    virtual void DrawBackground(qel_CCanvas& /*canvas*/) {}
    // Shift, option and control going down or up: the cursor follows while the mouse is
    // inside the view (vl_ReadjustCursorForModifierKey).
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event) override;
    // After the selection of count cases from first changed (first -1: of any case):
    // invalidates what it changes of the view and answers true, or answers false when the
    // view cannot tell (the base), so that the whole graph is redrawn.
    virtual bool InvalidateSelectionChange(int32_t /*first*/, int32_t /*count*/) { return false; }
    // Whether the view invalidates by itself what a change of case values changes in it
    // (hearing the change too), so that the graph need not be redrawn whole for it; false
    // here.
    virtual bool FollowsValueChanges() const { return false; }
    virtual void SetPlot(vl_CPlot* plot);
    // Joins the super view, takes the plot, its place and size and the axis owner.
    virtual void Install(qel_CSuperView* superView, vl_CPlot* plot, const qel_CPoint& location,
                         const qel_CPoint& size, vl_MAxisOwner* owner);
    virtual void AttachAxisView(int32_t axisIndex, vl_CAxisView* view);
    virtual vl_CAxisView* GetAxisView(int32_t axisIndex) const { return mSpace.GetAxisView(axisIndex); }
    virtual vl_CAxisView* GetAxisViewAtPosition(int32_t position) const { return mSpace.GetAxisForIndex(position); }
    virtual qel_CString GetPlotKindName() const;
    virtual bool IsTransposed() const { return mSpace.IsTransposed(); }
    virtual bool AcceptsLegendDrop() const { return mAcceptsLegendDrop; }
    virtual void SetGraphLayout(vl_CGraphLayout* layout, int32_t index);
    void ShowPointInStatusBar(const qel_CPoint& /*point*/) override {}
    // Adds every case whose mark meets the rectangle (local coordinates).
    virtual void CollectCasesInRect(const qel_CRect& /*rect*/, qel_CIndexSet& /*cases*/) {}
    virtual void ShowRectInStatusBar(const qel_CRect& /*rect*/) {}
    // Selects the case whose mark lies at the point (clearing the others unless it is
    // selected already); false when none does.
    virtual bool SelectCaseAt(const qel_CPoint& /*point*/, vl_CCaseDataNode* /*node*/) { return false; }
    // A new legend view inside the wrapper, or null.
    virtual vl_CLegendView* CreateLegendView(vl_CLegendWrapperView& /*wrapper*/) { return nullptr; }
    virtual void ListenToMessage(qel_CNotification& notification);
    // Runs the selection tracker; a click that changed nothing clears the selection
    // unless Shift or Command was held.
    virtual void TrackSelection(const qel_CMouseEvent& event, vl_CCaseDataNode* node);
    virtual std::unique_ptr<qel_CTracker> CreateSelectionTracker(const qel_CMouseEvent& event, vl_CCaseDataNode* node);
    // Broadcasts 'GCsS' from the plot when a case lies under the event's point, else 'GObS'.
    virtual bool NotifyCaseUnderPoint(const qel_CMouseEvent& event);
    virtual bool IsCaseAt(const qel_CPoint& /*point*/) { return false; }
    virtual void ShowCoordinatesInStatusBar(const qel_CPoint& point);
    // The signed change of value along each axis from the rectangle's first corner to
    // its second, as "∆x = 1.5 cm, ∆y = -2 kg".
    virtual void ShowRectExtentInStatusBar(const qel_CRect& rect);

    // A frame line along the right edge, then the grid and zero lines.
    void Draw(qel_CCanvas& canvas) override;
    void DrawGridlines(qel_CGraphicsContext& context);
    // Option: application cursor 136; Shift and Option: 135 (the zoom cursors).
    bool AdjustCursor(const qel_CPoint& point) override;
    // A press with Option zooms (vl_UPlotZoom): in, or out with Shift; both axes when the
    // axis views at positions 0 and 1 are numeric, else the numeric one at position 0.
    // False, and nothing happens, without Option or without a numeric axis at position 0.
    bool ZoomOnOptionClick(const qel_CMouseEvent& event);
    bool TakesTargetOnClick() const { return false; }
    // Drags the selected cases along the numeric axis of position 0 and leaves one undo
    // step with the total change; nothing when they end where they started.
    void DragSelectedCases(vl_CCaseDataNode* node, const qel_CPoint& point, int32_t caseIndex,
                           const qel_CMouseEvent& event);

    vl_CPlot* GetPlot() const { return mPlot; }
    const vl_CPlotViewSpace& GetSpace() const { return mSpace; }
    vl_MAxisOwner* GetAxisOwner() const { return mAxisOwner; }
    vl_CGraphLayout* GetGraphLayout() const { return mLayout; }
    int32_t GetGraphLayoutIndex() const { return mLayoutIndex; }
    void SetAcceptsLegendDrop(bool accepts) { mAcceptsLegendDrop = accepts; }
    // The case-data node whose selection the plot shows, or null.
    vl_CCaseDataNode* GetCaseDataNode() const;
    // The plot's engine has case data.
    bool HasData() const;
    // The value divided by 10 to the power of the display exponent of the axis index.
    double ScaleToAxisExponent(double value, int32_t axisIndex) const;
    // The attribute name and unit text shown for an axis index; empty when it has none.
    qel_CString GetAxisAttributeName(int32_t axisIndex) const;
    qel_CString GetAxisUnitText(int32_t axisIndex) const;
    uint16_t GetAxisUnit(int32_t axisIndex) const;

    void ReceiveNotification(qel_CNotification& notification) override { ListenToMessage(notification); }

protected:
    vl_CPlotViewSpace& Space() { return mSpace; }

private:
    vl_CPlot* mPlot = nullptr;
    vl_CPlotViewSpace mSpace;
    vl_CGraphLayout* mLayout = nullptr;
    int32_t mLayoutIndex = 0;
    vl_MAxisOwner* mAxisOwner = nullptr;
    bool mAcceptsLegendDrop = false;
};

// Plot views whose cases sit in the cells of a categorical axis (dot, bar, box...):
// accept legend drops, show the value under the mouse and the width of a marquee.
class vl_CCellPlotView : public vl_CPlotView {
public:
    vl_CCellPlotView();
    bool MouseMovedOver(const qel_CPoint& windowPoint);
    void ShowPointInStatusBar(const qel_CPoint& point) override;
    // "∆x = 1.5 cm" across position 0.
    void ShowRectInStatusBar(const qel_CRect& rect) override;
    // A point legend for a categorical legend attribute, a colour legend for a numeric one.
    vl_CLegendView* CreateLegendView(vl_CLegendWrapperView& wrapper) override;
    // Toggles the case when extending; otherwise selects it alone unless it is selected
    // already; then lets the user drag the selected cases.
    void SelectCasesOrDragAt(vl_CCaseDataNode* node, const qel_CPoint& point, int32_t caseIndex, bool extend,
                             const qel_CMouseEvent& event);
};

// The view of an empty plot: the frame line and the grid; it takes legend drops. (The
// empty plot itself labels its axis with the invitation to drop an attribute.)
class vl_CNullPlotView : public vl_CPlotView {
public:
    vl_CNullPlotView();
};

// For a key event of the shift, option or control key: when the mouse lies inside the
// view, asks the view for the cursor there (what a click would do changes with the keys);
// answers true for those keys, false for others (the event goes on).
bool vl_ReadjustCursorForModifierKey(qel_CView& view, const qel_CVirtualKeyEvent& event);

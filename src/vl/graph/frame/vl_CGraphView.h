// vl_CGraphView: one graph of a graph layout on the screen: its two axis strips, its plot
// area and the hint shown while an attribute is dragged over it.
#pragma once

#include "qel_MNotifier.h"
#include "qel_CView.h"

#include <cstdint>

class qel_CDragClient;
class qel_CMouseEvent;
class qel_CStaticTextView;
class vl_CAxisView;
class vl_CAxisWrapperView;
class vl_CGraph;
class vl_CPlot;
class vl_CPlotView;
class vl_CPlotWrapperView;

// Holds the graph (not owned; forgotten at its -102) and, as subviews, the vertical and
// horizontal axis wrappers, the plot wrapper and the hint. Rebuilds its plot and axis
// views from the graph's 'ASch' and 'GSch', relays out on 'AXsc' and redraws its super
// view on the case, selection and axis codes of its plots' engines and axes, except inside
// a change batch, which redraws once at its end ('NSen'). Broadcasts 'GVpc' after a
// rebuild, and 'GVar' when the room its vertical axis strip asks for changes. Lays its
// subviews out itself. Main thread.
class vl_CGraphView : public qel_CSuperView, public qel_MReceiver, public qel_MNotifier {
public:
    static constexpr qel_FourCC kNotifyPlotViewsChanged = qel_FourChar("GVpc");
    static constexpr qel_FourCC kNotifyVerticalAxisRoomChanged = qel_FourChar("GVar");

    vl_CGraphView(qel_CSuperView* superView, const qel_CRect& frame, vl_CGraph* graph, bool secondary = false);
    ~vl_CGraphView() override;

    void CreateSubviews() override;
    // The layout: both axis strips as thick as they ask (at most four passes, as their
    // labels change thickness with their lengths), the vertical one at least as thick as
    // the floor, the plot area in the corner they leave, the hint inside its top-left.
    void Relayout();
    // The thickness the vertical axis strip asks for, whatever the floor.
    double GetVerticalAxisRoom() const;
    // The least thickness of the vertical axis strip: graphs that share a horizontal axis
    // give their strips one thickness, so that their plots start at the same x. 0 lets the
    // strip be as thick as it asks. A change relays out.
    void SetVerticalAxisFloor(double floor);
    void SizeChanged(const qel_CPoint& oldSize) override;
    void InstallHandlers() override;
    void PreferencesChanged() override;
    void SuperViewSizeChanged(const qel_CPoint&, const qel_CPoint&) override {}
    // A hit on the hint answers the plot area.
    qel_CView* FindDeepestSubviewAt(const qel_CPoint& point, bool visibleOnly) override;
    // A line along the top edge, for the main graph only.
    void Draw(qel_CCanvas& canvas) override;
    void ShowDropTargets(qel_CDragClient& drag);
    void HideDropTargets();
    void DisableAttributeDrags();
    void DisableAttributeDrops();
    // A click on a case selects it in each plot view under the point.
    void SelectCaseAtClick(const qel_CMouseEvent& event);
    // Makes plot views for new plots (a view of the right class at an index stays), binds
    // the axes, relays out and broadcasts 'GVpc'.
    void RebuildFromModel();
    void AxisScaleChanged();
    // A selection change outside a change batch: when every plot view can invalidate
    // what it changes, they do and the views beside the graphs are invalidated; false
    // (nothing invalidated) when one cannot, and the whole layout is refreshed instead.
    bool InvalidateSelectionChange(const qel_CNotification& notification);
    // A change of case values: when every plot view follows value changes itself, only the
    // views beside the graphs (legend, expressions) are invalidated and true is answered.
    bool InvalidateValueChange();
    // The views of the super view that are no graph views.
    void InvalidateBesideGraphs();

    vl_CAxisWrapperView* GetAxisWrapper(int32_t axisIndex) const;
    vl_CAxisView* GetAxisView(int32_t axisIndex) const;
    vl_CPlotWrapperView* GetPlotWrapper() const { return mPlots; }
    qel_CStaticTextView* GetHint() const { return mHint; }
    vl_CGraph* GetGraph() const { return mGraph; }
    bool IsSecondary() const { return mSecondary; }
    void SetSecondary(bool secondary) { mSecondary = secondary; }

    void ReceiveNotification(qel_CNotification& notification) override;
    void OnSubviewRemoved(qel_CView* view) override;

private:
    void ConstructPlotView(int32_t index, vl_CPlot& plot);
    void BindAxisView(int32_t axisIndex, vl_CAxisView* view);
    void ConstructViews();
    void RefreshSuper();
    // The vertical strip's thickness in a view w wide: its room, at least the floor, at
    // most what leaves the plot its least room.
    double VerticalStripThickness(double w) const;

    vl_CGraph* mGraph;
    vl_CPlotWrapperView* mPlots = nullptr;
    vl_CAxisWrapperView* mHorizontal = nullptr;
    vl_CAxisWrapperView* mVertical = nullptr;
    qel_CStaticTextView* mHint = nullptr;
    bool mSecondary;
    double mVerticalAxisFloor = 0.0;
    // The room last reported by 'GVar'.
    double mVerticalAxisRoom = 0.0;
};

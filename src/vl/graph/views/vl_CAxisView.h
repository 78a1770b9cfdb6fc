// vl_CAxisView: the strip beside a graph's plot that shows one axis, and vl_CNullAxisView,
// the strip of an axis that has no attribute.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>
#include <utility>

class qel_CTracker;
class vl_CAxis;
class vl_CDragAxisCommand;
class vl_MAxisOwner;

// Shows one axis model (not owned) of an axis owner (a graph, a slider, a legend; not
// owned) at its axis index. Orientation 0 is a vertical strip left of the plot, 1 a
// horizontal strip below it; any other value makes the geometry answer neutral values.
// The pixel range says where the plot area lies along the strip, in local coordinates:
// (left, right) for orientation 1, (bottom, top) for orientation 0.
//
// Listens to its axis for 'AXch' and 'AXfc' (redraw) and for -102, on which the view
// removes and deletes itself (its super view hears OnSubviewRemoved first). Main thread.
class vl_CAxisView : public qel_CView, public qel_MNotifier, public qel_MReceiver {
public:
    enum : int32_t { kVertical = 0, kHorizontal = 1 };

    vl_CAxisView();
    vl_CAxisView(qel_CSuperView* superView, const qel_CRect& frame, vl_MAxisOwner* owner, int32_t axisIndex,
                 vl_CAxis* axis, int32_t orientation);
    ~vl_CAxisView() override;

    // The super view adopts the view; then the owner, index, axis and orientation are set.
    virtual void Install(qel_CSuperView* superView, vl_MAxisOwner* owner, int32_t axisIndex, vl_CAxis* axis,
                         int32_t orientation);
    virtual void ListenToMessage(qel_CNotification& notification);
    vl_CAxis* GetAxis() const { return mAxis; }
    // The extent of the strip across the axis that the view wants, in pixels.
    virtual double CalcThickness() = 0;
    // Where the name of an attribute splitting a numeric axis is drawn; empty here.
    virtual qel_CRect GetCellNameRect() const;
    // Stops listening to the old axis and listens to the new one (may be null).
    virtual void SetAxis(vl_CAxis* axis);
    virtual void SetOrientation(int32_t orientation) { mOrientation = orientation; }
    virtual void ResetLabelAffixes() {}
    virtual int32_t GetCellCount() const { return 1; }
    // The point (window coordinates) lies in the frame, outside the cell-name rectangle
    // and, along the axis, inside the pixel range (both ends included).
    virtual bool IsHitOnScale(const qel_CPoint& windowPoint) const;
    // Thirds along the axis of a local point: 1 the low end, 2 the middle, 3 the high end
    // (on a vertical axis the low end is at the bottom); 0 at or past the far edge.
    virtual int32_t GetDragZone(const qel_CPoint& point) const;
    // A press on the scale (not a double click): over an axis without cells it is taken
    // and nothing happens; otherwise the drag command records the axis, the tracker runs,
    // and the command enters the undo history when the tracker reports a change (else it
    // is dropped). Off the scale it is not handled.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // The tracker for a press at the local point; none here.
    virtual std::unique_ptr<qel_CTracker> CreateTracker(const qel_CPoint& point);
    // "&Undo Drag Axis" for the view's axis, recorded for the view's command owner.
    virtual std::unique_ptr<vl_CDragAxisCommand> CreateDragCommand();

    // Stores the range and redraws when it changed.
    void SetPixelRange(double start, double end);
    std::pair<double, double> GetPixelRange() const { return {mRangeStart, mRangeEnd}; }
    // The length of the pixel range: right - left, or bottom - top; 0 for other
    // orientations.
    double GetRangeLength() const;
    bool IsNumericAxis() const;
    int32_t GetOrientation() const { return mOrientation; }
    int32_t GetAxisIndex() const { return mAxisIndex; }
    vl_MAxisOwner* GetOwner() const { return mOwner; }

    void ReceiveNotification(qel_CNotification& notification) override { ListenToMessage(notification); }

private:
    vl_MAxisOwner* mOwner = nullptr;
    int32_t mAxisIndex = -1;
    vl_CAxis* mAxis = nullptr;
    int32_t mOrientation = kHorizontal;
    double mRangeStart = 0.0;
    double mRangeEnd = 0.0;
};

// The strip of an axis without an attribute: 20 pixels thick, a line along the plot's
// edge over the pixel range.
class vl_CNullAxisView : public vl_CAxisView {
public:
    using vl_CAxisView::vl_CAxisView;
    double CalcThickness() override { return 20.0; }
    void Draw(qel_CCanvas& canvas) override;
};

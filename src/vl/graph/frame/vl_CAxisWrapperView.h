// vl_CAxisWrapperView: the strip of one axis of a graph view: the axis view, the axis's
// label, and the plus view; a drop target for attributes and a drag source of the
// attributes on its axis.
#pragma once

#include "qel_CString.h"
#include "qel_MDraggable.h"
#include "qel_MNotifier.h"
#include "vl_CGraphDroppableView.h"

#include <cstdint>

// The format of an axis dragged by its link icon: a vl_CAxisReference's layer body.
inline constexpr qel_FourCC kAxisLinkDragFormat = qel_FourChar("GrAx");

class vl_CAxis;
class vl_CAxisLinkView;
class vl_CAxisPlusView;
class vl_CAxisReference;
class vl_CAxisView;
class vl_CGraph;

// The axis's label text, beside the axis view: written along a vertical axis (turned a
// quarter), under a horizontal one. Plain text.
class vl_CAxisLabelView : public qel_CView {
public:
    vl_CAxisLabelView(qel_CSuperView* superView, int32_t orientation);
    void SetText(const qel_CString& text);
    const qel_CString& GetText() const { return mText; }
    // (width, height) of the text as drawn (turned for a vertical axis); 0 x 0 when empty.
    qel_CPoint GetContentSize() const;
    void Draw(qel_CCanvas& canvas) override;

private:
    int32_t mOrientation;
    qel_CString mText;
};

// Owns (through its subviews) the axis view, made for the axis model's class, the label
// view and the plus view; holds neither the axis nor the graph, which it forgets when
// they announce their end (-102). Listens to the axis for 'AXsc' (relayout) and 'AXch'
// (the label may have changed). Orientation 0 is a vertical axis, 1 a horizontal one;
// the placement is the axis index (0 horizontal, 1 vertical). Main thread.
class vl_CAxisWrapperView : public vl_CGraphDroppableView, public qel_MDraggableView, public qel_MReceiver {
public:
    vl_CAxisWrapperView(qel_CSuperView* superView, const qel_CRect& frame, int32_t orientation, int32_t placement,
                        int32_t graphIndex, vl_CGraph* graph, bool followsSuperView);
    ~vl_CAxisWrapperView() override;

    // Nothing for the same axis; otherwise follows the new one and rebuilds its view.
    void SetAxis(vl_CAxis* axis);
    // A new axis view for the axis's class, installed here.
    void RebuildAxisView();
    void CreateSubviews() override;
    vl_CAxisView* GetAxisView() const { return mAxisView; }
    vl_CAxis* GetAxis() const { return mAxis; }
    vl_CAxisLabelView* GetLabelView() const { return mLabel; }
    vl_CAxisPlusView* GetPlusView() const { return mPlus; }
    // The link icon: shown while the axis is numeric and the graph shows its link icons.
    vl_CAxisLinkView* GetLinkView() const { return mLink; }
    void SetDragOutEnabled(bool enabled) { mDragOutEnabled = enabled; }
    void SetDropsEnabled(bool enabled) { mDropsEnabled = enabled; }
    bool AcceptsDrops() const { return mDropsEnabled; }
    int32_t GetOrientation() const { return mOrientation; }
    int32_t GetPlacement() const override { return mPlacement; }
    bool AcceptsAttributeDrops() const override { return mDropsEnabled; }
    // The axis view's thickness + the label band (at least 20); 0 without a graph or view.
    double GetThickness() const;
    // The pixel range of the axis view: (left, right) or (bottom, top); then Relayout.
    void SetAxisSpan(double from, double to);
    void Relayout();
    void SizeChanged(const qel_CPoint& oldSize) override;
    void InstallHandlers() override;
    void PreferencesChanged() override;
    void SuperViewSizeChanged(const qel_CPoint& oldSuperSize, const qel_CPoint& newSuperSize) override;
    void OnSubviewRemoved(qel_CView* view) override;
    // Over the label of an axis with an attribute: the draggable cursor.
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // A double click first tells the axis's listeners ('GObS'). A click on the label, or
    // on the cell-name strip, of an axis with an attribute drags the attribute out; a
    // double click there asks for a new name of its first attribute instead
    // (vl_MAttributeRenamePrompt), unless the collection's values are locked
    // (vl_CCaseDataNode::kLockValues: the double click drags) or the attribute keeps its own (flag 2: nothing).
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Shown while an attribute drag from elsewhere crosses the graph, when the plot takes
    // a further attribute here.
    void ShowPlusView(qel_CDragClient& drag);
    void HidePlusView();
    // Refuses a drag that started in this view.
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    // The drop highlight frames the strip, along the axis only over its span.
    qel_CRect GetFeedbackRect() const override;
    // Besides attributes, an axis dragged by its link icon ('GrAx') while this axis is
    // numeric (only numeric axes link), also where attribute drops are off.
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    bool FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code) override;
    // A dropped axis links to this one as one undo step (vl_CSynchronizeAxesCommand); no
    // command for this same axis, for an axis of another document, for one that is gone
    // or not numeric, or in a document without axis coordination. Bytes that end early
    // throw qel_XUnderflowError (the drop shows it).
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    bool CanBeLinked() const;
    // This axis: the frame's component, the graph index and the axis index.
    vl_CAxisReference GetAxisReference() const;

    // Drag source: the attributes at the placement as 'DCar' and as text; the record names
    // the document as the component.
    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    qel_MCommandOwner* GetCommandOwner() const override { return vl_CGraphDroppableView::GetCommandOwner(); }

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    bool HasAttributeHere() const;
    qel_CPoint GetLabelExtent() const;
    void UpdateLabel();

    vl_CAxis* mAxis = nullptr;
    vl_CAxisView* mAxisView = nullptr;
    vl_CAxisLabelView* mLabel = nullptr;
    vl_CAxisPlusView* mPlus = nullptr;
    vl_CAxisLinkView* mLink = nullptr;
    int32_t mOrientation;
    int32_t mPlacement;
    int32_t mGraphIndex;
    vl_CGraph* mGraph;
    bool mFollowsSuperView;
    bool mDragOutEnabled = true;
    bool mDropsEnabled = true;
};

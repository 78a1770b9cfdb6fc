// vl_CAxisLinkView: the small lock on an axis strip: dragged onto another graph's axis it
// links the two, its picture says whether the axis is linked, and selected it names the
// axis the Graph menu's unlink command acts on.
#pragma once

#include "qel_CString.h"
#include "qel_CView.h"
#include "qel_MDraggable.h"
#include "qel_MNotifier.h"

#include <cstdint>

class vl_CAxis;
class vl_CAxisReference;
class vl_CGraphComponent;

// Stands for the axis of the axis index of its strip's graph (graph index 0 the main
// graph, else the residual graph). The axis is not owned; the view forgets it when it ends
// (-102) and listens to it for 'ALkC' (help text and picture follow) and 'ALSC' (the
// selection follows the axis's link-selected flag). A press selects the link (Shift on a
// selected one deselects it) and drags the axis as 'GrAx', a vl_CAxisReference of the
// frame's component; hiding the view clears the link selection. Main thread.
class vl_CAxisLinkView : public qel_CView, public qel_MReceiver, public qel_MDraggableView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("lock");

    vl_CAxisLinkView(qel_CSuperView* superView, const qel_CRect& frame, int32_t graphIndex, int32_t axisIndex,
                     vl_CAxis* axis);
    ~vl_CAxisLinkView() override;

    void SetAxis(vl_CAxis* axis);
    vl_CAxis* GetAxis() const { return mAxis; }
    bool IsSelected() const { return mSelected; }
    // The tip: "Axis is linked. Select and use Graph menu to remove." or "Drag to another
    // axis to link".
    void UpdateHelpText();
    const qel_CString& GetHelpText() const { return mHelpText; }
    // The axis this view drags: the frame's component, graph index, axis index.
    vl_CAxisReference GetAxisReference() const;

    // A closed lock while linked, an open one otherwise; framed while selected. Nothing
    // on paper.
    void Draw(qel_CCanvas& canvas) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Selects the link; no menu of its own.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    void SetShown(bool shown) override;

    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    qel_MCommandOwner* GetCommandOwner() const override;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CGraphComponent* GetGraphComponent() const;

    vl_CAxis* mAxis = nullptr;
    int32_t mGraphIndex;
    int32_t mAxisIndex;
    bool mSelected = false;
    qel_CString mHelpText;
};

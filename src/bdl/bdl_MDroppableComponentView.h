// bdl_MDroppableComponentView: the drop target mix-in for views inside a component's frame.
#pragma once

#include "qel_MDroppable.h"

// Mixed into a view shown inside a component frame. Its target record names the document
// of the frame's component as its component identity (as bdl_MDraggableComponentView
// does), so a drag from a view of another component of the same document is a drag from
// the same owner. A drop activates first: the frame's window comes to the front (when it
// is not), and the frame becomes its container's target frame, before the dropped data is
// read. Main thread only.
class bdl_MDroppableComponentView : public qel_MDroppableView {
public:
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;
    bool ReceiveDrag(qel_CDragClient& drag, const qel_CPoint& point) override;
};

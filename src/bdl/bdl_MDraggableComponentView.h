// bdl_MDraggableComponentView: the drag source mix-in for views inside a component's frame.
#pragma once

#include "qel_MDraggable.h"

#include <cstdint>

class bdl_CComponent;
class bdl_CComponentFrame;

// The component frame that encloses the view (its enclosing frame view, when that is a
// component frame); null otherwise.
bdl_CComponentFrame* FindEnclosingComponentFrame(const qel_CView& view);
// The component shown by that frame; null without one.
bdl_CComponent* FindEnclosingComponent(const qel_CView& view);
// The owner (document) id of that component; 0 without a component or when it has no
// owner.
uint32_t GetEnclosingComponentOwnerID(const qel_CView& view);

// Mixed into a view shown inside a component frame. Its drag-source record names the
// document of the frame's component as its component identity, so that views of two
// components of one document count as the same owner to a drop target. Each offered
// format is written by the frame's component's content, for storage purpose 4 (drag) and
// the format's code as kind. Main thread only.
class bdl_MDraggableComponentView : public qel_MDraggableView {
public:
    static constexpr int16_t kDragStorage = 4;

    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    // Nothing is written when the view is in no component frame or its component has no
    // content. Errors of the content's writer pass on.
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
};

// qel_SEditViewRef: a reference to an edit view inside a frame that outlives the frame
// being closed and rebuilt, and the service that names frames without pointers.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>

class qel_CView;

// A frame as its owner names it: two numbers (for a component frame the owner id of its
// document and its component's id). Both 0: no frame.
struct qel_SFrameReference {
    uint32_t owner = 0;
    uint32_t id = 0;

    bool IsEmpty() const { return owner == 0 && id == 0; }
    bool operator==(const qel_SFrameReference&) const = default;
};

// Names the frame at the root of a view's hierarchy and finds it again. The container
// installs one at start-up; without one no frame has a reference. Main thread only.
class qel_MFrameReferences {
public:
    virtual ~qel_MFrameReferences() = default;
    // The reference of the frame at the root of the view's hierarchy; empty when the root
    // is no frame this service names.
    virtual qel_SFrameReference GetReference(const qel_CView& view) = 0;
    // The frame's root view as it is now; null when it is gone.
    virtual qel_CView* Resolve(const qel_SFrameReference& reference) = 0;

    // The installed service; without one, a service that names no frame.
    static qel_MFrameReferences& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static qel_MFrameReferences* Install(qel_MFrameReferences* service);
};

// The view's id and the reference of the frame holding it; no pointer. Commands keep one
// to find their edit view again after its frame was deleted and made anew (a text box
// removed and brought back by undo).
struct qel_SEditViewRef {
    qel_FourCC viewId = 0;
    qel_SFrameReference frame;

    qel_SEditViewRef() = default;
    explicit qel_SEditViewRef(const qel_CView& view) { Set(view); }
    // The frame at the root of the view's hierarchy (none when that is no named frame)
    // and the view's id.
    void Set(const qel_CView& view);
    // The view of the id inside the frame as it is now; null when the frame is gone or
    // holds no such view.
    qel_CView* GetEditView() const;
};

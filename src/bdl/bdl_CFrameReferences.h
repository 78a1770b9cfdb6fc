// bdl_CFrameReferences: names component frames for references that hold no pointers.
#pragma once

#include "qel_SEditViewRef.h"

// A frame is named by its component's reference: the owner id of the component's
// document and the component's id. It is found again as the frame of that component in
// the document's window, whichever frame object shows it now. Views that lie in no
// component frame get no reference. Installed by the container's registration. Main
// thread only.
class bdl_CFrameReferences : public qel_MFrameReferences {
public:
    qel_SFrameReference GetReference(const qel_CView& view) override;
    qel_CView* Resolve(const qel_SFrameReference& reference) override;
};

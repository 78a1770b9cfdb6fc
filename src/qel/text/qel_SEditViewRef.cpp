/*
 * Stores a view as its id plus a frame reference and looks both up again through the installed
 * service, so that a rebuilt frame yields its new view.
 */
#include "qel_SEditViewRef.h"

#include "qel_CView.h"

namespace {

// Names no frame: what the framework does without a container.
class CNoFrameReferences : public qel_MFrameReferences {
public:
    qel_SFrameReference GetReference(const qel_CView&) override { return {}; }
    qel_CView* Resolve(const qel_SFrameReference&) override { return nullptr; }
};

CNoFrameReferences gNoReferences;
// Null means none installed; Get then falls back to gNoReferences, so its callers need no null
// check.
qel_MFrameReferences* gReferences = nullptr;

} // namespace

qel_MFrameReferences& qel_MFrameReferences::Get() { return gReferences != nullptr ? *gReferences : gNoReferences; }

qel_MFrameReferences* qel_MFrameReferences::Install(qel_MFrameReferences* service)
{
    qel_MFrameReferences* previous = gReferences;
    gReferences = service;
    return previous;
}

void qel_SEditViewRef::Set(const qel_CView& view)
{
    viewId = view.GetViewID();
    frame = qel_MFrameReferences::Get().GetReference(view);
}

qel_CView* qel_SEditViewRef::GetEditView() const
{
    // An unset reference ends here without asking the service.
    if (frame.IsEmpty() || viewId == 0)
        return nullptr;
    qel_CView* root = qel_MFrameReferences::Get().Resolve(frame);
    return root != nullptr ? root->FindViewByID(viewId) : nullptr;
}

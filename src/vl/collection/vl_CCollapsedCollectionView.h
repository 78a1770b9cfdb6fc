// vl_CCollapsedCollectionView: the face of a collapsed collection box, the collection's
// icon above its name.
#pragma once

#include "vl_CCollapsedView.h"
#include "vl_UCommands.h"

class vl_CCaseDataFilter;
class vl_CCollectionComponent;
class vl_CCollectionContent;

// Shows the origin's collection icon (257 while the collection is empty, 258 with cases)
// and keeps it in step: the filter's 'Ccin', 'Ccrm' and 'Cacr', the content's 'COch' (then
// the new origin is listened to) and the origin's own 'COic' refresh it. A double click posts the Inspect command (7204) to the window. The
// component, its content and the filter are not owned and outlive the view (the frame
// deletes its view tree first). Main thread only.
class vl_CCollapsedCollectionView : public vl_CCollapsedView {
public:
    static constexpr int32_t kCmdInspect = vl_UCommands::kInspect;

    vl_CCollapsedCollectionView(qel_CSuperView* superView, const qel_CRect& frame,
                                vl_CCollectionComponent& component);
    ~vl_CCollapsedCollectionView() override;

    void InstallHandlers() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;

    // The icon id shown now.
    int32_t GetIconID() const;

private:
    void RefreshIcon();
    // Listens to the content's origin for 'COic', and no longer to the one before.
    void ListenToOrigin();

    vl_CCollectionContent* mContent;
    vl_CCaseDataFilter* mFilter;
    qel_MNotifier* mOrigin = nullptr;
};

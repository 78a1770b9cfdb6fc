// vl_CInspectorFrame: the root view of an inspector window, which keeps what the
// inspector is about: the document window, the inspected component and the inspector
// model.
#pragma once

#include "qel_CFrameView.h"
#include "qel_MNotifier.h"

#include <memory>

class bdl_CComponent;
class vl_CInspectorModel;
class vl_CInspectorTabView;
class vl_CInspectorWindow;

// Fills its window with the tab view (id 'itab', following all four edges). Owns the
// inspector model, which it deletes first when it goes (the model then saves its panels
// into the inspector state and marks the state closed); the document window and the
// component are not owned. Follows the model's 'INCh' (the inspected object was renamed:
// the window takes the model's title again) and the application preferences' 'apcf'
// (every view lays itself out again). Tab moves the keyboard focus into the shown panel
// when that panel takes it. Events and menu commands that the inspector's views leave go
// on to the document window's root view (its commands, such as Undo and Save), which must
// outlive the frame. Main thread only.
class vl_CInspectorFrame : public qel_CFrameView, public qel_MReceiver {
public:
    // Adopts the model (the pointer is left empty).
    vl_CInspectorFrame(qel_CHostWindow* window, qel_CHostWindow* documentWindow, bdl_CComponent* component,
                       std::unique_ptr<vl_CInspectorModel>& model, const qel_CRect& bounds);
    ~vl_CInspectorFrame() override;

    bdl_CComponent* GetInspectedComponent() const;
    // Its own dispatcher, through which context menus ask the keyboard target for their items.
    qel_CEventDispatcher* GetEventDispatcher() const override;
    vl_CInspectorModel* GetInspectorModel() const;
    qel_CHostWindow* GetDocumentWindow() const;
    // Null until the contents are built.
    vl_CInspectorTabView* GetTabView() const;
    // The window that shows the frame, which takes the title on a rename (not owned).
    void SetInspectorWindow(vl_CInspectorWindow* window);

    // The inspector came to the front: the document's page has no active frame, and the
    // frame's views are active. Deactivate: the views are inactive and the keyboard
    // target resigns.
    void ActivateInspector();
    void DeactivateInspector();

    void CreateSubviews() override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // The inspected component's command owner; null without a component.
    qel_MCommandOwner* GetCommandOwner() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

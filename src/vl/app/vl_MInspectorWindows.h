// vl_MInspectorWindows: the open inspector windows of components, as the engine's
// component layer needs them while a component is read back from its stored record.
#pragma once

#include <cstdint>

class bdl_CComponent;
class bdl_CComponentReference;

// The inspector layer installs the service (qel_UServices.h); without one no component
// has an open inspector, so nothing is closed or opened. Main thread only.
class vl_MInspectorWindows {
public:
    virtual ~vl_MInspectorWindows() = default;

    // True when an inspector window shows the component.
    virtual bool HasOpenInspector(const bdl_CComponent& component) const = 0;
    // Closes and deletes the component's inspector window; nothing when it has none.
    virtual void CloseInspector(const bdl_CComponent& component) = 0;
    // Opens the component's inspector again, in the window that shows its document.
    virtual void OpenInspector(bdl_CComponent& component) = 0;
    // Opens the inspector of the referenced component once the current event is over
    // (nothing then when the component has gone). Here: a deferred OpenInspector.
    virtual void PostOpenInspector(const bdl_CComponentReference& reference);
    // Closes the inspectors of the component and of every component derived from it
    // along the chain of first sources (before it leaves its document); nothing here.
    virtual void CloseDerivedInspectors(const bdl_CComponent& /*component*/) {}
    // The open inspectors of the document's components save what their panels hold into
    // the inspector states (before the document is written); nothing here.
    virtual void CommitInspectorEdits(uint32_t /*ownerId*/) {}

    // The installed service; without one, a service under which no inspector is open.
    static vl_MInspectorWindows& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MInspectorWindows* Install(vl_MInspectorWindows* service);
};

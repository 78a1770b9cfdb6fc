// vl_CInspectObjItemHandler: the Inspect item (7204) of an object's frame, which names the
// object and opens its inspector.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

#include <cstdint>

class qel_CMenuEvent;
class qel_CString;

// Always enabled; its text is "&Inspect <1>" (string list 514 item 10) with the
// component's display name in form 1, taken afresh at each menu update (a renamed
// component shows its new name). Choosing it posts the opening of the component's
// inspector (vl_MInspectorWindows::PostOpenInspector) after the current event: the component
// is found again by its reference then, and nothing happens when it has gone. The
// component is not owned. Main thread.
class vl_CInspectObjItemHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kInspectCommand = vl_UCommands::kInspect;

    explicit vl_CInspectObjItemHandler(bdl_CComponent& component);

    bool IsItemEnabled() override { return true; }
    bool GetItemText(bool enabled, qel_CString& text) override;
    bool DoCommand(const qel_CMenuEvent& event) override;

private:
    bdl_CComponent& mComponent;
};

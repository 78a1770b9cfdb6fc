// vl_CInspectCaseHandler: "Delete Inspected Case" of the Cases panel.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"

class vl_CAbsCasesPanelView;

// Command 14056: enabled while the panel shows a case (its kept index is not -1) of a
// source whose data are not locked; deletes that case of the collection through an
// undoable command for the view's command owner. The view is not owned and outlives the
// handler (it owns it). Main thread only.
class vl_CInspectCaseHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kDeleteInspectedCase = vl_UCommands::kDeleteInspectedCase;

    explicit vl_CInspectCaseHandler(vl_CAbsCasesPanelView& casesView);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // The item's state as UpdateMenus sets it.
    bool CanDeleteInspectedCase() const;
    // Deletes the case; false (nothing done) when the item is disabled.
    bool DeleteInspectedCase();

private:
    vl_CAbsCasesPanelView& mView;
};

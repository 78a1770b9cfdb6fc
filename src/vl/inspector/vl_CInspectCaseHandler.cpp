/*
 * Enables and carries out the menu command that deletes the case shown in the Cases panel. The
 * menu state and the deletion share one test, so they agree on when a case can go. The case index
 * is read from the panel model at each call, and the deletion runs as a command on the case data
 * source.
 */
#include "vl_CInspectCaseHandler.h"

#include "qel_CIndexSet.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCasesPanelModel.h"
#include "vl_CCasesPanelView.h"

namespace {

// The lock of a collection's values.
constexpr uint32_t kDataLocked = 0x02;

} // namespace

vl_CInspectCaseHandler::vl_CInspectCaseHandler(vl_CAbsCasesPanelView& casesView) : mView(casesView) {}

bool vl_CInspectCaseHandler::CanDeleteInspectedCase() const
{
    const vl_CCasesPanelModel& panel = mView.GetPanelModel();
    const vl_CCaseDataSource* source = panel.GetTableModel().GetCaseDataSource();
    // The saved index can outlast its case, so it is checked against the source as well as against
    // -1.
    return panel.GetSavedCaseIndex() != -1 && source != nullptr && !source->IsLocked(kDataLocked) &&
           source->IsValidCaseIndex(panel.GetSavedCaseIndex());
}

bool vl_CInspectCaseHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (update && menuBar != nullptr)
        menuBar->EnableCommand(kDeleteInspectedCase, CanDeleteInspectedCase());
    return false;
}

bool vl_CInspectCaseHandler::DeleteInspectedCase()
{
    if (!CanDeleteInspectedCase())
        return false;
    const vl_CCasesPanelModel& panel = mView.GetPanelModel();
    vl_CCaseDataSource* source = panel.GetTableModel().GetCaseDataSource();
    qel_MCommandOwner* owner = mView.GetCommandOwner();
    // A view without a command owner falls back on the owner of the table's layout; with neither,
    // nothing is deleted.
    if (owner == nullptr && panel.GetTableModel().GetLayout() != nullptr)
        owner = panel.GetTableModel().GetLayout()->GetCommandOwner();
    if (owner == nullptr)
        return false;
    qel_CIndexSet cases;
    cases.Add(panel.GetSavedCaseIndex());
    (new vl_CDeleteCasesCommand(owner, *source, cases, 0))->Do(true);
    return true;
}

bool vl_CInspectCaseHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    // While a case is shown the command counts as handled even if the deletion is refused, for
    // example because the data are locked. With index -1 it is reported as not handled.
    if (event.GetCommand() != kDeleteInspectedCase || mView.GetPanelModel().GetSavedCaseIndex() == -1)
        return false;
    DeleteInspectedCase();
    return true;
}

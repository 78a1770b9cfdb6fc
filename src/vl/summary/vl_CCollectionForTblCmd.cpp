/*
 * Turns dropped data-source bytes into a change of a summary table's source. Make reads the
 * reference, completes its owner and asks the table's content about it, and returns a command only
 * for a source that is accepted. DoIt opens one compound step and runs smaller commands inside it:
 * a saved state, the source change and a second saved state, an order that undo and redo depend
 * on.
 */
#include "vl_CCollectionForTblCmd.h"

#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "vl_CDataSourceFormat.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CPreserveMTStateCmd.h"

std::unique_ptr<vl_CCollectionForTblCmd> vl_CCollectionForTblCmd::Make(qel_MCommandOwner* target,
                                                                       vl_CMeasuresTableComponent& table,
                                                                       qel_CReadStream& data)
{
    bdl_CComponentReference reference;
    uint32_t nodeName = 0;
    vl_CDataSourceFormat::ForReading(reference, nodeName).Read(data);
    vl_CMeasuresTableContent* content = table.GetMeasuresContent();
    if (content == nullptr || reference.GetComponentID() == 0)
        return nullptr;
    // An owner id of 0 is replaced by the owner of the table itself before the reference is
    // compared or resolved: (0, 12) dropped on a table of owner 3 becomes (3, 12).
    if (reference.GetOwnerID() == 0)
        reference = bdl_CComponentReference(content->GetComponentReference().GetOwnerID(), reference.GetComponentID());
    qel_CString refusal;
    // The current source passes without asking CanUseSource; DoIt then returns before it opens a
    // step. A refusal without a text gives null and no alert.
    if (!content->IsSource(reference) && !content->CanUseSource(reference, &refusal)) {
        if (!refusal.empty()) {
            const auto* other = dynamic_cast<const vl_CComponent*>(reference.Resolve());
            if (other != nullptr && other->IsDerivedFrom(content->GetComponentReference()))
                qel_UAlerts::ShowStopAlert(refusal);
            else
                qel_UAlerts::ShowNoteAlert(refusal);
        }
        return nullptr;
    }
    return std::make_unique<vl_CCollectionForTblCmd>(target, table, reference);
}

vl_CCollectionForTblCmd::vl_CCollectionForTblCmd(qel_MCommandOwner* target, vl_CMeasuresTableComponent& table,
                                                 const bdl_CComponentReference& collection)
    : qel_CCommand(target, kUndoSingleAction, false, false), mTable(table), mCollection(collection)
{
}

void vl_CCollectionForTblCmd::DoIt()
{
    mChanged = false;
    vl_CMeasuresTableContent* content = mTable.GetMeasuresContent();
    qel_MCommandOwner* target = GetTarget();
    if (content == nullptr || target == nullptr || content->IsSource(mCollection))
        return;
    // Opened after the checks above, so a run that changes nothing starts no step.
    qel_CCompoundCommandScope step(target->GetUndoHistory(), target);
    vl_CMTModel& model = content->GetModel();
    (new vl_CPreserveMTStateCmd(target, model))->Do(true);
    (new vl_CSetSourceComponentCmd(target, *content, mCollection))->Do(true);
    // Saved again after the change of source, as a drop of attributes does: redone, the
    // source is back before this state, so the analysis finds its collection; undone, the
    // state from before the change comes back last, with the old source.
    (new vl_CPreserveMTStateCmd(target, model))->Do(true);
    // Runs after the source change, so the defaults are worked out for the new collection, and
    // before the commit, so it belongs to the same step.
    if (vl_CMeasuresAnalysis* analysis = model.GetAnalysis())
        analysis->UpdateDefaultFormulas();
    step.Commit(kTextsList, kUndoItem, kRedoItem);
    mChanged = true;
}

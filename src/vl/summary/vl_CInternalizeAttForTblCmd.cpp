/*
 * Places dropped attributes on one axis of a summary table, changing the table's source first when
 * they come from another collection. Make reads the drop, maps attributes of the table itself to
 * its source and refuses a source the content cannot use. The constructor settles which kind the
 * axis should get, from the modifier keys or from the first attribute. DoIt then runs everything
 * in one compound step, in the order saved state, source, saved state, attributes. Knows ties the
 * stages together: it binds a reference by name against a node, so it gives useful answers only
 * once the right source is in place.
 */
#include "vl_CInternalizeAttForTblCmd.h"

#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_UKeys.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CMeasuresTableFrame.h"
#include "vl_CPreserveMTStateCmd.h"
#include "vl_UAttributeValues.h"

namespace {
// Dropped references arrive unbound, with their names: one binds to the node's attribute
// of that name, when the node has one.
bool Knows(const vl_CCaseDataNode* node, vl_CAttributeReference& attribute)
{
    if (node == nullptr)
        return false;
    // A bound reference skips the search by name and has to pass the membership test below as it
    // stands. A binding found here is written into the caller's reference, so the callers pass
    // copies and the stored entries stay as they were dropped.
    if (!attribute.IsBound()) {
        const std::unique_ptr<vl_CAttributeIterator> it = node->NewCaseAttributeIterator(0);
        vl_CAttributeReference candidate;
        for (it->First(candidate); !it->IsDone(); it->Next(candidate)) {
            candidate.RefreshName();
            if (candidate.GetName() == attribute.GetName()) {
                attribute = candidate;
                break;
            }
        }
    }
    return attribute.IsBound() && node->HasCaseAttribute(attribute);
}
}  // namespace

std::unique_ptr<vl_CInternalizeAttForTblCmd> vl_CInternalizeAttForTblCmd::Make(qel_MCommandOwner* target,
                                                                             vl_CMeasuresTableComponent& table,
                                                                             vl_CMeasuresTableFrame* frame,
                                                                             qel_CReadStream& data, int32_t axis,
                                                                             int32_t position)
{
    vl_CAttributeFormat dropped;
    dropped.Read(data);
    if (dropped.GetCount() == 0 || table.GetMeasuresContent() == nullptr)
        return nullptr;
    vl_CMeasuresTableContent& content = *table.GetMeasuresContent();
    // Attributes dragged out of this table stand for those of its source.
    std::vector<SEntry> entries;
    for (int32_t i = 0; i < dropped.GetCount(); ++i) {
        bdl_CComponentReference component;
        vl_CAttributeReference attribute;
        dropped.GetEntry(i, component, attribute);
        if (component.GetComponentID() == content.GetComponentReference().GetComponentID())
            component = content.GetSourceComponent();
        entries.emplace_back(component, attribute);
    }
    // Only the first entry decides the source. Later entries are looked up in that source's node
    // by DoIt, which passes over those it does not find there.
    bdl_CComponentReference source = entries.front().first;
    if (source.GetOwnerID() == 0)
        source = bdl_CComponentReference(content.GetComponentReference().GetOwnerID(), source.GetComponentID());
    qel_CString refusal;
    if (!content.IsSource(source) && !content.CanUseSource(source, &refusal)) {
        if (!refusal.empty()) {
            const auto* other = dynamic_cast<const vl_CComponent*>(source.Resolve());
            if (other != nullptr && other->IsDerivedFrom(content.GetComponentReference()))
                qel_UAlerts::ShowStopAlert(refusal);
            else
                qel_UAlerts::ShowNoteAlert(refusal);
        }
        return nullptr;
    }
    return std::make_unique<vl_CInternalizeAttForTblCmd>(target, table, frame, std::move(entries), axis, position);
}

vl_CInternalizeAttForTblCmd::vl_CInternalizeAttForTblCmd(qel_MCommandOwner* target, vl_CMeasuresTableComponent& table,
                                                         vl_CMeasuresTableFrame* frame, std::vector<SEntry> entries,
                                                         int32_t axis, int32_t position)
    : qel_CCommand(target, kUndoSingleAction, false, false), mTable(table), mFrame(frame),
      mEntries(std::move(entries)), mAxis(axis), mPosition(position)
{
    // The keys are read when the command is made, so a later run does not depend on what is held
    // down then. Shift is tested first and wins when both keys are down.
    const uint32_t keys = qel_UKeys::GetCurrentKeyModifiers();
    if ((keys & kShiftKeyBit) != 0) {
        mKindChoice = 1;
    } else if ((keys & kOptionKeyBit) != 0) {
        mKindChoice = 0;
    } else if (!mEntries.empty()) {
        const bdl_CComponentReference component = mEntries.front().first;
        vl_CAttributeReference attribute = mEntries.front().second;
        const vl_CCaseDataNode* node = vl_CContent::GetReferencedCaseDataNode(
            bdl_CComponentReference(mTable.GetOwner() != nullptr ? mTable.GetOwner()->GetOwnerID() : 0,
                                    component.GetComponentID()));
        // Without a modifier key a numeric attribute chooses 0 and another one 1. An attribute the
        // node does not know leaves mKindChoice at its initial value.
        if (Knows(node, attribute))
            mKindChoice = vl_UAttributeValues::IsAttributeNumeric(*node, attribute) ? 0 : 1;
    }
}

vl_CInternalizeAttForTblCmd::~vl_CInternalizeAttForTblCmd() = default;

bool vl_CInternalizeAttForTblCmd::ChangesNothing() const
{
    const vl_CMeasuresTableContent* content = mTable.GetMeasuresContent();
    // Reads the front entry without a check, so an empty list has to be ruled out before the call,
    // as DoIt does.
    if (content == nullptr ||
        mEntries.front().first.GetComponentID() != content->GetSourceComponent().GetComponentID())
        return false;
    const vl_CMTModel& model = content->GetModel();
    // One entry that is unknown, absent from the axis or of another kind is enough to make the
    // drop count as a change. With two attributes dropped and one already on the axis, the answer
    // is false, and DoIt later skips just the one in place. A kind choice of -1 accepts the axis
    // as it is.
    for (const SEntry& entry : mEntries) {
        vl_CAttributeReference attribute = entry.second;
        if (!Knows(content->GetSourceNode(), attribute) || !model.AxisContainsAttribute(attribute, mAxis))
            return false;
        const int32_t kind = model.GetAxisKind(mAxis);
        if (mKindChoice != -1 && kind != mKindChoice)
            return false;
    }
    return true;
}

void vl_CInternalizeAttForTblCmd::DoIt()
{
    mChanged = false;
    vl_CMeasuresTableContent* content = mTable.GetMeasuresContent();
    if (content == nullptr || mEntries.empty() || ChangesNothing())
        return;
    qel_MCommandOwner* target = GetTarget();
    qel_CCompoundCommandScope step(target->GetUndoHistory(), target);
    vl_CMTModel& model = content->GetModel();
    (new vl_CPreserveMTStateCmd(target, model))->Do(true);
    // Built with the owner of the table's content because the stored entries may still carry owner
    // id 0: Make completes only its local copy of the reference.
    const bdl_CComponentReference wanted(content->GetComponentReference().GetOwnerID(),
                                         mEntries.front().first.GetComponentID());
    if (!content->IsSource(wanted)) {
        (new vl_CSetSourceComponentCmd(target, *content, wanted))->Do(true);
        // Redone, the source comes back before this state does, so that the attributes
        // placed below find their collection; undone, the state from before the change
        // of source comes back last, when the old source is there again.
        (new vl_CPreserveMTStateCmd(target, model))->Do(true);
    }
    // The source node is asked for anew in each pass, since the source may have changed just
    // above.
    for (size_t i = 0; i < mEntries.size(); ++i) {
        vl_CAttributeReference attribute = mEntries[i].second;
        if (!Knows(content->GetSourceNode(), attribute))
            continue;
        // Worked out per entry, after the earlier ones were placed, so an attribute dropped twice
        // is not added again once the axis holds it with the wanted kind.
        const bool placed = model.AxisContainsAttribute(attribute, mAxis) &&
                            (mKindChoice == -1 || model.GetAxisKind(mAxis) == mKindChoice);
        if (placed)
            continue;
        // Only the first entry can replace an attribute; the rest are appended. Three attributes
        // dropped at position 1 of an axis holding two: the first replaces the one at index 1 and
        // the others go to the end. A position equal to the count, such as 2 here, names nothing
        // to replace, so the first is appended too. If the first entry was skipped, no other takes
        // over its position.
        if (i == 0 && mPosition != kNoPosition && mPosition < model.GetAnalysis()->GetAttributeCount(mAxis))
            model.ReplaceAttribute(attribute, mAxis, mPosition, mKindChoice);
        else
            model.AppendAttribute(attribute, mAxis, mKindChoice);
    }
    // The frame is optional; without one the attributes are placed all the same and only the
    // fitting is left out.
    if (mFrame != nullptr)
        mFrame->FitToContent();
    step.Commit(kTextsList, kUndoItem, kRedoItem);
    mChanged = true;
}

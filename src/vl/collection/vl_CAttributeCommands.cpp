/*
 * Carries out three undoable edits of attributes. The paste remembers the pairs of source and copy
 * from its last run, and the format change keeps the properties it read at construction, so that
 * each can be taken back. Both look their attribute up again by name before a redo, since a
 * reference bound earlier may no longer fit the collection. The removal from a graph has no undo
 * code of its own and leaves that to commands the graph records inside one compound step.
 */
#include "vl_CAttributeCommands.h"

#include "qel_CUndoHistory.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kAttributeUndoTexts = vl_UResourceIDs::kTableUndoList;
constexpr int16_t kFormatUndoTexts = vl_UResourceIDs::kComponentUndoList;
constexpr int16_t kGraphUndoTexts = vl_UResourceIDs::kGraphUndoList;
// Pasted definitions keep their unique names, lose the program's flag bits, come without
// formula and replace the properties.
constexpr uint32_t kPasteCopyFlags =
    vl_CAttribute::kCopyDropStandard | vl_CAttribute::kCopyKeepNames | vl_CAttribute::kCopyNoFormula;

} // namespace

// --- Paste

vl_CPasteAttributesCommand::vl_CPasteAttributesCommand(qel_MCommandOwner* target,
                                                       std::unique_ptr<vl_CCaseDataNode> pasted,
                                                       vl_CCaseDataSource& destination,
                                                       const vl_CAttributeReference& position)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mPasted(std::move(pasted)),
      mDestination(destination),
      mPosition(position)
{
    // A count of 0 takes the same texts as a count above 1.
    if (mPasted->GetAttributeCount() == 1)
        SetUndoRedoNames(kAttributeUndoTexts, 16, 17);
    else
        SetUndoRedoNames(kAttributeUndoTexts, 18, 19);
}

// Defined here because the header only forward-declares the node type, and unique_ptr needs the
// complete type to delete it.
vl_CPasteAttributesCommand::~vl_CPasteAttributesCommand() = default;

void vl_CPasteAttributesCommand::DoIt()
{
    // The binding from construction may be out of date on a redo, so the position is found afresh
    // by name on each run.
    mPosition.Unbind();
    mDestination.BindByName(mPosition, false);
    vl_CCopyAttributesToUniqueNames copy(*mPasted, mDestination, mPosition);
    copy.SetCopyFlags(kPasteCopyFlags);
    copy.Run();
    // Replaces the pairs of an earlier run, so an undo after a redo removes the copies made last.
    // The pasted node stays owned by the command as the source for the next redo.
    mPairs = copy.TakePairs();
}

void vl_CPasteAttributesCommand::UndoIt()
{
    for (vl_CCopyAttributes::Pair& pair : mPairs) {
        // Validation works on a copy of the reference, which leaves the recorded pair untouched.
        vl_CAttributeReference pastedCopy = pair.second;
        if (mDestination.ValidateReference(pastedCopy))
            mDestination.RemoveAttribute(pastedCopy);
    }
}

void vl_CPasteAttributesCommand::RedoIt()
{
    DoIt();
}

// --- Number format

vl_CChangeNumberFormatCmd::vl_CChangeNumberFormatCmd(qel_MCommandOwner* target, vl_CCollection& collection,
                                                     const vl_CAttributeReference& attribute,
                                                     const qel_CSimplePropertyList& newFormat)
    : qel_CCommand(target, kUndoSingleAction, true, true),
      mCollection(collection),
      mAttribute(attribute),
      mOldFormat(collection.GetAttributeProperties(attribute)),
      mNewFormat(newFormat)
{
    // Rebind finds the attribute by this name, so it has to be current before the command is
    // stored.
    mAttribute.RefreshName();
    SetUndoRedoNames(kFormatUndoTexts, 17, 18);
}

vl_CChangeNumberFormatCmd::~vl_CChangeNumberFormatCmd() = default;

bool vl_CChangeNumberFormatCmd::Rebind()
{
    mAttribute.Unbind();
    return mCollection.BindByName(mAttribute, false);
}

void vl_CChangeNumberFormatCmd::DoIt()
{
    // Adding keeps the properties an attribute has; the new format's replace them.
    mCollection.RemoveAttributeProperties(mAttribute, mNewFormat);
    mCollection.AddAttributeProperties(mAttribute, mNewFormat);
}

void vl_CChangeNumberFormatCmd::UndoIt()
{
    if (!Rebind())
        return;
    // With old {a=1, b=2} and new {b=5, c=7}, the attribute holds {a=1, b=5, c=7} after DoIt.
    // Taking out b and c and adding the old list gives {a=1, b=2} again; adding alone would leave
    // c behind.
    mCollection.RemoveAttributeProperties(mAttribute, mNewFormat);
    mCollection.AddAttributeProperties(mAttribute, mOldFormat);
}

void vl_CChangeNumberFormatCmd::RedoIt()
{
    if (Rebind())
        DoIt();
}

// --- Removal from a graph

vl_CRemoveAttributeCommand::vl_CRemoveAttributeCommand(qel_MCommandOwner* target, vl_MGraphAttributeRemoval& graph,
                                                       int32_t place, int32_t index)
    : qel_CCommand(target, kUndoSingleAction, false, false), mGraph(graph), mPlace(place), mIndex(index)
{
}

void vl_CRemoveAttributeCommand::DoIt()
{
    qel_CCompoundCommandScope scope(GetTarget()->GetUndoHistory(), GetTarget());
    // Recorded before the removal, because afterwards the state would already lack the attribute
    // that undo has to bring back.
    mGraph.RecordStateForUndo(GetTarget());
    scope.Commit(kGraphUndoTexts, 52, 53);
    mGraph.RemoveAttributeAt(mPlace, mIndex);
}

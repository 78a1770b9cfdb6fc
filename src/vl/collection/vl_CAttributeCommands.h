// vl_CAttributeCommands: the undoable paste of attributes, the number-format change of an
// attribute, and the removal of an attribute from a graph.
#pragma once

#include "qel_CCommand.h"
#include "qel_CPropertyList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCopyAttributes.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCaseDataNode;
class vl_CCaseDataSource;
class vl_CCollection;

// Pastes the attributes of a pasted node (owned) into a destination (not owned) under
// unique names, before the position attribute or at the end: definitions without formula
// and without the program's flag bits, and their values for every pasted case (the
// destination grows when it has fewer cases). Undo removes the pasted attributes that
// still exist; cases added for them stay. Redo pastes again.
class vl_CPasteAttributesCommand : public qel_CCommand {
public:
    vl_CPasteAttributesCommand(qel_MCommandOwner* target, std::unique_ptr<vl_CCaseDataNode> pasted,
                               vl_CCaseDataSource& destination, const vl_CAttributeReference& position);
    ~vl_CPasteAttributesCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    const std::vector<vl_CCopyAttributes::Pair>& GetPairs() const { return mPairs; }

private:
    std::unique_ptr<vl_CCaseDataNode> mPasted;
    vl_CCaseDataSource& mDestination;
    vl_CAttributeReference mPosition;
    std::vector<vl_CCopyAttributes::Pair> mPairs;
};

// Merges a number format (the attribute's format properties) into an attribute of a
// collection, which announces 'Tarc'. Undo takes out every property the new format set
// and merges the attribute's whole old format back, so properties the new format added
// go again. The collection is not owned.
class vl_CChangeNumberFormatCmd : public qel_CCommand {
public:
    vl_CChangeNumberFormatCmd(qel_MCommandOwner* target, vl_CCollection& collection,
                              const vl_CAttributeReference& attribute, const qel_CSimplePropertyList& newFormat);
    ~vl_CChangeNumberFormatCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    // The attribute bound again by name; false when the collection no longer has it.
    bool Rebind();

    vl_CCollection& mCollection;
    vl_CAttributeReference mAttribute;
    qel_CSimplePropertyList mOldFormat;
    qel_CSimplePropertyList mNewFormat;
};

// What removing an attribute needs of a graph: recording its state as undoable commands
// (its axis coordination, then its whole streamed state) and removing the attribute at a
// place (0 horizontal axis, 1 vertical axis, 2 legend) and index. The graph's content
// fills it.
class vl_MGraphAttributeRemoval {
public:
    virtual ~vl_MGraphAttributeRemoval() = default;
    virtual void RecordStateForUndo(qel_MCommandOwner* owner) = 0;
    virtual void RemoveAttributeAt(int32_t place, int32_t index) = 0;
};

// Removes an attribute from a graph as one undo step "Remove Attribute" whose undo gives
// back the graph's recorded state. The command itself is neither kept nor marks its
// target; the graph is not owned.
class vl_CRemoveAttributeCommand : public qel_CCommand {
public:
    vl_CRemoveAttributeCommand(qel_MCommandOwner* target, vl_MGraphAttributeRemoval& graph, int32_t place,
                               int32_t index);

    void DoIt() override;

private:
    vl_MGraphAttributeRemoval& mGraph;
    int32_t mPlace;
    int32_t mIndex;
};

// vl_CSortAttributeCommand: the undoable sort of the cases a case table shows by one
// attribute.
#pragma once

#include "qel_CCommand.h"

#include <memory>

class vl_CAttributeReference;
class vl_CCaseDataNode;
class vl_CDataElement;

// Reorders the collection itself, so every view of it shows the new order: the cases the
// node shows are sorted stably by the attribute's value (in its unit) in the order
//   no value, missing numbers (by error code), texts (the user's collation), booleans
//   (false first), numbers, anything else
// or its exact reverse for a descending sort, equal values keeping their order either way.
// The sorted positions are applied to the collection's case order, and the collection
// announces 'Ccmv' (with where each case went) and 'Ccvl' in one change batch. Undo applies
// the old order back. Both orders are made at construction (the cost of a sort, O(n log n)
// reads of the node's values) and kept; the node and the collections behind it are not owned
// and must outlive the command. Undo texts "&Undo Sort Ascending" and "&Undo Sort
// Descending". Main thread.
class vl_CSortAttributeCommand : public qel_CCommand {
public:
    vl_CSortAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                             bool ascending);
    ~vl_CSortAttributeCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

    // The comparison of the sort, in ascending order: -1, 0 or 1. A strict weak order over
    // every value kind.
    static int32_t CompareValues(const vl_CDataElement& a, const vl_CDataElement& b);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// vl_CGenCategorizationCmd: "Generate From Values", the categorization command that makes
// a category set from the values an attribute takes.
#pragma once

#include "vl_CCategorizationCommands.h"

#include <cstdint>

// Gives an attribute of the node's collection a new categorization holding the attribute's
// categories as the nominal engine finds them over the node's cases, in its display order
// (numbers first, then texts without regard to case; empty values make none). DoIt and
// RedoIt first take the attribute's categorization away, so that its own order does not
// shape the new one, name the new categorization "<attribute>_Set" (or the first of
// "_Set1", "_Set2", ... no categorization has), add it under the next id and assign it.
// UndoIt assigns the previous categorization again, removes the generated one and puts
// the next id back, so that the collection streams as before and a redo gives the set the
// same id. The attribute is validated in the collection each run (found by name when its
// pointer went stale); a run that cannot find it changes nothing.
//
// The command lives beside the engines because it needs one; the other categorization
// commands, which do not, live with the collection. Main thread.
class vl_CGenCategorizationCmd : public vl_CCategorizationCommand {
public:
    // Throws std::invalid_argument when the node reads from no collection.
    vl_CGenCategorizationCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                             const vl_CAttributeReference& attribute);
    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

    // The generated categorization once the command has run; id -1 before, and after an
    // undo.
    const vl_CCategoryReference& GetGenerated() const { return mGenerated; }

private:
    vl_CAttributeReference mAttribute;
    vl_SCategorizationAssignment mPrevious;
    vl_CCategoryReference mGenerated;
    int32_t mNextIDBefore = 0;
};

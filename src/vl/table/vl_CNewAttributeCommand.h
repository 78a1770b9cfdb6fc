// vl_CNewAttributeCommand and vl_CRenameAttributeCommand: the undoable making and renaming of
// an attribute from a case table.
#pragma once

#include "qel_CCommand.h"
#include "qel_CString.h"

#include <memory>

class vl_CAttributeReference;
class vl_CCaseDataNode;

// Makes an attribute with the name before the position attribute (at the end when that is
// unbound or gone), in a change batch of the owner; undo deletes it again while it can be
// found. The owner (a case-data node) is not owned and must outlive the command. Undo texts
// "&Undo New Attribute", or "&Undo New Measure" for a measure. Main thread.
class vl_CNewAttributeCommand : public qel_CCommand {
public:
    vl_CNewAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& owner, const qel_CString& name,
                            const vl_CAttributeReference& position, bool measure);
    ~vl_CNewAttributeCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

    // The attribute the last run made (unbound before the first).
    const vl_CAttributeReference& GetNewAttribute() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// Renames an attribute unless another attribute already bears the new name (then nothing
// happens, and undo does nothing either); undo gives the old name back on the same terms.
// The node is not owned and must outlive the command. Undo text "&Undo Rename Attribute".
class vl_CRenameAttributeCommand : public qel_CCommand {
public:
    vl_CRenameAttributeCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                               const vl_CAttributeReference& attribute, const qel_CString& newName);
    ~vl_CRenameAttributeCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

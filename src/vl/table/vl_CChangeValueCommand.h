// vl_CChangeValueCommand and vl_CNewInputCaseCommand: the undoable end of typing a value into
// a case table cell, and into its new-case row.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CCommand.h"
#include "vl_CCaseDataNode.h"

#include <memory>
#include <string_view>

class vl_CAttributeReference;

// Puts the value typed for one case and attribute into the case where it really lives (the
// root of the node's chain), adapting the attribute's format to what was typed: a number
// with more decimals than an automatic format shows (or typed into an attribute that has no
// chosen format) makes the format fixed with that many decimals, and a unit typed into an
// attribute without one gives the attribute that unit; either change is announced as 'Tarc'.
// Undo restores the old value and format (and the column as it stored them); redo repeats
// the change. Nodes are not owned and
// must outlive the command; it keeps (node, index) and the attribute by reference, so it
// does nothing once the attribute is gone. Undo texts "&Undo Value Change" and "&Redo Value
// Change". Main thread.
class vl_CChangeValueCommand : public qel_CCommand {
public:
    // Parses the text with the attribute's formats. Throws qel_XErrorReport, making nothing,
    // when the attribute cannot take the value (a unit that does not convert to the
    // attribute's, a text outside its categories), and std::invalid_argument for an unbound
    // reference.
    vl_CChangeValueCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                           int32_t caseIndex, std::string_view text);
    ~vl_CChangeValueCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // The case table whose units row shows by itself once a value with a unit is typed
    // (vl_CCaseTableModel::ShowUnitsRowIfAutomatic): when the command's DoIt leaves the
    // attribute with a unit while that row is hidden and still switches by itself, the
    // command shows it, and its undo hides it again. The table is found through the
    // reference each time (nothing when it is gone).
    void ShowUnitsRowOf(const bdl_CComponentReference& table);

    // The value owner can still find the attribute by its name.
    bool IsStillValid() const;
    // Whether the format changed (for the tests of the edit road and the views).
    bool ChangesFormat() const;

    // The refusal of the constructor, on its own: throws qel_XErrorReport when the node does
    // not accept the text's value for the attribute.
    static void CheckAcceptable(const vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                                std::string_view text);

protected:
    // Binds the reference to the attribute of the value owner (the node that stores the
    // case) that the command changes; false when the owner no longer has it. Here: the
    // owner's top-level attribute of the reference's name.
    virtual bool BindInOwner(const vl_CCaseDataNode& owner, vl_CAttributeReference& attribute) const;
    // Where the value lives when the command runs: the node that stores the case and the
    // case's index there. Here: the root case found at construction.
    virtual vl_SCaseReference GetValueCase() const;

private:
    struct SImpl;
    void Apply(bool newValue);
    std::unique_ptr<SImpl> mImpl;
};

// Appends one case to the root of the node's chain and puts the typed value into it with a
// change-value command made on the first run and kept for redo (so its old value and format
// stay those of the first run). Undo takes the value back and removes the case (and the
// appearances that the first case of a collection bound, vl_CNewCaseCommand). Undo texts
// "&Undo New Case" and "&Redo New Case". Main thread.
class vl_CNewInputCaseCommand : public qel_CCommand {
public:
    // Throws as vl_CChangeValueCommand does, making nothing.
    vl_CNewInputCaseCommand(qel_MCommandOwner* target, vl_CCaseDataNode& node, const vl_CAttributeReference& attribute,
                            std::string_view text);
    ~vl_CNewInputCaseCommand() override;

    // As vl_CChangeValueCommand::ShowUnitsRowOf, for the value of the new case.
    void ShowUnitsRowOf(const bdl_CComponentReference& table);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// vl_CObjInspectTableLayout: the property table of an inspected object (a slider, a meter,
// a graph or a test shown as an object): one row per named value of the object's thing,
// with the undoable commands that rename a property and change its value.
#pragma once

#include "qel_CCommand.h"
#include "vl_CInspectorTableLayout.h"
#include "vl_UCommands.h"

#include <memory>
#include <vector>

class vl_CDataElement;

// The rows are copies of the references of the thing's attributes in its iterator's order,
// rebuilt when the thing is bound and when it reports 'NVnc' (a value was renamed) or 'Talc'
// (its attribute list changed). Columns: name, value, and a formula column when one of
// the properties can have a formula. Names are at most 63 characters and must be legal
// identifiers that no other global value of the document bears. A name cell can be edited
// when the property can be renamed, a value cell when its value can be typed; a boolean
// property's value is chosen from a "true" / "false" menu instead. Typed names and values
// become undoable commands for the command owner, executed at once.
//
// The thing (not owned) must outlive the layout or be unbound first; the global-value
// owner is the document's owner id. Main thread only.
class vl_CObjInspectTableLayout : public vl_CInspectorTableLayout {
public:
    static constexpr int32_t kFormulaColumn = 2;
    static constexpr int32_t kMaxNameLength = 63;
    static constexpr int32_t kTrueCommand = vl_UCommands::kValueTrue;
    static constexpr int32_t kFalseCommand = vl_UCommands::kValueFalse;
    static constexpr int16_t kContextMenuID = 4611;

    vl_CObjInspectTableLayout(qel_CTable* table, uint32_t globalValueOwner);
    ~vl_CObjInspectTableLayout() override;

    void SetInspectedThing(vl_CThing* thing) override;
    void SetAttributes(vl_CAttributeIterator* iterator) override;
    void InsertAttribute(const vl_CAttributeReference&, vl_CAttributeIterator*) override {}
    void ReceiveNotification(qel_CNotification& notification) override;

    // 3 when a property can have a formula, else 2.
    int32_t GetColumnCount() const override;
    int32_t GetFormulaColumn() const override;
    int32_t GetRowCount() const override { return static_cast<int32_t>(mRows.size()); }
    int32_t GetLastRow() const override { return GetRowCount(); }
    int32_t GetMaxNameLength() const override { return kMaxNameLength; }
    int32_t GetAttributeCount() const override { return GetRowCount(); }
    vl_CAttributeReference GetAttributeAt(int32_t row) const override;
    int32_t IndexOf(const vl_CAttributeReference& reference) const override;

    bool CanEditCell(const qel_STableCell& cell) const override;
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    void SetCellText(const qel_STableCell& cell, const qel_CString& text) override;
    // Empty names are refused silently; the name is made legal (with the invalid-characters
    // note) and refused with the uniqueness note when another global value bears it.
    bool ValidateName(qel_CString& name, const vl_CAttributeReference& attribute) const override;
    const vl_CFormula* GetCellFormula(const qel_STableCell& cell) const override;

    void HandleNameClick(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                         const qel_STableCell& cell) override;
    // An editable boolean property's value is chosen from the true/false menu.
    void HandleValueClick(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                          const qel_STableCell& cell) override;
    // Selects only the cell's row (remembering the cell) and offers the formula items of
    // menu 4611; nothing while no row is selected.
    std::unique_ptr<qel_CPopupMenu> MakeCellContextMenu(const qel_CMouseEvent& event,
                                                        const qel_STableCell& cell) override;
    // The base's backgrounds; editable name cells white.
    void EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    // The base's lines; a formula cell whose property cannot have a formula is crossed out.
    void DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;

    // Whether some property can have a formula, the row's property can, may be renamed, may
    // be typed into, and holds a boolean.
    bool HasFormulas() const;
    bool CanHaveFormula(int32_t row) const;
    bool CanRename(int32_t row) const;
    bool CanTypeValue(int32_t row) const;
    bool IsBooleanRow(int32_t row) const;

private:
    void Rebuild();
    void ListenToThing(vl_CThing* thing, bool listen);

    std::vector<vl_CAttributeReference> mRows;
    uint32_t mGlobalValueOwner;
};

// Sets an attribute of a thing to the value of a typed text (parsed with the attribute's
// formats); undo puts the old value back. The thing is not owned and must outlive the
// command; the attribute is found again by its name, and when it is gone nothing happens.
// Throws qel_XErrorReport, making nothing, when the thing refuses the value. Undo text
// "&Undo Value Change".
class vl_CChangeThingValueCommand : public qel_CCommand {
public:
    vl_CChangeThingValueCommand(qel_MCommandOwner* target, vl_CThing& thing, const vl_CAttributeReference& attribute,
                                std::string_view text);
    ~vl_CChangeThingValueCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

private:
    void Apply(const vl_CDataElement& value);

    vl_CThing& mThing;
    vl_CAttributeReference mAttribute;
    std::unique_ptr<vl_CDataElement> mOld;
    std::unique_ptr<vl_CDataElement> mNew;
};

// Renames an attribute of a thing; undo gives the old name back. Each step finds the
// attribute by the name it has before the step and does nothing when none has it. The
// thing is not owned and must outlive the command. Undo text "&Undo Rename Attribute".
class vl_CRenameThingAttributeCommand : public qel_CCommand {
public:
    vl_CRenameThingAttributeCommand(qel_MCommandOwner* target, vl_CThing& thing,
                                    const vl_CAttributeReference& attribute, const qel_CString& newName);

    void DoIt() override { Rename(mOldName, mNewName); }
    void UndoIt() override { Rename(mNewName, mOldName); }
    void RedoIt() override { DoIt(); }

private:
    void Rename(const qel_CString& from, const qel_CString& to);

    vl_CThing& mThing;
    qel_CString mOldName;
    qel_CString mNewName;
};

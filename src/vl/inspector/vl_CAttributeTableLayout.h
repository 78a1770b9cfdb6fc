// vl_CAbsAttributeTableLayout, vl_CAttributeTableLayout and vl_CDispAttrTableLayout: what the
// cells of the inspector's attribute tables show, and what typing into them does.
#pragma once

#include "vl_CCollInspectTableLayout.h"

#include <memory>
#include <string_view>
#include <vector>

class qel_CCommand;
class vl_CCaseDataNode;
class vl_CChangeFormulaCommand;
class vl_CComplexThing;

// The rows of an attribute table: an ordered list of attribute references, one per row,
// with (where the layout has one) the "<new>" row after them. Columns 0 names, 1 values of
// the inspected thing, 2 formulas. Typing turns into undoable commands of the layout's
// command owner: a name on the "<new>" row makes an attribute (of the source for the cases
// table, a measure of the thing otherwise), a name on a row renames its attribute, a value
// changes the thing's value (making the first case when the collection has none). A name the
// check refuses sets the refused-name flag and changes nothing.
//
// Attributes of the program that carry flag 0x01 or 0x02 without 0x10 are not listed;
// among the listed, 0x02 keeps a name from being typed over. kind: 1 cases, 2 measures,
// 4 display. Main thread only.
class vl_CAbsAttributeTableLayout : public vl_CCollInspectTableLayout {
public:
    static constexpr int32_t kCasesKind = 1;
    static constexpr int32_t kMeasuresKind = 2;
    static constexpr int32_t kDisplayKind = 4;
    static constexpr int32_t kFormulaColumn = 2;

    vl_CAbsAttributeTableLayout(qel_CTable* table, int32_t kind, bool lockSensitive);

    int32_t GetKind() const { return mKind; }

    // "<new>" in the new row's name cell; otherwise GetAttributeCellText.
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    void SetCellText(const qel_STableCell& cell, const qel_CString& text) override;
    // The name cell of an attribute row.
    bool CanDragCell(const qel_STableCell& cell) const override;

    // A case attribute, not one of the program's hidden attributes.
    bool CanShowAttribute(const vl_CAttributeReference& ref) const override;
    // The rows become the iterator's attributes that can be shown; none without one.
    void SetAttributes(vl_CAttributeIterator* iterator) override;
    // Puts the attribute where the iterator has it among the rows (at the end without one).
    void InsertAttribute(const vl_CAttributeReference& ref, vl_CAttributeIterator* iterator) override;
    // Drops the first row equal to ref.
    void RemoveAttribute(const vl_CAttributeReference& ref) override;
    void ForEachRow(const std::function<void(int32_t, const vl_CAttributeReference&)>& visit) const override;
    // Binds every row's reference again through the thing.
    virtual void RebindRows();
    // A copy of the row's reference; unbound for a row without one.
    vl_CAttributeReference GetAttributeAt(int32_t row) const override;
    int32_t IndexOf(const vl_CAttributeReference& ref) const override;
    int32_t GetAttributeCount() const override { return static_cast<int32_t>(mRows.size()); }
    // Attribute rows inside the table selection.
    int32_t CountSelectedRows() const override;
    int32_t GetColumnCount() const override { return 3; }
    // Only the cases table's rows drag as attributes.
    bool IsDraggable() const override { return (mKind & kCasesKind) != 0; }
    int32_t GetLastRow() const override { return GetAttributeCount() - 1; }
    int32_t GetMaxNameLength() const override { return 63; }

    // column: 0 name, 1 value, 2 formula (as GetColumnIndex gives it).
    virtual qel_CString GetAttributeCellText(const vl_CAttributeReference& ref, int32_t column) const = 0;
    virtual void SetAttributeCellText(const vl_CAttributeReference& ref, int32_t column, const qel_CString& text) = 0;
    virtual void MakeNewAttribute(const qel_CString& name) = 0;
    // The thing owns the attribute (binding the reference).
    bool OwnsAttribute(vl_CAttributeReference& ref) const;

protected:
    std::vector<vl_CAttributeReference>& Rows() { return mRows; }
    // The thing's case-data node: the node of its case; null for another thing.
    vl_CCaseDataNode* GetThingNode() const;
    // The measures table's thing: the collection's measures; null elsewhere.
    vl_CComplexThing* GetMeasures() const;
    // Runs a command made for the command owner, which then owns it.
    static void Execute(qel_CCommand* command);

private:
    std::vector<vl_CAttributeReference> mRows;
    int32_t mKind;
};

// The cases and measures tables: the "<new>" row unless the data lock is on, names and
// values typed in place, formulas in the formula column (edited in the formula editor, never
// typed). A locked lock-sensitive table refuses every cell and every double click.
class vl_CAttributeTableLayout : public vl_CAbsAttributeTableLayout {
public:
    static constexpr int16_t kMenuWithoutSelection = 4608;
    static constexpr int16_t kMenuWithSelection = 4609;

    vl_CAttributeTableLayout(qel_CTable* table, int32_t kind, bool lockSensitive);

    // Remembers the cell and selects its row (clearing other rows unless it was selected),
    // then menu 4608 without a selection and 4609 with one.
    std::unique_ptr<qel_CPopupMenu> MakeCellContextMenu(const qel_CMouseEvent& event,
                                                        const qel_STableCell& cell) override;
    bool CanEditCell(const qel_STableCell& cell) const override;
    // Also only in the cases and measures tables, for a thing that has a node.
    bool CanDragCell(const qel_STableCell& cell) const override;
    // The attribute rows and, unless locked, the "<new>" row.
    int32_t GetRowCount() const override;
    int32_t GetFormulaColumn() const override { return kFormulaColumn; }
    // Whether the thing accepts the value it holds; true for every other cell.
    bool IsValueCellEmphasized(const qel_STableCell& cell) const override;
    void HandleDoubleClick(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                           const qel_STableCell& cell) override;
    // Only the measures table asks for formulas over aggregates.
    virtual bool RequiresAggregateFormulas() const;
    // Whether the formula of the row's attribute may be edited here; every row here.
    virtual bool CanHaveFormula(int32_t /*row*/) const { return true; }
    // The attribute's formula, for the formula column of a row whose attribute has one.
    const vl_CFormula* GetCellFormula(const qel_STableCell& cell) const override;
    qel_CString GetAttributeCellText(const vl_CAttributeReference& ref, int32_t column) const override;
    void SetAttributeCellText(const vl_CAttributeReference& ref, int32_t column, const qel_CString& text) override;
    void MakeNewAttribute(const qel_CString& name) override;
    // The undoable formula change of the row's attribute: on the source for the cases table.
    // Null where the table has no source.
    virtual std::unique_ptr<vl_CChangeFormulaCommand> MakeFormulaChangeCommand(qel_MCommandOwner* owner,
                                                                              const vl_CAttributeReference& ref,
                                                                              const vl_CFormula& formula,
                                                                              int32_t kind);
    // The value change of a typed value: a change-value command on the node.
    virtual qel_CCommand* MakeChangeValueCommand(qel_MCommandOwner* owner, vl_CCaseDataNode& node,
                                                 const vl_CAttributeReference& ref, int32_t caseIndex,
                                                 std::string_view text);

protected:
    bool ThingHasNode() const;
};

// The display table: the collection's display attributes x, y, image, width, height and
// caption (image, width and height only where the display attribute has them), without a
// "<new>" row; names are never typed, nor the image's value, and nothing drags.
class vl_CDispAttrTableLayout : public vl_CAttributeTableLayout {
public:
    explicit vl_CDispAttrTableLayout(qel_CTable* table);

    bool CanEditCell(const qel_STableCell& cell) const override;
    bool CanDragCell(const qel_STableCell&) const override { return false; }
    int32_t GetRowCount() const override { return GetAttributeCount(); }
    bool IsNewRow(int32_t) const override { return false; }
    int32_t GetNewRow() const override { return kTableNone; }
    // Only the caption (the last row) has a formula of its own.
    bool CanHaveFormula(int32_t row) const override { return row >= 0 && row == GetAttributeCount() - 1; }
    // The rows come from the source (SetDataSource), not from an iterator.
    void SetAttributes(vl_CAttributeIterator*) override {}
    void RebindRows() override;
    // Stores the source and lists the display rows of its collection; none without one.
    void SetDataSource(vl_CCaseDataSource* source) override;
    // The caption formula's change on the collection's appearances.
    std::unique_ptr<vl_CChangeFormulaCommand> MakeFormulaChangeCommand(qel_MCommandOwner* owner,
                                                                      const vl_CAttributeReference& ref,
                                                                      const vl_CFormula& formula,
                                                                      int32_t kind) override;
    // A display value: vl_CChangeDisplayValueCmd, which finds the part in the case's holder.
    qel_CCommand* MakeChangeValueCommand(qel_MCommandOwner* owner, vl_CCaseDataNode& node,
                                         const vl_CAttributeReference& ref, int32_t caseIndex,
                                         std::string_view text) override;

private:
    vl_CAttributeReference mImage;
};

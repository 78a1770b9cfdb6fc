// vl_CCaseTableColHeaderLayout: the layout of a case table's column header: attribute
// names, units and formulas, and the new-attribute column.
#pragma once

#include "qel_CEditLayoutHelper.h"
#include "vl_UCommands.h"

#include <string_view>

class qel_MCommandOwner;
class vl_CCaseTableSharedLayout;
class vl_CFormula;

// Row 0 shows the attribute names (and "<new>" in the new-attribute column), row 1 the units
// and row 2 the formulas when those rows are shown. Name and unit cells can be edited in
// place unless the collection is locked; the new-attribute cell always, starting empty.
// Formula cells are never edited in place here: a formula typed into the formula row is
// handed to CommitFormula, which makes the undoable formula change. A click selects,
// extends or clears the attribute selection. Reads everything from the shared layout and
// its node on every call; the table and the shared layout are not owned. Main thread.
class vl_CCaseTableColHeaderLayout : public qel_CEditLayoutHelper {
public:
    static constexpr int32_t kNameRow = 0;
    static constexpr int32_t kUnitsRow = 1;
    static constexpr int32_t kFormulaRow = 2;
    static constexpr qel_FourCC kUnitsEditorKind = qel_FourChar("UnEV");
    static constexpr qel_FourCC kFormulaEditorKind = qel_FourChar("FrEV");
    static constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;

    vl_CCaseTableColHeaderLayout(qel_CTable* table, vl_CCaseTableSharedLayout& shared);

    // Empty for cells outside the table and for columns whose attribute is gone.
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    bool IsCellEditable(const qel_STableCell& cell) const;
    bool CanSelectCell(const qel_STableCell& cell) const override { return IsCellEditable(cell); }
    // The new-attribute cell starts empty; others with their text.
    void LoadEditor(const qel_STableCell& cell, qel_CEditView& editor) override;
    // Header edits are taken by the column-header view, which turns them into commands.
    void CommitEditor(const qel_STableCell&, qel_CEditView&) override {}
    qel_FourCC GetEditorViewID(const qel_STableCell& cell) const override;
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
    // The click rules without an event: extend is shift or command. A double click on the
    // formula cell of a selected column makes it the current cell and, unless the collection
    // is locked, posts the Edit Formula command (7164), which edits the current cell's
    // formula; answers whether it posted.
    bool AttributeCellClicked(const qel_STableCell& cell, bool extend, uint16_t clickCount);
    bool GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const override;
    // The header shade under row 0 of the attribute columns; the plain cell paint under the
    // new-attribute column's name and under the units and formula rows.
    void EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    // A formula cell without a formula is filled with the dark header shade (its right and
    // bottom edge left for the grid); the new-attribute column's units and formula cells with
    // the plain cell paint; a unit's name is drawn in the units colour; other cells are drawn
    // as text.
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;

    static constexpr qel_CColor kHeaderShade = qel_CColor::From8Bit(205, 221, 232);
    static constexpr qel_CColor kDarkHeaderShade = qel_CColor::From8Bit(152, 176, 191);
    static constexpr qel_CColor kPlainCellPaint = qel_CColor::From8Bit(255, 255, 255);
    static constexpr qel_CColor kUnitsColor = qel_CColor::From8Bit(0, 128, 0);

    // Turns text accepted in a header cell into its command for target: a name typed over an
    // attribute's name renames it, a name typed into the new-attribute cell makes a new
    // attribute at the end, and a unit typed into a units cell gives the attribute that unit
    // once read (vl_ParseUnitText, which may ask the user or refuse with an alert). Answers
    // whether a command ran: an empty or unchanged name, an unchanged unit, a refused unit
    // text and cells that take no text make none.
    bool CommitHeaderText(qel_MCommandOwner* target, const qel_STableCell& cell, std::string_view text);

    // The formula row's cells measure their laid-out formula (MeasureFormula), other cells
    // their text.
    qel_CPoint MeasureCellText(const qel_STableCell& cell) const override;
    // The size a formula cell needs to show the column's formula laid out at the standard
    // text size: the formula's size with the cell's insets; (0, 0) without a formula, and
    // where formulas cannot be laid out.
    qel_CPoint MeasureFormula(int32_t column) const;

    // The formula row's text form: the attribute's formula as text, empty without one.
    qel_CString GetFormulaText(int32_t column) const;
    // The formula as the formula row shows it: in the form the user types (GetShownText).
    qel_CString GetShownFormulaText(int32_t column) const;
    // Gives the column's attribute the formula read from its text form (empty removes it)
    // through an undoable formula change made for target. Answers false, changing nothing,
    // when the column names no attribute or the text equals the current formula.
    bool CommitFormula(qel_MCommandOwner* target, int32_t column, std::string_view text);

private:
    // The column attribute's formula; null without one.
    const vl_CFormula* GetColumnFormula(int32_t column) const;

    vl_CCaseTableSharedLayout& mShared;
};

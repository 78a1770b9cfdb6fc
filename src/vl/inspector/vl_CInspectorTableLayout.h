// vl_CInspectorTableLayout: the look and the editing rules every inspector table shares;
// vl_CInspectorTableView: the table view such a layout is shown in.
#pragma once

#include "qel_CEditLayoutHelper.h"
#include "qel_CTableView.h"
#include "vl_CAttributeReference.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <functional>

class qel_CCursor;
class qel_MCommandOwner;
class vl_CAttributeIterator;
class vl_CFormula;
class vl_CThing;

// The inspector table's selection changed; sent by the layout whenever its own operations
// change the table selection.
inline constexpr qel_FourCC kNotifyInspectorSelection = qel_FourChar("insc");

// The common base of the inspector's table layouts (attribute tables, category table,
// object property table). Columns: 0 names, 1 values, and the formula column a derived
// layout names (GetFormulaColumn). Rows are what the derived layout lists; a derived layout
// may add a last "new" row in whose name cell a name is typed.
//
// The look: the name column in the layout's background colour with black grid lines, value
// cells white, light yellow when empty and light grey when the row's attribute has a
// formula, the formula column white, grey grid lines elsewhere; selected cells take the
// highlight (names the layout's selection shade with white text). Drawing for print shows no
// selection. Clicks: a name click selects its row (Shift or Command adds or removes it, a
// plain click on a selected row keeps a multiple selection for dragging), a double click
// edits the name; a click on an editable value cell edits it; a double click in the formula
// column selects the row and queues the Edit Formula command (7164) for the view's window.
// Name cells take a plain single-line editor (view id 'InNV') limited to GetMaxNameLength.
//
// The table and the inspected thing are not owned; the table view is remembered from the
// first click and forgotten when it reports its end. Main thread only.
class vl_CInspectorTableLayout : public qel_CEditLayoutHelper, public qel_MReceiver {
public:
    static constexpr qel_FourCC kNameEditorID = qel_FourChar("InNV");
    static constexpr int32_t kEditFormulaCommand = vl_UCommands::kEditFormula;
    static constexpr int32_t kNameColumn = 0;
    static constexpr int32_t kValueColumn = 1;

    explicit vl_CInspectorTableLayout(qel_CTable* table);
    // Ends an edit in the bound view, dropping its text.
    ~vl_CInspectorTableLayout() override;

    // --- drawing
    // Cell backgrounds by content (see the class comment); the new row white.
    void EraseRange(qel_CGraphicsContext& context, const qel_STableRange& range) override;
    // Nothing: selected cells take their colours in DrawCellBackground.
    void DrawSelectionBackground(qel_CGraphicsContext&, const qel_STableRange&) override {}
    void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    // Black left of and after the name column, grey further right.
    void DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    // Grey lines above each row boundary, black across the name column; no line below a
    // last new row.
    void DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;

    qel_CString GetCellText(const qel_STableCell& cell) const override = 0;
    void SetCellText(const qel_STableCell& cell, const qel_CString& text) override = 0;

    // --- mouse and editing
    bool AdjustCursor(const qel_CPoint& point, const qel_STableCell& cell) override;
    // Binds the view, remembers the cell, ends any edit in the view, then HandleMouseDown.
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
    bool CanSelectCell(const qel_STableCell& cell) const override { return CanEditCell(cell); }
    // Deletes the name editor, then the base's editor.
    void EndEditing(qel_CTableView& view) override;
    // The cell's text, all selected; empty on the new row.
    void LoadEditor(const qel_STableCell& cell, qel_CEditView& editor) override;
    // The editor's text to SetCellText inside a change batch of the layout; nothing when a
    // batch is already open (the edit is being ended by a change of this layout's own).
    void CommitEditor(const qel_STableCell& cell, qel_CEditView& editor) override;
    qel_FourCC GetEditorViewID(const qel_STableCell& cell) const override;
    qel_CEditView* CreateEditor(qel_CTableView& view, const qel_STableCell& cell) override;

    // Every cell of an ordinary row; on the new row only the name cell.
    virtual bool CanEditCell(const qel_STableCell& cell) const;
    // False when printing, without a selection or for a cell outside it; otherwise the
    // background and the text colour of the selected cell.
    virtual bool GetHighlightColors(const qel_CGraphicsContext& context, const qel_STableCell& cell,
                                    qel_CColor& first, qel_CColor& second) const;
    virtual bool CanDragCell(const qel_STableCell&) const { return false; }

    // --- what the derived layouts answer
    virtual void SetInspectedThing(vl_CThing* thing) { mThing = thing; }
    vl_CThing* GetInspectedThing() const { return mThing; }
    virtual int32_t GetRowCount() const = 0;
    virtual bool IsNewRow(int32_t row) const { return row != kTableNone && row == GetNewRow(); }
    // None here.
    virtual int32_t GetNewRow() const { return kTableNone; }
    // -1: none here.
    virtual int32_t GetFormulaColumn() const { return -1; }
    // Where keys move the edit: the whole table, only the value column from a value cell.
    virtual qel_STableRange GetClickRange(const qel_STableCell& cell) const;
    virtual bool IsValueCellEmphasized(const qel_STableCell&) const { return true; }
    virtual void HandleNameClick(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                                 const qel_STableCell& cell);
    virtual void HandleValueClick(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                                  const qel_STableCell& cell);
    // The formula column's click.
    virtual void HandleDoubleClick(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                                   const qel_STableCell& cell);
    // The bound view's end (-102) forgets it.
    void ReceiveNotification(qel_CNotification& notification) override;
    // Empties the table selection and sends 'insc'.
    virtual void ClearSelection();
    virtual bool CanShowAttribute(const vl_CAttributeReference&) const { return true; }
    virtual void SetAttributes(vl_CAttributeIterator*) {}
    virtual void InsertAttribute(const vl_CAttributeReference&, vl_CAttributeIterator*) {}
    virtual void RemoveAttribute(const vl_CAttributeReference&) {}
    virtual void ForEachRow(const std::function<void(int32_t, const vl_CAttributeReference&)>&) const {}
    // An unbound reference here.
    virtual vl_CAttributeReference GetAttributeAt(int32_t) const { return {}; }
    // kTableNone (absent) here.
    virtual int32_t IndexOf(const vl_CAttributeReference&) const { return kTableNone; }
    virtual int32_t GetAttributeCount() const { return 0; }
    virtual int32_t CountSelectedRows() const { return 0; }
    // The name check of attribute names against the inspected thing: the name is made legal
    // (its alerts say what changed) and must not be another attribute's than the given one
    // (a null reference for a new attribute). The cleaned name is left in name.
    virtual bool ValidateName(qel_CString& name, const vl_CAttributeReference& attribute) const;
    virtual int32_t GetColumnCount() const = 0;
    virtual bool AllowsFormulaCell() const { return true; }
    virtual bool IsDraggable() const { return false; }
    virtual int32_t GetLastRow() const = 0;
    virtual int32_t GetMaxNameLength() const = 0;
    // By column: names, values, the formula column; nothing elsewhere.
    virtual void HandleMouseDown(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                                 const qel_STableCell& cell);
    // The row's value of the inspected thing, formatted, coloured by its state; nothing on
    // the new row or for an invalid thing.
    virtual void DrawValueCell(qel_CGraphicsContext& context, const qel_STableCell& cell);
    // The formula the cell shows; none here.
    virtual const vl_CFormula* GetCellFormula(const qel_STableCell&) const { return nullptr; }
    virtual bool EmphasizesValues() const { return false; }
    // The height the row needs to show its formula laid out whole in the formula column;
    // 0 without a formula column or a formula, and where formulas cannot be laid out.
    double GetFormulaRowHeight(int32_t row) const;

    // --- for the models, views and panels
    // Stops listening to the previous view; listens to the new one for its end when it
    // announces it (an inspector table view does).
    void SetTableView(qel_CTableView* view);
    qel_CTableView* GetTableView() const { return mTableView; }
    // Ends an edit in progress in the bound view, committing it.
    void EndEditing();
    // The undo target of the commands the layout makes (not owned).
    void SetCommandOwner(qel_MCommandOwner* owner) { mCommandOwner = owner; }
    qel_MCommandOwner* GetCommandOwner() const { return mCommandOwner; }
    const qel_STableCell& GetCurrentCell() const { return mCurrentCell; }
    void SetCurrentCell(const qel_STableCell& cell) { mCurrentCell = cell; }
    bool IsNameRefused() const { return mNameRefused; }
    void SetNameRefused(bool refused) { mNameRefused = refused; }
    // The colour and font of attribute names (black in the default text font until set).
    void SetNameStyle(const qel_CColor& colour, const qel_CTextStyle& style);

    // Shows the cursor when the program has it; a missing cursor resource (or no cursor
    // services) leaves the cursor as it is, and the gesture goes on without it.
    static void SetCursorIfThere(const qel_CCursor& (*cursor)());
    // 0, 1 and 2 stay; any other kind is -1.
    static int32_t GetColumnIndex(int32_t kind);
    bool IsRowSelected(int32_t row) const;
    // Adds (removes) the whole row to (from) the selection and sends 'insc'.
    void SelectRow(int32_t row);
    void DeselectRow(int32_t row);
    // The text of the row's value cell is empty.
    bool IsCellTextEmpty(int32_t row) const;
    // Over a row boundary: drags that row's height (an undoable change for the view's
    // command owner) and answers true; false elsewhere.
    bool TrackRowHeight(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point);

protected:
    void DrawNameCell(qel_CGraphicsContext& context, const qel_STableCell& cell);
    void DrawFormulaCell(qel_CGraphicsContext& context, const qel_STableCell& cell);
    // The table view's row-boundary test for the point, when a view is bound.
    bool IsOnRowBoundary(const qel_CPoint& point) const;

private:
    qel_STableCell mCurrentCell;
    qel_CTableView* mTableView = nullptr;
    vl_CThing* mThing = nullptr;
    qel_MCommandOwner* mCommandOwner = nullptr;
    qel_CColor mNameColour = qel_CColor::From8Bit(0, 0, 0);
    qel_CTextStyle mNameStyle;
    bool mHasNameStyle = false;
    bool mNameRefused = false;
};

// A table view for inspector layouts: its clicks go to the layout alone (which decides what
// starts an edit), and its end is announced (-102) to the layout that remembers it.
class vl_CInspectorTableView : public qel_CTableView, public qel_MNotifier {
public:
    vl_CInspectorTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);

    // The layout's click; always handled, so that no click starts an edit by itself.
    bool ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell) override;
};

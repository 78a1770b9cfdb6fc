// vl_CCaseTableColHeaderView: the column header of a case table as the user works it:
// clicks that select, resize or start editing, edits that become commands, and the keys
// that move the edit along a header row. Also the seam through which the formula row gets
// its editor.
#pragma once

#include "qel_CString.h"
#include "qel_CTableView.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"

#include <vector>

class qel_CCursor;
class qel_CEditView;
class vl_CAttributeReference;
class vl_CCaseTableModel;

// Where the formula row gets its editor; a service (qel_UServices.h). The program installs
// one that edits the formula as laid-out math (vl_CFormulaCellEditor); without one, the
// formula's text form is typed into the plain cell editor. Main thread only.
class vl_MFormulaCellEditor {
public:
    virtual ~vl_MFormulaCellEditor() = default;
    // A hidden editor made as a subview of view, with the view id it is given, for the
    // formula of the attribute; null to use the plain cell editor.
    virtual qel_CEditView* MakeEditor(qel_CTableView& view, qel_FourCC viewId,
                                      const vl_CAttributeReference& attribute) = 0;
    // The formula's text form as the editor holds it (empty for no formula); false, with
    // the reason in message, when what was typed cannot be read as a formula.
    virtual bool ReadFormulaText(qel_CEditView& editor, qel_CString& text, qel_CString& message) = 0;

    // How the plain cell editor's text reads: blank is no formula; otherwise the text is read
    // as the formula editor's one-line field reads it (false, with the reason, when it
    // cannot be) and handed on in the text form.
    static bool ReadTypedText(const qel_CEditView& editor, qel_CString& text, qel_CString& message);

    // The installed service; without one, the plain editor and its text.
    static vl_MFormulaCellEditor& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces.
    static vl_MFormulaCellEditor* Install(vl_MFormulaCellEditor* service);
};

// The view 'CTch' over the model's column header table and layout (neither owned; the
// model outlives the view).
//
// Clicks: on the name row at a real attribute column's right edge the selection is cleared
// and a column-width tracker runs; a double click there that did not move fits the column
// to its contents (one undoable width change, none when the width already fits). At the
// formula row's bottom edge a row-height tracker runs. Elsewhere the layout's click rules
// select attributes, and the cell starts editing when ShouldEditOnClick says so.
//
// Edits: a name typed into the new-attribute column makes an attribute at the end (and,
// unless Tab ended the edit, typing goes on in its first value); a name typed over an
// attribute's renames it; a refused name keeps the edit on the same cell for the next key.
// A unit typed into the units row sets the attribute's unit; a formula typed into the
// formula row becomes an undoable formula change. A formula that cannot be read (text that
// types into nothing, an operand left empty as in "x*(2+") changes nothing: a note alert
// says so, and the next key edits the cell again with the text as it was typed. Every
// change is a command of the view's command owner.
//
// Drags: the name cell of a selected attribute drags the selected attributes out as 'DCar'
// (an int32 count, then per attribute the table's source component reference and the
// attribute reference, both as whole objects) and as 'Qtxt' (their names joined by ",").
// Dropped back on the header, they move before the column boundary nearest the drop
// point, one undoable move. Main thread only.
class vl_CCaseTableColHeaderView : public qel_CTableView, public qel_MDraggableView, public qel_MDroppableView {
public:
    vl_CCaseTableColHeaderView(qel_CSuperView* superView, const qel_CRect& frame, vl_CCaseTableModel& model);

    void InstallHandlers() override;

    // The cell can be edited (names and units as the layout says; formula cells of
    // attributes that may carry a formula while the formula row shows and the collection
    // is unlocked) and the click asks for it: a units or formula cell, the new-attribute
    // cell, or a double click.
    bool ShouldEditOnClick(const qel_STableCell& cell, uint16_t clickCount) const;
    bool CanBeginEditing(const qel_STableCell& cell) const override;
    bool CanSelectCell(const qel_STableCell& cell) const override;
    // Clears the table's selection first.
    void BeginEditing(const qel_STableCell& cell) override;
    bool EndEditing() override;
    // Remembers how the edit ended: 0 otherwise, 1 a sideways move (Tab), 2 a vertical one.
    void FinishEditing(int32_t kind) override;
    bool ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Turns accepted text into its command, as described above. Answers whether one ran.
    bool CommitCellEdit(const qel_STableCell& cell, const qel_CString& text);

    // --- Dragging the selected attributes out
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    bool CanDrag(const qel_CMouseEvent& event) override;
    // The record names the document the attributes belong to: other views of that document
    // take them, views of another document refuse them.
    void GetDragSourceRecord(const qel_CMouseEvent& event, qel_SDragSourceRecord& record) override;
    // Cursor 129 shows while the drag runs and cursor 128 after it.
    void DragWillStart(qel_CDragReference& drag) override;
    void DragEnded(qel_CDragReference& drag, bool result) override;
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    qel_MCommandOwner* GetCommandOwner() const override;
    // The selected visible attributes, in column order.
    std::vector<vl_CAttributeReference> GetSelectedAttributes() const;

    // --- Dropping them back ('DCar'): a drag from this view moves the attributes; one
    // attribute dragged from a collection the table does not derive from relates that
    // collection to the table's through the attribute of the column it is dropped on.
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // Drags from this view; or a drag of exactly one attribute from another collection
    // (malformed bytes are refused). Nothing while the collection is locked.
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    bool FeedbackFollowsMouse(const qel_CPoint& point) override;
    qel_CRect GetFeedbackRect() const override;
    // The move of the dropped attributes before the attribute at the drop point's
    // boundary (to the end past the last one); attributes the node cannot resolve, and the
    // program's own, stay. For a drag from another collection: the relate command joining
    // that collection on the dragged attribute to the attribute of the column under the
    // drop point (none beside the attribute columns). Throws qel_XFormatError for a count
    // the bytes cannot hold.
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    // The column boundary nearest to x (local): 0 left of the table, the visible count past
    // the last attribute, else the nearer edge of the column under x (its left edge when
    // both are as near).
    int32_t NearestBoundary(double x) const;
    // The attribute column under x (local), or -1 (beside the table, the new-attribute
    // column).
    int32_t RelateColumnAt(double x) const;

    bool DidNameEditFail() const { return mNameEditFailed; }
    void ClearNameEditFailed() { mNameEditFailed = false; }
    int32_t GetLastEditEnd() const { return mLastEditEnd; }
    vl_CCaseTableModel& GetModel() const { return mModel; }

private:
    // Grows the formula row to hold the formula being typed in place, the editor with it.
    void FitEditedFormula();
    // The edit notifications of the cell editor: a committed name, unit or formula.
    void HandleEditNotification(qel_CNotification& notification);
    bool IsFormulaCellEditable(const qel_STableCell& cell) const;
    static void SetCursorIfThere(const qel_CCursor& (*cursor)());

    vl_CCaseTableModel& mModel;
    // Set by a refused name or formula; the next key edits the same cell again.
    bool mNameEditFailed = false;
    // The refused formula's text and cell, given back to the cell's next editor.
    qel_CString mRefusedFormula;
    qel_STableCell mRefusedCell;
    int32_t mLastEditEnd = 0;
    bool mFinishing = false;
    bool mGrowingForEdit = false;
    bool mDragIsInternal = false;
    // The drag being received relates another collection (decided as it enters).
    bool mRelating = false;
    int32_t mFeedbackBoundary = -1;
};

// The column header's keys: Tab (Shift-Tab back) and the up and down arrows move the edit
// along the same header row; Return and Enter end it. After a refused name the edit stays
// on its cell.
class CColHeaderKeyHandler : public qel_CTableKeyHandler {
public:
    explicit CColHeaderKeyHandler(vl_CCaseTableColHeaderView* view);

    void BeforeMove() override;
    qel_STableRange GetNavigationRange(const qel_CVirtualKeyEvent& event, const qel_STableCell& cell) const override;

private:
    vl_CCaseTableColHeaderView* mView;
};

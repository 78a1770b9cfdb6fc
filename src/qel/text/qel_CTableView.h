// qel_CTableView: shows a table through a layout helper, with batched redraw, scrolling by
// cells, keyboard navigation and in-place editing of one cell at a time. Also the scroll
// info that steps by cells, the key handler and the editor's key forwarder.
#pragma once

#include "qel_CKeyForwarder.h"
#include "qel_CScroller.h"
#include "qel_CTableHelper.h"
#include "qel_CView.h"

#include <memory>

class qel_CEditView;
class qel_CGraphicsContext;
class qel_CPopupMenu;
class qel_CTable;
class qel_CTableLayoutHelper;
class qel_CToolTipList;

// Draws, in order: the background (window colour right of and below the table, the
// layout's erase under the cells, the window colour under an open editor), the cells'
// own backgrounds, the selection (not when printing), the grid and the cells. Redraws the
// cells that 'TBcc' and 'TBsl' name; inside a change batch of the table it collects them
// and invalidates their bounding range once at 'NSen'. Structure and size changes
// relayout (invalidate all, content size = the table's total size) at once, or at 'NSen'
// inside a batch. The editor is a subview made by the layout; the view listens to it for
// 'EDac' (commit the text through the layout) and 'EDcn'. Owns the table and the layout
// only when told so. Main thread only.
class qel_CTableView : public qel_CSuperView, public qel_MScrollable, public qel_MReceiver {
public:
    qel_CTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);
    ~qel_CTableView() override;

    // Listens to the table for the table codes and the batch codes (and, when it does not
    // own it, for its destruction, after which it shows nothing); the previous table is
    // deleted when owned.
    void SetTable(qel_CTable* table, bool owned = false);
    void SetLayout(qel_CTableLayoutHelper* layout, bool owned);
    qel_CTable* GetTable() const { return mTable; }
    qel_CTableLayoutHelper* GetLayout() const { return mLayout; }
    bool IsStructureChanged() const { return mStructureChanged; }

    virtual void UpdateContentSize();
    virtual qel_CRect GetCellRect(const qel_STableCell& cell) const;
    virtual qel_STableRange GetNavigationRange() const;
    virtual bool CanBeginEditing(const qel_STableCell& cell) const { return CanSelectCell(cell); }
    virtual bool CanSelectCell(const qel_STableCell& cell) const;
    // The edited cell; true while an editor exists.
    virtual bool GetEditedCell(qel_STableCell& cell) const;
    qel_CEditView* GetEditor() const { return mEditor; }
    // Ends an edit in progress, scrolls the cell into view and lays the layout's editor
    // over the visible part of it, loaded with the cell's text.
    virtual void BeginEditing(const qel_STableCell& cell);
    // Ends editing when the editor gives up the keyboard (losing it commits its text). The
    // commit may change the table and this view's size; the editor outlives it.
    virtual bool EndEditing();
    // kind: 0 other, 1 a horizontal move, 2 a vertical move.
    virtual void FinishEditing(int32_t kind);
    virtual void AfterEditing(int32_t) {}
    virtual void RemoveEditor();
    // Through the scroller this view is attached to; nothing without one.
    virtual void ScrollToCell(const qel_STableCell& cell);
    // Pops the menu up at the cell's top-left corner with a check mark on the item whose
    // text is the cell's; the item chosen becomes the cell's text (the layout's
    // SetCellText). Ends an edit in progress first.
    virtual void PopUpCellMenu(const qel_STableCell& cell, qel_CPopupMenu& menu);
    virtual bool ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell);
    virtual void ClickHook(const qel_CMouseEvent&, const qel_CPoint&, const qel_STableCell&) {}

    void ReceiveNotification(qel_CNotification& notification) override;
    // Ends editing and takes the cell tip away (the cell moves under the mouse).
    void WillScroll() override;
    // Everything drawn follows the content: scrolling moves the drawn pixels and draws the
    // cells that come into view.
    bool CopiesScrolledPixels() const override { return true; }
    bool CanBeTarget() const override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    bool AdjustCursor(const qel_CPoint& point) override;
    // The layout's menu for the valid cell under the click; none elsewhere, so that the
    // click goes on to the super views.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // Every item of the menu bar disabled, then the keyboard-target chain of the enclosing
    // frame enables what applies to it.
    void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu) override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // The mouse over the view: the layout's tip for the cell under it (GetCellTip) becomes
    // the view's tool tip over that cell's visible part, replacing the tip of the cell
    // before; a cell without a tip, and leaving the view, take it away.
    void MouseEnter(const qel_CPoint& point, const qel_CSystemEvent& event) override;
    void MouseWithin(const qel_CPoint& point, const qel_CSystemEvent& event) override;
    void MouseLeave() override;
    // The valid cell of the table under a point in window coordinates; false elsewhere.
    bool FindCellAtWindowPoint(const qel_CPoint& point, qel_STableCell& cell) const;
    // The text of the cell tip shown now; empty for none.
    const qel_CString& GetCellTipText() const { return mTipText; }

    // The drawing layers, in content coordinates.
    virtual void DrawTable(qel_CGraphicsContext& context);
    virtual void DrawBackground(qel_CGraphicsContext& context, const qel_STableRange& range);
    virtual void InvalidateCells(const qel_CTableNotification& notification);

    // Invalidations since construction (for callers that batch their changes).
    int32_t GetInvalidationCount() const { return mInvalidations; }

private:
    void Relayout();
    void ForgetLayout();
    void ShowCellTip(const qel_CPoint& point);
    void RemoveCellTip();

    qel_CTable* mTable = nullptr;
    qel_CTableLayoutHelper* mLayout = nullptr;
    qel_CEditView* mEditor = nullptr;
    qel_STableCell mEditedCell;
    qel_CRect mEditorCellRect;
    qel_STableRange mPendingRange;
    bool mOwnsTable = false;
    bool mOwnsLayout = false;
    bool mNeedsRelayout = false;
    bool mStructureChanged = false;
    int32_t mInvalidations = 0;
    // While the editor commits its text on giving up the keyboard.
    bool mResigningEditor = false;
    // The tip over the cell under the mouse: made on first use, one tip at a time.
    std::unique_ptr<qel_CToolTipList> mCellTips;
    int32_t mCellTipId = -1;
    qel_STableCell mTipCell;
    qel_CString mTipText;
};

// Scrolls a table view (its first view) by cells: a line step completes the column or row
// cut by the edge, one further when less than half of it was hidden; a page step puts the
// row (column) cut by the far edge at the near edge. Announces 'ScRC' when the table's
// structure or sizes change.
class qel_CTableScrollInfo : public qel_CScrollInfo, public qel_MReceiver {
public:
    explicit qel_CTableScrollInfo(int32_t orientation) : qel_CScrollInfo(orientation) {}

    void AddView(qel_CView* view) override;
    void RemoveView(qel_CView* view) override;
    double GetLineStep(int32_t direction) const override;
    double GetPageStep(int32_t direction) const override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    qel_CTableView* TableView() const;
};

// Moves the edited cell with Tab, Return and Enter, and the arrows (mask bits 1 Tab,
// 2 Return and Enter, 4 right, 8 left, 16 down, 32 up). Installed on the view it moves.
class qel_CTableKeyHandler : public qel_MEventHandler {
public:
    static constexpr uint32_t kAllKeys = 0x3F;

    qel_CTableKeyHandler(qel_CTableView* view, uint32_t keyMask);

    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    virtual void BeforeMove() {}
    virtual qel_STableRange GetNavigationRange(const qel_CVirtualKeyEvent&, const qel_STableCell&) const
    {
        return mView->GetNavigationRange();
    }
    // Commits the edit, then begins editing the next selectable cell; wraps at the ends.
    void Move(const qel_CVirtualKeyEvent& event, bool horizontal, bool forward);

private:
    qel_CTableView* mView;
    uint32_t mKeyMask;
};

// Passes Tab, Return, Enter, the arrows, Page Up and Down, Home and End from an editor to
// its table view.
class qel_CTableKeyForwarder : public qel_CKeyForwarder {
public:
    explicit qel_CTableKeyForwarder(qel_CTableView* view);
};

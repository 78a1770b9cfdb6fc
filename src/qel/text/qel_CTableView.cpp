/*
 * Shows a table whose cells are drawn and edited by a layout helper, and turns the table's
 * notifications into redraws. Changes arrive in ReceiveNotification: cell and selection changes go
 * to InvalidateCells, while structure and size changes go to Relayout; inside a change batch both
 * wait in mPendingRange and mNeedsRelayout until the batch ends. Editing runs from BeginEditing
 * through the editor's accept or cancel notification to RemoveEditor, and mouse clicks, scrolling,
 * resizing and key moves first go through FinishEditing. The scroll info reads the same table
 * geometry to turn line and page steps into distances that end on cell borders. The key handler
 * ends the current edit, looks for the next selectable cell and starts an edit there.
 */
#include "qel_CTableView.h"

#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableLayoutHelper.h"
#include "qel_CToolTipList.h"
#include "qel_CViewContext.h"
#include "qel_UContextMenuRouting.h"
#include "qel_USystemCursors.h"

#include <algorithm>
#include <cmath>

namespace {

// The codes SetTable subscribes to, one by one. Each has a case in ReceiveNotification's switch; a
// new code needs an entry in both places, or it either never arrives or falls into the default
// case.
constexpr qel_FourCC kTableCodes[] = {kNotifyChangeBatchBegins, kNotifyChangeBatchEnds, kTableColumnsInserted,
                                      kTableColumnsRemoved,     kTableColumnsMoved,     kTableRowsInserted,
                                      kTableRowsRemoved,        kTableRowsMoved,        kTableColumnWidthsChanged,
                                      kTableRowHeightsChanged,  kTableCellsChanged,     kTableSelectionChanged};

void FillRect(qel_CGraphicsContext& context, const qel_CRect& rect, const qel_CColor& colour)
{
    // DrawBackground passes strips that have no area when the clip lies inside the table, so empty
    // input is normal here.
    if (rect.IsEmpty())
        return;
    qel_CPenColors paint;
    InitPenColors(paint, colour, colour, kTransferCopy);
    context.DrawRect(rect, 2, paint);
}

const qel_CColor& WindowColour()
{
    return GetSchemeColor2(GetColorScheme());
}

} // namespace

qel_CTableView::qel_CTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId)
    : qel_CSuperView(superView, frame, viewId)
{
}

qel_CTableView::~qel_CTableView()
{
    // The editor is a subview, so listening must end and the pointer must be cleared before
    // DeleteAllSubviews destroys it.
    if (mEditor != nullptr)
        StopListening(mEditor);
    mEditor = nullptr;
    DeleteAllSubviews();
    // The layout goes before the table, and both go after the subviews, so the editor the layout
    // made is already gone by then.
    if (mOwnsLayout)
        delete mLayout;
    if (mOwnsTable)
        delete mTable;
}

void qel_CTableView::SetTable(qel_CTable* table, bool owned)
{
    if (mTable != nullptr) {
        StopListening(mTable);
        if (mOwnsTable)
            delete mTable;
    }
    mTable = table;
    // Ownership of a null table is never recorded, so the destructor and the next SetTable have
    // nothing to delete.
    mOwnsTable = table != nullptr && owned;
    if (mTable != nullptr) {
        for (const qel_FourCC code : kTableCodes)
            ListenTo(mTable, code);
        // An owned table is deleted by this view itself, which stops listening first, so its dying
        // notification matters just for a table owned elsewhere.
        if (!mOwnsTable)
            ListenTo(mTable, kNotifyNotifierDying);
    }
    UpdateContentSize();
}

// Unlike SetTable, this neither changes the content size nor redraws. Beyond drawing and editing,
// the layout decides which cells can be selected: with none set, CanSelectCell refuses every cell.
void qel_CTableView::SetLayout(qel_CTableLayoutHelper* layout, bool owned)
{
    if (mLayout != nullptr) {
        StopListening(mLayout);
        if (mOwnsLayout)
            delete mLayout;
    }
    mLayout = layout;
    mOwnsLayout = layout != nullptr && owned;
    if (mLayout != nullptr && !mOwnsLayout)
        ListenTo(mLayout, kNotifyNotifierDying);
}

// Used when a layout owned elsewhere announces its destruction, so it drops the pointer without
// deleting or calling the object.
void qel_CTableView::ForgetLayout()
{
    mLayout = nullptr;
    mOwnsLayout = false;
}

void qel_CTableView::UpdateContentSize()
{
    const qel_CTableGeometry* geometry = mTable != nullptr ? mTable->GetGeometry() : nullptr;
    if (geometry == nullptr)
        SetPreferredSize(qel_CPoint(0, 0));
    else
        SetPreferredSize(qel_CPoint(geometry->GetTotalWidth(), geometry->GetTotalHeight()));
}

qel_CRect qel_CTableView::GetCellRect(const qel_STableCell& cell) const
{
    return mTable != nullptr && mTable->GetGeometry() != nullptr ? mTable->GetGeometry()->GetCellRect(cell)
                                                                   : qel_CRect();
}

qel_STableRange qel_CTableView::GetNavigationRange() const
{
    return mTable != nullptr ? mTable->GetWholeRange() : qel_STableRange();
}

bool qel_CTableView::CanSelectCell(const qel_STableCell& cell) const
{
    return mTable != nullptr && mTable->IsValidCell(cell) && mLayout != nullptr && mLayout->CanSelectCell(cell);
}

// The result tells whether an editor exists, not whether the cell is valid. BeginEditing records
// the cell after the editor has taken the keyboard, so an editor that did not take it gives true
// with a reset cell; callers check the cell too, as Move does with IsValid.
bool qel_CTableView::GetEditedCell(qel_STableCell& cell) const
{
    cell = mEditedCell;
    return mEditor != nullptr;
}

bool qel_CTableView::CanBeTarget() const
{
    return IsVisibleInHierarchy();
}

void qel_CTableView::ScrollToCell(const qel_STableCell& cell)
{
    if (GetScroller() != nullptr && mTable != nullptr && mTable->IsValidCell(cell))
        GetScroller()->ScrollToShow(GetCellRect(cell), this);
}

void qel_CTableView::BeginEditing(const qel_STableCell& cell)
{
    EndEditing();
    mEditedCell.Reset();
    mEditorCellRect = qel_CRect();
    if (mLayout == nullptr || mTable == nullptr || !mTable->IsValidCell(cell))
        return;
    // Scrolling comes first because the edit rectangle is then cut to the visible bounds. It must
    // also come before the new editor exists: WillScroll finishes any edit in progress.
    ScrollToCell(cell);
    qel_CRect rect;
    mLayout->GetEditRect(cell, rect);
    rect.Intersect(GetLocalBounds());
    // Nothing of the cell can be seen, for instance when there is no scroller to bring it into
    // view, so no editor is made.
    if (rect.IsEmpty())
        return;
    qel_CEditView* editor = mLayout->BeginEditing(*this, cell);
    if (editor == nullptr)
        return;
    // Set before the editor is filled, shown or given the keyboard, so that a notification it
    // sends meanwhile finds it as the current editor.
    mEditor = editor;
    editor->SetFrame(MapContentRect(rect));
    ListenTo(editor, kNotifyEditAccepted);
    ListenTo(editor, kNotifyEditCancelled);
    mLayout->LoadEditor(cell, *editor);
    // Keeps the rectangle of the whole cell, not the clipped edit rectangle. DrawBackground paints
    // under it, and RemoveEditor invalidates it to bring the cell's own drawing back.
    mEditorCellRect = GetCellRect(cell);
    InvalidateRect(mEditorCellRect);
    editor->SetShown(true);
    if (editor->CanBeTarget() && editor->BecomeTarget(true))
        mEditedCell = cell;
}

// Returns false both when no editor exists and when the editor refuses to give up the keyboard; in
// the second case it stays open. During ResignTarget the accept notification can come back into
// ReceiveNotification, which removes the editor and commits its text before this method goes on.
bool qel_CTableView::EndEditing()
{
    qel_CEditView* editor = mEditor;
    if (editor == nullptr)
        return false;
    if (editor->IsTarget()) {
        // Losing the keyboard commits the editor's text ('EDac', handled below).
        mResigningEditor = true;
        const bool resigned = editor->ResignTarget();
        mResigningEditor = false;
        if (!resigned)
            return false;
    }
    // ResignTarget may already have led to RemoveEditor, which clears mEditor; hence the second
    // test and the use of the member instead of the local pointer.
    if (mEditor != nullptr)
        mEditor->SetShown(false);
    RemoveEditor();
    return true;
}

// AfterEditing runs after an edit has really ended, not when there was none or the editor refused,
// so overrides may rely on that.
void qel_CTableView::FinishEditing(int32_t kind)
{
    if (EndEditing())
        AfterEditing(kind);
}

// Detaches and hides the editor but does not delete it: the accept path still reads its text
// afterwards. A second call finds a null editor and an empty rectangle and changes nothing, which
// EndEditing relies on after a commit.
void qel_CTableView::RemoveEditor()
{
    if (mEditor != nullptr) {
        StopListening(mEditor);
        mEditor->SetShown(false);
    }
    if (!mEditorCellRect.IsEmpty())
        InvalidateRect(mEditorCellRect);
    mEditor = nullptr;
    mEditedCell.Reset();
    mEditorCellRect = qel_CRect();
}

void qel_CTableView::PopUpCellMenu(const qel_STableCell& cell, qel_CPopupMenu& menu)
{
    FinishEditing(0);
    mEditedCell.Reset();
    if (mLayout == nullptr || mTable == nullptr || !mTable->IsValidCell(cell))
        return;
    ScrollToCell(cell);
    // Read after FinishEditing, so the check mark reflects text that has just been committed.
    // Items are compared by text, so two items with the same text would both be marked.
    const qel_CString current = mLayout->GetCellText(cell);
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        qel_CString text;
        menu.GetItemText(i, text);
        menu.SetItemMark(i, text == current);
    }
    qel_CHostWindow* window = GetPlatformWindow();
    const qel_CPoint corner = LocalToCanvas(GetCellRect(cell).TopLeft());
    const qel_CPoint global = window != nullptr ? window->LocalToGlobal(corner) : corner;
    const int32_t command = TrackPopupMenu(menu, window, global);
    int32_t index = -1;
    // A command of 0 means nothing was chosen. Otherwise the command is translated back to an item
    // index, because the text is looked up by position.
    if (command != 0 && menu.FindCommand(command, index)) {
        qel_CString chosen;
        menu.GetItemText(index, chosen);
        mLayout->SetCellText(cell, chosen);
    }
}

// Gives the layout the click but returns false whatever the layout does, so HandleMouseDown goes
// on to editing. An override that returns true ends the handling there.
bool qel_CTableView::ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point, const qel_STableCell& cell)
{
    if (mLayout != nullptr)
        mLayout->ClickCell(*this, event, point, cell);
    return false;
}

bool qel_CTableView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // Must come before the cell is looked up: a commit can change the table and so what lies under
    // the click.
    FinishEditing(0);
    if (mTable == nullptr || mTable->GetGeometry() == nullptr)
        return false;
    const qel_CPoint point = CanvasToLocal(event.GetLocalWhere());
    const qel_STableCell cell = mTable->GetGeometry()->CellAt(point);
    const bool valid = mTable->IsValidCell(cell);
    if (valid && ClickCell(event, point, cell))
        return true;
    // CanBeginEditing also receives invalid cells here; the default refuses them through
    // CanSelectCell, and an override has to do the same.
    if (CanBeginEditing(cell)) {
        BeginEditing(cell);
        return true;
    }
    // An editor can still be open because it refused to close or because ClickCell opened one;
    // ClickHook is then skipped.
    if (mEditor != nullptr && mEditor->IsShown())
        return valid;
    if (valid && mLayout != nullptr && mLayout->UsesCellCursor(cell) && !event.IsShiftKeyDown())
        ClickHook(event, point, cell);
    // A click outside the cells returns false, so it counts as not handled.
    return valid;
}

void qel_CTableView::WillScroll()
{
    FinishEditing(0);
    RemoveCellTip();
}

// When there is a geometry, the cell is written even if the result is false, so callers must test
// the result before using it.
bool qel_CTableView::FindCellAtWindowPoint(const qel_CPoint& point, qel_STableCell& cell) const
{
    if (mTable == nullptr || mTable->GetGeometry() == nullptr)
        return false;
    cell = mTable->GetGeometry()->CellAt(WindowToLocal(point));
    return mTable->IsValidCell(cell);
}

void qel_CTableView::MouseEnter(const qel_CPoint& point, const qel_CSystemEvent&)
{
    ShowCellTip(point);
}

void qel_CTableView::MouseWithin(const qel_CPoint& point, const qel_CSystemEvent&)
{
    ShowCellTip(point);
}

void qel_CTableView::MouseLeave()
{
    RemoveCellTip();
}

void qel_CTableView::ShowCellTip(const qel_CPoint& point)
{
    qel_STableCell cell;
    const qel_CString text =
        mLayout != nullptr && FindCellAtWindowPoint(point, cell) ? mLayout->GetCellTip(cell) : qel_CString();
    if (text.empty()) {
        RemoveCellTip();
        return;
    }
    // The mouse reports many positions inside one cell. While cell and text stay the same the
    // current tip is kept, rather than removed and added again at each movement.
    if (mCellTipId != -1 && cell == mTipCell && text == mTipText)
        return;
    RemoveCellTip();
    qel_CRect hot = LocalToCanvas(GetCellRect(cell));
    // Cut to the visible part, so the tip does not react over places where the cell is scrolled
    // out of sight. If nothing is left, the state stays cleared by RemoveCellTip.
    hot.Intersect(GetVisibleFrame());
    if (hot.IsEmpty())
        return;
    if (mCellTips == nullptr)
        mCellTips = qel_CToolTipList::Create(*this);
    mCellTipId = mCellTips->AddTipInWindow(GetPlatformWindow(), hot, text);
    mTipCell = cell;
    mTipText = text;
}

// An id of -1 stands for no tip, so repeated calls do nothing more. The tip list itself is kept
// for the next tip.
void qel_CTableView::RemoveCellTip()
{
    if (mCellTips != nullptr && mCellTipId != -1)
        mCellTips->RemoveTip(mCellTipId);
    mCellTipId = -1;
    mTipCell.Reset();
    mTipText.clear();
}

// The point is taken as content coordinates and not converted, unlike in HandleMouseDown. The
// layout may set a cursor itself by returning true; otherwise one of two system cursors is used.
// Outside the cells the result is false and no cursor is set.
bool qel_CTableView::AdjustCursor(const qel_CPoint& point)
{
    if (mTable == nullptr || mTable->GetGeometry() == nullptr || mLayout == nullptr)
        return false;
    const qel_STableCell cell = mTable->GetGeometry()->CellAt(point);
    if (!mTable->IsValidCell(cell))
        return false;
    if (mLayout->AdjustCursor(point, cell))
        return true;
    const qel_CCursor& cursor = mLayout->UsesCellCursor(cell) ? qel_USystemCursors::GetAppCursor128()
                                                               : qel_USystemCursors::GetArrowCursor();
    cursor.Set();
    return true;
}

std::unique_ptr<qel_CPopupMenu> qel_CTableView::CreateContextMenu(const qel_CMouseEvent& event)
{
    if (mTable == nullptr || mTable->GetGeometry() == nullptr || mLayout == nullptr)
        return nullptr;
    const qel_STableCell cell = mTable->GetGeometry()->CellAt(CanvasToLocal(event.GetLocalWhere()));
    if (!mTable->IsValidCell(cell))
        return nullptr;
    return mLayout->MakeCellContextMenu(event, cell);
}

void qel_CTableView::UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu&)
{
    menuBar.DisableAllItems();
    qel_UContextMenuRouting::RouteContextMenuUpdate(event, *this, &menuBar);
}

void qel_CTableView::SizeChanged(const qel_CPoint& oldSize)
{
    FinishEditing(0);
    // A commit that adds a row can show a scroll bar and so resize this view while the
    // editor is still in its own code: it stays, hidden, for the next edit (deleting it
    // here was a use after free).
    if (mLayout != nullptr && !mResigningEditor)
        mLayout->EndEditing(*this);
    qel_CSuperView::SizeChanged(oldSize);
}

void qel_CTableView::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    DrawTable(context);
}

// Cells are visited twice so that the selection and the grid lie above every cell background but
// below every cell's content. An override that merges the passes would let one cell's background
// cover its neighbour's grid line or text.
void qel_CTableView::DrawTable(qel_CGraphicsContext& context)
{
    qel_STableRange range;
    if (mTable != nullptr && mTable->GetGeometry() != nullptr) {
        // Limits the work to cells touched by the clip. The intersection drops indexes outside the
        // table when the clip reaches past its last row or column.
        range = mTable->GetGeometry()->RangeAt(context.GetClipRect());
        range.Intersect(mTable->GetWholeRange());
    }
    DrawBackground(context, range);
    if (mLayout == nullptr || mTable == nullptr)
        return;
    qel_STableRangeIterator it(range);
    for (bool more = it.First(); more; more = it.Next())
        mLayout->DrawCellBackground(context, it.cell);
    // Called before the test for an empty range, so a layout must accept an empty range here.
    if (!context.IsPrinting())
        mLayout->DrawSelectionBackground(context, range);
    if (range.IsEmpty())
        return;
    mLayout->DrawGrid(context, range);
    for (bool more = it.First(); more; more = it.Next())
        mLayout->DrawCell(context, it.cell);
}

void qel_CTableView::DrawBackground(qel_CGraphicsContext& context, const qel_STableRange& range)
{
    const qel_CRect clip = context.GetClipRect();
    const qel_CTableGeometry* geometry = mTable != nullptr ? mTable->GetGeometry() : nullptr;
    if (mLayout == nullptr || geometry == nullptr) {
        FillRect(context, clip, WindowColour());
        return;
    }
    const double width = geometry->GetTotalWidth();
    const double height = geometry->GetTotalHeight();
    // The two strips do not overlap. With a table of 200 by 100 and a clip from (0, 0) to (300,
    // 150), the first covers x 200 to 300 over the full height, the second x 0 to 200 and y 100 to
    // 150.
    FillRect(context, qel_CRect(std::max(clip.left, width), clip.top, clip.right, clip.bottom), WindowColour());
    FillRect(context, qel_CRect(clip.left, std::max(clip.top, height), std::min(clip.right, width), clip.bottom),
             WindowColour());
    mLayout->EraseRange(context, range);
    // Done after EraseRange, which would otherwise paint the layout's background over the area
    // beneath the editor.
    if (mEditor != nullptr && !mEditorCellRect.IsEmpty()) {
        qel_CRect under = mEditorCellRect;
        under.Intersect(clip);
        FillRect(context, under, WindowColour());
    }
}

// Changes whose first cell is not in the table are ignored. In a batch the union is a bounding
// block: changes at row 1, column 1 and at row 5, column 9 later redraw everything between them
// too.
void qel_CTableView::InvalidateCells(const qel_CTableNotification& notification)
{
    if (mTable == nullptr || !mTable->IsValidCell(notification.firstCell))
        return;
    const qel_STableRange range = notification.GetRange();
    if (mTable->IsInChangeBatch()) {
        mPendingRange.Union(range);
        return;
    }
    qel_STableRange visible = range;
    // The last cell may lie beyond the table, so the range is cut before the geometry is asked for
    // its rectangle.
    visible.Intersect(mTable->GetWholeRange());
    if (visible.IsEmpty() || mTable->GetGeometry() == nullptr)
        return;
    ++mInvalidations;
    InvalidateRect(mTable->GetGeometry()->GetRangeRect(visible));
}

void qel_CTableView::Relayout()
{
    ++mInvalidations;
    Invalidate();
    UpdateContentSize();
    // The flags are cleared last, so IsStructureChanged still answers true while an
    // UpdateContentSize override runs and can tell inserted or removed cells from mere moves and
    // size changes.
    mNeedsRelayout = false;
    mStructureChanged = false;
}

void qel_CTableView::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    const qel_MNotifier* sender = notification.GetSender();
    // The sender is a pointer to the notifier base, which in a class with several bases can differ
    // from the object's address; the cast makes both sides comparable.
    if (code == kNotifyNotifierDying && mLayout != nullptr && sender == static_cast<qel_MNotifier*>(mLayout)) {
        ForgetLayout();
        return;
    }
    if (code == kNotifyNotifierDying && mTable != nullptr && sender == static_cast<qel_MNotifier*>(mTable)) {
        // A table that goes away while shown leaves an empty view, not a dangling one.
        FinishEditing(0);
        mTable = nullptr;
        mOwnsTable = false;
        UpdateContentSize();
        Invalidate();
        return;
    }
    if (code == kNotifyEditAccepted) {
        if (mEditor != nullptr && mLayout != nullptr) {
            // RemoveEditor clears mEditor and mEditedCell, so both are copied first. Removing
            // before committing matters: a commit that resizes the view calls FinishEditing again,
            // which then finds no editor and does not start a second commit.
            qel_CEditView* editor = mEditor;
            const qel_STableCell cell = mEditedCell;
            RemoveEditor();
            mLayout->CommitEditor(cell, *editor);
        }
        return;
    }
    // The editor is removed without CommitEditor, so the table keeps its old text.
    if (code == kNotifyEditCancelled) {
        RemoveEditor();
        return;
    }
    switch (code) {
    case kNotifyChangeBatchBegins:
        mPendingRange.Reset();
        return;
    case kTableCellsChanged:
    case kTableSelectionChanged:
        if (auto* table = dynamic_cast<qel_CTableNotification*>(&notification))
            InvalidateCells(*table);
        return;
    case kNotifyChangeBatchEnds:
        if (!mPendingRange.IsEmpty()) {
            // The collected range is replayed as one ordinary cell change and reset before the
            // call. The table must already report that it is out of the batch, or InvalidateCells
            // would just collect the range again.
            const qel_CTableNotification pending(kTableCellsChanged, kTableNone, kTableNone, kTableNone,
                                                 mPendingRange.GetFirstCell(), mPendingRange.GetLastCell());
            mPendingRange.Reset();
            InvalidateCells(pending);
        }
        // Runs after the cell redraw, so a batch with both kinds of change adds two to the
        // invalidation count.
        if (mNeedsRelayout)
            Relayout();
        return;
    case kTableColumnsInserted:
    case kTableColumnsRemoved:
    case kTableRowsInserted:
    case kTableRowsRemoved:
        mStructureChanged = true;
        [[fallthrough]];
    case kTableColumnsMoved:
    case kTableColumnWidthsChanged:
    case kTableRowHeightsChanged:
    case kTableRowsMoved:
        mNeedsRelayout = true;
        // Outside a batch the relayout happens at once; inside one the flag waits, so a hundred
        // inserted rows cost a single relayout.
        if (mTable == nullptr || !mTable->IsInChangeBatch())
            Relayout();
        return;
    default:
        return;
    }
}

// ---- qel_CTableScrollInfo

qel_CTableView* qel_CTableScrollInfo::TableView() const
{
    auto* view = dynamic_cast<qel_CTableView*>(GetFirstView());
    return view != nullptr && view->GetTable() != nullptr && view->GetTable()->GetGeometry() != nullptr ? view
                                                                                                          : nullptr;
}

void qel_CTableScrollInfo::AddView(qel_CView* view)
{
    // The base class must add the view first, because TableView asks for the first view. A view
    // added later is not the first and gets no subscription.
    qel_CScrollInfo::AddView(view);
    if (qel_CTableView* table = TableView(); table != nullptr && table == view) {
        static constexpr qel_FourCC kColumnCodes[] = {kTableColumnsInserted, kTableColumnsRemoved,
                                                      kTableColumnWidthsChanged};
        static constexpr qel_FourCC kRowCodes[] = {kTableRowsInserted, kTableRowsRemoved, kTableRowHeightsChanged};
        // Both arrays need the same length: the conditional expression must yield one array type
        // for the loop to accept it. The table must be set on the view before the view is added,
        // since this subscribes to the table it has now.
        for (const qel_FourCC code : IsHorizontal() ? kColumnCodes : kRowCodes)
            ListenTo(table->GetTable(), code);
    }
}

void qel_CTableScrollInfo::RemoveView(qel_CView* view)
{
    if (auto* table = dynamic_cast<qel_CTableView*>(view); table != nullptr && table->GetTable() != nullptr)
        StopListening(table->GetTable());
    qel_CScrollInfo::RemoveView(view);
}

void qel_CTableScrollInfo::ReceiveNotification(qel_CNotification&)
{
    NotifyScrollChanged();
}

// Gives a positive distance in either direction, or 0 when there is nothing to step by. The
// lambdas choose columns or rows, so one calculation serves both orientations.
double qel_CTableScrollInfo::GetLineStep(int32_t direction) const
{
    qel_CTableView* view = TableView();
    if (view == nullptr)
        return 0;
    const qel_CTable& table = *view->GetTable();
    const qel_CTableGeometry& g = *table.GetGeometry();
    const bool horizontal = IsHorizontal();
    const qel_CRect visible = view->GetLocalBounds();
    const auto at = [&](double p) { return horizontal ? g.ColumnAt(p) : g.RowAt(p); };
    const auto extent = [&](int32_t i, double& s, double& e) {
        if (horizontal)
            g.GetColumnExtent(i, s, e);
        else
            g.GetRowExtent(i, s, e);
    };
    const auto valid = [&](int32_t i) { return horizontal ? table.IsValidColumn(i) : table.IsValidRow(i); };
    const int32_t count = horizontal ? table.GetColumnCount() : table.GetRowCount();
    double start = 0, end = 0;
    if (direction == kScrollForward) {
        const double edge = horizontal ? visible.right : visible.bottom;
        const int32_t c = at(edge);
        if (!valid(c))
            return 0;
        extent(c, start, end);
        double amount = end - edge;
        // With rows 20 high and the bottom edge at 95, row 4 (80 to 100) hides just 5, less than
        // half, so the step goes on to the end of row 5: 25. With the edge at 85 it hides 15, and
        // the step is 15.
        if ((end - start) / 2 > amount && c < count - 1) {
            extent(c + 1, start, end);
            amount = end - edge;
        }
        return amount;
    }
    const double edge = horizontal ? visible.left : visible.top;
    int32_t c = at(edge);
    // The near edge lies past the last cell, so the step back is measured from the last one.
    if (!valid(c))
        c = count - 1;
    extent(c, start, end);
    double amount = edge - start;
    // The mirror of the forward case: with rows 20 high and the top edge at 25, 5 of row 1 is
    // hidden, so the step goes back to the start of row 0, which is 25.
    if ((end - start) / 2 > amount && c > 0) {
        extent(c - 1, start, end);
        amount = edge - start;
    }
    return amount;
}

double qel_CTableScrollInfo::GetPageStep(int32_t direction) const
{
    qel_CTableView* view = TableView();
    if (view == nullptr)
        return 0;
    const qel_CTable& table = *view->GetTable();
    const qel_CTableGeometry& g = *table.GetGeometry();
    const bool horizontal = IsHorizontal();
    const qel_CRect visible = view->GetLocalBounds();
    const double position = GetPosition();
    const double page = GetVisibleExtent();
    double start = 0, end = 0;
    double amount = 0;
    if (direction == kScrollForward) {
        const int32_t i = horizontal ? g.ColumnAt(visible.right) : g.RowAt(visible.bottom);
        if (!(horizontal ? table.IsValidColumn(i) : table.IsValidRow(i)))
            return 0;
        if (horizontal)
            g.GetColumnExtent(i, start, end);
        else
            g.GetRowExtent(i, start, end);
        // With rows 20 high, position 0 and a bottom edge at 95, row 4 is cut; it starts at 80, so
        // a step of 80 brings it whole to the top.
        amount = start - position;
    } else if (!horizontal) {
        // Less than a page lies before the position, so a full page is returned and no row is
        // looked up.
        if (page > position)
            return page;
        double target = position - page;
        const double total = g.GetTotalHeight();
        if (target > total) {
            if (total - page > 0)
                return position;
            target = total - page;
        }
        const int32_t r = g.RowAt(target);
        if (!table.IsValidRow(r))
            return 0;
        g.GetRowExtent(r, start, end);
        // Measured to the end of the row at the target, so that a whole row comes first. With rows
        // 20 high, position 200 and page 95, the target 105 falls in row 5, which ends at 120, and
        // the step is 80.
        amount = position - end;
    } else {
        if (page > position)
            return page;
        double target = position - page;
        const double total = g.GetTotalWidth();
        if (position > total) {
            target = total - page;
            if (target < 0)
                return position;
        }
        g.GetColumnExtent(g.ColumnAt(target), start, end);
        amount = position - end;
    }
    // A cell longer than the page can give 0: with a row from 100 to 200, position 200 and page
    // 50, the target 150 lies in that row, whose end is the position itself. The line step keeps
    // paging from getting stuck.
    return amount == 0 ? GetLineStep(direction) : amount;
}

// ---- keys

qel_CTableKeyHandler::qel_CTableKeyHandler(qel_CTableView* view, uint32_t keyMask)
    : qel_MEventHandler(nullptr, 0), mView(view), mKeyMask(keyMask)
{
}

// A key whose mask bit is off returns false and stays unhandled. Shift reverses Tab, Return and
// Enter but not the arrows. An enabled key counts as handled even when Move finds no cell to go
// to.
bool qel_CTableKeyHandler::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    bool horizontal = false;
    bool forward = true;
    const bool shift = event.IsShiftKeyDown();
    switch (event.GetKeyCode()) {
    case kKeyTab:
        if ((mKeyMask & 1) == 0)
            return false;
        horizontal = true;
        forward = !shift;
        break;
    case kKeyReturn:
    case kKeyEnter:
        if ((mKeyMask & 2) == 0)
            return false;
        forward = !shift;
        break;
    case kKeyRightArrow:
        if ((mKeyMask & 4) == 0)
            return false;
        horizontal = true;
        break;
    case kKeyLeftArrow:
        if ((mKeyMask & 8) == 0)
            return false;
        horizontal = true;
        forward = false;
        break;
    case kKeyDownArrow:
        if ((mKeyMask & 16) == 0)
            return false;
        break;
    case kKeyUpArrow:
        if ((mKeyMask & 32) == 0)
            return false;
        forward = false;
        break;
    default:
        return false;
    }
    Move(event, horizontal, forward);
    return true;
}

void qel_CTableKeyHandler::Move(const qel_CVirtualKeyEvent& event, bool horizontal, bool forward)
{
    BeforeMove();
    qel_STableCell cell;
    // Copied before FinishEditing, because ending the edit resets the view's edited cell.
    mView->GetEditedCell(cell);
    const bool wasValid = cell.IsValid();
    mView->FinishEditing(horizontal ? 1 : 2);
    // Asked for after the commit, which may have added or removed rows.
    const qel_STableRange range = GetNavigationRange(event, cell);
    if (range.IsEmpty())
        return;
    const int32_t step = forward ? 1 : -1;
    const auto wrap = [](int32_t& v, int32_t first, int32_t last) {
        if (v > last)
            v = first;
        else if (v < first)
            v = last;
    };
    // Moves one cell and, on leaving the range, one line further. In columns 1 to 3 and rows 1 to
    // 2, Tab from column 3, row 1 gives column 4, so the row becomes 2 and the column wraps to 1.
    // From column 3, row 2 both wrap, back to column 1, row 1.
    const auto advance = [&](qel_STableCell& c) {
        int32_t& primary = horizontal ? c.column : c.row;
        int32_t& secondary = horizontal ? c.row : c.column;
        primary += step;
        if (!range.Contains(c))
            secondary += step;
        wrap(c.column, range.firstColumn, range.lastColumn);
        wrap(c.row, range.firstRow, range.lastRow);
    };
    qel_STableCell current = cell;
    // Without a valid edited cell, or when the range no longer holds it, the search starts at the
    // first or last cell according to direction.
    if (wasValid && range.Contains(cell))
        advance(current);
    else
        current = forward ? range.GetFirstCell() : range.GetLastCell();
    // Repeated steps pass through every cell of the range before returning here, so the search
    // ends even if no cell can be selected; the view is then left without a new edit.
    const qel_STableCell start = current;
    while (!mView->CanSelectCell(current)) {
        advance(current);
        if (current == start)
            return;
    }
    mView->BeginEditing(current);
}

qel_CTableKeyForwarder::qel_CTableKeyForwarder(qel_CTableView* view) : qel_CKeyForwarder(view)
{
    // qel_CTableKeyHandler moves on seven of these keys; for Page Up, Page Down, Home and End it
    // returns false, leaving them to other handlers.
    for (const uint8_t code : {kKeyTab, kKeyReturn, kKeyEnter, kKeyRightArrow, kKeyLeftArrow, kKeyDownArrow,
                               kKeyUpArrow, kKeyPageDown, kKeyPageUp, kKeyHome, kKeyEnd})
        AddKeyCode(code);
}

#include "vl_CCaseTableRowHeaderView.h"

#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableSelection.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableTrackers.h"

namespace {
constexpr qel_FourCC kRowHeaderID = qel_FourChar("CTrh");
constexpr qel_FourCC kBodyID = qel_FourChar("CTbd");
// Tab, Return and Enter, and the down and up arrows; left and right stay with the editor.
constexpr uint32_t kBodyKeys = 1 | 2 | 16 | 32;
} // namespace

// ---- vl_CCaseTableRowHeaderView

vl_CCaseTableRowHeaderView::vl_CCaseTableRowHeaderView(qel_CSuperView* superView, const qel_CRect& frame,
                                                       vl_CCaseTableModel& model)
    : qel_CTableView(superView, frame, kRowHeaderID), mModel(model)
{
}

bool vl_CCaseTableRowHeaderView::ClickCell(const qel_CMouseEvent& event, const qel_CPoint& point,
                                           const qel_STableCell& cell)
{
    const vl_CCaseDataNode* node = mModel.GetCaseDataNode();
    if (node == nullptr || node->GetSelection() == nullptr) {
        qel_CTableView::ClickCell(event, point, cell);
        return true;
    }
    // Made before the click: with Command, the cases the drag covers flip from what they
    // were before the click touched them.
    vl_CCaseTableRowMarquee marquee(*this, mModel, event.IsCommandKeyDown());
    qel_CTableView::ClickCell(event, point, cell);
    marquee.Track(event);
    return true;
}

// ---- CCaseTableBodyTableView

CCaseTableBodyTableView::CCaseTableBodyTableView(qel_CSuperView* superView, const qel_CRect& frame,
                                                 vl_CCaseTableModel& model)
    : qel_CTableView(superView, frame, kBodyID), mModel(model)
{
}

void CCaseTableBodyTableView::InstallHandlers()
{
    qel_CTableView::InstallHandlers();
    AdoptHandler(new CBodyKeyHandler(this));
}

void CCaseTableBodyTableView::BeginEditing(const qel_STableCell& cell)
{
    // The edited cell is the selection: the table goes into cell mode.
    if (qel_CTableSelection* selection = mModel.GetBodyTable().GetSelection())
        selection->ExtendTo(cell);
    qel_CTableView::BeginEditing(cell);
}

bool CCaseTableBodyTableView::EndEditing()
{
    qel_STableCell cell;
    if (GetEditedCell(cell))
        mLastEdited = cell;
    return qel_CTableView::EndEditing();
}

void CCaseTableBodyTableView::AfterEditing(int32_t kind)
{
    qel_CTableView::AfterEditing(kind);
    const vl_CCaseTableSharedLayout& shared = mModel.GetSharedLayout();
    vl_CAttributeReference reference;
    shared.GetAttributeReference(mLastEdited.column, reference);
    if (reference.IsBound() && shared.GetCaseDataNode()->GetUnitId(reference) != 0)
        mModel.ShowUnitsRowIfAutomatic();
}

void CCaseTableBodyTableView::FinishNewCase()
{
    qel_STableCell cell;
    if (!GetEditedCell(cell))
        return;
    const vl_CCaseTableSharedLayout& shared = mModel.GetSharedLayout();
    const int32_t before = shared.GetCaseCount();
    FinishEditing(2);
    // The user goes on typing down the column, as in a spreadsheet: the row that now takes
    // new cases is edited next. A Return that made no case (nothing typed, a refused value)
    // stops there.
    if (shared.GetCaseCount() <= before)
        return;
    const qel_STableCell next(cell.column, shared.GetCaseCount());
    if (shared.IsNewCaseRow(next.row) && CanBeginEditing(next))
        BeginEditing(next);
}

bool CCaseTableBodyTableView::UpdateStatusText(const qel_CPoint& point)
{
    qel_STableCell cell;
    if (!FindCellAtWindowPoint(point, cell))
        return false;
    const qel_CString text = mModel.GetBodyLayout().GetCellStatusText(cell);
    if (text.empty())
        return false;
    qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), text);
    return true;
}

bool CCaseTableBodyTableView::IsEditingNewCaseRow() const
{
    qel_STableCell cell;
    return GetEditedCell(cell) && mModel.GetSharedLayout().IsNewCaseRow(cell.row);
}

// ---- CBodyKeyHandler

CBodyKeyHandler::CBodyKeyHandler(CCaseTableBodyTableView* view)
    : qel_CTableKeyHandler(view, kBodyKeys), mView(view)
{
}

bool CBodyKeyHandler::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    const uint8_t key = event.GetKeyCode();
    // Asked before the commit: once the new case exists, the row is a case row.
    if ((key == kKeyReturn || key == kKeyEnter) && !event.IsShiftKeyDown() && mView->IsEditingNewCaseRow()) {
        mView->FinishNewCase();
        return true;
    }
    return qel_CTableKeyHandler::HandleVirtualKeyDown(event);
}

/*
 * Shows one model's tables as a corner, two headers and a body, and keeps their sizes, row heights
 * and editing state in step. The constructor only registers for notifications; the four views come
 * later from CreateSubviews, so the methods that use them test for null first. A size change in a
 * header table arrives in ReceiveNotification and leads to Relayout, where the header tables
 * decide the corner's size and the other three views give or take the space. Typing is passed on
 * to a cell of the column header or the body, and a drop to the content.
 */
#include "vl_CCaseTableView.h"

#include "bdl_CComponent.h"
#include "qel_CComponentRefFormat.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableHelper.h"
#include "qel_CTableView.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableColHeaderView.h"
#include "vl_CCaseTableColHeaderLayout.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableRowHeaderView.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CTableContent.h"

#include <algorithm>

namespace {
constexpr qel_FourCC kComponentReferenceFormat = qel_FourChar("DCrf");
double TotalWidth(const qel_CTable& table) { return table.GetGeometry()->GetTotalWidth(); }
double TotalHeight(const qel_CTable& table) { return table.GetGeometry()->GetTotalHeight(); }
}  // namespace

vl_CCaseTableView::vl_CCaseTableView(qel_CSuperView* superView, const qel_CRect& frame, vl_CTableContent& content)
    : qel_CSuperView(superView, frame, kViewID), mContent(content), mModel(content.GetModel())
{
    ListenTo(&mModel, kNotifyTableStatus);
    // Only the two header tables are watched for size changes. The corner and body tables are not,
    // so the row heights copied into them do not come back here as changes of their own.
    for (qel_FourCC code : {kTableRowHeightsChanged, kTableColumnWidthsChanged, kTableColumnsInserted,
                            kTableColumnsRemoved, kTableRowsInserted, kTableRowsRemoved}) {
        ListenTo(&mModel.GetColumnHeaderTable(), code);
        ListenTo(&mModel.GetRowHeaderTable(), code);
    }
    ListenTo(&mModel.GetSharedLayout(), kNotifyTableSelectionMode);
}

vl_CCaseTableView::~vl_CCaseTableView() = default;

void vl_CCaseTableView::CreateSubviews()
{
    // A repeated call must not build a second set of views. The corner is made first and stands
    // for all four, here and in Relayout.
    if (mCorner != nullptr)
        return;
    // A first size, taken from the corner's own table. Relayout at the end measures the header
    // tables instead and corrects any difference.
    const double cornerWidth = TotalWidth(mModel.GetCornerTable());
    const double cornerHeight = TotalHeight(mModel.GetCornerTable());
    const qel_CPoint size = GetSize();

    mCorner = new qel_CTableView(this, qel_CRect(0, 0, cornerWidth, cornerHeight), kCornerID);
    mCorner->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
    mCorner->SetTable(&mModel.GetCornerTable());
    mCorner->SetLayout(&mModel.GetCornerLayout(), false);

    // The last two values of the rectangle are the right and bottom edges, not a width and height,
    // so the header starts at the corner and reaches this view's right edge.
    mColumnHeader = new vl_CCaseTableColHeaderView(this, qel_CRect(cornerWidth, 0, size.x, cornerHeight), mModel);
    mColumnHeader->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    mColumnHeader->SetTable(&mModel.GetColumnHeaderTable());
    mColumnHeader->SetLayout(&mModel.GetColumnHeaderLayout(), false);

    mRowHeader = new vl_CCaseTableRowHeaderView(this, qel_CRect(0, cornerHeight, cornerWidth, size.y), mModel);
    mRowHeader->SetBinding(kBindLeft | kBindTop | kBindBottom | kBindFixedWidth);
    mRowHeader->SetTable(&mModel.GetRowHeaderTable());
    mRowHeader->SetLayout(&mModel.GetRowHeaderLayout(), false);

    mBody = new CCaseTableBodyTableView(this, qel_CRect(cornerWidth, cornerHeight, size.x, size.y), mModel);
    mBody->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    mBody->SetTable(&mModel.GetBodyTable());
    mBody->SetLayout(&mModel.GetBodyLayout(), false);

    Relayout();
}

void vl_CCaseTableView::Relayout()
{
    // The listeners are registered in the constructor, so a size change can arrive before there is
    // anything to lay out.
    if (mCorner == nullptr)
        return;
    const double cornerWidth = TotalWidth(mModel.GetRowHeaderTable());
    const double cornerHeight = TotalHeight(mModel.GetColumnHeaderTable());
    const qel_CPoint shown = mCorner->GetSize();
    // Inserted columns or rows can leave the corner as it is and still change the totals, so only
    // the moving depends on this test; the preferred size below is set either way.
    if (shown.x != cornerWidth || shown.y != cornerHeight) {
        // The headers and the body keep their far edges; only the corner's edges move.
        const qel_CPoint delta(cornerWidth - shown.x, cornerHeight - shown.y);
        mCorner->SetSize(qel_CPoint(cornerWidth, cornerHeight));
        // Each move is paired with an opposite resize. If the corner grows from 50 to 60 wide,
        // delta.x is 10: the column header and body start 10 further right and become 10 narrower,
        // so their right edges stay put, while the row header widens by 10.
        mColumnHeader->MoveBy(qel_CPoint(delta.x, 0));
        mColumnHeader->ResizeBy(qel_CPoint(-delta.x, delta.y));
        mRowHeader->MoveBy(qel_CPoint(0, delta.y));
        mRowHeader->ResizeBy(qel_CPoint(delta.x, -delta.y));
        mBody->MoveBy(delta);
        mBody->ResizeBy(qel_CPoint(-delta.x, -delta.y));
    }
    // From the tables, not the header views: those may hear of the change after this view.
    const qel_CTable& columns = mModel.GetColumnHeaderTable();
    const qel_CTable& rows = mModel.GetRowHeaderTable();
    // With a column header of 300 by 40 and a row header of 50 by 200 this gives 350 by 240.
    SetPreferredSize(qel_CPoint(TotalWidth(columns) + TotalWidth(rows), TotalHeight(columns) + TotalHeight(rows)));
}

void vl_CCaseTableView::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    if (code == kTableRowHeightsChanged) {
        // The cast relies on the code: the row-height notification carries the range of changed
        // rows in first and count.
        auto& change = static_cast<qel_CTableNotification&>(notification);
        const bool fromColumnHeader = notification.GetSender() == &mModel.GetColumnHeaderTable();
        // Tables that share rows are paired: column header with corner, row header with body. Only
        // the two header tables are registered for this code, so a sender that is not the column
        // header is the row header.
        qel_CTable& from = fromColumnHeader ? mModel.GetColumnHeaderTable() : mModel.GetRowHeaderTable();
        qel_CTable& to = fromColumnHeader ? mModel.GetCornerTable() : mModel.GetBodyTable();
        // Raw heights: when the text size changes, each table takes the new scale on hearing
        // of it, so for a moment the two tables scale differently and a displayed height
        // copied across would be scaled twice.
        to.GetGeometry()->CopyRawRowHeights(*from.GetGeometry(), change.first, change.count);
        // The header's image changed with the row: the corner follows the column header,
        // and the view's image follows both.
        Relayout();
    } else if (code == kTableColumnWidthsChanged || code == kTableColumnsInserted || code == kTableColumnsRemoved ||
               code == kTableRowsInserted || code == kTableRowsRemoved) {
        Relayout();
    } else if (code == kNotifyTableSelectionMode) {
        // A change to cell mode itself leaves a running edit alone.
        if (mModel.GetSharedLayout().GetSelectionMode() != vl_CCaseTableSharedLayout::kSelectCells)
            EndEditing();
    } else if (code == kNotifyTableStatus) {
        EndEditing();
    }
}

// Notifications can call this before the subviews exist, hence the null tests.
void vl_CCaseTableView::EndEditing()
{
    if (mColumnHeader != nullptr)
        mColumnHeader->EndEditing();
    if (mBody != nullptr)
        mBody->EndEditing();
}

// Picks one cell to type in and answers false, with no edit begun, when that cell does not
// qualify.
bool vl_CCaseTableView::BeginTyping()
{
    if (mBody == nullptr)
        return false;
    const vl_CCaseTableSharedLayout& layout = mModel.GetSharedLayout();
    const int32_t visible = layout.GetVisibleCount();
    if (layout.GetCaseCount() == 0 || visible == 0) {
        // The column just past the visible attributes: with 3 visible ones they are columns 0 to
        // 2, and the cell is column 3 of header row 0. The layout must confirm that it is the
        // new-attribute column.
        const qel_STableCell cell(visible, 0);
        if (!layout.IsNewAttributeColumn(visible) || !mColumnHeader->CanBeginEditing(cell))
            return false;
        mColumnHeader->BeginEditing(cell);
        return true;
    }
    const vl_CCaseDataNode* node = layout.GetCaseDataNode();
    if (node == nullptr || node->GetSelection() == nullptr)
        return false;
    for (int32_t column = 0; column < visible; ++column) {
        vl_CAttributeReference reference;
        layout.GetAttributeReference(column, reference);
        // An unbound reference is skipped before its attribute is used, so the order of the two
        // tests matters.
        if (!reference.IsBound() || reference.GetAttribute()->HasFormula())
            continue;
        // Case rows count from 0, so the case count is the row after the last case. With 10 cases
        // and a formula in column 0 only, the cell is column 1, row 10. The first column that gets
        // this far decides: if it cannot be edited, later columns are not tried.
        const qel_STableCell cell(column, layout.GetCaseCount());
        if (!layout.IsNewCaseRow(cell.row) || !mBody->CanBeginEditing(cell))
            return false;
        mBody->BeginEditing(cell);
        return true;
    }
    return false;
}

void vl_CCaseTableView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    codes.push_back(kComponentReferenceFormat);
}

bool vl_CCaseTableView::CanAcceptDrag(qel_CDragClient& drag)
{
    // A reference names a component of this document only: one from elsewhere finds
    // nothing, which the content refuses.
    return !IsDragFromSameViewOrSubview(drag);
}

qel_CCommand* vl_CCaseTableView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    // Checked before reading, since the stream is only understood as a component reference.
    if (code != kComponentReferenceFormat)
        return nullptr;
    bdl_CComponentReference source;
    qel_CComponentRefFormat::ForReading(source).Read(stream);
    // The content carries out the change under this view's command owner, so there is no command
    // left to return and null does not mean that the drop failed.
    mContent.DropDataSource(GetCommandOwner(), source);
    return nullptr;
}

/*
 * Builds the panes of a summary table, lays them out around a scrolled body and draws the summary
 * labels in the gaps beside them. CreateSubviews must run before there is anything to arrange;
 * until then a null mCorner makes ArrangePanes and the label drawing return early. ArrangePanes
 * sets the pane frames from the model's table sizes, and creation, resizing and notifications all
 * lead to it. ReceiveNotification separates changes that need a repaint from those that need a new
 * arrangement.
 */
#include "vl_CMTView.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CScrollerView.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CViewContext.h"
#include "vl_CAnalTableSharedLayout.h"
#include "vl_CMTHeaderLayout.h"
#include "vl_CMTHeaderView.h"
#include "vl_CMTLayout.h"
#include "vl_CMTModel.h"
#include "vl_CMTSharedLayout.h"
#include "vl_CMTSummaryLayout.h"

#include <algorithm>

namespace {
// A code that ReceiveNotification does not name leads to a new arrangement, so one added here for
// a mere repaint has to be named there as well.
constexpr qel_FourCC kModelCodes[] = {
    qel_FourChar("NSen"), qel_FourChar("Tain"), qel_FourChar("Tarm"), qel_FourChar("Csin"), qel_FourChar("Csrm"),
    qel_FourChar("Csch"), qel_FourChar("Tslc"), qel_FourChar("TBci"), qel_FourChar("TBcr"), qel_FourChar("TBri"),
    qel_FourChar("TBrr"), qel_FourChar("TBcc"), qel_FourChar("CtSw"), qel_FourChar("NMcc"), qel_FourChar("FLfi"),
    qel_FourChar("FLfr"), qel_FourChar("FLfc"), qel_FourChar("FLsc")};
// Labels keep 2 pixels from their space's edges.
constexpr double kLabelInset = 2;

// A table that lacks columns or rows takes no space in either direction: 3 columns and 0 rows give
// {0, 0}, not the width of the columns.
qel_CPoint TableSize(const qel_CTable& table)
{
    const qel_CTableGeometry* geometry = table.GetGeometry();
    if (geometry == nullptr || table.GetColumnCount() == 0 || table.GetRowCount() == 0)
        return qel_CPoint(0, 0);
    return qel_CPoint(geometry->GetTotalWidth(), geometry->GetTotalHeight());
}
}  // namespace

vl_CMTView::vl_CMTView(qel_CSuperView* superView, const qel_CRect& frame, vl_CMTModel& model,
                       vl_CMeasuresTableComponent* component)
    : qel_CSuperView(superView, frame, kViewID), mModel(model), mComponent(component)
{
    for (const qel_FourCC code : kModelCodes)
        ListenTo(&model, code);
    // ArrangePanes takes its table sizes from these four tables, the body's width from the column
    // header and its height from the row header, so the body's own table is not listened to.
    for (const qel_FourCC code : {kTableColumnWidthsChanged, kTableRowHeightsChanged}) {
        ListenTo(&model.GetColumnHeaderTable(), code);
        ListenTo(&model.GetRowHeaderTable(), code);
        ListenTo(&model.GetRowSummaryTable(), code);
        ListenTo(&model.GetColumnSummaryTable(), code);
    }
    ListenTo(&model.GetSharedLayout(), kNotifyTableSelectionKind);
}

vl_CMTView::~vl_CMTView() = default;

// The panes are made once; a later call finds mCorner set and returns. They start with empty
// frames, and the ArrangePanes call at the end gives them their real ones, so it must come after
// the last pane is made.
void vl_CMTView::CreateSubviews()
{
    if (mCorner != nullptr)
        return;
    const qel_CRect none(0, 0, 0, 0);
    mCorner = new vl_CMTCornerView(this, none, kCornerID, mModel, mComponent);
    mColumnHeader = new vl_CMTDragDropHeaderView(this, none, kColumnHeaderID, mModel, mComponent);
    mColumnHeader->SetTable(&mModel.GetColumnHeaderTable());
    mColumnHeader->SetLayout(&mModel.GetColumnHeaderLayout(), false);
    mRowHeader = new vl_CMTDragDropHeaderView(this, none, kRowHeaderID, mModel, mComponent);
    mRowHeader->SetTable(&mModel.GetRowHeaderTable());
    mRowHeader->SetLayout(&mModel.GetRowHeaderLayout(), false);
    const auto pane = [&](qel_FourCC id, vl_CMTModel::ETable table) {
        auto* view = new qel_CTableView(this, none, id);
        view->SetTable(&mModel.GetTable(table));
        view->SetLayout(&mModel.GetLayout(table), false);
        return view;
    };
    mBodyScroller = new qel_CScrollerView(this, none, kBodyScrollerID, kWantHorizontalBar | kWantVerticalBar);
    mBodyScroller->BuildContents();
    // The body's parent is the scroller view, not this view, so the binding list below and
    // ArrangePanes deal with the scroller view in its place.
    mBody = new qel_CTableView(mBodyScroller, none, kBodyID);
    mBody->SetTable(&mModel.GetCellTable());
    mBody->SetLayout(&mModel.GetCellLayout(), false);
    mColumnSummary = pane(kColumnSummaryID, vl_CMTModel::kColumnSummary);
    mRowSummary = pane(kRowSummaryID, vl_CMTModel::kRowSummary);
    mGrandTotal = pane(kGrandTotalID, vl_CMTModel::kGrandTotal);
    // The panes keep their size and top left position when this view is resized, which leaves
    // ArrangePanes in sole charge of their frames.
    for (qel_CView* view : {static_cast<qel_CView*>(mCorner), static_cast<qel_CView*>(mColumnHeader),
                            static_cast<qel_CView*>(mRowHeader), static_cast<qel_CView*>(mBodyScroller),
                            static_cast<qel_CView*>(mColumnSummary), static_cast<qel_CView*>(mRowSummary),
                            static_cast<qel_CView*>(mGrandTotal)})
        view->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
    mBodyScroller->SetScrolledView(mBody);
    // The headers and summaries follow the body along their own axis.
    if (qel_CScroller* scroller = mBodyScroller->GetScroller(); scroller != nullptr) {
        scroller->AttachView(mColumnHeader, kScrollHorizontal);
        scroller->AttachView(mColumnSummary, kScrollHorizontal);
        scroller->AttachView(mRowHeader, kScrollVertical);
        scroller->AttachView(mRowSummary, kScrollVertical);
    }
    ArrangePanes();
}

// A summary the model does not have measures {0, 0}, which adds nothing to the sums and makes
// ArrangePanes hide its pane.
qel_CPoint vl_CMTView::ShownSummarySize(bool rows) const
{
    if (rows ? !mModel.HasRowSummary() : !mModel.HasColumnSummary())
        return qel_CPoint(0, 0);
    return TableSize(rows ? mModel.GetRowSummaryTable() : mModel.GetColumnSummaryTable());
}

// The size at which nothing has to scroll. The left strip is as wide as the wider of drop prompt
// and row header: with a prompt of 80, row headers of 60, columns of 200 and a row summary of 50,
// the width is 80 + 200 + 50 = 330.
qel_CPoint vl_CMTView::GetContentSize() const
{
    const qel_CPoint corner = mModel.GetDropPromptSize();
    const qel_CPoint columns = TableSize(mModel.GetColumnHeaderTable());
    const qel_CPoint rows = TableSize(mModel.GetRowHeaderTable());
    const double left = std::max(corner.x, rows.x);
    const double top = std::max(corner.y, columns.y);
    return qel_CPoint(left + columns.x + ShownSummarySize(true).x, top + rows.y + ShownSummarySize(false).y);
}

// Room for the headers, the summaries and the first column and row of the body. Unlike
// GetContentSize it leaves the drop prompt out: row headers of 60, a row summary of 50 and a first
// column of 40 give a width of 150.
qel_CPoint vl_CMTView::GetMinimumSize() const
{
    qel_CPoint size(0, 0);
    const qel_CTable& rows = mModel.GetRowHeaderTable();
    const qel_CTable& columns = mModel.GetColumnHeaderTable();
    size.x += TableSize(rows).x + ShownSummarySize(true).x;
    if (columns.GetColumnCount() > 0)
        size.x += columns.GetGeometry()->GetColumnWidth(0);
    size.y += TableSize(columns).y + ShownSummarySize(false).y;
    if (rows.GetRowCount() > 0)
        size.y += rows.GetGeometry()->GetRowHeight(0);
    return size;
}

void vl_CMTView::ArrangePanes()
{
    if (mCorner == nullptr)
        return;
    // The whole view is repainted because it draws the labels and the header's edge line itself,
    // and these move with the panes.
    Invalidate();
    const qel_CPoint corner = mModel.GetDropPromptSize();
    const qel_CPoint columns = TableSize(mModel.GetColumnHeaderTable());
    const qel_CPoint rows = TableSize(mModel.GetRowHeaderTable());
    const double left = std::max(corner.x, rows.x);
    const double top = std::max(corner.y, columns.y);
    const qel_CPoint cs = ShownSummarySize(false);
    const qel_CPoint rs = ShownSummarySize(true);
    // The body takes what the headers and summaries leave, down to nothing.
    const qel_CPoint size = GetSize();
    double bodyW = columns.x;
    double bodyH = rows.y;
    // The body gives way first, while headers and summaries keep their size. In a width of 300,
    // with 80 on the left and a summary of 50, columns of 200 get 170; in a width of 100 the
    // result would be -30 and becomes 0. Spare space is left empty, as the body is not stretched.
    if (size.x < left + bodyW + rs.x)
        bodyW = std::max(size.x - left - rs.x, 0.0);
    if (size.y < top + bodyH + cs.y)
        bodyH = std::max(size.y - top - cs.y, 0.0);
    mCorner->SetFrame(qel_CRect(0, 0, left, top));
    mColumnHeader->SetFrame(qel_CRect(left, 0, left + bodyW, top));
    mRowHeader->SetFrame(qel_CRect(0, top, left, top + bodyH));
    mBodyScroller->SetFrame(qel_CRect(left, top, left + bodyW, top + bodyH));
    // A pane that is hidden keeps its former frame, which is why Draw asks IsShown before it reads
    // one.
    const bool columnSummary = cs.x > 0 && cs.y > 0;
    const bool rowSummary = rs.x > 0 && rs.y > 0;
    mColumnSummary->SetShown(columnSummary);
    if (columnSummary)
        mColumnSummary->SetFrame(qel_CRect(left, top + bodyH, left + bodyW, top + bodyH + cs.y));
    mRowSummary->SetShown(rowSummary);
    if (rowSummary)
        mRowSummary->SetFrame(qel_CRect(left + bodyW, top, left + bodyW + rs.x, top + bodyH));
    // The grand total sits where the two summaries meet, so it needs both of them.
    mGrandTotal->SetShown(columnSummary && rowSummary);
    if (columnSummary && rowSummary)
        mGrandTotal->SetFrame(qel_CRect(left + bodyW, top + bodyH, left + bodyW + rs.x, top + bodyH + cs.y));
    // Taken from the full content, not from the frames just set, so a view made too small still
    // asks for its full size.
    SetPreferredSize(GetContentSize());
}

// This may run before CreateSubviews, in which case ArrangePanes does nothing.
void vl_CMTView::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CSuperView::SizeChanged(oldSize);
    ArrangePanes();
}

// Covers the headers and the body, the parts for which the shared layout answers whether a cell
// can be edited. The null test allows a call before the panes exist.
void vl_CMTView::CloseCellEditors()
{
    for (qel_CTableView* view : {static_cast<qel_CTableView*>(mColumnHeader), static_cast<qel_CTableView*>(mRowHeader),
                                 mBody})
        if (view != nullptr)
            view->EndEditing();
}

// Places the label as one block and then centres each line within the block's width.
void vl_CMTView::DrawLabel(qel_CCanvas& canvas, const qel_CRect& area, bool rows)
{
    qel_CRect space = area;
    space.Inset(kLabelInset, kLabelInset, kLabelInset, kLabelInset);
    if (space.IsEmpty())
        return;
    const std::vector<qel_CString>& lines = rows ? mModel.GetRowSummaryLabel() : mModel.GetColumnSummaryLabel();
    const qel_CPoint size = rows ? mModel.MeasureRowSummaryLabel() : mModel.MeasureColumnSummaryLabel();
    qel_CViewContext context(canvas, *this);
    double x = space.left;
    double y = space.top;
    if (rows) {
        // Centred across, two thirds of the way down.
        x += std::max(0.0, (space.GetWidth() - size.x) / 2);
        // In a space 100 high, a label of 40 starts 40 down. A label larger than its space starts
        // at the top or left edge instead of before it, so its beginning stays visible.
        y += std::max(0.0, (space.GetHeight() - size.y) * 2 / 3);
    } else if (space.GetWidth() > size.x) {
        // At the top, against the right edge.
        x = space.right - size.x;
    }
    for (const qel_CString& line : lines) {
        const qel_CPoint measured = qel_CGraphicsContext::MeasureStringOffscreen(line, GetDefaultTextFont());
        // In a block 80 wide, a line of 50 starts 15 in.
        context.DrawString(line, qel_CPoint(x + (size.x - measured.x) / 2, y), GetDefaultTextFont(),
                           qel_CTextAlignment(0, 0));
        y += measured.y;
    }
}

void vl_CMTView::Draw(qel_CCanvas& canvas)
{
    qel_CSuperView::Draw(canvas);
    if (mCorner == nullptr)
        return;
    // The model can gain or lose a summary during a change batch, before the panes are arranged
    // again, so the model and the pane must both agree.
    if (mModel.HasRowSummary() && mRowSummary->IsShown()) {
        const qel_CRect summary = mRowSummary->GetFrameInSuper();
        DrawLabel(canvas, qel_CRect(summary.left, 0, summary.right, summary.top), true);
    }
    if (mModel.HasColumnSummary() && mColumnSummary->IsShown()) {
        const qel_CRect summary = mColumnSummary->GetFrameInSuper();
        DrawLabel(canvas, qel_CRect(0, summary.top, summary.left, summary.bottom), false);
    }
}

// The line runs along the row header's left edge, inside that pane's frame, so drawn in Draw it
// could be painted over by the header.
void vl_CMTView::DrawOverSubviews(qel_CCanvas& canvas)
{
    if (mRowHeader == nullptr || !mRowHeader->IsShown())
        return;
    const qel_CRect header = mRowHeader->GetFrameInSuper();
    qel_CViewContext context(canvas, *this);
    context.DrawLine(qel_CPoint(header.left, header.top), qel_CPoint(header.left, header.bottom));
}

void vl_CMTView::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // These changes leave the table sizes alone, so a repaint is enough, and it is requested even
    // during a change batch.
    if (code == kNotifyTableSelectionKind || code == qel_FourChar("CtSw") || code == qel_FourChar("FLsc") ||
        code == qel_FourChar("NMcc") || code == qel_FourChar("Tslc") || code == qel_FourChar("TBcc")) {
        Invalidate();
        return;
    }
    // Within a batch the arrangement waits for the end code, so many changes cost one layout. That
    // code is let through by name, whether or not the model still reports a batch at that moment.
    if (mModel.IsInChangeBatch() && code != kNotifyChangeBatchEnds)
        return;
    ArrangePanes();
}

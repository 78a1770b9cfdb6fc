/*
 * Shows a chi-square test's summary table as six panes fitted together inside a drawn frame. The
 * constructor takes the table model from the test and listens to it, CreateSubviews builds the
 * panes over the model's tables, and ArrangePanes gives them frames. A finished change batch or a
 * resize arranges the panes again. A number committed in the body leaves through a command on the
 * stat view's model rather than being written to the cell directly. Once the model dies the view
 * stays empty, since the methods that use the model test it for null.
 */
#include "vl_CSpecPanelView.h"

#include "qel_CCanvas.h"
#include "qel_CEditView.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableView.h"
#include "qel_CViewContext.h"
#include "qel_UNumberText.h"
#include "vl_CChangeCellValueCmd.h"
#include "vl_CChiSquare.h"
#include "vl_CMTLayout.h"
#include "vl_CMTModel.h"
#include "vl_CStatComponent.h"
#include "vl_CStatModel.h"
#include "vl_CStatView.h"

namespace {
// Shared by the pen, the panes' offset and the preferred size, which must agree or the panes would
// overlap the frame or leave a gap.
constexpr double kFrameWidth = 2;

// The body of the panel: the summary table's own drawing and clicks, but a committed
// number is an undoable change of the test object rather than a plain change of the cell.
class CSpecPanelBodyLayout : public vl_CMTLayout {
public:
    CSpecPanelBodyLayout(qel_CTable* table, vl_CMTSharedLayout& shared, vl_CStatView* statView)
        : vl_CMTLayout(table, shared), mStatView(statView)
    {
    }

    // Text that does not parse as a number makes no command, so the cell keeps its value and no
    // undo step appears.
    void CommitEditor(const qel_STableCell& cell, qel_CEditView& editor) override
    {
        double number = 0;
        if (mStatView == nullptr || !qel_UNumberText::StringToReal(editor.GetText(), number))
            return;
        qel_MCommandOwner* target = mStatView->GetCommandOwner();
        if (target == nullptr)
            return;
        (new vl_CChangeCellValueCmd(target, mStatView->GetModel(), cell, number))->Do(true);
    }

private:
    // Null when the panel's super view is not a stat view; committed numbers are then dropped.
    vl_CStatView* mStatView;
};

// A table without geometry counts as 0 by 0, so its neighbours close up.
qel_CPoint TableSize(const qel_CTable& table)
{
    const qel_CTableGeometry* geometry = table.GetGeometry();
    return geometry == nullptr ? qel_CPoint(0, 0) : qel_CPoint(geometry->GetTotalWidth(), geometry->GetTotalHeight());
}
}  // namespace

vl_CSpecPanelView::vl_CSpecPanelView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                     vl_CStatTest* test)
    : qel_CSuperView(superView, frame, viewId)
{
    // A null test or one of another kind leaves the model null: the view then listens to nothing,
    // makes no panes and prefers the size 0 by 0.
    auto* chiSquare = dynamic_cast<vl_CChiSquare*>(test);
    mModel = chiSquare != nullptr ? chiSquare->GetTableModel() : nullptr;
    if (mModel != nullptr)
        for (const uint32_t code : {kNotifyChangeBatchEnds, kNotifyNotifierDying, qel_FourChar("CStC"),
                                    qel_FourChar("CtSw")})
            ListenTo(mModel, code);
}

vl_CSpecPanelView::~vl_CSpecPanelView() = default;

void vl_CSpecPanelView::CreateSubviews()
{
    // The body pane doubles as the mark that the panes exist, so a second call does not make them
    // twice.
    if (mModel == nullptr || mBody != nullptr)
        return;
    const qel_CRect none(0, 0, 0, 0);
    const auto pane = [&](qel_FourCC id, vl_CMTModel::ETable table) {
        auto* view = new qel_CTableView(this, none, id);
        view->SetTable(&mModel->GetTable(table));
        view->SetLayout(&mModel->GetLayout(table), false);
        view->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
        return view;
    };
    mColumnHeader = pane(kColumnHeaderID, vl_CMTModel::kColumnHeader);
    mRowHeader = pane(kRowHeaderID, vl_CMTModel::kRowHeader);
    mBody = pane(kBodyID, vl_CMTModel::kCells);
    // Replaces the model's own cell layout, which pane has just set, with one that commits through
    // commands. The flag is true for this layout made here and false for those the model holds.
    mBody->SetLayout(
        new CSpecPanelBodyLayout(&mModel->GetCellTable(), mModel->GetSharedLayout(), dynamic_cast<vl_CStatView*>(GetSuperView())),
        true);
    // Tab, Return and the up and down arrows move the edit to the next cell; left and
    // right stay with the caret.
    constexpr uint32_t kCellKeys = 0x33;
    // Each of these three views gets a key handler of its own; the summary panes get none.
    for (qel_CTableView* view : {mBody, mColumnHeader, mRowHeader})
        view->AdoptHandler(new qel_CTableKeyHandler(view, kCellKeys));
    mColumnSummary = pane(kColumnSummaryID, vl_CMTModel::kColumnSummary);
    mRowSummary = pane(kRowSummaryID, vl_CMTModel::kRowSummary);
    mGrandTotal = pane(kGrandTotalID, vl_CMTModel::kGrandTotal);
    ArrangePanes();
}

qel_CPoint vl_CSpecPanelView::GetPreferredSize() const
{
    // The sum depends on the tables alone, not on the current frame. Row headers 60 by 40, column
    // headers 100 by 20 and cells 100 by 40 without summaries give 2 * 2 + 60 + 100 = 164 wide and
    // 2 * 2 + 20 + 40 = 64 high; a row summary 50 wide makes it 214 wide.
    if (mModel == nullptr)
        return qel_CPoint(0, 0);
    const qel_CPoint rows = TableSize(mModel->GetRowHeaderTable());
    const qel_CPoint columns = TableSize(mModel->GetColumnHeaderTable());
    const qel_CPoint cells = TableSize(mModel->GetCellTable());
    const double rowSummary = mModel->HasRowSummary() ? TableSize(mModel->GetRowSummaryTable()).x : 0;
    const double columnSummary = mModel->HasColumnSummary() ? TableSize(mModel->GetColumnSummaryTable()).y : 0;
    return qel_CPoint(2 * kFrameWidth + rows.x + cells.x + rowSummary,
                      2 * kFrameWidth + columns.y + cells.y + columnSummary);
}

void vl_CSpecPanelView::ArrangePanes()
{
    if (mModel == nullptr || mBody == nullptr)
        return;
    const qel_CPoint rows = TableSize(mModel->GetRowHeaderTable());
    const qel_CPoint columns = TableSize(mModel->GetColumnHeaderTable());
    const qel_CPoint cells = TableSize(mModel->GetCellTable());
    const bool rowSummary = mModel->HasRowSummary();
    const bool columnSummary = mModel->HasColumnSummary();
    const qel_CPoint rs = TableSize(mModel->GetRowSummaryTable());
    const qel_CPoint cs = TableSize(mModel->GetColumnSummaryTable());
    // The body's top left corner, from which the other panes are placed. Row headers 60 wide and
    // column headers 20 high put it at 62, 22.
    const double left = kFrameWidth + rows.x;
    const double top = kFrameWidth + columns.y;
    mColumnHeader->SetFrame(qel_CRect(left, kFrameWidth, left + cells.x, top));
    mRowHeader->SetFrame(qel_CRect(kFrameWidth, top, left, top + cells.y));
    mBody->SetFrame(qel_CRect(left, top, left + cells.x, top + cells.y));
    // Hidden summaries still get a frame, but the preferred size leaves them out.
    mColumnSummary->SetShown(columnSummary);
    mColumnSummary->SetFrame(qel_CRect(left, top + cells.y, left + cells.x, top + cells.y + cs.y));
    mRowSummary->SetShown(rowSummary);
    mRowSummary->SetFrame(qel_CRect(left + cells.x, top, left + cells.x + rs.x, top + cells.y));
    // The grand total sits where the two summaries meet, so it needs both.
    mGrandTotal->SetShown(rowSummary && columnSummary);
    mGrandTotal->SetFrame(qel_CRect(left + cells.x, top + cells.y, left + cells.x + rs.x, top + cells.y + cs.y));
    // Rows or columns typed in or dropped change the panes' total: the stat view hears of
    // it and gives the panel its new size.
    SetPreferredSize(GetPreferredSize());
}

void vl_CSpecPanelView::SizeChanged(const qel_CPoint& oldSize)
{
    // Arranging ignores the new size, so a resize reports the same preferred size again instead of
    // one that grows.
    qel_CSuperView::SizeChanged(oldSize);
    ArrangePanes();
}

void vl_CSpecPanelView::Draw(qel_CCanvas& canvas)
{
    if (mModel == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    qel_CPen pen = StandardPen;
    pen.width = kFrameWidth;
    context.DrawRect(GetLocalBounds(), kDrawFrame, PlainPenColors, pen);
}

void vl_CSpecPanelView::ReceiveNotification(qel_CNotification& notification)
{
    // The model is forgotten first, so a call to ArrangePanes or GetPreferredSize while the panes
    // are deleted returns early. The pane pointers are cleared afterwards because their views are
    // gone.
    if (notification.GetCode() == kNotifyNotifierDying) {
        // The model goes with its test, before the stat view hears that the test goes
        // and removes this view: the panes over its tables go now.
        mModel = nullptr;
        DeleteAllSubviews();
        mColumnHeader = mRowHeader = mBody = mColumnSummary = mRowSummary = mGrandTotal = nullptr;
        return;
    }
    // Only the end of a batch moves the panes; the other codes listened to just redraw.
    if (notification.GetCode() == kNotifyChangeBatchEnds)
        ArrangePanes();
    Invalidate();
}

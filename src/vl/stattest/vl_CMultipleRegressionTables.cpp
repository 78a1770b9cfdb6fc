/*
 * Draws a regression model's coefficients and its analysis of variance as two tables, and turns
 * clicks on predictor rows into case selection in the model's results. Both layouts hold a
 * reference to the owning object and reach the model only through its GetModel(), so once that
 * pointer is cleared they fall back to empty content. Notifications from the model lead to
 * Update(), which refits row counts, formats, heading heights and widths. Cell content and
 * selection are looked up at drawing time, which is why a row number has to be translated into a
 * predictor index in each drawing and click method.
 */
#include "vl_CMultipleRegressionTables.h"

#include "qel_CGraphicsContext.h"
#include "qel_CPropertyList.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableSelection.h"
#include "qel_StandardColors.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CListCellTextProperties.h"
#include "vl_CMultipleRegression.h"
#include "vl_COperand.h"
#include "vl_UCaseValueCell.h"

namespace {
constexpr int32_t kRegressionColumns = 6;
constexpr int32_t kAnovaColumns = 7;
// The R-squared change column of the regression table, the R-squared column of the ANOVA
// table.
constexpr int32_t kRegressionRSquaredColumn = 5;
constexpr int32_t kAnovaRSquaredColumn = 6;
// Rows 0 and 1 are headings and row 2 is the constant, so predictor j stands in row j + 3.
constexpr int32_t kFirstRegressionPredictorRow = 3;
// The ANOVA table has no row for a constant: predictor j stands in row j + 2, directly under the
// two heading rows.
constexpr int32_t kFirstAnovaPredictorRow = 2;
// Heights of heading row 1: the smaller one while row 0 is shown above it, the larger one while
// row 0 is hidden.
constexpr double kVerboseHeadingHeight = 16;
constexpr double kTerseHeadingHeight = 20;

bool IsModifiedClick(const qel_CMouseEvent& event)
{
    return event.IsShiftKeyDown() || event.IsCommandKeyDown();
}
}  // namespace

// --- Regression table layout

vl_CMultipleRegressionTables::CMultipleRegressionLayout::CMultipleRegressionLayout(
    qel_CTable* table, vl_CMultipleRegressionTables& owner)
    : vl_CColumnarResultsLayout(table), mOwner(owner)
{
}

// Text is the path for headings, row labels and any cell that DrawCell does not treat as a value.
// A model without an engine has nothing to report yet, so it gives empty text just as a missing
// model does.
qel_CString vl_CMultipleRegressionTables::CMultipleRegressionLayout::GetCellText(const qel_STableCell& cell) const
{
    const vl_CMultipleRegression* model = mOwner.GetModel();
    if (model == nullptr || model->GetEngine() == nullptr)
        return qel_CString();
    // This test comes before the model is asked, so the model's own text for this heading is not
    // used.
    if (cell.row == 1 && cell.column == kRegressionRSquaredColumn)
        return kRSquaredHeading;
    return model->GetRegressionCellText(cell.column, cell.row);
}

void vl_CMultipleRegressionTables::CMultipleRegressionLayout::DrawCell(qel_CGraphicsContext& context,
                                                                      const qel_STableCell& cell)
{
    const vl_CMultipleRegression* model = mOwner.GetModel();
    const qel_CTable* table = GetTable();
    // Coefficient 0 is the constant in row 2, so predictor j is coefficient j + 1. Row 4, for
    // example, is coefficient 2 and predictor 1. Heading rows give a negative number and fail the
    // test below.
    const int32_t coefficient = cell.row - 2;
    // The constant's R-squared change is drawn as the empty text it is.
    const bool valueCell = model != nullptr && model->GetEngine() != nullptr && table != nullptr &&
                           table->GetGeometry() != nullptr && cell.column >= 1 && cell.column < kRegressionColumns &&
                           cell.column < GetColumnFormatCount() && coefficient >= 0 &&
                           coefficient < model->GetGridRowCount() &&
                           !(coefficient == 0 && cell.column == kRegressionRSquaredColumn);
    if (!valueCell) {
        qel_CStdLayoutHelper::DrawCell(context, cell);
        return;
    }
    // The model's grid has no label column, so table column 1 reads grid column 0 and table column
    // 5 reads grid column 4.
    const vl_CDataElement& value = model->GetGridOperand(coefficient, cell.column - 1).GetValue();
    // For the constant's row this asks about predictor -1, which IsPredictorSelected answers with
    // false.
    const bool selected = mOwner.IsPredictorSelected(cell.row - kFirstRegressionPredictorRow);
    vl_UCaseValueCell::DrawCellValueAndUnits(context, value, vl_CListCellTextProperties(GetColumnFormat(cell.column)),
                                             table->GetGeometry()->GetCellRect(cell), false, selected, true, true);
}

void vl_CMultipleRegressionTables::CMultipleRegressionLayout::DrawCellBackground(qel_CGraphicsContext& context,
                                                                                const qel_STableCell& cell)
{
    // The value cells draw their text in the highlight's contrast colour while selected:
    // without the highlight under them they would vanish.
    if (GetTable() == nullptr ||
        !mOwner.DrawSelectedBackground(context, *GetTable(), cell, cell.row - kFirstRegressionPredictorRow))
        vl_CColumnarResultsLayout::DrawCellBackground(context, cell);
}

qel_CTextAlignment vl_CMultipleRegressionTables::CMultipleRegressionLayout::GetCellAlignment(
    const qel_STableCell& cell) const
{
    if (cell.row == 0)
        return qel_CTextAlignment(2, 16);
    if (cell.row == 1)
        return qel_CTextAlignment(2, 48);
    return qel_CTextAlignment(cell.column == 0 ? 0 : 1, 48);
}

// Headings and row labels share the default text style; the cells from row 2, column 1 onwards use
// the default text font.
qel_CTextStyle vl_CMultipleRegressionTables::CMultipleRegressionLayout::GetCellTextStyle(
    const qel_STableCell& cell) const
{
    if (cell.row < 2 || cell.column == 0)
        return GetDefaultTextStyle().textStyle;
    return GetDefaultTextFont();
}

void vl_CMultipleRegressionTables::CMultipleRegressionLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event,
                                                                       const qel_CPoint&, const qel_STableCell& cell)
{
    const vl_CMultipleRegression* model = mOwner.GetModel();
    // Rows 0 to 2 give a negative j, so a click on a heading or on the constant clears the
    // selection. In a table without predictors row 3 gives j = 0, which is not below a count of 0
    // and clears it too.
    const int32_t j = cell.row - kFirstRegressionPredictorRow;
    if (model != nullptr && j >= 0 && j < model->GetPredictorCount())
        mOwner.SelectPredictorRow(event, j);
    else
        mOwner.ClearPredictorSelection();
}

bool vl_CMultipleRegressionTables::CMultipleRegressionLayout::CanSelectCell(const qel_STableCell&) const
{
    // The rows select predictors in the results, not cells of the table.
    return false;
}

// --- ANOVA table layout

vl_CMultipleRegressionTables::CAnovaTableLayout::CAnovaTableLayout(qel_CTable* table,
                                                                   vl_CMultipleRegressionTables& owner)
    : vl_CAnovaTableLayout(table), mOwner(owner)
{
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::DrawCell(qel_CGraphicsContext& context,
                                                              const qel_STableCell& cell)
{
    const qel_CTable* table = GetTable();
    // Headings, source labels and columns without a format are left to the base class, which
    // obtains their texts through the virtual methods overridden here.
    if (cell.row < 2 || cell.column <= 0 || table == nullptr || table->GetGeometry() == nullptr ||
        cell.column >= GetColumnFormatCount()) {
        vl_CAnovaTableLayout::DrawCell(context, cell);
        return;
    }
    const vl_CMultipleRegression* model = mOwner.GetModel();
    // While predictors are not shown, row 2 is the single row for the whole regression. Without
    // this test it would be highlighted whenever predictor 0 is selected.
    const bool selected = model != nullptr && model->ShowsPredictorsInAnova() &&
                          mOwner.IsPredictorSelected(cell.row - kFirstAnovaPredictorRow);
    vl_CDataElement value;
    GetCellValue(cell, value);
    DrawCellValue(context, cell, value, selected);
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::DrawCellBackground(qel_CGraphicsContext& context,
                                                                        const qel_STableCell& cell)
{
    const vl_CMultipleRegression* model = mOwner.GetModel();
    // The same condition as in DrawCell: text colour and background must agree on whether a row is
    // selected.
    const bool rows = model != nullptr && model->ShowsPredictorsInAnova() && GetTable() != nullptr;
    if (!rows || !mOwner.DrawSelectedBackground(context, *GetTable(), cell, cell.row - kFirstAnovaPredictorRow))
        vl_CAnovaTableLayout::DrawCellBackground(context, cell);
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::GetHeadingText(const qel_STableCell& cell,
                                                                    qel_CString& text) const
{
    // Only row 1 carries the heading of this column; its other heading row is set to empty text,
    // so the caller's string is overwritten in either case.
    if (cell.column == kAnovaRSquaredColumn)
        text = cell.row == 1 ? kRSquaredHeading : "";
    else
        vl_CAnovaTableLayout::GetHeadingText(cell, text);
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::GetSourceLabel(int32_t index, qel_CString& text) const
{
    const vl_CMultipleRegression* model = mOwner.GetModel();
    text = model != nullptr ? model->GetAnovaSourceLabel(index) : qel_CString();
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::GetErrorLabel(qel_CString& text) const
{
    text = vl_CMultipleRegression::GetAnovaErrorLabel();
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::GetValueText(const qel_STableCell& cell,
                                                                  qel_CString& text) const
{
    // The text is made from the same GetCellValue result that DrawCell draws, so the two cannot
    // come from different numbers.
    vl_CDataElement value;
    GetCellValue(cell, value);
    FormatCellValue(cell, value, text);
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::GetCellValue(const qel_STableCell& cell,
                                                                  vl_CDataElement& value) const
{
    // The reset comes first so that a caller who reuses a value gets an empty one, not the
    // previous cell's, when there is no model.
    value = vl_CDataElement();
    if (const vl_CMultipleRegression* model = mOwner.GetModel())
        model->GetAnovaCellValue(cell.column, cell.row, value);
}

void vl_CMultipleRegressionTables::CAnovaTableLayout::ClickCell(qel_CTableView&, const qel_CMouseEvent& event,
                                                               const qel_CPoint&, const qel_STableCell& cell)
{
    const vl_CMultipleRegression* model = mOwner.GetModel();
    // With three predictors, rows 2 to 4 give j = 0 to 2. The residual row 5 gives j = 3 and the
    // total row 6 gives j = 4; both are out of range and clear the selection.
    const int32_t j = cell.row - kFirstAnovaPredictorRow;
    if (model != nullptr && model->ShowsPredictorsInAnova() && j >= 0 && j < model->GetPredictorCount())
        mOwner.SelectPredictorRow(event, j);
    else
        mOwner.ClearPredictorSelection();
}

bool vl_CMultipleRegressionTables::CAnovaTableLayout::CanSelectCell(const qel_STableCell&) const { return false; }

// --- The tables

vl_CMultipleRegressionTables::vl_CMultipleRegressionTables(vl_CMultipleRegression& model)
    : mModel(&model),
      mRegression(std::make_unique<qel_CTable>(std::make_unique<qel_CTableHideShowGeometry>(60, 20),
                                               std::make_unique<qel_CTableRangeSelection>(), nullptr)),
      mRegressionLayout(std::make_unique<CMultipleRegressionLayout>(mRegression.get(), *this)),
      mAnova(std::make_unique<vl_CAnovaTable>(std::make_unique<qel_CTableRangeSelection>())),
      mAnovaLayout(std::make_unique<CAnovaTableLayout>(mAnova.get(), *this))
{
    // Only the columns are fixed here. The regression table gets its rows from the Update() at the
    // end of the constructor.
    mRegression->InsertColumns(0, kRegressionColumns);
    mRegressionLayout->SetColumnFormatCount(kRegressionColumns);
    mAnovaLayout->SetTest(mModel);
    mAnova->SetLayout(mAnovaLayout.get());
    mAnova->InsertColumns(0, kAnovaColumns);
    // Five rows are the smallest full shape: two headings, one source row, the residual and the
    // total. UpdateAnovaTable then sets the source row count from the model.
    mAnova->InsertRows(0, 5);
    for (const qel_FourCC code : {vl_CMultipleRegression::kNotifyResultsChanged,
                                  vl_CMultipleRegression::kNotifyLayoutChanged, kNotifyTestVerboseChanged,
                                  kNotifyNotifierDying})
        ListenTo(mModel, code);
    // A model that was fitted before this object existed sends no notification for that fit, so
    // the tables are brought up to date once by hand.
    Update();
}

vl_CMultipleRegressionTables::~vl_CMultipleRegressionTables()
{
    // The views let go of the tables first; the layouts go before the tables they name.
    mAnova->SetLayout(nullptr);
    // The ANOVA table holds a plain pointer to this layout, so the pointer had to be cleared above
    // before the layout is destroyed.
    mAnovaLayout.reset();
    mRegressionLayout.reset();
}

qel_CTable& vl_CMultipleRegressionTables::GetRegressionTable() const { return *mRegression; }

vl_CMultipleRegressionTables::CMultipleRegressionLayout& vl_CMultipleRegressionTables::GetRegressionLayout() const
{
    return *mRegressionLayout;
}

vl_CAnovaTable& vl_CMultipleRegressionTables::GetAnovaTable() const { return *mAnova; }

void vl_CMultipleRegressionTables::Update()
{
    if (mModel == nullptr)
        return;
    UpdateRegressionTable();
    UpdateAnovaTable();
}

void vl_CMultipleRegressionTables::UpdateRegressionTable()
{
    // Rows are added or removed at the end only. Going from 4 rows to 6 inserts two at row 4;
    // going back removes two from row 4 on.
    const int32_t want = mModel->GetRegressionRowCount();
    const int32_t have = mRegression->GetRowCount();
    if (have < want)
        mRegression->InsertRows(have, want - have);
    else if (want < have)
        mRegression->RemoveRows(want, have - want);
    // The model counts its formats from the first value column: its columns 0 to 4 become table
    // columns 1 to 5. The label column gets no format from it.
    for (int32_t column = 0; column + 1 < kRegressionColumns; ++column) {
        qel_FourCC notation = 0;
        int32_t digits = 0;
        mModel->GetColumnFormat(column, notation, digits);
        mRegressionLayout->SetColumnFormat(column + 1, notation, digits);
    }
    // The cast relies on the constructor having built this table with a
    // qel_CTableHideShowGeometry.
    auto& geometry = static_cast<qel_CTableHideShowGeometry&>(*mRegression->GetGeometry());
    const bool verbose = mModel->IsVerbose();
    // Row 0 is hidden, not removed, so the row numbers used for predictors are the same in both
    // heading styles.
    geometry.SetRowHidden(0, !verbose);
    geometry.SetRowHeight(1, verbose ? kVerboseHeadingHeight : kTerseHeadingHeight);
    // The widths come last, so that MeasureColumn works with the new rows and formats and not with
    // those of the previous fit.
    for (int32_t column = 0; column < kRegressionColumns; ++column)
        geometry.SetColumnWidth(column, mRegressionLayout->MeasureColumn(column).x);
}

void vl_CMultipleRegressionTables::UpdateAnovaTable()
{
    mAnova->SetSourceRowCount(mModel->GetAnovaSourceCount());
    mAnova->UpdateColumnFormats();
    mAnova->SetVerbose(mModel->IsVerbose());
}

// Callers pass a row number minus the first predictor row without checking it, so headings arrive
// here as negative numbers and the rows below the predictors as numbers past the end.
bool vl_CMultipleRegressionTables::IsPredictorSelected(int32_t j) const
{
    if (mModel == nullptr || j < 0 || j >= mModel->GetPredictorCount())
        return false;
    return mModel->GetResultsNode().IsSelected(j);
}

void vl_CMultipleRegressionTables::SelectPredictorRow(const qel_CMouseEvent& event, int32_t j)
{
    if (mModel == nullptr || j < 0 || j >= mModel->GetPredictorCount())
        return;
    vl_CCollection& results = mModel->GetResultsNode();
    const bool selected = results.IsSelected(j);
    const bool modified = IsModifiedClick(event);
    // A plain click on a predictor that is already selected keeps the whole selection, so several
    // predictors can be dragged together. With 0 and 2 selected, a plain click on 2 leaves both, a
    // plain click on 1 leaves only 1, and a shift-click on 2 leaves only 0.
    if (!modified && !selected)
        results.ClearSelection();
    results.SelectCases(j, !(modified && selected), 1);
}

bool vl_CMultipleRegressionTables::DrawSelectedBackground(qel_CGraphicsContext& context, const qel_CTable& table,
                                                          const qel_STableCell& cell, int32_t j) const
{
    // On false nothing has been drawn, and the calling layout has to draw its ordinary background
    // itself.
    if (!IsPredictorSelected(j) || table.GetGeometry() == nullptr)
        return false;
    qel_CPenColors paint;
    InitPenColors(paint, GetColorScheme().GetHiliteColor(), WhiteColor, kTransferCopy);
    context.DrawRect(table.GetGeometry()->GetCellRect(cell), kDrawFill, paint);
    return true;
}

void vl_CMultipleRegressionTables::ClearPredictorSelection()
{
    if (mModel != nullptr)
        mModel->GetResultsNode().ClearSelection();
}

void vl_CMultipleRegressionTables::ReceiveNotification(qel_CNotification& notification)
{
    // After the model's death mModel is null, so any later notification ends here.
    if (mModel == nullptr || notification.GetSender() != static_cast<qel_MNotifier*>(mModel))
        return;
    // The ANOVA layout was given the model directly in the constructor, so clearing mModel alone
    // would leave it with a dangling pointer. The tables keep their last number of rows.
    if (notification.GetCode() == kNotifyNotifierDying) {
        mModel = nullptr;
        mAnovaLayout->SetTest(nullptr);
        return;
    }
    Update();
}

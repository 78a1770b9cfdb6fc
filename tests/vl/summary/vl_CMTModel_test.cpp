// The summary-table model: the six linked tables' counts as the analysis changes, widths
// and heights passed from the headers to the body, the attribute kind chosen from the
// data, batches mirrored on the tables, and its 'MTmd' layer.
#include "vl_CMTModel.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableSelection.h"
#include "vl_CAppPreferences.h"
#include "vl_CMTHeaderLayout.h"
#include "vl_CMTLayout.h"
#include "vl_CMTSharedLayout.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableHelper.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_NotificationRecorder.h"
#include "vl_SummaryTestSupport.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
constexpr int32_t kColumns = 0;
constexpr int32_t kRows = 1;
constexpr int32_t kLetTheDataDecide = -1;

// "columns x rows" of each table, in the order of vl_CMTModel::ETable.
Strings Shapes(const vl_CMTModel& model)
{
    Strings shapes;
    for (int32_t t = 0; t < vl_CMTModel::kTableCount; ++t) {
        const qel_CTable& table = model.GetTable(static_cast<vl_CMTModel::ETable>(t));
        shapes.push_back(std::to_string(table.GetColumnCount()) + "x" + std::to_string(table.GetRowCount()));
    }
    return shapes;
}

std::string Size(const qel_CPoint& size)
{
    return std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
}

class VlMTModel : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        sex = source.AddTexts("Sex", {"F", "M", "F", "M", "F"});
        eyes = source.AddTexts("Eyes", {"blue", "brown", "green", "blue", "brown"});
        height = source.AddNumbers("Height", {160, 180, 165, NAN, 170});
        model.AttachAnalysis();
        model.SourceNodeChanged(&source);
    }

    vl_CSummarySource source{std::vector<double>{1, 2, 3, 4, 5}};
    vl_CAttributeReference sex, eyes, height;
    vl_CMTModel model{nullptr, true};
};

} // namespace

TEST_F(VlMTModel, TablesFollowTheAttributesOnTheAxes)
{
    // Table: the attributes placed and the shapes of the column header, row header, cells,
    // column summary, row summary and grand total afterwards. A summary exists along an
    // axis whose other axis holds exactly one categorical attribute.
    struct SRow {
        const char* name;
        std::function<void(vl_CMTModel&)> place;
        Strings shapes;
    };
    const SRow rows[] = {
        {"nothing", [](vl_CMTModel&) {}, {"1x1", "1x1", "1x1", "0x0", "0x0", "0x0"}},
        {"Sex on the rows",
         [&](vl_CMTModel& m) { m.AppendAttribute(sex, kRows, kLetTheDataDecide); },
         {"1x1", "2x2", "1x2", "1x1", "0x0", "0x0"}},
        {"Sex and Eyes on the rows",
         [&](vl_CMTModel& m) {
             m.AppendAttribute(sex, kRows, kLetTheDataDecide);
             m.AppendAttribute(eyes, kRows, kLetTheDataDecide);
         },
         {"1x1", "2x5", "1x5", "0x0", "0x0", "0x0"}},
        {"Sex by Eyes",
         [&](vl_CMTModel& m) {
             m.AppendAttribute(sex, kRows, kLetTheDataDecide);
             m.AppendAttribute(eyes, kColumns, kLetTheDataDecide);
         },
         {"3x2", "2x2", "3x2", "3x1", "1x2", "1x1"}},
        {"Height numeric on the columns, Sex on the rows",
         [&](vl_CMTModel& m) {
             m.AppendAttribute(sex, kRows, kLetTheDataDecide);
             m.AppendAttribute(height, kColumns, kLetTheDataDecide);
         },
         {"1x1", "2x2", "1x2", "1x1", "0x0", "0x0"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CMTModel fresh(nullptr, true);
        fresh.AttachAnalysis();
        fresh.SourceNodeChanged(&source);
        row.place(fresh);
        EXPECT_EQ(Shapes(fresh), row.shapes);
    }
}

TEST_F(VlMTModel, TheDataDecideTheKindUnlessTheChoiceDoes)
{
    // Table: attribute, kind choice, the axis kind afterwards (0 numeric, 1 categorical).
    struct SRow {
        const char* name;
        const vl_CAttributeReference& reference;
        int32_t choice, kind;
    };
    const SRow rows[] = {{"numbers decide numeric", height, kLetTheDataDecide, 0},
                         {"texts decide categorical", sex, kLetTheDataDecide, 1},
                         {"numbers made categorical", height, 1, 1},
                         {"texts made numeric", sex, 0, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CMTModel fresh(nullptr, true);
        fresh.AttachAnalysis();
        fresh.SourceNodeChanged(&source);
        fresh.AppendAttribute(row.reference, kColumns, row.choice);
        EXPECT_EQ(fresh.GetAxisKind(kColumns), row.kind);
        EXPECT_TRUE(fresh.AxisContainsAttribute(row.reference, kColumns));
        EXPECT_TRUE(fresh.IsAxisOccupied(kColumns));
    }
    model.ReplaceAttribute(eyes, kRows, 0, kLetTheDataDecide);
    model.InsertAttribute(sex, kRows, 0, kLetTheDataDecide);
    vl_CAttributeReference last;
    model.GetAttributeReference(kRows, vl_CMeasuresAnalysis::kLastAttribute, last);
    EXPECT_EQ(last, eyes);
    model.RemoveAttribute(kRows, 0);
    EXPECT_EQ(Shapes(model)[vl_CMTModel::kCells], "1x3");
}

TEST_F(VlMTModel, HeaderWidthsAndHeightsReachTheBody)
{
    model.AppendAttribute(eyes, kColumns, kLetTheDataDecide);
    model.AppendAttribute(sex, kColumns, kLetTheDataDecide);
    ASSERT_EQ(model.GetCellTable().GetColumnCount(), 5);
    qel_CTableGeometry& header = *model.GetColumnHeaderTable().GetGeometry();
    qel_CTableGeometry& body = *model.GetCellTable().GetGeometry();
    std::vector<double> fitted;
    for (int32_t c = 0; c < 5; ++c) {
        fitted.push_back(body.GetRawColumnWidth(c));
        header.SetRawColumnWidth(c, 100 + c, false);
    }
    // Announced for columns 2 to 4 only: the others keep the widths fitted to them.
    model.GetColumnHeaderTable().NotifyChange(kTableColumnWidthsChanged, 2, 3, 0);
    for (int32_t c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(body.GetRawColumnWidth(c), c >= 2 ? 100 + c : fitted[static_cast<size_t>(c)]);
    }
    model.GetRowHeaderTable().GetGeometry()->SetRawRowHeight(0, 33, true);
    EXPECT_EQ(body.GetRawRowHeight(0), 33);
}

TEST_F(VlMTModel, MirrorsTheAnalysisBatchOnItsTables)
{
    vl_CNotificationRecorder recorder(&model, {"NSbg", "NSen", "Tain", "TBcc", "FLfi"});
    vl_CNotificationRecorder cells(&model.GetCellTable(), {"NSbg", "NSen"});
    source.BeginChangeBatch();
    EXPECT_TRUE(model.GetCellTable().IsInChangeBatch());
    source.EndChangeBatch();
    EXPECT_FALSE(model.GetCellTable().IsInChangeBatch());
    EXPECT_EQ(cells.log, (Strings{"NSbg", "NSen"}));
    EXPECT_EQ(recorder.log, (Strings{"NSbg", "NSen"}));
    recorder.Clear();
    model.AppendAttribute(sex, kRows, kLetTheDataDecide);
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "Tain"), 1);
}

TEST_F(VlMTModel, ALayerRoundTripsAndRebuildsOnlyAfterFinishRead)
{
    model.AppendAttribute(sex, kRows, kLetTheDataDecide);
    model.AppendAttribute(eyes, kColumns, kLetTheDataDecide);
    const qel_Bytes bytes = qel_WrittenBytes(model);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(qel_Bytes(bytes.begin(), bytes.begin() + 8), qel_HexBytes("0000 0001 'MTmd'"));

    vl_CMTModel read(nullptr, true);
    read.AttachAnalysis();
    qel_ReadObject(read, bytes);
    EXPECT_TRUE(read.IsReading());
    EXPECT_EQ(Shapes(read), Shapes(model)) << "the tables keep their stored counts";
    read.SetCaseDataNode(&source);
    read.FinishRead();
    EXPECT_FALSE(read.IsReading());
    EXPECT_EQ(Shapes(read), (Strings{"3x2", "2x2", "3x2", "3x1", "1x2", "1x1"}));
    // The widths are fitted to the same contents again.
    EXPECT_EQ(read.GetCellTable().GetGeometry()->GetRawColumnWidth(1),
              model.GetCellTable().GetGeometry()->GetRawColumnWidth(1));
    EXPECT_EQ(read.GetAnalysis()->GetCellCaseCount(qel_STableCell(0, 0)), 1);
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
    vl_ExpectEveryCutRefused<vl_CMTModel>(bytes, [] {
        auto fresh = std::make_unique<vl_CMTModel>(nullptr, true);
        fresh->AttachAnalysis();
        return fresh;
    });
}

TEST_F(VlMTModel, AModelWithoutAnAnalysisKeepsItsTablesAsBuilt)
{
    vl_CMTModel bare(nullptr, false);
    bare.SourceNodeChanged(&source);
    bare.FinishRead();
    EXPECT_EQ(bare.GetAnalysis(), nullptr);
    EXPECT_EQ(bare.GetFormulaList(0), nullptr);
    EXPECT_EQ(bare.GetCaseDataNode(), &source);
    EXPECT_TRUE(bare.HasCaseSource());
    EXPECT_EQ(Shapes(bare), (Strings{"0x0", "0x0", "0x0", "0x0", "0x0", "0x0"}));
    EXPECT_FALSE(bare.ShowsDropPrompts());
}

TEST_F(VlMTModel, ALayerHoldsTheAnalysisThenTheTablesInStreamOrder)
{
    model.AppendAttribute(sex, kRows, kLetTheDataDecide);
    model.AppendAttribute(eyes, kColumns, kLetTheDataDecide);
    // The tables differ in shape (3x2, 2x2, 3x2, 3x1, 1x2, 1x1), so their order shows.
    qel_Bytes body = qel_WrittenBytes(*model.GetAnalysis());
    for (const vl_CMTModel::ETable table : {vl_CMTModel::kCells, vl_CMTModel::kRowHeader, vl_CMTModel::kColumnHeader,
                                            vl_CMTModel::kColumnSummary, vl_CMTModel::kRowSummary,
                                            vl_CMTModel::kGrandTotal}) {
        const qel_Bytes bytes = qel_WrittenBytes(model.GetTable(table));
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    ASSERT_LT(body.size(), 0xFFFFu);
    qel_Bytes expected = qel_HexBytes("0000 0001 'MTmd'");
    expected.push_back(static_cast<unsigned char>(body.size() >> 8));
    expected.push_back(static_cast<unsigned char>(body.size()));
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(qel_WrittenBytes(model), expected);
}

TEST_F(VlMTModel, FitsTheColumnsToTheirContentsAndOneHeightToEveryRow)
{
    model.AppendAttribute(sex, kRows, kLetTheDataDecide);
    model.AppendAttribute(eyes, kColumns, kLetTheDataDecide);
    const qel_CTableGeometry& rowSummary = *model.GetRowSummaryTable().GetGeometry();
    const qel_CTableGeometry& grandTotal = *model.GetGrandTotalTable().GetGeometry();
    const qel_CTableGeometry& rowHeader = *model.GetRowHeaderTable().GetGeometry();
    // Never narrower than 50, nor than its label; the grand total takes the same width.
    EXPECT_GE(rowSummary.GetColumnWidth(0), vl_CMTModel::kMinimumRowSummaryWidth);
    EXPECT_GE(rowSummary.GetColumnWidth(0), 6 + model.MeasureRowSummaryLabel().x);
    EXPECT_EQ(grandTotal.GetColumnWidth(0), rowSummary.GetColumnWidth(0));
    // Two row-header levels share at least 90, and the column-summary label fits them.
    EXPECT_GE(rowHeader.GetTotalWidth(), vl_CMTModel::kMinimumHeaderWidth);
    EXPECT_GE(rowHeader.GetTotalWidth(), 6 + model.MeasureColumnSummaryLabel().x);
    // Each body column is as wide as the widest of its header, cells and summary.
    for (int32_t c = 0; c < model.GetCellTable().GetColumnCount(); ++c) {
        SCOPED_TRACE(c);
        const double width = model.GetColumnHeaderTable().GetGeometry()->GetColumnWidth(c);
        EXPECT_EQ(model.GetCellTable().GetGeometry()->GetColumnWidth(c), width);
        EXPECT_EQ(model.GetColumnSummaryTable().GetGeometry()->GetColumnWidth(c), width);
        EXPECT_GE(width, model.GetCellLayout().MeasureColumn(c).x);
    }
    const double height = rowHeader.GetRowHeight(0);
    EXPECT_EQ(rowHeader.GetRowHeight(1), height);
    EXPECT_EQ(model.GetCellTable().GetGeometry()->GetRowHeight(1), height);
    EXPECT_EQ(rowSummary.GetRowHeight(1), height);
    EXPECT_EQ(grandTotal.GetRowHeight(0), height);
    EXPECT_EQ(model.GetColumnSummaryTable().GetGeometry()->GetRowHeight(0), height);
    // The labels' words, from the styled texts.
    EXPECT_EQ(model.GetRowSummaryLabel(), (std::vector<qel_CString>{"Row", "Summary"}));
    EXPECT_EQ(model.GetColumnSummaryLabel(), (std::vector<qel_CString>{"Column Summary"}));
}

TEST_F(VlMTModel, ShowingExpectedCountsRefitsTheColumns)
{
    // "3 (2.4)" needs more room than "3": a table told to show expected counts is fitted
    // again, as it would be after reading, so that what it writes reads back the same.
    model.AppendAttribute(sex, kRows, kLetTheDataDecide);
    model.AppendAttribute(eyes, kColumns, kLetTheDataDecide);
    const qel_CTableGeometry& header = *model.GetColumnHeaderTable().GetGeometry();
    const double plain = header.GetColumnWidth(0);
    model.SetShowExpectedCounts(true);
    EXPECT_GT(header.GetColumnWidth(0), plain);
    EXPECT_GE(header.GetColumnWidth(0), model.GetCellLayout().MeasureColumn(0).x);
    model.SetShowExpectedCounts(false);
    EXPECT_EQ(header.GetColumnWidth(0), plain);
}

TEST_F(VlMTModel, TheDropPromptNeedsRoomOnlyWithoutASource)
{
    vl_CMTModel fresh(nullptr, true);
    fresh.AttachAnalysis();
    EXPECT_EQ(vl_CMTModel::GetDropPromptText(), "Drop an attribute here");
    const qel_CPoint prompt = qel_CGraphicsContext::MeasureStringOffscreen("Drop an attribute here", GetDefaultTextFont());
    EXPECT_EQ(Size(fresh.GetDropPromptSize()), Size(qel_CPoint(38 + 2 + prompt.x, std::max(20.0, prompt.y))));
    EXPECT_EQ(fresh.GetBaseHeaderWidth(), 38 + 2 + prompt.x);
    // With a source the prompt is gone and the header width is the standard one.
    EXPECT_EQ(Size(model.GetDropPromptSize()), "38x20");
    EXPECT_EQ(model.GetBaseHeaderWidth(), 90);
    // The chi-square tables show no prompts.
    vl_CMTModel test(nullptr, false);
    EXPECT_EQ(Size(test.GetDropPromptSize()), "0x0");
}

TEST_F(VlMTModel, APreferredTextSizeChangeRefitsTheHeaders)
{
    vl_CAppPreferences preferences;
    vl_CMTModel sized(nullptr, true, &preferences);
    sized.AttachAnalysis();
    sized.SourceNodeChanged(&source);
    sized.AppendAttribute(height, kRows, 0);
    EXPECT_EQ(sized.GetBaseHeaderWidth(), 90.0 * 11 / 14);
    ASSERT_TRUE(preferences.SetTextSize(28));
    preferences.Notify(vl_CAppPreferences::kChangedMessage);
    EXPECT_EQ(sized.GetBaseHeaderWidth(), 180);
    EXPECT_GE(sized.GetRowHeaderTable().GetGeometry()->GetTotalWidth(), 180);
}

TEST_F(VlMTModel, SelectionKindsAndSelectedCasesReachTheViews)
{
    model.AppendAttribute(sex, kRows, kLetTheDataDecide);
    vl_CNotificationRecorder recorder(&model, {"MTas", "Tslc"});
    vl_CNotificationRecorder shared(&model.GetSharedLayout(), {"ATsc"});
    model.GetSharedLayout().SetSelectionKind(2);
    EXPECT_EQ(shared.log, (Strings{"ATsc"}));
    model.GetSharedLayout().SetAttributeFlag(0, kRows, true);
    EXPECT_FALSE(model.IsAttributeSelectionEmpty());
    model.RemoveSelectedAttribute();
    EXPECT_FALSE(model.IsAxisOccupied(kRows));
    EXPECT_TRUE(model.IsAttributeSelectionEmpty()) << "the flags follow the attributes";
    // Clearing the cell selection for the kind tells of the cases first, then the kind.
    EXPECT_EQ(recorder.log, (Strings{"Tslc", "MTas"}));
    // Cases selected elsewhere (the test source tells nothing itself) make the table's
    // selection a cell selection.
    model.AppendAttribute(eyes, kColumns, kLetTheDataDecide);
    recorder.log.clear();
    model.GetAnalysis()->SelectAllCases(false);
    model.GetAnalysis()->Notify(qel_FourChar("Tslc"));
    EXPECT_EQ(model.GetSharedLayout().GetSelectionKind(), 3);
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.front(), "MTas");
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "MTas"), 1);
    EXPECT_EQ(recorder.log.back(), "Tslc");
}

TEST_F(VlMTModel, TheHeaderSelectionsStreamAnEmptyLayerOverTheRangeSelection)
{
    // The column-header selection: its own empty 'MTch' layer, then the range
    // selection's 'TbRS' (four none values) and the empty helper layers.
    const qel_Bytes bytes = qel_WrittenBytes(*model.GetColumnHeaderTable().GetSelection());
    EXPECT_EQ(bytes, qel_HexBytes("0000 0004 'TbHl' 0000 'TbSl' 0000 'TbRS' 0010 'MTch' 0000"
                                  "8000 0000 8000 0000 8000 0000 8000 0000"));
    // The others differ only in the last layer's id.
    qel_Bytes rows = bytes;
    std::copy_n("MTrh", 4, rows.begin() + 22);
    EXPECT_EQ(qel_WrittenBytes(*model.GetRowHeaderTable().GetSelection()), rows);
    qel_Bytes body = bytes;
    std::copy_n("MTsl", 4, body.begin() + 22);
    EXPECT_EQ(qel_WrittenBytes(*model.GetCellTable().GetSelection()), body);
}

#include "vl_CCollection.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CFormula.h"
#include "vl_CollectionFormulaTestSupport.h"

namespace {

// A typed value of a collection's x (1 to 6) reaches the summary table of the mean of x,
// or of a formula over x, once: the analysis and the model each hear one 'Ccvl', and the
// cell shows the value computed afresh.
TEST_F(vl_CSummaryTest, OneTypedValueReachesTheSummaryTableOnce)
{
    struct SRow {
        const char* name;
        const char* caseFormula;
        double cell; // x becomes 1, 2, 3, 10, 5, 6: mean 4.5
    };
    const SRow rows[] = {
        {"plain values", "", 4.5},
        {"a case formula over x", "2*x", 9},
        {"a formula of all cases", "x - mean(x)", 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CollectionTest::RegisterFunctions();
        vl_CCollection collection;
        const vl_CAttributeReference x = vl_CollectionTest::AdoptNumbers(collection, "x", {1, 2, 3, 4, 5, 6});
        vl_CAttributeReference shown = x;
        if (*row.caseFormula != '\0')
            shown = vl_CollectionTest::SetAttributeFormula(collection, "d", row.caseFormula);
        vl_CMTModel model{nullptr, true};
        model.AttachAnalysis();
        model.SourceNodeChanged(&collection);
        model.AppendAttribute(shown, kColumns, kLetTheDataDecide);
        model.GetAnalysis()->InsertFormula(0, *vl_CollectionTest::TypedFormula("mean()"));

        vl_CDeliveryCounter counter({kNotifyCaseValuesChanged});
        collection.SetNumber(3, x, 10);
        EXPECT_EQ(counter.To(model.GetAnalysis()), 1) << "analysis";
        EXPECT_EQ(counter.To(&model), 1) << "model";
        // The cells' origins and whatever else the analysis tells hear it once as well.
        for (const auto& [receiver, count] : counter.Receivers())
            EXPECT_EQ(count, 1) << typeid(*receiver).name();
        vl_CDataElement value;
        model.GetAnalysis()->GetCellValue(qel_STableCell(0, 0), 0, value);
        EXPECT_NEAR(value.GetReal(), row.cell, 1e-12);
    }
}

} // namespace

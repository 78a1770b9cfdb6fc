// The summary-table model: the six linked tables' counts as the analysis changes, widths
// and heights passed from the headers to the body, the attribute kind chosen from the
// data, batches mirrored on the tables, and its 'MTmd' layer.
#include "vl_CMTModel.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableHelper.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_NotificationRecorder.h"
#include "vl_SummaryTestSupport.h"

#include <functional>
#include <memory>
#include <string>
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
    for (int32_t c = 0; c < 5; ++c)
        header.SetRawColumnWidth(c, 100 + c, false);
    // Announced for columns 2 to 4 only: the others keep their widths.
    model.GetColumnHeaderTable().NotifyChange(kTableColumnWidthsChanged, 2, 3, 0);
    for (int32_t c = 0; c < 5; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(body.GetRawColumnWidth(c), c >= 2 ? 100 + c : 70);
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
    model.GetColumnHeaderTable().GetGeometry()->SetRawColumnWidth(1, 123, true);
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
    EXPECT_EQ(read.GetCellTable().GetGeometry()->GetRawColumnWidth(1), 123);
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

#include "vl_CNtigramAnalysisEngine.h"

#include "qel_ExpectThrow.h"
#include "vl_AnalysisTestSupport.h"
#include "vl_COperand.h"
#include "vl_DistributionTestSupport.h"

#include <cmath>
#include <memory>

namespace {

// An n-tigram of x, split by the texts of g; without g one cell holds every value.
class VlNtigramAnalysisEngine : public vl_LSplitEngineTest<vl_CNtigramAnalysisEngine> {
protected:
    // The boundaries of the cell's groups after a walk.
    std::vector<double> Boundaries(int32_t cell = 0)
    {
        vl_CBinRecorder bins;
        engine->DoToEachBin(bins);
        std::vector<double> out;
        for (const vl_SVisitedBin& bin : bins.bins) {
            if (bin.cell != cell)
                continue;
            if (out.empty())
                out.push_back(bin.lower);
            out.push_back(bin.upper);
        }
        return out;
    }

    vl_COperandNameResources names;
};

void ExpectEach(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "at " << i;
}

} // namespace

TEST_F(VlNtigramAnalysisEngine, StartsWithOneCellOfFiveGroups)
{
    Use({});
    const vl_COperand& operand = engine->GetGroupCountOperand();
    EXPECT_EQ(operand.GetName(), "numBins");
    EXPECT_EQ(operand.GetInternalName(), "numBins");
    EXPECT_EQ(operand.GetHelpID(), 0x2009);
    EXPECT_TRUE(operand.IsNumberRequired());
    EXPECT_EQ(engine->GetGroupCount(), 5);
    EXPECT_EQ(engine->GetNtigramCellCount(), 1);
    EXPECT_EQ(engine->GetCellGroupCount(0), 5);
    EXPECT_TRUE(std::isnan(engine->GetBinBoundary(0, 0, 1)));
    EXPECT_TRUE(std::isnan(engine->GetBinBoundary(0, 5, 1)));
}

// Values 1 ... 10 (in another order) in quintiles: positions 1, 2.5, 4.5, 6.5, 8.5, 10.
TEST_F(VlNtigramAnalysisEngine, QuintileBoundariesAndEqualAreas)
{
    Use({7, 2, 9, 1, 10, 4, 3, 8, 6, 5});
    ExpectEach(Boundaries(), {1, 2.5, 4.5, 6.5, 8.5, 10});
    vl_CBinRecorder bins;
    engine->DoToEachBin(bins);
    ExpectEach(bins.Heights(), {2 / 1.5, 1, 1, 1, 2 / 1.5});
    for (const vl_SVisitedBin& bin : bins.bins)
        EXPECT_DOUBLE_EQ(bin.height * (bin.upper - bin.lower), 2.0);
    EXPECT_EQ(engine->GetBinCount(0, 3), 2);
    EXPECT_EQ(engine->GetBinBoundary(0, 1, 1), 2.5);
    EXPECT_EQ(engine->GetBinBoundary(0, 1, 2), 4.5);
    EXPECT_TRUE(std::isnan(engine->GetBinBoundary(0, 1, 3)));
    EXPECT_TRUE(std::isnan(engine->GetBinBoundary(1, 0, 1)));

    double minimum = 0, maximum = 0;
    bool whole = true;
    engine->GetRange(0, minimum, maximum, whole);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 10);
    EXPECT_FALSE(whole);
    engine->GetRange(1, minimum, maximum, whole);
    EXPECT_EQ(minimum, 0);
    EXPECT_DOUBLE_EQ(maximum, 2 / 1.5);
}

// Values 1 ... 10 in thirds: the 4th case starts in group 0 with 1/3 of itself, the 7th in
// group 1 with 2/3; each group holds 10/3 cases.
TEST_F(VlNtigramAnalysisEngine, CasesOnABoundaryAreSplitInProportion)
{
    //   case 0  1  2  3  4  5  6  7  8  9
    Use({10, 4, 1, 7, 2, 9, 3, 8, 5, 6});
    engine->SetGroupCount(3);
    EXPECT_EQ(engine->GetGroupCount(), 3);
    ASSERT_EQ(Boundaries().size(), 4u);

    // Selecting the straddling cases shows their parts in the groups' selected weights.
    source->SelectCases(1, true, 1); // value 4
    source->SelectCases(3, true, 1); // value 7
    vl_CBinRecorder bins;
    engine->DoToEachBin(bins);
    ASSERT_EQ(bins.bins.size(), 3u);
    const double weights[] = {1.0 / 3, 2.0 / 3 + 2.0 / 3, 1.0 / 3};
    for (size_t j = 0; j < 3; ++j) {
        const vl_SVisitedBin& bin = bins.bins[j];
        EXPECT_NEAR(bin.selected * (bin.upper - bin.lower), weights[j], 1e-12) << "group " << j;
        EXPECT_NEAR(bin.height * (bin.upper - bin.lower), 10.0 / 3, 1e-12) << "group " << j;
    }

    // A straddling case belongs to the group it starts in.
    source->ClearSelection();
    engine->SelectCasesInGroup(0, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true, false, true, false, true, false, false, false}));
    engine->SelectCasesInGroup(0, 1);
    engine->DeselectCasesInGroup(0, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, true, false, false, false, false, true, true}));
    qel_CIndexSet cases;
    engine->CollectCasesInGroup(0, 2, cases);
    EXPECT_EQ(cases.GetCount(), 3);
    EXPECT_TRUE(cases.Contains(0));
    engine->SelectCasesInGroup(4, 0);
    EXPECT_EQ(source->CountSelected(), 3);
}

TEST_F(VlNtigramAnalysisEngine, FewValuesLowerTheGroupCountOfTheirCell)
{
    //   a  a  a  b  b  b  b  b  b  b  b  b  b
    Use({1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {"a", "a", "a", "b", "b", "b", "b", "b", "b", "b", "b", "b", "b"});
    vl_CBinRecorder bins;
    engine->DoToEachBin(bins);
    EXPECT_EQ(engine->GetNtigramCellCount(), 2);
    EXPECT_EQ(engine->GetCellGroupCount(0), 3);
    EXPECT_EQ(engine->GetCellGroupCount(1), 5);
    // The engine's k stays 5: the small cell answers 3/5 while each group holds one case.
    EXPECT_DOUBLE_EQ(engine->GetBinCount(0, 0), 0.6);
    EXPECT_EQ(bins.Heights(0).size(), 3u);
    // Asking for more groups than the smallest cell has gives it that many.
    engine->SetGroupCount(8);
    EXPECT_EQ(engine->GetGroupCount(), 3);
    EXPECT_EQ(engine->GetCellGroupCount(1), 3);

    // A single value: one group of width 1 around it.
    Use({4});
    ExpectEach(Boundaries(), {3.5, 4.5});
    vl_CBinRecorder one;
    engine->DoToEachBin(one);
    EXPECT_EQ(one.Heights(), (std::vector<double>{1}));
    EXPECT_EQ(engine->GetCellGroupCount(0), 1);
}

// Drags and counts from formulas: each asks for a count that is then held to 1 ... the
// smallest number of cases in a cell.
TEST_F(VlNtigramAnalysisEngine, GroupCountFollowsDragsAndTheOperand)
{
    Use({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ExpectEach(Boundaries(), {1, 2.5, 4.5, 6.5, 8.5, 10});
    struct SRow {
        const char* name;
        int32_t group, edge;
        double x;
        int32_t expected;
    };
    const SRow rows[] = {
        {"lower edge to the right", 1, 1, 3, 6},    {"lower edge to the left", 1, 1, 2, 4},
        {"upper edge to the left", 1, 2, 4, 6},     {"upper edge to the right", 1, 2, 5, 4},
        {"no move", 1, 1, 2.5, 5},                  {"another edge", 1, 3, 7, 5},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        engine->SetGroupCount(5);
        Boundaries();
        int32_t group = row.group;
        engine->DragGroupBoundary(0, &group, row.edge, row.x);
        EXPECT_EQ(engine->GetGroupCount(), row.expected);
        EXPECT_EQ(engine->GetCellGroupCount(0), row.expected);
    }

    vl_CEngineRecorder recorder(engine.get());
    engine->SetGroupCount(0);
    EXPECT_EQ(engine->GetGroupCount(), 1);
    EXPECT_EQ(recorder.log, (vl_Log{"Aech"}));
    engine->ChangeGroupCount(INT32_MAX);
    EXPECT_EQ(engine->GetGroupCount(), 10);
    engine->ResetGroupCount();
    EXPECT_EQ(engine->GetGroupCount(), 5);
    engine->SetValueAxisLocked(true);
    engine->SetGroupCount(3);
    engine->ResetGroupCount();
    EXPECT_EQ(engine->GetGroupCount(), 3);

    // The operand set by a formula: within range, far beyond it, and refused.
    for (const auto& [value, expected] : {std::pair{4.0, 4}, {1e12, 10}, {-1e12, 1}, {kNA, 1}}) {
        SCOPED_TRACE(value);
        engine->GetGroupCountOperand().SetNumericValue(value);
        EXPECT_EQ(engine->GetGroupCount(), expected);
        EXPECT_EQ(static_cast<int32_t>(Boundaries().size()), expected + 1);
    }
}

TEST_F(VlNtigramAnalysisEngine, WithoutCasesThereAreNoCells)
{
    Use({kNA});
    source->RemoveCases(0, 1);
    vl_CBinRecorder bins;
    engine->DoToEachBin(bins);
    EXPECT_TRUE(bins.bins.empty());
    EXPECT_EQ(engine->GetNtigramCellCount(), 0);
    int32_t cell = 3, group = 3;
    vl_CBinHolding any(0);
    EXPECT_FALSE(engine->FindBin(&cell, &group, any));
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(group, -1);
    double minimum = 0, maximum = 0;
    bool whole = true;
    engine->GetRange(0, minimum, maximum, whole);
    EXPECT_EQ(minimum, std::numeric_limits<double>::infinity());
    EXPECT_EQ(maximum, -std::numeric_limits<double>::infinity());
    engine->GetRange(1, minimum, maximum, whole);
    EXPECT_EQ(maximum, 0);

    // Cases come back: a fresh cell takes the engine's k, lowered to its 4 values.
    source->InsertCases(0, 4, 0);
    for (int32_t i = 0; i < 4; ++i)
        source->SetNumber(i, source->x, i + 1);
    const std::vector<double> boundaries = Boundaries();
    ASSERT_EQ(boundaries.size(), 5u);
    EXPECT_EQ(boundaries.front(), 1);
    EXPECT_EQ(boundaries.back(), 4);
    EXPECT_EQ(engine->GetGroupCount(), 5);
    vl_CBinHolding atThree(boundaries[3]);
    EXPECT_TRUE(engine->FindBin(&cell, &group, atThree));
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(group, 3);
}

TEST_F(VlNtigramAnalysisEngine, ANotificationBatchGivesOneRecomputation)
{
    Use({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Boundaries();
    EXPECT_TRUE(engine->IsUpToDate());
    source->BeginChangeBatch();
    for (int32_t i = 0; i < 10; ++i)
        source->SetNumber(i, source->x, 10.0 * (i + 1));
    source->EndChangeBatch();
    EXPECT_FALSE(engine->IsUpToDate());
    ExpectEach(Boundaries(), {10, 25, 45, 65, 85, 100});
    EXPECT_TRUE(engine->IsUpToDate());
}

// Through the engine archiver: layers 'anen', 'Acel', 'anuv', 'Adis' (empty) and 'annt'.
TEST_F(VlNtigramAnalysisEngine, StreamsThroughTheArchiver)
{
    Use({1, 2, 3, 4, 5, 6, 7, 8}, {"a", "b", "a", "b", "a", "b", "a", "b"});
    engine->SetGroupCount(4);
    Boundaries();
    const std::string header = "'annt' 0000 0005 'anen' 0002 'Acel' 0004 'anuv' 0000 'Adis' 0000 'annt' ";
    const qel_Bytes archived = qel_HexBytes(header + "000C  00 00  00000001  00000002 00000004 00000004");
    EXPECT_EQ(vl_ArchivedEngineBytes(*engine), archived);

    struct SRow {
        const char* name;
        qel_Bytes bytes;
        std::vector<int32_t> groupCounts;
        int32_t operand;
    };
    const SRow rows[] = {
        {"as written", archived, {4, 4}, 4},
        {"no cells", qel_HexBytes(header + "0004  00 00  00000001  00000000"), {}, 5},
        // A stored k decides no allocation: the groups are made when the cell computes.
        {"huge k", qel_HexBytes(header + "0008  00 00  00000001  00000001 7FFFFFFF"), {INT32_MAX}, INT32_MAX},
        {"k below 1", qel_HexBytes(header + "0008  00 00  00000001  00000001 FFFFFFFD"), {1}, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<vl_CAnalysisEngine> read = vl_ReadArchivedEngine(row.bytes, this);
        auto* ntigram = dynamic_cast<vl_CNtigramAnalysisEngine*>(read.get());
        ASSERT_NE(ntigram, nullptr);
        EXPECT_EQ(ntigram->GetSplitRole(), 1);
        EXPECT_EQ(ntigram->GetNtigramCellCount(), static_cast<int32_t>(row.groupCounts.size()));
        for (size_t i = 0; i < row.groupCounts.size(); ++i)
            EXPECT_EQ(ntigram->GetCellGroupCount(static_cast<int32_t>(i)), row.groupCounts[i]);
        EXPECT_EQ(ntigram->GetGroupCount(), row.operand);
    }

    // A stored k far beyond the data computes with the cell's values.
    const qel_Bytes huge = qel_HexBytes(header + "0008  00 00  00000001  00000001 7FFFFFFF");
    vl_CNtigramAnalysisEngine onNode(nullptr);
    onNode.SetAttributes({{0, source->x, false}});
    onNode.SetCategoryEngine(1, groups.get());
    qel_CInterchangeDataSink readSink(huge.data() + 4, static_cast<int32_t>(huge.size()) - 4);
    qel_CReadStream in(readSink, true);
    onNode.Read(in);
    onNode.SetCaseDataNode(source.get());
    groups->SetAttribute(vl_CAttributeReference());
    vl_CBinRecorder bins;
    onNode.DoToEachBin(bins);
    EXPECT_EQ(bins.bins.size(), 8u);

    // A cell count beyond the layer's bytes is refused before anything is made.
    const qel_Bytes beyond = qel_HexBytes(header + "0008  00 00  00000001  7FFFFFFF 00000005");
    qel_CInterchangeDataSink beyondSink(beyond.data(), static_cast<int32_t>(beyond.size()));
    qel_CReadStream beyondIn(beyondSink, true);
    QEL_EXPECT_THROW_MSG(vl_CAnalysisEngineArchiver::Read(beyondIn, this), qel_XFormatError,
                         "n-tigram layer: 2147483647 cells need 8589934588 bytes, 4 left");
}

#include "vl_CFreqDistAnalysisEngine.h"

#include "vl_AnalysisTestSupport.h"
#include "vl_COperand.h"
#include "vl_DistributionTestSupport.h"
#include "vl_UBinning.h"
#include "qel_CIndexSet.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Counts its computations, to show when the bins are rebuilt.
class CCountingEngine : public vl_CFreqDistAnalysisEngine {
public:
    using vl_CFreqDistAnalysisEngine::vl_CFreqDistAnalysisEngine;
    int32_t computations = 0;

protected:
    void ComputeDistribution() override
    {
        ++computations;
        vl_CFreqDistAnalysisEngine::ComputeDistribution();
    }
};

// A frequency distribution of x, split by the texts of g; without g one cell holds every
// value.
class VlFreqDistAnalysisEngine : public vl_LSplitEngineTest<CCountingEngine> {
protected:
    // The counts of the cell's bins.
    std::vector<double> Counts(int32_t cell = 0)
    {
        std::vector<double> counts;
        vl_CBinRecorder bins;
        engine->DoToEachBin(bins);
        for (const vl_SVisitedBin& bin : bins.bins) {
            if (bin.cell == cell)
                counts.push_back(engine->GetBinCount(cell, bin.bin));
        }
        return counts;
    }

    vl_COperandNameResources names;
};

} // namespace

TEST_F(VlFreqDistAnalysisEngine, OperandsAreNamedAndTakeFiniteNumbersOnly)
{
    Use({1, 2});
    vl_COperand& width = engine->GetWidthOperand();
    vl_COperand& alignment = engine->GetAlignmentOperand();
    EXPECT_EQ(width.GetName(), "binWidth");
    EXPECT_EQ(width.GetInternalName(), "binWidth");
    EXPECT_EQ(width.GetHelpID(), 0x2007);
    EXPECT_EQ(alignment.GetName(), "binAlignmentPosition");
    EXPECT_EQ(alignment.GetHelpID(), 0x2008);
    EXPECT_TRUE(width.IsNumberRequired());
    EXPECT_EQ(width.GetNumericValue(), 1.0);
    EXPECT_EQ(alignment.GetNumericValue(), 0.0);
    EXPECT_EQ(engine->GetBinCountSetting(), 10);
    EXPECT_EQ(engine->GetHeightScale(), 0);
    EXPECT_FALSE(engine->AreBinsDefined());
    EXPECT_FALSE(engine->IsValueAxisLocked());
}

// The automatic grid of the data as the engine shows it after its first computation:
// whole numbers, a fractional spread, whole numbers far apart, one repeated value
// (fractional and whole), negative data.
TEST_F(VlFreqDistAnalysisEngine, ChoosesTheGridAutomaticallyUntilItIsSet)
{
    struct SRow {
        const char* name;
        std::vector<double> values;
        double alignment, width;
        std::vector<double> counts;
    };
    const SRow rows[] = {
        {"0 1 1 2", {0, 1, 1, 2}, -0.5, 1, {1, 2, 1, 0}},
        {"1.5 4 9.25", {1.5, 4, 9.25}, 1.25, 0.5, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"0 and 10", {0, 10}, -0.5, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"all 2.5", {2.5, 2.5, 2.5}, 2.4, 0.2, {3}},
        {"all 3", {3, 3}, 2.5, 1, {2}},
        // Width 0.2 from -3.5, moved up by one width to the last boundary not above -3.2.
        {"negative", {-3.2, -1.1}, -3.3, 0.2, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use(row.values);
        EXPECT_DOUBLE_EQ(engine->GetBinAlignment(), row.alignment);
        EXPECT_DOUBLE_EQ(engine->GetBinWidth(), row.width);
        EXPECT_TRUE(engine->AreBinsDefined());
        if (!row.counts.empty()) {
            EXPECT_EQ(Counts(), row.counts);
        }
        EXPECT_LT(engine->GetBinAlignment(), *std::min_element(row.values.begin(), row.values.end()) + 1e-12);
    }
    // 9.25 lies on the lower boundary of bin 16 and is counted there.
    Use({1.5, 4, 9.25});
    EXPECT_DOUBLE_EQ(engine->GetBinBoundary(0, 16, 1), 9.25);
    EXPECT_EQ(engine->GetBinCount(0, 16), 1);
    EXPECT_EQ(engine->GetBinCount(0, 17), 0);
    EXPECT_EQ(engine->GetBinCount(1, 0), 0);
    EXPECT_EQ(engine->GetBinBoundary(0, 3, 2), engine->GetBinBoundary(0, 4, 1));
    EXPECT_EQ(engine->GetBinBoundary(0, 3, 7), 1.25);
}

TEST_F(VlFreqDistAnalysisEngine, SetGridIsKeptAndMovedByWholeWidthsToCoverTheData)
{
    Use({0, 4, 10});
    engine->SetBinAlignment(0);
    engine->SetBinWidth(3);
    EXPECT_EQ(engine->GetBinAlignment(), 0);
    EXPECT_EQ(engine->GetBinWidth(), 3);
    EXPECT_EQ(Counts(), (std::vector<double>{1, 1, 0, 1, 0}));

    // The phase is kept: alignment 1 moves back by one width to cover 0.
    engine->SetBinAlignment(1);
    EXPECT_EQ(engine->GetBinAlignment(), -2);
    EXPECT_EQ(Counts(), (std::vector<double>{1, 0, 1, 0, 1}));

    // Data reaching further: more bins; data below the grid: the grid moves down.
    source->SetNumber(2, source->x, 20);
    EXPECT_EQ(engine->GetBinAlignment(), -2);
    EXPECT_EQ(Counts().size(), 9u);
    source->SetNumber(0, source->x, -5);
    EXPECT_EQ(engine->GetBinAlignment(), -5);
    EXPECT_EQ(engine->GetBinWidth(), 3);
    EXPECT_EQ(Counts().size(), 10u);

    // A width set by a formula through the operand, before any grid was chosen, fixes the
    // grid as it stands.
    Use({0, 4, 10});
    engine->GetWidthOperand().SetNumericValue(5);
    EXPECT_TRUE(engine->AreBinsDefined());
    EXPECT_EQ(engine->GetBinWidth(), 5);
    EXPECT_EQ(engine->GetBinAlignment(), 0);
    EXPECT_EQ(Counts(), (std::vector<double>{2, 0, 1}));
    // After automatic binning (width 1 from -0.5) the new width keeps the phase.
    Use({0, 4, 10});
    EXPECT_EQ(engine->GetBinAlignment(), -0.5);
    engine->GetWidthOperand().SetNumericValue(5);
    EXPECT_EQ(engine->GetBinAlignment(), -0.5);
    EXPECT_EQ(Counts(), (std::vector<double>{2, 0, 1, 0}));
}

// The counts of a computation, which takes range and counts from one walk, against the bin
// rule applied value by value: several cells, a selection, values that are not finite,
// values on boundaries, and grids chosen automatically, set, and moved by data changes.
TEST_F(VlFreqDistAnalysisEngine, CountsEveryValueByTheBinRule)
{
    std::vector<double> x;
    std::vector<std::string> g;
    for (int32_t i = 0; i < 400; ++i) {
        x.push_back(i % 37 == 0 ? kNA : (i % 41 == 0 ? kInf : -3.3 + 0.1 * (i % 97)));
        g.push_back(i % 3 == 0 ? "a" : (i % 3 == 1 ? "b" : "c"));
    }
    Use(x, g);
    qel_CIndexSet selection;
    for (int32_t i = 0; i < 400; i += 7)
        selection.Add(i);
    source->SetSelection(selection);
    const auto expectRule = [&](const char* name) {
        SCOPED_TRACE(name);
        vl_CBinRecorder bins;
        engine->DoToEachBin(bins);
        const double alignment = engine->GetBinAlignment();
        const double width = engine->GetBinWidth();
        const int32_t binCount = engine->GetBinCountSetting();
        std::vector<std::vector<double>> counts(3, std::vector<double>(static_cast<size_t>(binCount)));
        std::vector<std::vector<double>> selected = counts;
        int32_t counted = 0;
        for (int32_t i = 0; i < source->GetCaseCount(); ++i) {
            const double value = source->GetNumber(i, source->x);
            const std::optional<int32_t> k = vl_UBinning::GetBinIndex(alignment, width, value);
            if (!std::isfinite(value) || !k || *k < 0 || *k >= binCount)
                continue;
            const auto cell = static_cast<size_t>(i % 3);
            counts[cell][static_cast<size_t>(*k)] += 1;
            selected[cell][static_cast<size_t>(*k)] += source->IsSelected(i) ? 1 : 0;
            ++counted;
        }
        ASSERT_EQ(bins.bins.size(), 3u * static_cast<size_t>(binCount));
        int32_t total = 0;
        for (const vl_SVisitedBin& bin : bins.bins) {
            const auto cell = static_cast<size_t>(bin.cell);
            const auto j = static_cast<size_t>(bin.bin);
            EXPECT_EQ(bin.height, counts[cell][j]) << "cell " << bin.cell << ", bin " << bin.bin;
            EXPECT_EQ(bin.selected, selected[cell][j]) << "cell " << bin.cell << ", bin " << bin.bin;
            total += static_cast<int32_t>(bin.height);
        }
        EXPECT_EQ(total, counted);
        EXPECT_GT(counted, 300);
    };
    expectRule("automatic grid");
    engine->SetBinWidth(0.1); // every value on a boundary or within rounding of one
    expectRule("width 0.1");
    engine->SetBinAlignment(-0.05);
    expectRule("width 0.1, moved by half a width");
    source->SetNumber(5, source->x, -7.25); // the grid moves down and grows
    expectRule("data below the grid");
    source->SetNumber(5, source->x, 1.0);
    engine->SetBinWidth(1.0 / 3);
    expectRule("width 1/3");
    source->SetNumber(5, source->x, 1e6); // too many bins: automatic grid again
    expectRule("data far above the grid");
}

TEST_F(VlFreqDistAnalysisEngine, RefusesWidthsThatAreNotFiniteAndAboveZero)
{
    Use({0, 1, 1, 2});
    EXPECT_EQ(engine->GetBinWidth(), 1);
    vl_CNotificationRecorder recorder(engine.get(), {"Aech", "NVvc"});
    for (const double width : {0.0, -1.0, kNA, kInf, -kInf}) {
        SCOPED_TRACE(width);
        engine->SetBinWidth(width);
        EXPECT_EQ(engine->GetBinWidth(), 1);
    }
    engine->SetBinAlignment(kNA);
    EXPECT_EQ(engine->GetBinAlignment(), -0.5);
    EXPECT_TRUE(recorder.log.empty());

    // The operand refuses what is no finite number without defining the grid ...
    Use({0, 1, 1, 2});
    engine->GetWidthOperand().SetNumericValue(kNA);
    EXPECT_FALSE(engine->AreBinsDefined());
    // ... and a width of 0 or below that a formula gives it is replaced by the automatic one.
    for (const double width : {0.0, -2.0}) {
        SCOPED_TRACE(width);
        engine->GetWidthOperand().SetNumericValue(width);
        EXPECT_EQ(engine->GetBinWidth(), 1);
        EXPECT_EQ(Counts(), (std::vector<double>{1, 2, 1, 0}));
    }
}

// Counts outside 1 ... 1000, and grids that rounding spoils, never recurse into automatic
// binning without end; every value still has a bin.
TEST_F(VlFreqDistAnalysisEngine, BinCountsOutsideTheLimitsFallBackToAutomaticBinning)
{
    Use({0, 1, 1, 2});
    vl_CNotificationRecorder recorder(engine.get(), {"NBch"});
    engine->SetBinCount(5);
    EXPECT_EQ(engine->GetBinCountSetting(), 5);
    EXPECT_EQ(recorder.log, (vl_Log{"NBch"}));
    engine->SetBinCount(5);
    EXPECT_EQ(recorder.log.size(), 1u);
    for (const double count : {0.0, -3.0, 1001.0, kNA, 1e300}) {
        SCOPED_TRACE(count);
        engine->SetBinWidth(0.25);
        engine->SetBinCount(count);
        EXPECT_EQ(engine->GetBinWidth(), 1);
        EXPECT_EQ(engine->GetBinCountSetting(), 4);
    }

    struct SRow {
        const char* name;
        std::vector<double> values;
        int32_t counted;
    };
    const SRow rows[] = {
        {"last digits", {1.0, std::nextafter(1.0, 2.0), std::nextafter(std::nextafter(1.0, 2.0), 2.0)}, 3},
        {"large and close", {1e300, std::nextafter(1e300, 2e300)}, 2},
        {"spread overflows", {-1e308, 1e308}, 0},
        {"tiny width asked", {0, 1e6}, 2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use(row.values);
        if (std::string(row.name) == "tiny width asked")
            engine->SetBinWidth(1e-3);
        EXPECT_EQ(engine->GetCellCaseCount(0), row.counted);
        EXPECT_LE(engine->GetBinCountSetting(), 1000);
        EXPECT_GE(engine->GetBinCountSetting(), 1);
    }
}

// Counts 2, 6, 2 (and an empty fourth bin) of width 0.5 in every height scale.
TEST_F(VlFreqDistAnalysisEngine, HeightsAndTheirRangeFollowTheHeightScale)
{
    Use({0.1, 0.2, 0.6, 0.6, 0.7, 0.7, 0.8, 0.8, 1.1, 1.2});
    engine->SetBinAlignment(0);
    engine->SetBinWidth(0.5);
    struct SRow {
        int32_t scale;
        std::vector<double> heights;
        double maximum;
        bool whole;
    };
    const SRow rows[] = {
        {0, {2, 6, 2, 0}, 6, true},
        {1, {0.4, 1.2, 0.4, 0}, 1.2, false},
        {2, {0.2, 0.6, 0.2, 0}, 0.6, false},
        {3, {20, 60, 20, 0}, 60, false},
    };
    vl_CNotificationRecorder recorder(engine.get(), {"HSsc"});
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.scale);
        engine->SetHeightScale(row.scale);
        vl_CBinRecorder bins;
        engine->DoToEachBin(bins);
        const std::vector<double> heights = bins.Heights();
        ASSERT_EQ(heights.size(), row.heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
            EXPECT_DOUBLE_EQ(heights[i], row.heights[i]);
        double minimum = -1, maximum = -1;
        bool whole = !row.whole;
        engine->GetRange(1, minimum, maximum, whole);
        EXPECT_EQ(minimum, 0);
        EXPECT_DOUBLE_EQ(maximum, row.maximum);
        EXPECT_EQ(whole, row.whole);
    }
    EXPECT_EQ(recorder.log, (vl_Log{"HSsc", "HSsc", "HSsc"}));

    double minimum = 7, maximum = 7;
    bool whole = true;
    engine->GetRange(0, minimum, maximum, whole);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 2);
    EXPECT_FALSE(whole);
    engine->GetRange(2, minimum, maximum, whole);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 2);
}

TEST_F(VlFreqDistAnalysisEngine, DragOfABoundaryReshapesTheGrid)
{
    Use({0, 3, 5, 9.5});
    engine->SetBinAlignment(0);
    engine->SetBinWidth(1);
    EXPECT_EQ(Counts().size(), 11u);
    vl_CEngineRecorder recorder(engine.get());
    int32_t bin = 0;
    engine->DragBinBoundary(&bin, 2, 2);
    EXPECT_EQ(engine->GetBinWidth(), 2);
    EXPECT_EQ(engine->GetBinAlignment(), 0);
    EXPECT_EQ(bin, 0);
    EXPECT_EQ(Counts(), (std::vector<double>{1, 1, 1, 0, 1, 0}));
    EXPECT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.back(), "Aech");

    // The lower boundary of bin 2 ([4, 6)) moved to 5: width 1, the new boundary at 5 is
    // the anchor and the lower boundary of bin 5.
    bin = 2;
    engine->DragBinBoundary(&bin, 1, 5);
    EXPECT_EQ(engine->GetBinWidth(), 1);
    EXPECT_EQ(engine->GetBinAlignment(), 0);
    EXPECT_EQ(bin, 5);

    // Another edge, a width beyond the spread + 1, an anchor far from the data: nothing.
    recorder.log.clear();
    for (const auto& [edge, x] : {std::pair{3, 2.0}, {2, 50.0}, {1, 1e300}}) {
        SCOPED_TRACE(edge);
        bin = 1;
        engine->DragBinBoundary(&bin, edge, x);
        EXPECT_EQ(engine->GetBinWidth(), 1);
        EXPECT_EQ(bin, 1);
    }
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(VlFreqDistAnalysisEngine, SelectsTheCasesBehindABar)
{
    //     0  1  2  3  4    5
    Use({0, 1, 1, 2, kNA, 1}, {"a", "a", "a", "a", "a", "b"});
    engine->SelectCasesInBin(0, 1);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true, false, false, false}));
    engine->ToggleCasesInBin(0, 0);
    engine->ToggleCasesInBin(0, 1);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false, false, false}));
    engine->SelectCasesInBin(1, 1);
    engine->DeselectCasesInBin(0, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false, false, true}));
    // Outside the grid: nothing.
    engine->SelectCasesInBin(0, -1);
    engine->SelectCasesInBin(0, 99);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false, false, false, true}));

    // The selected parts of the bars follow the selection.
    vl_CBinRecorder bins;
    engine->DoToEachBin(bins);
    EXPECT_EQ(bins.Selected(1), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(bins.Heights(1), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(engine->GetCellCaseCount(0), 4);
    EXPECT_EQ(engine->GetCellCaseCount(1), 1);
    EXPECT_EQ(engine->GetCellCaseCount(2), 0);

    qel_CIndexSet cases;
    engine->CollectCasesInBin(0, 1, cases);
    EXPECT_TRUE(cases.Contains(1));
    EXPECT_TRUE(cases.Contains(2));
    EXPECT_FALSE(cases.Contains(5));
    EXPECT_EQ(cases.GetCount(), 2);
}

TEST_F(VlFreqDistAnalysisEngine, FindsTheBinUnderAPoint)
{
    Use({0, 1, 1, 2}, {"a", "b", "b", "a"});
    int32_t cell = 5, bin = 5;
    vl_CBinHolding atOne(1.2);
    EXPECT_TRUE(engine->FindBin(&cell, &bin, atOne));
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(bin, 1);
    vl_CBinHolding outside(40);
    EXPECT_FALSE(engine->FindBin(&cell, &bin, outside));
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(bin, -1);

    // No values: no cells, nothing found.
    Use({kNA, kNA});
    cell = bin = 5;
    EXPECT_FALSE(engine->FindBin(&cell, &bin, atOne));
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(bin, -1);
    EXPECT_EQ(engine->GetBinCellCount(), 0);
    vl_CBinRecorder bins;
    engine->DoToEachBin(bins);
    EXPECT_TRUE(bins.bins.empty());
}

TEST_F(VlFreqDistAnalysisEngine, ANotificationBatchGivesOneRecomputation)
{
    Use({0, 1, 1, 2});
    EXPECT_EQ(Counts().size(), 4u);
    const int32_t before = engine->computations;
    Counts();
    EXPECT_EQ(engine->computations, before);

    source->BeginChangeBatch();
    for (int32_t i = 0; i < 4; ++i)
        source->SetNumber(i, source->x, 2.0 * i);
    source->SelectCases(0, true, 2);
    source->EndChangeBatch();
    EXPECT_FALSE(engine->IsUpToDate());
    // The grid chosen before is kept (width 1 from -0.5) and reaches further.
    EXPECT_EQ(Counts(), (std::vector<double>{1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(engine->GetBinWidth(), 1);
    EXPECT_EQ(engine->computations, before + 1);
    vl_CBinRecorder bins;
    engine->DoToEachBin(bins);
    EXPECT_EQ(bins.Selected(), (std::vector<double>{1, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(engine->computations, before + 1);
}

TEST_F(VlFreqDistAnalysisEngine, ResetBinsUnlessTheValueAxisIsLocked)
{
    Use({0, 1, 1, 2});
    engine->SetBinWidth(0.5);
    engine->SetValueAxisLocked(true);
    engine->ResetBins();
    EXPECT_EQ(engine->GetBinWidth(), 0.5);
    engine->SetValueAxisLocked(false);
    engine->ResetBins();
    EXPECT_EQ(engine->GetBinWidth(), 1);
    EXPECT_EQ(engine->GetBinAlignment(), -0.5);
}

// Through the engine archiver: layers 'anen', 'Acel', 'anuv', 'Adis' (empty) and 'anfd'.
TEST_F(VlFreqDistAnalysisEngine, StreamsThroughTheArchiver)
{
    Use({0, 1, 1, 2});
    EXPECT_EQ(engine->GetBinCount(0, 1), 2);
    engine->SetHeightScale(3);
    const std::string header = "'anfd' 0000 0005 'anen' 0002 'Acel' 0004 'anuv' 0000 'Adis' 0000 'anfd' ";
    const qel_Bytes archived = qel_HexBytes(header + "0016  00 00  00000001"
                                                     "  BFE0000000000000 3FF0000000000000  00000004"
                                                     "  02 03"); // older readers' scale, scale
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    vl_CAnalysisEngineArchiver::Write(stream, *engine);
    EXPECT_EQ(qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end()), archived);
    EXPECT_EQ(vl_CAnalysisEngineArchiver::GetSize(*engine), static_cast<int32_t>(archived.size()));

    struct SRow {
        const char* name;
        qel_Bytes bytes;
        int32_t scale;
        int32_t binCount;
        bool defined;
    };
    const SRow rows[] = {
        {"as written", archived, 3, 4, true},
        // A layer of an older writer ends after the first scale byte.
        {"older writer", qel_HexBytes(header + "0015  00 00  00000001  BFE0000000000000 3FF0000000000000 "
                                               " 00000004  02"),
         2, 4, true},
        // A stored count outside 1 ... 1000 is never built.
        {"count 0", qel_HexBytes(header + "0016  00 00  00000001  BFE0000000000000 3FF0000000000000 "
                                          " 00000000  00 00"),
         0, 10, false},
        {"count 5000", qel_HexBytes(header + "0016  00 00  00000001  BFE0000000000000 3FF0000000000000 "
                                             " 00001388  00 00"),
         0, 10, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CInterchangeDataSink readSink(row.bytes.data(), static_cast<int32_t>(row.bytes.size()));
        qel_CReadStream in(readSink, true);
        std::unique_ptr<vl_CAnalysisEngine> read = vl_CAnalysisEngineArchiver::Read(in, this);
        auto* histogram = dynamic_cast<vl_CFreqDistAnalysisEngine*>(read.get());
        ASSERT_NE(histogram, nullptr);
        EXPECT_EQ(in.GetBytesLeft(), 0);
        EXPECT_EQ(histogram->GetOwner(), this);
        EXPECT_EQ(histogram->GetSplitRole(), 1);
        EXPECT_EQ(histogram->GetAlignmentOperand().GetNumericValue(), -0.5);
        EXPECT_EQ(histogram->GetWidthOperand().GetNumericValue(), 1);
        EXPECT_EQ(histogram->GetHeightScale(), row.scale);
        EXPECT_EQ(histogram->GetBinCountSetting(), row.binCount);
        EXPECT_EQ(histogram->AreBinsDefined(), row.defined);
        EXPECT_FALSE(histogram->IsUpToDate());
    }

    // Read onto an engine with a node, the bins are counted at once.
    CCountingEngine onNode(nullptr);
    onNode.SetAttributes({{0, source->x, false}});
    onNode.SetCategoryEngine(1, groups.get());
    onNode.SetCaseDataNode(source.get());
    vl_CEngineRecorder recorder(&onNode);
    qel_CInterchangeDataSink readSink(archived.data() + 4, static_cast<int32_t>(archived.size()) - 4);
    qel_CReadStream in(readSink, true);
    onNode.Read(in);
    EXPECT_EQ(recorder.log.back(), "Aech");
    EXPECT_EQ(onNode.GetBinCount(0, 1), 2);
    EXPECT_EQ(onNode.GetBinCountSetting(), 4);
}

// Scrambled copies: the copy, the shuffle of one attribute and its fairness, the choice
// of the attribute as the source changes, and the edge cases of tiny sources.
#include "vl_CScramblerModel.h"

#include "vl_SimulationLayerTestSupport.h"

#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_EngineConstants.h"
#include "vl_CSimulationModel.h"
#include "vl_FormulaTestSupport.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <cmath>
#include <numeric>
#include <array>
#include <map>

namespace {

// Cells mixing tenths, metres, short (inline) and long (heap) texts, empty cells and an
// error value.
std::vector<vl_CDataElement> MixedCells(int32_t count)
{
    const uint16_t metres = vl_FormulaTest::Units().m;
    std::vector<vl_CDataElement> cells(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        vl_CDataElement& cell = cells[static_cast<size_t>(i)];
        switch (i % 5) {
        case 0:
            cell.SetReal(0.1 * i);
            break;
        case 1:
            cell.SetReal(i * 0.5);
            cell.SetUnit(metres);
            break;
        case 2:
            cell.SetString((i % 2 == 0 ? "case " : "the case numbered ") + std::to_string(i));
            break;
        case 3:
            if (i % 2 == 0)
                cell.SetReal(kNaN7);
            break; // else empty
        default:
            cell.SetReal(-1.0 / (i + 1));
        }
    }
    return cells;
}

// The same value: type, unit, text and the bits of a number.
void ExpectSameCell(const vl_CDataElement& a, const vl_CDataElement& b)
{
    ASSERT_EQ(a.GetTypeWord(), b.GetTypeWord());
    ASSERT_EQ(a.GetUnit(), b.GetUnit());
    qel_CString ta, tb;
    a.GetText(ta);
    b.GetText(tb);
    ASSERT_EQ(ta, tb);
    if (a.IsNumeric()) {
        ASSERT_EQ(std::bit_cast<uint64_t>(a.GetReal()), std::bit_cast<uint64_t>(b.GetReal()));
    }
}

class VlScramblerModel : public vl_CSimulationLayerTest {
protected:
    void SetUp() override
    {
        vl_CSimulationLayerTest::SetUp();
        source = &AddCollection("Pairs", Range(8));
        vl_CCollection& cases = Cases(*source);
        vl_CAttributeReference y;
        cases.AddAttribute(y, "y", 0);
        for (int32_t i = 0; i < 8; ++i)
            cases.SetNumber(i, y, 100 + i);
        model = &Derive<vl_CScramblerModel>(*source);
    }
    vl_CCollection& Copy() { return Destination(*model); }
    // A collection of x = 1 .. count and v holding MixedCells(count).
    vl_CCollectionComponent& AddMixedCollection(int32_t count)
    {
        vl_CCollectionComponent& mixed = AddCollection("Mixed", Range(count));
        vl_CCollection& cases = Cases(mixed);
        vl_CAttributeReference v;
        cases.AddAttribute(v, "v", 0);
        const std::vector<vl_CDataElement> cells = MixedCells(count);
        for (int32_t i = 0; i < count; ++i)
            cases.SetValue(i, v, cells[static_cast<size_t>(i)]);
        return mixed;
    }

    vl_CCollectionComponent* source = nullptr;
    vl_CScramblerModel* model = nullptr;
};

} // namespace

// The copy holds every source case; the scrambled attribute's values are a permutation of
// the source's, and every other attribute keeps its values case by case.
TEST_F(VlScramblerModel, ShufflesOneAttributeAndKeepsTheOthers)
{
    EXPECT_EQ(model->GetScrambledAttribute(), "x") << "the first scramblable attribute";
    model->SetScrambledAttribute("y");
    std::vector<std::vector<double>> orders;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        model->Regenerate(0, 0, true);
        EXPECT_EQ(Column(Copy(), "x"), Range(8));
        std::vector<double> y = Column(Copy(), "y");
        orders.push_back(y);
        std::sort(y.begin(), y.end());
        EXPECT_EQ(y, Column(Cases(*source), "y"));
    }
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_EQ(Column(Cases(*source), "x"), Range(8)) << "the source is never touched";
}

// Each of the six orders of three values comes up equally often: a chi-square test of
// 6000 shuffles at a fixed seed, against the 0.999 quantile of chi-square with 5 degrees
// of freedom, qchisq(0.999, 5) = 20.515.
TEST_F(VlScramblerModel, AllOrdersAreEquallyLikely)
{
    vl_CCollection cases;
    vl_CAttributeReference v;
    cases.AddAttribute(v, "v", 0);
    cases.InsertCases(0, 3, 0);
    std::map<std::array<double, 3>, int> seen;
    constexpr int kShuffles = 6000;
    for (int k = 0; k < kShuffles; ++k) {
        for (int32_t i = 0; i < 3; ++i)
            cases.SetNumber(i, v, i);
        vl_CScramblerModel::ScrambleAttribute(cases, v);
        ++seen[{cases.GetNumber(0, v), cases.GetNumber(1, v), cases.GetNumber(2, v)}];
    }
    ASSERT_EQ(seen.size(), 6u);
    double chiSquare = 0;
    for (const auto& [order, count] : seen) {
        const double expected = kShuffles / 6.0;
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 20.515);
}

// The in-place shuffle of a holder's column against the shuffle through cells, from the
// same seed: the same permutation, cell for cell (type, bits and unit), for a numeric
// column, a numeric column in metres, a generic column mixing numbers, texts, empty and
// error values, and a text column; the other column keeps its values.
TEST_F(VlScramblerModel, InPlaceShuffleMakesThePermutationOfTheCellShuffle)
{
    const uint16_t metres = vl_FormulaTest::Units().m;
    const struct {
        const char* name;
        vl_CHomoCaseAttribute::EStorage storage;
        uint16_t unit;
    } rows[] = {
        {"numbers", vl_CHomoCaseAttribute::EStorage::kNumeric, 0},
        {"metres", vl_CHomoCaseAttribute::EStorage::kNumeric, metres},
        {"mixed cells", vl_CHomoCaseAttribute::EStorage::kGeneric, 0},
        {"texts", vl_CHomoCaseAttribute::EStorage::kString, 0},
    };
    constexpr int32_t kCases = 300;
    const auto make = [&](vl_CHomoCaseAttribute::EStorage storage, uint16_t unit) {
        auto array = std::make_unique<vl_CHomoCaseArray>();
        for (const char* name : {"kept", "v"}) {
            std::unique_ptr<vl_CAttribute> column = std::make_unique<vl_CHomoCaseAttribute>(
                array.get(), 0, std::string_view(name) == "kept" ? vl_CHomoCaseAttribute::EStorage::kNumeric : storage);
            column->SetName(name);
            vl_CAttributeReference ref;
            array->GetAttributeList()->AdoptAppend(column, ref);
        }
        array->InsertCases(0, kCases, 0);
        vl_CAttributeReference kept, v;
        array->FindAttribute("kept", kept, false);
        array->FindAttribute("v", v, false);
        vl_CDataElement value;
        for (int32_t i = 0; i < kCases; ++i) {
            array->SetNumber(i, kept, i);
            value.Clear();
            if (storage == vl_CHomoCaseAttribute::EStorage::kString) {
                value.SetString("text " + std::to_string(i));
            } else if (storage == vl_CHomoCaseAttribute::EStorage::kGeneric && i % 4 == 1) {
                value.SetString("case " + std::to_string(i));
            } else if (storage == vl_CHomoCaseAttribute::EStorage::kGeneric && i % 4 == 2) {
                value.SetReal(i % 8 == 2 ? kNaN7 : 0.1 * i);
            } else if (storage != vl_CHomoCaseAttribute::EStorage::kGeneric || i % 4 == 0) {
                value.SetReal(i * 0.5);
                value.SetUnit(unit);
            } // else empty
            array->SetValue(i, v, value);
        }
        return array;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<vl_CHomoCaseArray> throughCells = make(row.storage, row.unit);
        std::unique_ptr<vl_CHomoCaseArray> inPlace = make(row.storage, row.unit);
        std::unique_ptr<vl_CHomoCaseArray> original = make(row.storage, row.unit);
        vl_CAttributeReference v, w, u, kept;
        ASSERT_TRUE(original->FindAttribute("v", u, false));
        ASSERT_TRUE(throughCells->FindAttribute("v", v, false));
        ASSERT_TRUE(inPlace->FindAttribute("v", w, false));
        ASSERT_TRUE(inPlace->FindAttribute("kept", kept, false));
        vl_CRandomGenerator::Get().Seed(11, 12);
        vl_CScramblerModel::ScrambleAttribute(*throughCells, v);
        vl_CRandomGenerator::Get().Seed(11, 12);
        vl_CScramblerModel::ShuffleColumn(*inPlace, w);
        vl_CDataElement a, b;
        bool moved = false;
        for (int32_t i = 0; i < kCases; ++i) {
            SCOPED_TRACE(i);
            throughCells->GetValue(i, v, a, kUnitModeAsStored);
            inPlace->GetValue(i, w, b, kUnitModeAsStored);
            ExpectSameCell(a, b);
            EXPECT_EQ(inPlace->GetNumber(i, kept), i);
            qel_CString ta, tb;
            b.GetText(tb);
            original->GetValue(i, u, a, kUnitModeAsStored);
            a.GetText(ta);
            moved = moved || ta != tb;
        }
        EXPECT_TRUE(moved) << "the shuffle changed the order";
    }
}

// The run is one change batch of the copy in which the scrambled cases are announced once,
// as inserted; the scrambler never animates.
TEST_F(VlScramblerModel, RebuildsTheCopyInOneBatch)
{
    model->SetCount(1);
    vl_CRunRecorder run(model, Copy().AsNotifier());
    model->Regenerate(0, 0, true);
    ASSERT_FALSE(run.log.empty());
    EXPECT_EQ(run.log.front(), "NSbg");
    EXPECT_EQ(run.log.back(), "NSen");
    EXPECT_EQ(run.Without({"NSbg", "NSen"}), (std::vector<std::string>{"Ccin(0,8)"}));
    EXPECT_EQ(Copy().GetCaseCount(), 8) << "the count of the settings is not used";
    // A second run replaces the copy: the old cases go first.
    run.Clear();
    model->Regenerate(0, 0, true);
    EXPECT_EQ(run.Without({"NSbg", "NSen"}), (std::vector<std::string>{"Ccrm(0,8)", "Ccin(0,8)"}));
}

// Tiny sources and a name that no attribute has: the copy is made, nothing moves.
TEST_F(VlScramblerModel, CopiesWhatCannotBeShuffled)
{
    struct SRow {
        const char* name;
        std::vector<double> xs;
        const char* attribute;
    };
    const SRow rows[] = {
        {"one case", {5}, "x"},
        {"no case", {}, "x"},
        {"an attribute the copy lacks", {1, 2, 3, 4}, "nosuch"},
        {"no attribute chosen", {1, 2, 3, 4}, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollectionComponent& small = AddCollection("Small", row.xs);
        vl_CScramblerModel& scrambler = Derive<vl_CScramblerModel>(small);
        scrambler.SetScrambledAttribute(row.attribute);
        scrambler.Regenerate(0, 0, true);
        EXPECT_EQ(Column(Destination(scrambler)), row.xs);
    }
}

// The scrambled attribute follows the source: a renamed attribute becomes the scrambled
// one, a removed one is replaced by the first scramblable attribute, and the program's
// own attributes (flag 0x01) are never chosen. Each change tells the panel ('SMat').
TEST_F(VlScramblerModel, FollowsTheSourcesAttributes)
{
    vl_CCollection& cases = Cases(*source);
    vl_CNotificationRecorder notices(model, {"SMat"});
    vl_CAttributeReference y;
    ASSERT_TRUE(cases.FindAttribute("y", y, false));
    cases.RenameAttribute(y, "weight");
    EXPECT_EQ(model->GetScrambledAttribute(), "weight");
    vl_CAttributeReference weight;
    ASSERT_TRUE(cases.FindAttribute("weight", weight, false));
    cases.RemoveAttribute(weight);
    EXPECT_EQ(model->GetScrambledAttribute(), "x");
    EXPECT_FALSE(notices.log.empty());
    EXPECT_EQ(notices.log.back(), "SMat");

    vl_CCollectionComponent& flagged = AddCollection("Flagged");
    vl_CAttributeReference own, plain;
    Cases(flagged).AddAttribute(own, "own", 0x01);
    Cases(flagged).AddAttribute(plain, "plain", 0);
    vl_CScramblerModel& scrambler = Derive<vl_CScramblerModel>(flagged);
    EXPECT_FALSE(vl_CScramblerModel::IsScramblable(own));
    EXPECT_TRUE(vl_CScramblerModel::IsScramblable(plain));
    EXPECT_EQ(scrambler.GetScrambledAttribute(), "plain");
}

// A permutation test of a difference of means: 1000 scrambles of the group attribute
// through the model against 1000 permutations made directly with the same generator. The
// two-sample Kolmogorov distance of the differences stays below its 0.001 critical value,
// 1.949 * sqrt(2 / 1000) = 0.0872, and their mean within four standard errors of 0 (the
// permutation distribution is centred; its sd here is 12.59, in R
// sd(replicate(1e5, {g <- sample(rep(0:1, each = 10)); mean(v[g == 0]) - mean(v[g == 1])}))
// with v <- (1:20)^1.5, so the standard error of 1000 differences is 0.398).
TEST_F(VlScramblerModel, ScrambledDifferencesOfMeansAgreeWithDirectPermutations)
{
    std::vector<double> values;
    for (int32_t i = 1; i <= 20; ++i)
        values.push_back(std::pow(i, 1.5));
    vl_CCollectionComponent& trial = AddCollection("Trial", values);
    vl_CAttributeReference group;
    Cases(trial).AddAttribute(group, "group", 0);
    for (int32_t i = 0; i < 20; ++i)
        Cases(trial).SetNumber(i, group, i < 10 ? 0 : 1);
    vl_CScramblerModel& scrambler = Derive<vl_CScramblerModel>(trial);
    scrambler.SetScrambledAttribute("group");
    const auto difference = [](const std::vector<double>& v, const std::vector<double>& g) {
        double sums[2] = {0, 0};
        int counts[2] = {0, 0};
        for (size_t i = 0; i < v.size(); ++i) {
            sums[g[i] == 0 ? 0 : 1] += v[i];
            ++counts[g[i] == 0 ? 0 : 1];
        }
        return sums[0] / counts[0] - sums[1] / counts[1];
    };
    std::vector<double> scrambled, direct;
    for (int k = 0; k < 1000; ++k) {
        scrambler.Regenerate(0, 0, true);
        scrambled.push_back(difference(Column(Destination(scrambler), "x"), Column(Destination(scrambler), "group")));
        ASSERT_FALSE(std::isnan(scrambled.back()));
    }
    vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
    for (int k = 0; k < 1000; ++k) {
        std::vector<double> g(20);
        for (int32_t i = 0; i < 20; ++i)
            g[static_cast<size_t>(i)] = i < 10 ? 0 : 1;
        for (int32_t i = 19; i > 0; --i)
            std::swap(g[static_cast<size_t>(i)], g[static_cast<size_t>(random.NextIndex(i + 1))]);
        direct.push_back(difference(values, g));
    }
    std::sort(scrambled.begin(), scrambled.end());
    std::sort(direct.begin(), direct.end());
    double distance = 0;
    for (size_t i = 0, j = 0; i < scrambled.size() && j < direct.size();) {
        const double x = std::min(scrambled[i], direct[j]);
        while (i < scrambled.size() && scrambled[i] == x)
            ++i;
        while (j < direct.size() && direct[j] == x)
            ++j;
        distance = std::max(distance, std::abs(i / 1000.0 - j / 1000.0));
    }
    EXPECT_LT(distance, 0.0872);
    EXPECT_NEAR(std::accumulate(scrambled.begin(), scrambled.end(), 0.0) / 1000, 0, 4 * 0.398);
}

TEST_F(VlScramblerModel, IsNamedAfterItsSource)
{
    qel_CString name;
    Copy().GetName(name);
    EXPECT_EQ(Text(name), "Scrambled Pairs");
    Cases(*source).SetName("Couples");
    Copy().GetName(name);
    EXPECT_EQ(Text(name), "Scrambled Couples");
    qel_CString text;
    model->GetRegenerateCommandText(text);
    EXPECT_EQ(Text(text), "Scramble Attribute Values Again");
    model->GetPanelTitle(0, text);
    EXPECT_EQ(Text(text), "Scramble");
}

// Runs through the document model against the cell-by-cell shuffle of the source's values
// from the same seed: each run gives that permutation, cell for cell (type, unit, text and
// the bits of numbers), over a column mixing tenths, metres, texts, empty cells and an
// error value, while x keeps the source's order. Three runs in a row, so that a run's
// memory coming from the run before changes nothing.
TEST_F(VlScramblerModel, RunsGiveTheCellShufflesPermutationBitForBit)
{
    constexpr int32_t kCases = 97;
    vl_CCollectionComponent& mixed = AddMixedCollection(kCases);
    const std::vector<vl_CDataElement> cells = MixedCells(kCases);
    vl_CScramblerModel& scrambler = Derive<vl_CScramblerModel>(mixed);
    scrambler.SetScrambledAttribute("v");
    constexpr int kRuns = 3;
    std::vector<std::vector<vl_CDataElement>> made;
    vl_CRandomGenerator::Get().Seed(31, 32);
    for (int run = 0; run < kRuns; ++run) {
        scrambler.Regenerate(0, 0, true);
        vl_CCollection& copy = Destination(scrambler);
        ASSERT_EQ(copy.GetCaseCount(), kCases);
        EXPECT_EQ(Column(copy), Range(kCases)) << "run " << run;
        vl_CAttributeReference w;
        ASSERT_TRUE(copy.FindAttribute("v", w, false));
        made.emplace_back(static_cast<size_t>(kCases));
        copy.ReadValues(0, kCases, w, made.back().data(), kUnitModeAsStored);
    }
    vl_CRandomGenerator& random = vl_CRandomGenerator::Get();
    random.Seed(31, 32);
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        std::vector<vl_CDataElement> expected = cells;
        for (int32_t i = 0; i < kCases - 1; ++i)
            std::swap(expected[static_cast<size_t>(i)],
                      expected[static_cast<size_t>(i + random.NextIndex(kCases - i))]);
        for (int32_t i = 0; i < kCases; ++i) {
            SCOPED_TRACE(i);
            ExpectSameCell(expected[static_cast<size_t>(i)], made[static_cast<size_t>(run)][static_cast<size_t>(i)]);
        }
    }
}

// The copy of every case as one block per column against the copy through the indices
// 0 .. n - 1, cell for cell: a numeric column, a column mixing numbers with and without
// units, texts, empty and error values, and a formula's computed values, over a source
// whose cases lie in two holders.
TEST_F(VlScramblerModel, CopyOfAllCasesIsTheCopyThroughEveryIndex)
{
    constexpr int32_t kCases = 41;
    vl_CCollection& cases = Cases(AddMixedCollection(kCases));
    vl_CollectionTest::SetAttributeFormula(cases, "twice", "2*x");
    // A second holder of cases, kept apart from the first.
    std::vector<int32_t> some(12);
    std::iota(some.begin(), some.end(), 5);
    std::unique_ptr<vl_CCaseDataNode> more = vl_CSimulationModel::CopyCases(cases, some);
    ASSERT_TRUE(more);
    cases.AddSourceNode(more, false, 1);
    const int32_t n = cases.GetCaseCount();
    ASSERT_EQ(n, kCases + 12);
    vl_CSimulationModel::ComputeFormulaValues(cases, 0, n);
    std::vector<int32_t> every(static_cast<size_t>(n));
    std::iota(every.begin(), every.end(), 0);
    const std::unique_ptr<vl_CHomoCaseArray> block = vl_CSimulationModel::CopyAllCases(cases);
    const std::unique_ptr<vl_CHomoCaseArray> byIndex = vl_CSimulationModel::CopyCases(cases, every);
    ASSERT_TRUE(block && byIndex);
    ASSERT_EQ(block->GetCaseCount(), n);
    ASSERT_EQ(byIndex->GetCaseCount(), n);
    for (const char* name : {"x", "v", "twice"}) {
        SCOPED_TRACE(name);
        vl_CAttributeReference a, b;
        ASSERT_TRUE(block->FindAttribute(name, a, false));
        ASSERT_TRUE(byIndex->FindAttribute(name, b, false));
        vl_CDataElement fromBlock, fromIndex;
        for (int32_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            block->GetValue(i, a, fromBlock, kUnitModeAsStored);
            byIndex->GetValue(i, b, fromIndex, kUnitModeAsStored);
            ExpectSameCell(fromBlock, fromIndex);
        }
    }
    vl_CAttributeReference x, doubled;
    ASSERT_TRUE(block->FindAttribute("x", x, false));
    ASSERT_TRUE(block->FindAttribute("twice", doubled, false));
    EXPECT_EQ(block->GetNumber(kCases + 3, x), 9) << "the second holder's cases come after the first's";
    EXPECT_EQ(block->GetNumber(3, doubled), 8) << "a formula's values are copied";
}

// A few cases drawn from many (fewer than a quarter, so each is read on its own), with
// repeats and out of order, over two holders: cell for cell the values the collection
// gives at those indices, also a formula's values that were stale when copied.
TEST_F(VlScramblerModel, CopyOfAFewCasesHoldsTheValuesAtTheirIndices)
{
    constexpr int32_t kCases = 41;
    vl_CCollection& cases = Cases(AddMixedCollection(kCases));
    std::vector<int32_t> some(12);
    std::iota(some.begin(), some.end(), 5);
    std::unique_ptr<vl_CCaseDataNode> more = vl_CSimulationModel::CopyCases(cases, some);
    ASSERT_TRUE(more);
    cases.AddSourceNode(more, false, 1);
    vl_CollectionTest::SetAttributeFormula(cases, "twice", "2*x");
    const std::vector<int32_t> drawn{50, 3, 3, 44, 0, 52, 17, 41, 3};
    ASSERT_LT(static_cast<int32_t>(drawn.size()), cases.GetCaseCount() / 4);
    const std::unique_ptr<vl_CHomoCaseArray> copy = vl_CSimulationModel::CopyCases(cases, drawn);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetCaseCount(), static_cast<int32_t>(drawn.size()));
    for (const char* name : {"x", "v", "twice"}) {
        SCOPED_TRACE(name);
        vl_CAttributeReference from, to;
        ASSERT_TRUE(cases.FindAttribute(name, from, false));
        ASSERT_TRUE(copy->FindAttribute(name, to, false));
        vl_CDataElement expected, copied;
        for (size_t n = 0; n < drawn.size(); ++n) {
            SCOPED_TRACE(n);
            cases.GetValue(drawn[n], from, expected, kUnitModeAsStored);
            copy->GetValue(static_cast<int32_t>(n), to, copied, kUnitModeAsStored);
            ExpectSameCell(expected, copied);
        }
    }
    vl_CAttributeReference doubled;
    ASSERT_TRUE(copy->FindAttribute("twice", doubled, false));
    EXPECT_EQ(copy->GetNumber(0, doubled), 2 * (50 - kCases + 5 + 1)) << "case 50 is the copy of case 14";
}

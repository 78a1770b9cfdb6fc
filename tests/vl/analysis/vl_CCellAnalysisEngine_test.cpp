#include "vl_CCellAnalysisEngine.h"

#include "qel_ExpectThrow.h"
#include "vl_AnalysisTestSupport.h"
#include "vl_CAnalysisCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// x by group g with legend h:
//   case  0    1    2    3    4    5
//   x     1    2    3    4    NA   6
//   g     a    b    a    ""   b    b
//   h     u    v    ""   u    u    v
class VlCellAnalysisEngine : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        source = std::make_unique<vl_CAnalysisSource>(std::vector<double>{1, 2, 3, 4, kNA, 6});
        g = source->AddTexts("g", {"a", "b", "a", "", "b", "b"});
        h = source->AddTexts("h", {"u", "v", "", "u", "u", "v"});
        groups = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
        groups->SetAttribute(g);
        groups->SetCaseDataNode(source.get());
        legend = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
        legend->SetAttribute(h);
        legend->SetCaseDataNode(source.get());
        engine = std::make_unique<vl_CUnivariateAE>(nullptr);
        engine->SetAttributes({{0, source->x, false}, {1, g, true}});
        engine->SetCategoryEngine(1, groups.get());
        engine->SetCaseDataNode(source.get());
    }

    // "x@cell.secondary" for each value visited.
    std::vector<std::string> Values()
    {
        struct CCollect : vl_UAnalysis::CDoToEachValueFunc {
            void operator()(double x, int32_t cell, int32_t secondary, int32_t, bool) override
            {
                char text[32];
                std::snprintf(text, sizeof text, "%g@%d.%d", x, cell, secondary);
                out.push_back(text);
            }
            std::vector<std::string> out;
        } collect;
        engine->DoToEachValue(collect);
        return collect.out;
    }

    std::unique_ptr<vl_CAnalysisSource> source;
    vl_CAttributeReference g, h;
    std::unique_ptr<vl_CNominalAnalysisEngine> groups, legend;
    std::unique_ptr<vl_CUnivariateAE> engine;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(VlCellAnalysisEngine, SplitRoleFromTheEntries)
{
    const auto y = source->AddNumbers("y", {});
    struct SRow {
        const char* name;
        std::vector<vl_CAnalysisEngine::SAttributeEntry> entries;
        int32_t splitRole;
    };
    const SRow rows[] = {
        {"numeric 0, categorical 1", {{0, y, false}, {1, g, true}}, 1},
        {"categorical 0, numeric 1: the role-1 entry decides", {{0, g, true}, {1, y, false}}, 0},
        {"both categorical", {{0, g, true}, {1, h, true}}, 1},
        {"only a numeric 0", {{0, y, false}}, 1},
        {"legend entries do not count", {{2, h, true}}, -1},
        {"unbound entries do not count", {{0, y, false}, {1, vl_CAttributeReference(), true}}, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CUnivariateAE split(nullptr);
        split.SetAttributes(row.entries);
        EXPECT_EQ(split.GetSplitRole(), row.splitRole);
    }
}

TEST_F(VlCellAnalysisEngine, ValuesOutsideEveryCellAreSkipped)
{
    EXPECT_EQ(Values(), (Strings{"1@0.0", "2@1.0", "3@0.0", "6@1.0"}));
    EXPECT_FALSE(engine->HasSecondarySplit());
    engine->SetCategoryEngine(2, legend.get());
    EXPECT_TRUE(engine->HasSecondarySplit());
    EXPECT_EQ(engine->GetSecondaryEngine(), legend.get());
    // Case 2 has no legend category now.
    EXPECT_EQ(Values(), (Strings{"1@0.0", "2@1.1", "6@1.1"}));
    EXPECT_EQ(engine->CountValues(), 3);

    EXPECT_EQ(engine->GetCellCount(), 2);
    EXPECT_EQ(engine->GetCellCaseCount(1), 3);
    EXPECT_EQ(engine->GetMaxCellCount(), 3);
    EXPECT_EQ(engine->GetMinCellCount(), 2);
    qel_CString name;
    engine->GetCellName(1, name);
    EXPECT_EQ(name, "b");
    engine->GetPrimaryAttributeName(name);
    EXPECT_EQ(name, "x");
}

TEST_F(VlCellAnalysisEngine, RangeOfTheVisitedValues)
{
    double low, high;
    bool integers;
    engine->GetRange(0, low, high, integers);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 6);
    EXPECT_TRUE(integers);
    source->SetNumber(0, source->x, 2.5);
    engine->GetRange(0, low, high, integers);
    EXPECT_EQ(low, 2);
    EXPECT_FALSE(integers);
    // A case in no cell does not widen the range.
    source->SetNumber(3, source->x, -100);
    engine->GetRange(0, low, high, integers);
    EXPECT_EQ(low, 2);
}

TEST_F(VlCellAnalysisEngine, WithoutAPrimaryEngineNothingIsActive)
{
    vl_CUnivariateAE lone(nullptr);
    lone.SetAttributes({{0, source->x, false}});
    lone.SetCaseDataNode(source.get());
    EXPECT_FALSE(lone.HasActiveNode());
    EXPECT_EQ(lone.GetCellOfCase(3), 0);
    EXPECT_EQ(lone.GetCellCount(), 0);
    EXPECT_EQ(lone.GetCellCaseCount(0), 6);
    EXPECT_EQ(lone.CountValues(), 0);
    // The primary engine of a split role read from a document may be role 2.
    vl_CUnivariateAE read(nullptr);
    qel_ReadObject(read, qel_HexBytes("0000 0003 'anen' 0002 'Acel' 0004 'anuv' 0000  00 00  00000002"));
    EXPECT_EQ(read.GetSplitRole(), 2);
    read.SetCategoryEngine(2, legend.get());
    EXPECT_EQ(read.GetCategoryEngine(), legend.get());
    EXPECT_EQ(read.GetSecondaryEngine(), nullptr);
}

TEST_F(VlCellAnalysisEngine, PassesOnWhatItsNominalEnginesAnnounce)
{
    vl_CEngineRecorder recorder(engine.get());
    const auto other = source->AddTexts("other", {"p", "q"});
    groups->SetAttribute(other);
    EXPECT_EQ(recorder.log, (vl_Log{"Aech", "NMcc"}));
}

TEST_F(VlCellAnalysisEngine, LetsGoOfANominalEngineThatIsDestroyed)
{
    engine->SetCategoryEngine(2, legend.get());
    EXPECT_EQ(engine->CountValues(), 3);
    vl_CEngineRecorder recorder(engine.get());
    groups.reset();
    legend.reset();
    EXPECT_EQ(recorder.log, (vl_Log{"Aech", "Aech"}));
    EXPECT_EQ(engine->GetCategoryEngine(), nullptr);
    EXPECT_EQ(engine->GetSecondaryEngine(), nullptr);
    EXPECT_FALSE(engine->HasActiveNode());
    EXPECT_EQ(engine->GetCellOfCase(0), 0);
    EXPECT_EQ(engine->GetSecondaryCellOfCase(0), 0);
    EXPECT_EQ(engine->CountValues(), 0);
    qel_CString name = "kept";
    engine->GetCellName(0, name);
    EXPECT_EQ(name, "kept");
}

TEST_F(VlCellAnalysisEngine, StreamsThroughTheArchiver)
{
    // Layers 'anen' (2 bytes), 'Acel' (the split role) and an empty 'anuv'.
    const qel_Bytes object = qel_HexBytes("0000 0003 'anen' 0002 'Acel' 0004 'anuv' 0000  00 00  00000001");
    EXPECT_EQ(qel_WrittenBytes(*engine), object);

    qel_Bytes archived = qel_HexBytes("'anuv'");
    archived.insert(archived.end(), object.begin(), object.end());
    EXPECT_EQ(vl_ArchivedEngineBytes(*engine), archived);

    std::unique_ptr<vl_CAnalysisEngine> read = vl_ReadArchivedEngine(archived, this);
    ASSERT_NE(dynamic_cast<vl_CUnivariateAE*>(read.get()), nullptr);
    EXPECT_EQ(read->GetOwner(), this);
    EXPECT_EQ(static_cast<vl_CUnivariateAE&>(*read).GetSplitRole(), 1);

    // A plain cell engine answers 'anen', which the archiver refuses.
    vl_CCellAnalysisEngine cell(nullptr);
    EXPECT_EQ(cell.GetClassID(), qel_FourChar("anen"));
    QEL_EXPECT_THROW_MSG(vl_CAnalysisEngineArchiver::GetSize(cell), qel_XFormatError,
                         "qel_LArchiver: class 'anen' is not registered");
}

TEST_F(VlCellAnalysisEngine, AnUnknownClassIsSkippedAndTheStreamStaysInStep)
{
    const qel_Bytes bytes = qel_HexBytes("'zzzz' 0000 0001 'zzzz' 0003 010203  'anuv' 0000 0003 'anen' 0002 'Acel' "
                                         "0004 'anuv' 0000  0000 00000000");
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(sink, true);
    EXPECT_EQ(vl_CAnalysisEngineArchiver::Read(in, nullptr), nullptr);
    std::unique_ptr<vl_CAnalysisEngine> next = vl_CAnalysisEngineArchiver::Read(in, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetClassID(), qel_FourChar("anuv"));
    EXPECT_EQ(in.GetBytesLeft(), 0);
}

namespace {

// One visited value: (x, cell, secondary cell, case, selected).
using Visit = std::tuple<double, int32_t, int32_t, int32_t, bool>;

struct CVisits : vl_UAnalysis::CDoToEachValueFunc {
    void operator()(double x, int32_t cell, int32_t secondary, int32_t caseIndex, bool selected) override
    {
        visits.emplace_back(x, cell, secondary, caseIndex, selected);
    }
    std::vector<Visit> visits;
};

// What DoToEachValue visits by its definition, asked case by case.
std::vector<Visit> VisitsCaseByCase(vl_CUnivariateAE& engine, vl_CAnalysisSource& source)
{
    std::vector<Visit> visits;
    for (int32_t i = 0; i < source.GetCaseCount(); ++i) {
        const double x = source.GetNumber(i, source.x);
        const int32_t cell = engine.GetCellOfCase(i);
        const int32_t secondary = engine.GetSecondaryCellOfCase(i);
        if (std::isfinite(x) && cell != -1 && secondary != -1)
            visits.emplace_back(x, cell, secondary, i, source.IsSelected(i));
    }
    return visits;
}

} // namespace

TEST_F(VlCellAnalysisEngine, WalkOverManyBlocksAgreesWithTheCellsOfEachCase)
{
    // Cases enough for several blocks of the walk: missing values, cases without group or
    // legend category, a scattered selection; then a custom order of each engine, changed
    // values that renumber the categories, and the legend let go. Without gaps every case
    // of a block is visited, from the first usable value on (the blocks after the first
    // start with missing values).
    for (const bool gaps : {true, false}) {
        SCOPED_TRACE(gaps ? "gaps" : "no gaps");
        const int32_t block = vl_CAnalysisCursor::kBlockSize;
        const int32_t n = 3 * block + 17;
        std::vector<double> xs(static_cast<size_t>(n));
        std::vector<std::string> gs(static_cast<size_t>(n)), hs(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const bool missing = gaps ? i % 11 == 0 : i >= block && i % block < 3;
            xs[static_cast<size_t>(i)] = missing ? kNA : i * 0.5;
            gs[static_cast<size_t>(i)] = gaps && i % 13 == 0 ? "" : std::string(1, static_cast<char>('a' + i % 4));
            hs[static_cast<size_t>(i)] = gaps && i % 7 == 0 ? "" : (i % 3 == 0 ? "u" : "v");
        }
        vl_CAnalysisSource many(xs);
        const auto mg = many.AddTexts("g", gs);
        const auto mh = many.AddTexts("h", hs);
        vl_CNominalAnalysisEngine manyGroups(nullptr), manyLegend(nullptr);
        manyGroups.SetAttribute(mg);
        manyGroups.SetCaseDataNode(&many);
        manyLegend.SetAttribute(mh);
        manyLegend.SetCaseDataNode(&many);
        vl_CUnivariateAE walker(nullptr);
        walker.SetAttributes({{0, many.x, false}, {1, mg, true}});
        walker.SetCategoryEngine(1, &manyGroups);
        walker.SetCategoryEngine(2, &manyLegend);
        walker.SetCaseDataNode(&many);
        for (int32_t i = 5; i < n; i += 97)
            many.SelectCases(i, true, 1 + i % 40);

        const auto check = [&](const char* state) {
            SCOPED_TRACE(state);
            CVisits walked;
            walker.DoToEachValue(walked);
            const auto expected = VisitsCaseByCase(walker, many);
            EXPECT_EQ(walked.visits, expected);
            EXPECT_EQ(walker.CountValues(), static_cast<int32_t>(expected.size()));
            // The range takes the visited values only.
            double low = std::numeric_limits<double>::max(), high = -low, minimum, maximum;
            for (const auto& visit : expected) {
                low = std::min(low, std::get<0>(visit));
                high = std::max(high, std::get<0>(visit));
            }
            bool integers;
            walker.GetRange(0, minimum, maximum, integers);
            EXPECT_EQ(std::pair(minimum, maximum), std::pair(low, high));
            EXPECT_FALSE(integers);
        };
        check("default orders");
        manyGroups.MoveCategory(0, 3);
        manyLegend.MoveCategory(0, 1);
        check("custom orders");
        many.SetText(1, mg, "A0");
        many.SetText(2, mg, "");
        check("a new category before the others");
        walker.SetCategoryEngine(2, nullptr);
        check("without legend");
    }
}

TEST_F(VlCellAnalysisEngine, ALegendDestroyedDuringTheWalkIsNoLongerRead)
{
    const int32_t n = 3 * vl_CAnalysisCursor::kBlockSize;
    vl_CAnalysisSource many(std::vector<double>(static_cast<size_t>(n), 1.0));
    const auto mg = many.AddTexts("g", std::vector<std::string>(static_cast<size_t>(n), "a"));
    const auto mh = many.AddTexts("h", std::vector<std::string>(static_cast<size_t>(n), "u"));
    vl_CNominalAnalysisEngine manyGroups(nullptr);
    manyGroups.SetAttribute(mg);
    manyGroups.SetCaseDataNode(&many);
    auto manyLegend = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
    manyLegend->SetAttribute(mh);
    manyLegend->SetCaseDataNode(&many);
    vl_CUnivariateAE walker(nullptr);
    walker.SetAttributes({{0, many.x, false}, {1, mg, true}});
    walker.SetCategoryEngine(1, &manyGroups);
    walker.SetCategoryEngine(2, manyLegend.get());
    walker.SetCaseDataNode(&many);
    // The legend's tables must not be read once it is gone (ASan sees a read).
    struct CDestroyAtFirst : vl_UAnalysis::CDoToEachValueFunc {
        void operator()(double, int32_t, int32_t secondary, int32_t, bool) override
        {
            legend.reset();
            secondaries.push_back(secondary);
        }
        std::unique_ptr<vl_CNominalAnalysisEngine>& legend;
        std::vector<int32_t> secondaries;
        explicit CDestroyAtFirst(std::unique_ptr<vl_CNominalAnalysisEngine>& l) : legend(l) {}
    } destroy(manyLegend);
    walker.DoToEachValue(destroy);
    // Every case is in legend category 0 while the legend lives and in cell 0 without it:
    // every value comes through.
    EXPECT_EQ(destroy.secondaries, std::vector<int32_t>(static_cast<size_t>(n), 0));
    EXPECT_EQ(walker.GetSecondaryEngine(), nullptr);
    EXPECT_EQ(walker.CountValues(), n);
}

// The engines over a real collection: what it announces when values, cases, attributes,
// categorizations and the case order change.
#include "vl_CCollection.h"
#include "vl_CDescAnalysisEngine.h"
#include "vl_CFormula.h"
#include "vl_UBuiltinFunctions.h"

#include "vl_AnalysisTestSupport.h"
#include "vl_CollectionFormulaTestSupport.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A collection of x = 4, 1, 3, 2, 5 and g = b, a, b, a, c, with a percent engine of x by g.
class VlAnalysisOverCollection : public vl_CAnalysisTest {
protected:
    void SetUp() override
    {
        vl_CAnalysisTest::SetUp();
        collection.AddAttribute(x, "x", 0);
        collection.AddAttribute(g, "g", 0);
        const std::vector<double> xs{4, 1, 3, 2, 5};
        const std::vector<std::string> gs{"b", "a", "b", "a", "c"};
        collection.InsertCases(0, 5, 0);
        for (int32_t i = 0; i < 5; ++i) {
            vl_CDataElement value;
            value.SetReal(xs[static_cast<size_t>(i)]);
            collection.SetValue(i, x, value);
            value.SetString(gs[static_cast<size_t>(i)]);
            collection.SetValue(i, g, value);
        }
        groups.SetAttribute(g);
        groups.SetCaseDataNode(&collection);
        engine.SetAttributes({{0, x, false}, {1, g, true}});
        engine.SetCategoryEngine(1, &groups);
        engine.SetCaseDataNode(&collection);
    }

    void SetNumber(int32_t i, double number)
    {
        vl_CDataElement value;
        value.SetReal(number);
        collection.SetValue(i, x, value);
    }

    std::vector<std::string> Categories()
    {
        std::vector<std::string> names;
        for (int32_t p = 0; p < groups.GetCategoryCount(); ++p) {
            qel_CString name;
            groups.GetCategoryName(p, name);
            names.push_back(name);
        }
        return names;
    }

    vl_CCollection collection;
    vl_CAttributeReference x, g;
    vl_CNominalAnalysisEngine groups{nullptr};
    vl_CDescAnalysisEngine engine{nullptr};
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(VlAnalysisOverCollection, StatisticsFollowValuesAndCases)
{
    vl_SUnivariateStats stats;
    engine.ComputeUnivariateStats(0, 0, stats);
    EXPECT_EQ(stats.mSum, 15);
    EXPECT_EQ(engine.GetPercentile(0, 0.5), 1.5);
    SetNumber(1, 7);
    engine.ComputeUnivariateStats(0, 0, stats);
    EXPECT_EQ(stats.mSum, 21);
    EXPECT_EQ(engine.GetPercentile(0, 0.5), 4.5);
    collection.RemoveCases(4, 1);
    EXPECT_EQ(Categories(), (Strings{"a", "b"}));
    EXPECT_EQ(engine.GetCellCount(), 2);
}

TEST_F(VlAnalysisOverCollection, OneRecomputeForABatchOfChanges)
{
    engine.GetPercentile(0, 0.5);
    vl_CEngineRecorder recorder(&engine);
    collection.BeginChangeBatch();
    SetNumber(0, 10);
    SetNumber(2, 30);
    collection.EndChangeBatch();
    EXPECT_EQ(engine.GetPercentile(1, 1.0), 30);
    EXPECT_EQ(recorder.log, (vl_Log{"NSbg", "Ccvl", "Ccvl", "NSen", "NSen"}));
}

TEST_F(VlAnalysisOverCollection, SortingTheCasesMovesThemBetweenCells)
{
    EXPECT_EQ(groups.GetCellOfCase(0), 1);
    collection.SortCases(x, true);
    // x is now 1, 2, 3, 4, 5 and g a, a, b, b, c.
    EXPECT_EQ(groups.GetCellOfCase(0), 0);
    EXPECT_EQ(groups.GetCellOfCase(4), 2);
    struct CCases : vl_UAnalysis::CDoToEachValueFunc {
        void operator()(double, int32_t, int32_t, int32_t caseIndex, bool) override { cases.push_back(caseIndex); }
        std::vector<int32_t> cases;
    } cases;
    engine.DoToEachValueInCell(1, cases);
    EXPECT_EQ(cases.cases, (std::vector<int32_t>{2, 3}));
}

TEST_F(VlAnalysisOverCollection, ACategorizationOfTheCollectionOrdersTheCells)
{
    vl_CCategorization* order = collection.GetCategorizations().NewCategorization("Order");
    order->AddCategory("c", false);
    order->AddCategory("a", false);
    vl_CCategoryReference ref;
    ref.SetByName(&collection.GetCategorizations(), "Order");
    collection.AssignCategorization(g, ref);
    EXPECT_EQ(Categories(), (Strings{"c", "a", "b"}));
    EXPECT_EQ(engine.GetPercentile(0, 0.5), 5);

    // Moving a category goes through the categorization, and the collection's
    // announcements bring the cells along.
    groups.MoveCategory(0, 1);
    EXPECT_EQ(Categories(), (Strings{"a", "c", "b"}));
    EXPECT_EQ(engine.GetPercentile(0, 0.5), 1.5);
}

TEST_F(VlAnalysisOverCollection, ARemovedAttributeBindsAgainWhenRecreated)
{
    vl_SUnivariateStats stats;
    engine.ComputeUnivariateStats(0, 0, stats);
    collection.RemoveAttribute(x);
    engine.ComputeUnivariateStats(0, 0, stats);
    EXPECT_EQ(stats.mCount, 0);

    vl_CAttributeReference again;
    collection.AddAttribute(again, "x", 0);
    vl_CDataElement value;
    value.SetReal(8);
    collection.SetValue(0, again, value);
    engine.ComputeUnivariateStats(0, 0, stats);
    EXPECT_EQ(stats.mCount, 1);
    EXPECT_EQ(stats.mSum, 8);
}

TEST_F(VlAnalysisOverCollection, SelectionThroughTheEngines)
{
    groups.SelectCasesInCategory(0, true, false);
    EXPECT_EQ(collection.CountSelected(), 2);
    EXPECT_EQ(groups.GetSelectedCount(0), 2);
    engine.SelectValuesInRange(1, 3.5, 4.5);
    EXPECT_EQ(collection.CountSelected(), 1);
    EXPECT_TRUE(collection.IsSelected(0));
    EXPECT_EQ(groups.GetSelectedCount(1), 1);
}

// A receiver of the engine that asks for the cells when it is told of a typed category
// gets the cells after the change, whichever of the engine and its categories engine the
// collection tells first (they hear it in the order they were attached in), and is told
// once.
TEST_F(VlAnalysisOverCollection, CellsAskedWhenToldOfAChangeAreThoseAfterIt)
{
    class CAsker : public qel_MReceiver {
    public:
        explicit CAsker(vl_CAnalysisEngine& engine) : mEngine(engine) { ListenTo(&engine, kNotifyCaseValuesChanged); }
        void ReceiveNotification(qel_CNotification&) override
        {
            ++heard;
            cells.clear();
            for (int32_t i = 0; i < 5; ++i)
                cells.push_back(mEngine.GetCellOfCase(i));
        }
        int heard = 0;
        std::vector<int32_t> cells;

    private:
        vl_CAnalysisEngine& mEngine;
    };
    for (const bool engineFirst : {false, true}) {
        SCOPED_TRACE(engineFirst ? "the engine attached first" : "the categories engine attached first");
        engine.SetCaseDataNode(nullptr);
        groups.SetCaseDataNode(nullptr);
        (engineFirst ? static_cast<vl_CAnalysisEngine&>(engine) : groups).SetCaseDataNode(&collection);
        (engineFirst ? static_cast<vl_CAnalysisEngine&>(groups) : engine).SetCaseDataNode(&collection);
        vl_CDataElement value;
        value.SetString("a");
        collection.SetValue(1, g, value);
        // Categories a, b, c: the cells of b, a, b, a, c, counted before the change.
        ASSERT_EQ(engine.GetCellOfCase(1), 0);
        CAsker asker(engine);
        value.SetString("c");
        collection.SetValue(1, g, value);
        EXPECT_EQ(asker.heard, 1);
        EXPECT_EQ(asker.cells, (std::vector<int32_t>{1, 2, 1, 0, 2}));
    }
}

TEST_F(VlAnalysisOverCollection, EnginesLetGoOfACollectionThatIsDestroyed)
{
    auto doomed = std::make_unique<vl_CCollection>();
    vl_CAttributeReference y;
    doomed->AddAttribute(y, "y", 0);
    vl_CNominalAnalysisEngine nominal(nullptr);
    nominal.SetAttribute(y);
    nominal.SetCaseDataNode(doomed.get());
    EXPECT_TRUE(nominal.HasNoCategories());
    doomed.reset();
    EXPECT_EQ(nominal.GetCaseDataNode(), nullptr);
    EXPECT_TRUE(nominal.HasNoCategories());
    EXPECT_EQ(nominal.GetCellOfCase(0), 0);
}

namespace {

// x (small whole numbers), g (texts) and a formula attribute f over x, with a categories
// engine on each, in a collection whose formula makes every value change announced for
// all cases.
class VlCategoriesOverFormulas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's own functions: the test ones would stay installed for the tests
        // that run after these in the same process.
        vl_RegisterFormulaFunctions();
        std::vector<double> xs;
        for (int32_t i = 0; i < 60; ++i)
            xs.push_back(i % 7);
        x = vl_CollectionTest::AdoptNumbers(collection, "x", xs);
        collection.AddAttribute(g, "g", 0);
        for (int32_t i = 0; i < 60; ++i)
            SetText(i, kTexts[i % 4]);
        f = vl_CollectionTest::SetAttributeFormula(collection, "f", "2*x");
        collection.SelectCases(5, true, 9);
        const vl_CAttributeReference* refs[] = {&x, &g, &f};
        for (size_t k = 0; k < 3; ++k) {
            engines[k].SetAttribute(*refs[k]);
            engines[k].SetCaseDataNode(&collection);
        }
    }
    void SetText(int32_t i, const std::string& text)
    {
        vl_CDataElement value;
        if (!text.empty())
            value.SetString(text);
        collection.SetValue(i, g, value);
    }
    void SetNumber(int32_t i, double number, bool empty = false)
    {
        vl_CDataElement value;
        if (!empty)
            value.SetReal(number);
        collection.SetValue(i, x, value);
    }
    // Each engine's tables against those of a fresh engine of the same attribute.
    void ExpectAsCountedAfresh()
    {
        const vl_CAttributeReference* refs[] = {&x, &g, &f};
        for (size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE("engine " + std::to_string(k));
            vl_CNominalAnalysisEngine fresh(nullptr);
            fresh.SetAttribute(*refs[k]);
            fresh.SetCaseDataNode(&collection);
            ASSERT_EQ(vl_NominalTables(engines[k], collection).tables, vl_NominalTables(fresh, collection).tables);
        }
    }

    static constexpr const char* kTexts[] = {"a", "b", "c", "10"};
    vl_CCollection collection;
    vl_CAttributeReference x, g, f;
    vl_CNominalAnalysisEngine engines[3] = {vl_CNominalAnalysisEngine(nullptr), vl_CNominalAnalysisEngine(nullptr),
                                            vl_CNominalAnalysisEngine(nullptr)};
};

} // namespace

// A typed value of x reaches every engine in one notice for all cases (the formula may
// read any case): the engine of g keeps its categories as they were, that of x files the
// one case again, and that of the formula counts anew.
TEST_F(VlCategoriesOverFormulas, AValueOfAnotherAttributeLeavesTheCategoriesStanding)
{
    const vl_SNominalTables before = vl_NominalTables(engines[1], collection);
    const vl_SNominalTables xBefore = vl_NominalTables(engines[0], collection);
    vl_CEngineRecorder recorder(&collection);
    SetNumber(3, 5);
    EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "Ccvl"), 1);
    const vl_SNominalTables after = vl_NominalTables(engines[1], collection);
    EXPECT_EQ(after.tables, before.tables);
    EXPECT_EQ(after.lists, before.lists) << "the categories of g were counted anew";
    // x: 3 moved from category 3 to 5; the other categories kept their lists.
    const vl_SNominalTables xAfter = vl_NominalTables(engines[0], collection);
    ASSERT_EQ(xAfter.lists.size(), xBefore.lists.size());
    for (const size_t k : {0, 1, 2, 4, 6})
        EXPECT_EQ(xAfter.lists[k], xBefore.lists[k]) << k;
    ExpectAsCountedAfresh();
    // A text of g does the same the other way round.
    const vl_SNominalTables xNow = vl_NominalTables(engines[0], collection);
    SetText(7, "b");
    EXPECT_EQ(vl_NominalTables(engines[0], collection).lists, xNow.lists);
    ExpectAsCountedAfresh();
}

TEST_F(VlCategoriesOverFormulas, RandomEditsGiveTheCategoriesOfAFreshEngine)
{
    std::mt19937 random(53);
    const char* const formulas[] = {"2*x", "x - mean(x)", "x*x", ""};
    for (int32_t step = 0; step < 120; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const auto i = static_cast<int32_t>(random() % 60);
        switch (random() % 6) {
        case 0:
        case 1:
            SetNumber(i, static_cast<double>(random() % 9));
            break;
        case 2:
            SetNumber(i, 0, true);
            break;
        case 3: {
            const char* const texts[] = {"a", "b", "B", "c", "10", "010", "d", ""};
            SetText(i, texts[random() % std::size(texts)]);
            break;
        }
        case 4:
            collection.SetNumbers(i, x, static_cast<double>(random() % 9), g, 4);
            break;
        default:
            if (random() % 4 == 0)
                collection.SetAttributeFormula(f, vl_CollectionTest::TypedFormula(formulas[random() % 4]));
            else
                collection.SelectCases(i, random() % 2 == 0, 3);
            break;
        }
        // Some changes are asked about at once, others only after the next one.
        if (random() % 3 != 0)
            ExpectAsCountedAfresh();
    }
    ExpectAsCountedAfresh();
}

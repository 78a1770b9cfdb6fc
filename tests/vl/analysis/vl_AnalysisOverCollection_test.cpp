// The engines over a real collection: what it announces when values, cases, attributes,
// categorizations and the case order change.
#include "vl_CCollection.h"
#include "vl_CDescAnalysisEngine.h"

#include "vl_AnalysisTestSupport.h"

#include <memory>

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

#include "vl_CDescAnalysisEngine.h"

#include "vl_AnalysisTestSupport.h"
#include "vl_CCaseIterator.h"

#include <memory>

namespace {

class VlDescAnalysisEngine : public vl_CAnalysisTest {
protected:
    void Use(const std::vector<double>& x, const std::vector<std::string>& g)
    {
        node.reset();
        engine.reset();
        groups.reset();
        source = std::make_unique<vl_CAnalysisSource>(x);
        groupRef = source->AddTexts("g", g);
        groups = std::make_unique<vl_CNominalAnalysisEngine>(nullptr);
        groups->SetAttribute(groupRef);
        groups->SetCaseDataNode(source.get());
        engine = std::make_unique<vl_CDescAnalysisEngine>(nullptr);
        engine->SetAttributes({{0, source->x, false}, {1, groupRef, true}});
        engine->SetCategoryEngine(1, groups.get());
        engine->SetCaseDataNode(source.get());
    }

    struct SAnova {
        int32_t dfBetween = 99, dfWithin = 99;
        double ssBetween = 99, ssWithin = 99, f = 99, p = 99;
    };
    SAnova Anova()
    {
        SAnova a;
        engine->ComputeAnalysisOfVariance(a.dfBetween, a.dfWithin, a.ssBetween, a.ssWithin, a.f, a.p);
        return a;
    }

    // The upstream cases the node presents.
    std::vector<int32_t> NodeCases()
    {
        std::vector<int32_t> cases;
        for (int32_t i = 0; i < node->GetCaseCount(); ++i)
            cases.push_back(node->ToUpstreamIndex(i));
        return cases;
    }

    std::unique_ptr<vl_CAnalysisSource> source;
    vl_CAttributeReference groupRef;
    std::unique_ptr<vl_CNominalAnalysisEngine> groups;
    std::unique_ptr<vl_CDescAnalysisEngine> engine;
    std::unique_ptr<vl_CDescAnalysisNode> node;
};

using Cases = std::vector<int32_t>;

} // namespace

// One-way analysis of variance. R for the first row:
//   summary(aov(x ~ g, data.frame(x = 1:6, g = rep(c("a", "b"), each = 3))))
// gives Sum Sq 13.5 and 4, F 13.5, Pr(>F) 0.0213 (pf(13.5, 1, 4, lower.tail = FALSE)
// is 0.02131164).
TEST_F(VlDescAnalysisEngine, AnalysisOfVariance)
{
    struct SRow {
        const char* name;
        std::vector<double> x;
        std::vector<std::string> g;
        int32_t dfBetween, dfWithin;
        double ssBetween, ssWithin, f, p;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const SRow rows[] = {
        {"two groups", {1, 2, 3, 4, 5, 6}, {"a", "a", "a", "b", "b", "b"}, 1, 4, 13.5, 4, 13.5, 0.02131164112875661},
        {"one group", {1, 2, 3}, {"a", "a", "a"}, 0, 2, 0, 2, kNA, kNA},
        {"one value per group", {1, 5}, {"a", "b"}, 1, 0, 8, 0, kNA, kNA},
        {"constant within groups", {1, 1, 3, 3}, {"a", "a", "b", "b"}, 1, 2, 4, 0, inf, 0},
        {"all equal", {2, 2, 2, 2}, {"a", "a", "b", "b"}, 1, 2, 0, 0, kNA, kNA},
        {"groups without values do not count", {1, 2, kNA, 4, 5}, {"a", "a", "c", "b", "b"}, 1, 2, 9, 1, 18,
         0.05131670194948623},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Use(row.x, row.g);
        const SAnova a = Anova();
        EXPECT_EQ(a.dfBetween, row.dfBetween);
        EXPECT_EQ(a.dfWithin, row.dfWithin);
        EXPECT_DOUBLE_EQ(a.ssBetween, row.ssBetween);
        EXPECT_DOUBLE_EQ(a.ssWithin, row.ssWithin);
        if (std::isnan(row.f))
            EXPECT_TRUE(std::isnan(a.f)) << a.f;
        else
            EXPECT_DOUBLE_EQ(a.f, row.f);
        if (std::isnan(row.p))
            EXPECT_TRUE(std::isnan(a.p)) << a.p;
        else
            EXPECT_NEAR(a.p, row.p, 1e-12);
    }
}

TEST_F(VlDescAnalysisEngine, WithoutAnActiveNode)
{
    Use({1, 2}, {"a", "b"});
    engine->SetCaseDataNode(nullptr);
    const SAnova a = Anova();
    EXPECT_EQ(a.dfBetween, -1);
    EXPECT_EQ(a.dfWithin, 0);
    EXPECT_EQ(a.ssWithin, 0);
    EXPECT_TRUE(std::isnan(a.ssBetween));
    EXPECT_TRUE(std::isnan(a.f));
    EXPECT_TRUE(std::isnan(a.p));
    EXPECT_EQ(engine->GetCellCaseCount(0), -1);
    double sum = 5, squares = 7;
    engine->SumDeviationsFrom(1, sum, squares);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(squares, 7);
}

TEST_F(VlDescAnalysisEngine, DeviationsFromATestValueOverEveryCell)
{
    Use({8, 12, kNA}, {"a", "b", "a"});
    double sum = 5, squares = 7;
    engine->SumDeviationsFrom(10, sum, squares);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(squares, 8);
    EXPECT_EQ(engine->GetCellCaseCount(0), 1);
    EXPECT_EQ(engine->GetCellCaseCount(1), 1);
}

TEST_F(VlDescAnalysisEngine, TestValueAndLayer)
{
    Use({1}, {"a"});
    vl_CEngineRecorder recorder(engine.get());
    engine->SetTestValue(2.5);
    EXPECT_EQ(engine->GetTestValue(), 2.5);
    EXPECT_EQ(recorder.log, (vl_Log{"Aech"}));
    const qel_Bytes bytes = qel_HexBytes("0000 0005 'anen' 0002 'Acel' 0004 'anuv' 0000 'anpc' 0000 'ands' 0008"
                                         "  00 00  00000001  4004000000000000");
    EXPECT_EQ(qel_WrittenBytes(*engine), bytes);
    vl_CDescAnalysisEngine read(nullptr);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetTestValue(), 2.5);
    EXPECT_EQ(read.GetSplitRole(), 1);
}

TEST_F(VlDescAnalysisEngine, SettingTheAttributeDropsTheCells)
{
    Use({1, 2, 3}, {"a", "a", "a"});
    EXPECT_EQ(engine->GetPercentile(0, 1.0), 3);
    const auto y = source->AddNumbers("y", {10, 20, 30});
    engine->SetAttribute(0, y);
    EXPECT_EQ(engine->GetPercentile(0, 1.0), 30);
    engine->SetPrimaryAttribute(source->x);
    EXPECT_EQ(engine->GetPercentile(0, 1.0), 3);
}

TEST_F(VlDescAnalysisEngine, NodeListsTheValidCasesOfACell)
{
    //         0    1    2    3    4
    Use({1, kNA, 3, 4, 5}, {"a", "b", "b", "", "b"});
    node = engine->MakeAnalysisNode();
    EXPECT_TRUE(node->IsStale());
    EXPECT_EQ(NodeCases(), (Cases{0, 2, 4}));
    EXPECT_FALSE(node->IsStale());
    node->SetCell(1);
    EXPECT_EQ(NodeCases(), (Cases{2, 4}));
    EXPECT_EQ(node->ToUpstreamIndex(-1), -1);
    EXPECT_EQ(node->ToUpstreamIndex(node->GetCaseCount()), -1);
    EXPECT_EQ(node->FromUpstreamIndex(4), 1);
    EXPECT_EQ(node->FromUpstreamIndex(3), -1);
    // Values are read through the upstream node.
    EXPECT_EQ(node->GetNumber(1, source->x), 5);
    EXPECT_EQ(node->NewCaseIterator(source->x), nullptr);
    EXPECT_EQ(node->CountSelected(), 0);

    // A value change upstream rebuilds the list, also when it stays the same.
    source->SetNumber(0, source->x, 7);
    EXPECT_EQ(NodeCases(), (Cases{2, 4}));
    source->SetNumber(1, source->x, 2);
    EXPECT_EQ(NodeCases(), (Cases{1, 2, 4}));

    // A new attribute of the engine ('Aech') rebuilds it too: a numeric legend must be a
    // number.
    const auto z = source->AddNumbers("z", {1, 1, kNA, 1, 1});
    engine->SetAttribute(4, z);
    EXPECT_TRUE(node->IsStale());
    EXPECT_EQ(NodeCases(), (Cases{1, 4}));
}

TEST_F(VlDescAnalysisEngine, NodeOutlivingItsEngineKeepsItsLastList)
{
    Use({1, 2}, {"a", "a"});
    node = engine->MakeAnalysisNode();
    EXPECT_EQ(node->GetCaseCount(), 2);
    engine.reset();
    EXPECT_EQ(node->GetEngine(), nullptr);
    source->SetNumber(0, source->x, 5);
    EXPECT_EQ(node->GetCaseCount(), 2);
}

/*
 * Drives a regression model's menu handler through update passes and commands, and checks the item
 * texts, the model's flags and the undo history. The fixture lets the model add its items to a
 * menu, then puts a handler over that model and a history owner. Item() refreshes the menu and
 * reads one item back, while Choose() sends a command straight to the handler. The tests combine
 * the two with Undo and Redo to show that wording, enabling and check marks follow the model.
 */
#include "vl_CMultRegressionMenuHdlr.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_HistoryOwner.h"
#include "vl_CMultipleRegression.h"
#include "vl_FormulaTestSupport.h"
#include "vl_StatTestFixtures.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int32_t kChart = 10988, kAnova = 10989, kPredictors = 10990;

// The model's own menu items behind its handler, over a response y and a predictor x.
class VlMultRegressionMenuHdlr : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        texts = std::make_unique<vl_CStringListsScope>(
            std::initializer_list<int16_t>{138, 1152, 1155, 1167, 1171, 845, 850, 852, 854, 857});
        vl_AddNumbers(source, y, "y", {2, 4, 7, 8});
        source.SetNumber(0, source.x, 1);
        source.SetNumber(1, source.x, 2);
        source.SetNumber(2, source.x, 3);
        source.SetNumber(3, source.x, 5);
        node.cases = &source;
        node.active = true;
        model = std::make_unique<vl_CMultipleRegression>();
        model->InstallAnalysisEngine();
        model->SetCaseDataNode(&node);
        // Role 1 takes the response. Role 0, the predictors, stays empty here, so a test that
        // needs a predictor must assign one itself.
        model->SetAttribute(1, y, 0, 0);
        model->AddMenuItems(menu);
        handler = std::make_unique<vl_CMultRegressionMenuHdlr>(nullptr, &owner, model.get());
    }
    // The item after the update pass: its text, "-" when disabled, "*" in front when
    // checked.
    std::string Item(int32_t command)
    {
        // The pass has to run before each reading, because the item keeps its old text, mark and
        // enabling until the handler updates it.
        DeliverUpdateMenus(handler.get(), &bar, true);
        int32_t index = -1;
        // "?" means the command is not in the menu at all, which keeps a missing item distinct
        // from a disabled one.
        if (!menu.FindCommand(command, index))
            return "?";
        if (!menu.IsItemEnabled(index))
            return "-";
        qel_CString text;
        menu.GetItemText(index, text);
        return (menu.IsItemMarked(index) ? "*" : "") + std::string(text.c_str());
    }
    // The result tells whether the handler took the command, not whether anything changed; the
    // item's enabling is not looked at here.
    bool Choose(int32_t command) { return DeliverCommand(handler.get(), qel_CMenuEvent(command, 0, 0, nullptr)); }

    std::unique_ptr<vl_CStringListsScope> texts;
    vl_CTestSource source{std::vector<double>(4, 0.0)};
    vl_CAttributeReference y;
    vl_CFakeStatTestNode node;
    CHistoryOwner owner;
    std::unique_ptr<vl_CMultipleRegression> model;
    qel_CMenu menu{0, qel_CString("Model")};
    qel_CTempMenuBar bar{menu};
    // Declared last, so it is destroyed before the model, owner and menu it works with.
    std::unique_ptr<vl_CMultRegressionMenuHdlr> handler;
};

TEST_F(VlMultRegressionMenuHdlr, ChartAndAnovaItemsSayWhatTheyDoAndUndo)
{
    struct SRow {
        int32_t command;
        const char* off;
        const char* on;
        bool (vl_CMultipleRegression::*flag)() const;
    };
    const SRow rows[] = {
        {kChart, "Hide Sequential Contributions Chart", "Show Sequential Contributions Chart",
         &vl_CMultipleRegression::IsChartHidden},
        {kAnova, "Hide ANOVA Table", "Show ANOVA Table", &vl_CMultipleRegression::IsAnovaHidden},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.off);
        EXPECT_EQ(Item(row.command), row.off);
        ASSERT_TRUE(Choose(row.command));
        EXPECT_TRUE((model.get()->*row.flag)());
        EXPECT_EQ(Item(row.command), row.on);
        owner.history.Undo();
        EXPECT_FALSE((model.get()->*row.flag)());
        owner.history.Redo();
        EXPECT_TRUE((model.get()->*row.flag)());
        // Redo left the flag on, so this second choice turns it off again: off, on, undone,
        // redone, off.
        ASSERT_TRUE(Choose(row.command));
        EXPECT_FALSE((model.get()->*row.flag)());
    }
}

TEST_F(VlMultRegressionMenuHdlr, PredictorsItemNeedsAPredictorAndAShownTable)
{
    EXPECT_EQ(Item(kPredictors), "-");
    model->SetAttribute(0, source.x, 0, 0);
    EXPECT_EQ(Item(kPredictors), "Show Predictors In ANOVA Table");
    ASSERT_TRUE(Choose(kPredictors));
    EXPECT_TRUE(model->ShowsPredictorsInAnova());
    EXPECT_EQ(Item(kPredictors), "*Show Predictors In ANOVA Table");
    owner.history.Undo();
    EXPECT_FALSE(model->ShowsPredictorsInAnova());
    // Set on the model directly; the predictor x is still assigned, so the hidden table alone
    // disables the item.
    model->SetAnovaHidden(true);
    EXPECT_EQ(Item(kPredictors), "-");
    EXPECT_FALSE(Choose(12345));
}

// The handler outliving its model answers nothing and changes nothing.
TEST_F(VlMultRegressionMenuHdlr, ForgetsAModelThatDies)
{
    model.reset();
    EXPECT_FALSE(Choose(kPredictors));
    EXPECT_TRUE(Choose(kChart)) << "the toggle takes the command, with nothing to change";
    EXPECT_FALSE(owner.history.CanUndo());
}

} // namespace

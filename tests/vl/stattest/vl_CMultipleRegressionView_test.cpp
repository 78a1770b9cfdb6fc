// The regression equation's line: the label, then a display-only formula bar holding the
// model's display equation after every fit, placed right of the label and sized to the
// equation's text; it lets go of the model when the model dies.
#include "vl_CMultipleRegressionView.h"

#include "ViewTestSupport.h"
#include "qel_BoxTextPort.h"
#include "qel_CFrameView.h"
#include "vl_CFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CMultipleRegression.h"
#include "vl_FormulaTestSupport.h"
#include "vl_StatTestFixtures.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Box text: each byte 6 pixels wide, a line 12 high; the bar and the label add 4 to each.
constexpr double kCharWidth = 6;

const std::vector<double> kX = {2.1, 3.4, 1.8, 4.6, 5.2, 3.9, 2.7, 6.1, 4.4, 3.0, 5.7, 2.4};
const std::vector<double> kX2 = {7.2, 6.1, 8.4, 5.5, 4.9, 6.8, 7.7, 3.9, 5.1, 7.0, 4.2, 8.1};
const std::vector<double> kY = {10.3, 12.9, 9.8, 15.1, 15.0, 14.2, 11.6, 17.4, 14.8, 11.9, 16.3, 11.5};

class VlRegressionEquationView : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        vl_AddNumbers(source, x2, "x2", kX2);
        vl_AddNumbers(source, y, "y", kY);
        node.cases = &source;
        node.active = true;
        model = std::make_unique<vl_CMultipleRegression>();
        model->InstallAnalysisEngine();
        model->SetCaseDataNode(&node);
        model->SetAttribute(1, y, 0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 600, 100)));
        view = new CRegressionEquationView(window.GetFrameView(), qel_CRect(0, 0, 600, 40), model.get());
        view->BuildContents();
    }
    void TearDown() override
    {
        // The view goes first: it must not outlive the texts and fonts it measures with.
        window.AdoptFrameView(nullptr);
    }
    std::string BarText() const { return std::string(view->GetFormulaBar()->GetFormula().GetText()); }
    std::string ModelText() const { return std::string(model->GetDisplayEquation().GetText()); }

    vl_CStringListsScope texts{{138, 1152, 1155, 1167, 1171, 842, 843, 845, 846, 850, 852, 854, 855, 857},
                               {13334, 13335}};
    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    CTestWindow window{600, 100};
    vl_CTestSource source{kX};
    vl_CAttributeReference x2, y;
    vl_CFakeStatTestNode node;
    std::unique_ptr<vl_CMultipleRegression> model;
    CRegressionEquationView* view = nullptr;
};

} // namespace

TEST_F(VlRegressionEquationView, MakesTheLabelThenADisplayOnlyBar)
{
    ASSERT_EQ(view->CountSubviews(), 2u);
    EXPECT_EQ(view->GetSubview(0), view->GetLabelView());
    vl_CFormulaBarView* bar = view->GetFormulaBar();
    ASSERT_EQ(view->GetSubview(1), bar);
    EXPECT_EQ(bar->GetViewID(), qel_FourChar("MRef"));
    EXPECT_EQ(bar->GetMode(), vl_CFormulaBarView::EMode::kDisplay);
    EXPECT_EQ(bar->GetCommandNumber(), 0);
    EXPECT_TRUE(view->IsLeftToRight());
    // Before the first fit the model has no equation, and neither has the bar.
    EXPECT_TRUE(model->GetDisplayEquation().IsEmpty());
    EXPECT_TRUE(bar->GetFormula().IsEmpty());
}

// Each fit, with predictors added and taken away again, down to none (the model then
// writes the constant alone): the bar holds the model's display equation, stands right of
// the label and is as wide as the equation's text, while the line asks for the label's
// width only.
TEST_F(VlRegressionEquationView, FollowsTheDisplayEquationAtEveryFit)
{
    struct SStep {
        const char* name;
        bool withX;
        bool withX2;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    };
    const SStep steps[] = {
        {"the response alone", false, false, {}, {"string["}},
        {"x added", true, false, {"\"x\""}, {"\"x2\""}},
        {"x2 added", true, true, {"\"x\"", "\"x2\""}, {}},
        {"x taken away", false, true, {"\"x2\""}, {"\"x\""}},
        {"x2 taken away too", false, false, {}, {"string["}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        while (model->GetPredictorCount() > 0)
            model->RemoveAttribute(0, 0);
        int32_t index = 0;
        if (step.withX)
            model->SetAttribute(0, source.x, 0, index++);
        if (step.withX2)
            model->SetAttribute(0, x2, 0, index++);
        model->Recompute();

        const std::string text = ModelText();
        ASSERT_FALSE(text.empty()) << "a fit always has at least its constant";
        EXPECT_EQ(BarText(), text);
        for (const char* part : step.shown)
            EXPECT_NE(text.find(part), std::string::npos) << text;
        for (const char* part : step.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << text;

        const qel_CRect label = view->GetLabelView()->GetFrameInSuper();
        const qel_CRect bar = view->GetFormulaBar()->GetFrameInSuper();
        EXPECT_EQ(bar.left, label.right) << "on the label's line, right after it";
        const std::string shown(model->GetDisplayEquation().GetShownText());
        EXPECT_EQ(bar.GetWidth(), 4 + kCharWidth * static_cast<double>(shown.size()));
        EXPECT_EQ(bar.bottom, label.bottom);
        EXPECT_GT(bar.GetHeight(), 12.0) << "the whole text line shows";
        EXPECT_EQ(view->GetPreferredSize().x, label.GetWidth()) << "a long equation does not widen the stack";
        EXPECT_EQ(view->GetPreferredSize().y, view->GetLabelView()->GetPreferredSize().y);
    }
}

TEST_F(VlRegressionEquationView, KeepsTheLastEquationWhenTheModelDies)
{
    model->SetAttribute(0, source.x, 0, 0);
    model->Recompute();
    const std::string last = ModelText();
    model.reset();
    EXPECT_EQ(BarText(), last);
    // Neither the line nor its label asks the dead model anything.
    view->UpdateEquation();
    view->GetLabelView()->SizeToText();
    qel_CString before, name, after;
    view->GetLabelView()->GetTexts(before, name, after);
    EXPECT_EQ(std::string(name), "");
    EXPECT_EQ(BarText(), last);
}

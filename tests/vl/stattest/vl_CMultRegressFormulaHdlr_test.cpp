#include "vl_CMultRegressFormulaHdlr.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_UMFSClipboard.h"
#include "vl_CFormula.h"
#include "vl_CMultipleRegression.h"
#include "vl_FormulaTestSupport.h"
#include "vl_StatTestFixtures.h"
#include "vl_StringListsTestSupport.h"
#include "vl_TestClipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using H = vl_CMultRegressFormulaHdlr;

// A model over y = 2, 4, 7, 8 and x = 1, 2, 3, 5 with the five formula items in a menu.
class VlMultRegressFormulaHdlr : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        texts = std::make_unique<vl_CStringListsScope>(
            std::initializer_list<int16_t>{138, 1152, 1155, 1167, 1171, 845, 850, 852, 854, 857});
        vl_AddNumbers(source, y, "y", {2, 4, 7, 8});
        const double xs[] = {1, 2, 3, 5};
        for (int32_t i = 0; i < 4; ++i)
            source.SetNumber(i, source.x, xs[i]);
        node.cases = &source;
        node.active = true;
        model = std::make_unique<vl_CMultipleRegression>();
        model->InstallAnalysisEngine();
        model->SetCaseDataNode(&node);
        for (const int32_t command : {H::kEditFormula, H::kCutFormula, H::kCopyFormula, H::kPasteFormula,
                                      H::kClearFormula})
            menu.AppendItem(qel_CString("item"), command);
        handler = std::make_unique<H>(nullptr, model.get());
    }
    // The enabled items after the update pass, as "E", "X", "C", "P", "L" in menu order
    // (Edit, Cut, Copy, Paste, Clear); "-" for a disabled one. The pass starts from
    // disabled items, as the menu bar's does; with before set, from enabled ones.
    std::string Enabled(bool before = false)
    {
        if (before)
            menu.EnableAllItems();
        else
            menu.DisableAllItems();
        DeliverUpdateMenus(handler.get(), &bar, true);
        std::string shown;
        const char letters[] = "EXCPL";
        for (int32_t i = 0; i < menu.CountItems(); ++i)
            shown += menu.IsItemEnabled(i) ? letters[i] : '-';
        return shown;
    }
    bool Choose(int32_t command) { return DeliverCommand(handler.get(), qel_CMenuEvent(command, 0, 0, nullptr)); }
    std::string Copied() const
    {
        const auto found = clipboard.formatsHeld.find(qel_UMFSClipboard::kFormulaFormat);
        return found == clipboard.formatsHeld.end() ? std::string("(nothing)") : found->second;
    }

    std::unique_ptr<vl_CStringListsScope> texts;
    vl_CTestSource source{std::vector<double>(4, 0.0)};
    vl_CAttributeReference y;
    vl_CFakeStatTestNode node;
    CTestClipboard clipboard;
    std::unique_ptr<vl_CMultipleRegression> model;
    qel_CMenu menu{0, qel_CString("Model")};
    qel_CTempMenuBar bar{menu};
    std::unique_ptr<H> handler;
};

// Copy Formula follows the equation: off without a response, on with one (the constant
// alone before a predictor comes); the four editing items stay off throughout.
TEST_F(VlMultRegressFormulaHdlr, OnlyCopyIsOfferedAndOnlyWithAnEquation)
{
    EXPECT_EQ(Enabled(), "-----");
    model->SetAttribute(1, y, 0, 0);
    model->Recompute();
    EXPECT_EQ(Enabled(), "--C--") << "the constant alone is an equation";
    model->SetAttribute(0, source.x, 0, 0);
    model->Recompute();
    EXPECT_EQ(Enabled(), "--C--");
    node.active = false;
    model->UpdateResults();
    EXPECT_EQ(Enabled(), "-----") << "no data, no fit";
}

// The copy is the full-precision equation, not the four digits the view shows:
// R: coef(lm(y ~ x, data.frame(x = c(1, 2, 3, 5), y = c(2, 4, 7, 8))))
//    gives 1.0857142857142859 and 1.5142857142857142.
TEST_F(VlMultRegressFormulaHdlr, CopyPutsTheFullEquationOnTheClipboard)
{
    model->SetAttribute(1, y, 0, 0);
    model->SetAttribute(0, source.x, 0, 0);
    model->Recompute();
    ASSERT_TRUE(Choose(H::kCopyFormula));
    const std::string copied = Copied();
    EXPECT_EQ(copied, std::string(model->GetFullEquation().GetText()));
    EXPECT_NE(copied.find("1.08571428571429"), std::string::npos) << copied;
    EXPECT_NE(copied.find("1.51428571428571"), std::string::npos) << copied;
    EXPECT_EQ(copied.find('y'), std::string::npos) << "the right-hand side only: " << copied;
    EXPECT_EQ(clipboard.formatsHeld.size(), 1u);

    // The editing items are not taken (they stay with the handlers after it) and change
    // nothing, neither the clipboard nor the model.
    const std::string equation(model->GetFullEquation().GetText());
    clipboard.formatsHeld.clear();
    clipboard.formatsHeld[qel_UMFSClipboard::kFormulaFormat] = "x";
    for (const int32_t command : {H::kEditFormula, H::kCutFormula, H::kPasteFormula, H::kClearFormula}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(Choose(command));
        EXPECT_EQ(Copied(), "x");
        EXPECT_EQ(std::string(model->GetFullEquation().GetText()), equation);
    }
    EXPECT_FALSE(Choose(12345));
}

// Without an equation Copy is not taken and the clipboard stays as it was; a handler that
// outlived its model answers nothing. The update pass never disables what other handlers
// of the chain enabled.
TEST_F(VlMultRegressFormulaHdlr, CopiesNothingWithoutAnEquationOrAModel)
{
    clipboard.formatsHeld[qel_UMFSClipboard::kFormulaFormat] = "earlier";
    EXPECT_FALSE(Choose(H::kCopyFormula));
    EXPECT_EQ(Copied(), "earlier");
    EXPECT_EQ(Enabled(true), "EXCPL");
    model.reset();
    EXPECT_FALSE(Choose(H::kCopyFormula));
    EXPECT_EQ(Enabled(), "-----");
    EXPECT_EQ(Enabled(true), "EXCPL");
    EXPECT_EQ(Copied(), "earlier");
}

}  // namespace

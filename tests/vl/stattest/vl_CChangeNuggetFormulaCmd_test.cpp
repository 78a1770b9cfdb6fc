// The formula change of a result text's nugget: it finds the nugget's value by its place in
// the owner's current text, also after the text was rebuilt, and undoes to the typed value.
#include "vl_CChangeNuggetFormulaCmd.h"

#include "qel_CTableControlText.h"
#include "qel_PinnedLocale.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CNamespace.h"
#include "vl_CTestMean.h"
#include "vl_FormulaTestSupport.h"
#include "vl_ResultTextFixtures.h"
#include "vl_StatTestFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A test of a mean whose verbose text a command owner shows, its mu0 nugget current.
class VlChangeNuggetFormulaCmd : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_FormulaTest::InstallTexts();
        strings = vl_ResultTextStrings();
        test.SetCaseDataNode(&node);
        test.Recompute();
        owner = std::make_unique<vl_CTestTextOwner>(test.GetVerboseText());
        SelectNullMean();
    }
    void SelectNullMean()
    {
        qel_CControlText& text = test.GetVerboseText();
        text.SelectNuggetAt(text.GetNuggetOffset(vl_NuggetOf(text, test.GetNullMean())) + 1);
    }
    static vl_CFormula Typed(const char* typed)
    {
        vl_CFormula formula;
        formula.TypeTextClassic(typed);
        return formula;
    }

    qel_CPinnedLocale locale;
    std::unique_ptr<vl_CStringListsScope> strings;
    vl_CFakeStatTestNode node;
    vl_CTestMean test;
    std::unique_ptr<vl_CTestTextOwner> owner;
};

} // namespace

TEST_F(VlChangeNuggetFormulaCmd, GivesTheNuggetsValueAFormulaAndTakesItBack)
{
    test.GetNullMean().SetNumericValue(0.25);
    auto* command = new vl_CChangeNuggetFormulaCmd(owner.get(), *test.GetNullMean().GetFormula(), Typed("2*3"), 7164,
                                                   test.GetVerboseText());
    EXPECT_EQ(command->GetNuggetIndex(), test.GetVerboseText().GetNuggetIndex(
                                             vl_NuggetOf(test.GetVerboseText(), test.GetNullMean())));
    EXPECT_EQ(command->GetOperand(), &test.GetNullMean());
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(test.GetNullMean().GetNumericValue(), 6.0);
    EXPECT_TRUE(test.GetNullMean().HasFormula());
    EXPECT_NE(vl_TextOf(test.GetVerboseText()).find("equal to 6  (the null hypothesis)"), std::string::npos);

    // Undone, the typed value comes back; redone after the text was rebuilt, the command
    // finds the value at the same place.
    owner->history.Undo();
    EXPECT_FALSE(test.GetNullMean().HasFormula());
    EXPECT_EQ(test.GetNullMean().GetNumericValue(), 0.25);
    test.ClearTexts();
    test.GetVerboseText().GetText();
    owner->history.Redo();
    EXPECT_TRUE(test.GetNullMean().HasFormula());
    EXPECT_EQ(test.GetNullMean().GetNumericValue(), 6.0);
}

TEST_F(VlChangeNuggetFormulaCmd, APlaceWithoutValueChangesNothing)
{
    // The first nugget of the text is a label.
    test.GetVerboseText().SelectNuggetAt(0);
    auto command = std::make_unique<vl_CChangeNuggetFormulaCmd>(owner.get(), *test.GetNullMean().GetFormula(),
                                                                Typed("2*3"), 7164, test.GetVerboseText());
    EXPECT_EQ(command->GetOperand(), nullptr);
    command->DoIt();
    EXPECT_FALSE(test.GetNullMean().HasFormula());
    EXPECT_EQ(test.GetNullMean().GetNumericValue(), 0.0);
}

// Formula values and the command that changes an operand's formula, through the undo
// history: the value follows its formula, and undo gives back the plain value.
#include "vl_CChangeOperandFormulaCmd.h"

#include "qel_HistoryOwner.h"
#include "vl_CCaseIterator.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CGlobalNamespace.h"
#include "vl_CollectionFormulaTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using vl_CollectionTest::CScope;

// The command of a model that holds one formula value.
class CValueCommand : public vl_CChangeOperandFormulaCmd {
public:
    // The value's present formula is passed on as the old one, so the value must hold a formula
    // object, even an empty one. The value is kept by reference and has to exist whenever the
    // command is done, undone or redone.
    CValueCommand(CHistoryOwner& target, vl_CFormulaValue& value, const vl_CFormula& newFormula, int32_t commandNumber)
        : vl_CChangeOperandFormulaCmd(&target, *value.GetFormula(), newFormula), mValue(value)
    {
        // Records the value from before the change, such as the 42 that undo restores below.
        SetCellA(value.GetValue());
        SetTextsFor(commandNumber);
    }
    vl_COperand* GetOperand() override { return &mValue; }

private:
    vl_CFormulaValue& mValue;
};

vl_CFormula GlobalFormula(const std::string& typed)
{
    vl_CollectionTest::RegisterFunctions();
    vl_CFormula formula(std::make_unique<vl_CGlobalNamespace>());
    // Without text the formula stays empty, which the tests use for a value that has none.
    if (!typed.empty())
        formula.TypeTextClassic(typed);
    return formula;
}

class VlChangeOperandFormulaCmd : public ::testing::Test {
protected:
    CScope scope;
    vl_COperand slider{"", "slider", 3.0};
    CHistoryOwner target;
    void SetUp() override { scope.Add(slider); }
};

TEST_F(VlChangeOperandFormulaCmd, FormulaValueFollowsWhatItNames)
{
    vl_CFormulaValue value("level", "level", GlobalFormula("slider*2"));
    EXPECT_TRUE(value.HasFormula());
    EXPECT_FALSE(value.IsEditable());
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 6);
    slider.SetNumericValue(5);
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 10);

    // An empty formula makes the value typed; it keeps its last value.
    value.SetFormula(nullptr);
    EXPECT_TRUE(value.IsEditable());
    slider.SetNumericValue(1);
    // Were the formula still at work, slider = 1 would give 2.
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 10);
}

TEST_F(VlChangeOperandFormulaCmd, AddingAFormulaUndoesToThePlainValue)
{
    vl_CFormulaValue value("level", "level", GlobalFormula(""));
    value.SetNumericValue(42);
    auto* command = new CValueCommand(target, value, GlobalFormula("slider+1"), 7164);
    // Do carries out the change and leaves the command with the target's history, which undoes and
    // redoes it from here on; the test does not delete it.
    ASSERT_TRUE(command->Do(true));
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 4);

    target.history.Undo();
    EXPECT_FALSE(value.HasFormula());
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 42);

    slider.SetNumericValue(9);
    target.history.Redo();
    EXPECT_TRUE(value.HasFormula());
    // Redo computes anew from the slider, 9 + 1, and does not bring back the 4 of the first run.
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 10);

    target.history.Undo();
    // The saved plain value survives the redo; neither 4 nor 10 has replaced it.
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 42);
}

TEST_F(VlChangeOperandFormulaCmd, ClearingAFormulaKeepsTheValueItHadAndUndoBringsTheFormulaBack)
{
    vl_CFormulaValue value("level", "level", GlobalFormula("slider*10"));
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 30);
    auto* command = new CValueCommand(target, value, GlobalFormula(""), 7167);
    ASSERT_TRUE(command->Do(true));
    EXPECT_FALSE(value.HasFormula());
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 30);

    slider.SetNumericValue(4);
    target.history.Undo();
    EXPECT_TRUE(value.HasFormula());
    // Undo restores the formula and not the number: 4 * 10, although the value was 30 when the
    // formula was cleared.
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 40);

    target.history.Redo();
    EXPECT_FALSE(value.HasFormula());
    // Redo returns to the 30 kept by the first clearing, not to the 40 computed just before.
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 30);
}

TEST_F(VlChangeOperandFormulaCmd, AFormulaAppliedWhileEditingIsTakenAsDone)
{
    vl_CFormulaValue value("level", "level", GlobalFormula(""));
    value.SetNumericValue(8);
    const vl_CFormula applied = GlobalFormula("slider");
    // Made before the formula is applied, so that it still sees the empty formula and the value 8
    // as the old state.
    auto* command = new CValueCommand(target, value, applied, 7164);
    // The editor already applied the formula.
    value.SetFormula(&applied);
    command->SetNewFormula(applied);
    // The value already shows 3 here; Do must not take that for the plain value, or undo would
    // give 3 instead of 8.
    ASSERT_TRUE(command->Do(true));
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 3);
    target.history.Undo();
    EXPECT_FALSE(value.HasFormula());
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 8);
}

} // namespace

// The curves that plots and engines evaluate: the straight line, and a plotted function's
// formula of one free variable with the units of the axes.
#include "vl_CFunctionEvaluator.h"

#include "qel_UClassRegistry.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CNamespace.h"
#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_TestUnitRecords.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>

namespace {

using vl_TestSupport::AddStandardUnit;

class VlFunctionEvaluator : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        m = AddStandardUnit("si:length:m", "m", 0, 1);
        km = AddStandardUnit("si:length:km", "km", m, 1000);
        s = AddStandardUnit("si:time:s", "s", 0, 1);
    }

    static std::unique_ptr<vl_CFormula> Function(const std::string& typed)
    {
        auto formula = std::make_unique<vl_CFormula>(std::make_unique<vl_CFunctionNamespace>(nullptr, nullptr));
        formula->TypeTextClassic(typed);
        return formula;
    }

    uint16_t m = 0, km = 0, s = 0;
};

uint64_t Bits(double x)
{
    return std::bit_cast<uint64_t>(x);
}

} // namespace

TEST_F(VlFunctionEvaluator, LinearEvaluatorIsAlwaysUsable)
{
    vl_CLinearEvaluator line(1.5, -1);
    line.Prepare();
    for (const int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(line.CheckAt(4), 0);
        EXPECT_EQ(line.Evaluate(4, mode), 5);
    }
    EXPECT_EQ(line.EvaluateInUnits(-2, false), -4);
    vl_CLinearEvaluator missing(kMissingReal, 0);
    EXPECT_TRUE(std::isnan(missing.Evaluate(1, 0)));
    EXPECT_EQ(missing.CheckAt(1), 0);
}

// Table: the formula, the x and y units, x; the mode CheckAt answers and the value in that
// mode. Covers no units, a conversion into the y unit, a value whose unit does not convert
// into the y unit (left unconverted), and a formula that fails with units (evaluated
// without them).
TEST_F(VlFunctionEvaluator, ChecksWhetherUnitsWorkAndEvaluatesInThatMode)
{
    struct SRow {
        const char* name;
        const char* typed;
        uint16_t xUnit, yUnit;
        double x;
        int32_t mode;
        double value;
    };
    const SRow rows[] = {
        {"no units", "2*x+1", 0, 0, 3, 0, 7},
        {"converted into the y unit", "2*x", km, m, 3, 0, 6000},
        {"a y unit it does not convert into", "2*x", km, s, 3, 3, 6},
        {"units that do not add", "x+s", km, m, 3, 2, kNaN10},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto formula = Function(row.typed);
        vl_CFunctionEvaluator evaluator(formula.get(), row.xUnit, row.yUnit);
        const int32_t mode = evaluator.CheckAt(row.x);
        EXPECT_EQ(mode, row.mode);
        if (std::isnan(row.value))
            EXPECT_EQ(Bits(evaluator.Evaluate(row.x, mode)), Bits(row.value));
        else
            EXPECT_DOUBLE_EQ(evaluator.Evaluate(row.x, mode), row.value);
    }

    // Mode 0 binds x in its unit and converts; 1 and 2 leave both units out; 3 keeps x's.
    auto formula = Function("x*x");
    vl_CFunctionEvaluator evaluator(formula.get(), km, m);
    evaluator.Prepare();
    EXPECT_EQ(evaluator.CheckAt(2), 3);
    EXPECT_EQ(Bits(evaluator.Evaluate(2, 0)), Bits(kNaN10));
    EXPECT_EQ(evaluator.Evaluate(2, 1), 4);
    EXPECT_EQ(evaluator.Evaluate(2, 2), 4);
    EXPECT_EQ(evaluator.Evaluate(2, 3), 4);
}

TEST_F(VlFunctionEvaluator, WithoutFormulaOrFreeVariableEveryValueIsMissing)
{
    vl_CFunctionEvaluator none(nullptr, 0, 0);
    none.Prepare();
    EXPECT_EQ(none.CheckAt(1), 0);
    EXPECT_EQ(Bits(none.Evaluate(1, 0)), Bits(kMissingReal));

    // A formula whose namespace has no free variable.
    vl_CFormula plain(std::make_unique<vl_CNamespace>());
    plain.TypeTextClassic("3");
    vl_CFunctionEvaluator notAFunction(&plain, 0, 0);
    EXPECT_EQ(notAFunction.CheckAt(1), 0);
    EXPECT_EQ(Bits(notAFunction.Evaluate(1, 0)), Bits(kMissingReal));

    // Before Prepare the variable is not known yet.
    auto formula = Function("x");
    vl_CFunctionEvaluator unprepared(formula.get(), 0, 0);
    EXPECT_EQ(Bits(unprepared.Evaluate(1, 0)), Bits(kMissingReal));
    unprepared.Prepare();
    EXPECT_EQ(unprepared.Evaluate(1, 0), 1);

    // A value that is not a number.
    auto text = Function("\"abc\"");
    vl_CFunctionEvaluator textual(text.get(), 0, 0);
    EXPECT_EQ(textual.CheckAt(1), 0);
    EXPECT_EQ(Bits(textual.Evaluate(1, 0)), Bits(kMissingReal));
}

TEST_F(VlFunctionEvaluator, ProblemTextOfAValueThatDoesNotConvert)
{
    auto formula = Function("2*x");
    qel_CString text = "kept";
    vl_CFunctionEvaluator fine(formula.get(), km, m);
    fine.GetProblemText(1, text);
    EXPECT_EQ(text, "kept");

    vl_CFunctionEvaluator wrongUnit(formula.get(), km, s);
    wrongUnit.GetProblemText(1, text);
    qel_CString expected;
    vl_CDataElement::GetErrorText(kNaN10, expected);
    EXPECT_EQ(text, expected);

    auto words = Function("\"no value\"");
    vl_CFunctionEvaluator textual(words.get(), 0, 0);
    textual.GetProblemText(1, text);
    EXPECT_EQ(text, "no value");
}

TEST(VlDummyBinding, OnlyTheClaimedIndexReadsTheValue)
{
    vl_CFunctionNamespace binding(nullptr, nullptr);
    binding.SetValue(4, 0);
    EXPECT_EQ(binding.GetValue(-1).GetReal(), 4);
    EXPECT_EQ(Bits(binding.GetValue(2).GetReal()), Bits(MakeNaN(1)));
    EXPECT_EQ(binding.GetValue(-1).GetReal(), 4);
    binding.Forget();
    EXPECT_EQ(binding.GetValue(2).GetReal(), 4);

    // Once a name is claimed, only that exact spelling resolves.
    EXPECT_NE(binding.ResolveDummy("x"), nullptr);
    EXPECT_NE(binding.ResolveDummy("x"), nullptr);
    EXPECT_EQ(binding.ResolveDummy("X"), nullptr);
    auto dummy = binding.ResolveDummy("x");
    EXPECT_TRUE(vl_MDummyBinding::IsDummy(*dummy));
}

// The algebra commands run through the editing dispatcher on an open expression: each
// family's examples as tables of input, selection and result; refusals of input that does
// not fit; bounds on explosive input; undo; and differentiation checked numerically.
#include "vl_MEAlgebra.h"

#include "vl_MEAlgebraCommands.h"
#include "vl_MEAlgebraTestSupport.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MEFormulaText.h"
#include "vl_METestSupport.h"

#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

class MEAlgebraTest : public ::testing::Test {
protected:
    void SetUp() override { expr = MEOpenExpression(0, 0, 0, 0, 100, 400); }
    void TearDown() override
    {
        MECloseExpression(expr);
        MEClearEngineBuffers();
        MEClearAlgebraRules();
        MEForgetLastCommands();
    }

    // Installs the tree of the notation as the expression and selects the n-th node (in
    // preorder) that shows as `select`, or the whole expression.
    void Load(const std::string& input, const std::string& select = "", int32_t nth = 1)
    {
        MENode* tree = ParseAlgebra(input);
        ASSERT_NE(tree, nullptr);
        MEFreeTree(expr->root);
        expr->root = tree;
        MEForgetLastCommands();
        MESetCaret(tree, kSelNode);
        if (select.empty())
            return;
        int32_t seen = 0;
        for (MENode* n = tree; n; n = MEPreorderNextWithin(n, tree))
            if (!MEIsFunctionArgument(n) && ShowAlgebra(n) == select && ++seen == nth) {
                MESetCaret(n, kSelNode);
                return;
            }
        FAIL() << "no node shows as " << select;
    }
    std::string Shown() const { return ShowAlgebra(expr->root); }
    std::string Selected() const { return ShowAlgebra(MEGetCurrentExpression()->current); }

    std::string Run(const std::string& input, int32_t code, const std::string& select = "", int32_t nth = 1)
    {
        Load(input, select, nth);
        MEDispatchCommand(code);
        return Shown();
    }

    struct Row {
        const char* input;
        const char* select;
        const char* expected;
    };
    void RunTable(int32_t code, const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.input);
            EXPECT_EQ(Run(row.input, code, row.select), row.expected);
        }
    }

    METestEnvironment env;
    MEExpression* expr = nullptr;
};

TEST_F(MEAlgebraTest, SimplifiesToCanonicalForms)
{
    // Products: numbers combine in front, 0 and 1 go; sums: numbers at the end, like terms
    // collected; powers merge; exact fractions; roots; special values; signs shown as typed.
    RunTable(kMEAlgSimplifyKeepingFractions, {
        {"2*x*3", "", "6*x"},
        {"x*2", "", "2*x"},
        {"0*x", "", "0"},
        {"1*x", "", "x"},
        {"x + 2 + 3", "", "x + 5"},
        {"3*x + 2*x", "", "5*x"},
        {"x - x", "", "0"},
        {"x*x", "", "x^2"},
        {"x^2*x^3", "", "x^5"},
        {"b*a*2", "", "2*a*b"},
        {"(x*y)^2", "", "x^2*y^2"},
        {"(x^2)^3", "", "x^6"},
        {"2^10", "", "1024"},
        {"sqrt(16)", "", "4"},
        {"sqrt(2)", "", "sqrt(2)"},
        {"root(27, 3)", "", "3"},
        {"i^7", "", "-i"},
        {"(-1)^n", "", "(-1)^n"},
        {"(-8)^(1/3)", "", "(-1)^(1/3)*8^(1/3)"},
        {"cos(3*pi)", "", "-1"},
        {"sin(pi/2)", "", "sin(pi/2)"},
        {"sin(3*pi/2)", "", "-1"},
        {"4!", "", "24"},
        {"5!", "", "5!"},
        {"ln(e)", "", "1"},
        {"log(1)", "", "0"},
        {"-(-x)", "", "x"},
        {"-(a + b)", "", "-a + -b"},
        {"a = (b = c)", "", "a = b = c"},
    });
}

TEST_F(MEAlgebraTest, FractionsAreExact)
{
    RunTable(kMEAlgSimplifyKeepingFractions, {
        {"1/3 + 1/6", "", "1/2"},
        {"1/2 + 1/3", "", "5/6"},
        {"2 + 1/3", "", "7/3"},
        {"1/3 - 1/3", "", "0"},
        {"6/4", "", "3/2"},
        {"2.5/5", "", "2.5/5"},
        {"-6/4", "", "-(3/2)"},
        {"4*x/2", "", "2*x"},
        {"x^3/x^5", "", "x^(-2)"},
        {"x^2/x", "", "x"},
        // Exact beyond the 32-bit integers: 2^40 / 2^38 and a sum past 2^31.
        {"1099511627776/274877906944", "", "4"},
        {"3000000000 + 3000000000", "", "6000000000"},
        {"1/3000000000 + 1/6000000000", "", "1/2000000000"},
        // Past 2^53 a sum of fractions stays as written, and so does a huge power.
        {"1/4503599627370497 + 1/3", "", "1/3 + 1/4503599627370497"},
        {"2^100000", "", "2^100000"},
    });
    // Whole results past 2^53 are left as written: the digits could not hold them.
    EXPECT_EQ(Run("3^40", kMEAlgSimplifyKeepingFractions), "3^40");
    EXPECT_EQ(Run("x^3/x^5", kMEAlgPowersToDivisions), "1/x^2");
    EXPECT_EQ(Run("a/b", kMEAlgDivisionsToPowers), "a*b^(-1)");
}

TEST_F(MEAlgebraTest, ExpandsAndCombinesOnRequest)
{
    RunTable(kMEAlgSimplifyExpanded, {
        {"(a + b)^2", "", "a^2 + 2*a*b + b^2"},
        {"x*(y + 2)", "", "x*y + 2*x"},
        {"(x + 1)*(x - 1)", "", "x^2 + -1"},
        {"(a + b)^24", "", "(a + b)^24"},
    });
    EXPECT_EQ(Run("(a + b)*(c + d)", kMEAlgExpandOnce), "a*(c + d) + b*(c + d)");
    RunTable(kMEAlgSimplifyOverCommonDenominator, {
        {"a/b + c/b", "", "(a + c)/b"},
        {"1/x + 1/y", "", "(y + x)/(x*y)"},
        {"x + 1/x", "", "(x^2 + 1)/x"},
    });
    // Without combining, a sum of quotients stays apart; with products merged, a*(b/c)
    // becomes one quotient unless fractions are kept apart.
    EXPECT_EQ(Run("a/b + c/b", kMEAlgSimplifyKeepingFractions), "a/b + c/b");
    EXPECT_EQ(Run("a*(b/c)", kMEAlgSimplifyKeepingFractions), "a*(b/c)");
    EXPECT_EQ(Run("a*(b/c)", kMEAlgSimplifyExpanded), "(a*b)/c");
}

TEST_F(MEAlgebraTest, PolynomialDivisionCancelsACommonFactor)
{
    // (x^2 - 1)/(x - 1): one step with x of the denominator selected gives x + 1.
    EXPECT_EQ(Run("(x^2 - 1)/(x - 1)", kMEAlgPolynomialDivisionStep, "x", 2), "x + 1");
    EXPECT_EQ(Run("(x^2 + 3*x + 2)/(x + 1)", kMEAlgPolynomialDivisionStep, "x", 3), "x + (2*x + 2)/(x + 1)");
    MEDispatchCommand(kMEAlgSnapshotOnly);
    Load(Shown(), "x", 3);
    MEDispatchCommand(kMEAlgPolynomialDivisionStep);
    EXPECT_EQ(Shown(), "x + 2");
    // A numerator of lower degree than the denominator is left.
    EXPECT_EQ(Run("(x + 1)/(x^2 + 1)", kMEAlgPolynomialDivisionStep, "x"), "(x + 1)/(x^2 + 1)");
}

TEST_F(MEAlgebraTest, DifferentiatesElementaryForms)
{
    // Powers, products, quotients, chains and the elementary functions.
    RunTable(kMEAlgDifferentiate, {
        {"D(x, x^3)", "", "3*x^2"},
        {"D(x, sin(x^2))", "", "2*x*cos(x^2)"},
        {"D(x, x*sin(x))", "", "x*cos(x) + sin(x)"},
        {"D(x, x/(x + 1))", "", "1/(x + 1)^2"},
        {"D(x, ln(x))", "", "1/x"},
        {"D(x, log(x))", "", "0.4342944819032518/x"},
        {"D(x, 2^x)", "", "2^x*ln(2)"},
        {"D(x, e^(3*x))", "", "3*e^(3*x)"},
        {"D(x, cos(x))", "", "-sin(x)"},
        {"D(x, tan(x))", "", "sec(x)^2"},
        {"D(x, atan(x))", "", "1/(x^2 + 1)"},
        {"D(x, sqrt(x))", "", "x^(-(1/2))/2"},
        {"D(x, abs(x))", "", "sgn(x)"},
        {"D(x, 5)", "", "0"},
        {"D(x, y)", "", "D(x, y)"},
        {"P(x, y)", "", "0"},
        {"P(x, x*y)", "", "y"},
        {"D(x, 3, x^3)", "", "D(x, 2, 3*x^2)"},
        {"D(x, 2, 3*x^2)", "", "D(x, 6*x)"},
    });
    EXPECT_EQ(Run("D(x, x*sin(x))", kMEAlgDifferentiateOneStep), "x*D(x, sin(x)) + sin(x)*D(x, x)");
    // Both sides of an equation.
    EXPECT_EQ(Run("y = x^2", kMEAlgDifferentiateEquations), "y = x^2");
    EXPECT_EQ(Run("D(x, y = x^2)", kMEAlgDifferentiateEquations), "D(x, y) = 2*x");
}

TEST_F(MEAlgebraTest, IntegratesTheCoveredForms)
{
    RunTable(kMEAlgIntegrate, {
        {"int(3*x^2, x)", "", "3*int(x^2*dx)"},
        {"int(x^2, x)", "", "x^3/3"},
        {"int(5, x)", "", "5*x"},
        {"int(x, x)", "", "x^2/2"},
        {"int(x^-1, x)", "", "ln(x)"},
        {"int(1/x, x)", "", "int(dx/x)"},
        {"int(x^x, x)", "", "int(x^x*dx)"},
        {"int(x + 1, x)", "", "int(x*dx) + int(dx)"},
        {"int(x, x, 0, 1)", "", "subst(int(x*dx), x = 0, 1)"},
    });
    // int from 0 to 1 of x dx, integrated twice and its substitutions evaluated twice.
    Load("int(x, x, 0, 1)");
    MEDispatchCommand(kMEAlgIntegrate);
    MEDispatchCommand(kMEAlgIntegrate);
    EXPECT_EQ(Shown(), "subst(x^2/2, x = 0, 1)");
    MEDispatchCommand(kMEAlgEvaluateSubstitutions);
    MEDispatchCommand(kMEAlgEvaluateSubstitutions);
    EXPECT_EQ(Shown(), "1/2");
}

TEST_F(MEAlgebraTest, SumsSeriesAndSpecialForms)
{
    RunTable(kMEAlgExpandFiniteSums, {
        {"sum(k^2, k, 1, 4)", "", "30"},
        {"sum(k, k, 1, 200)", "", "sum(k, k = 1, 200)"},
        {"sum(k, k, 5, 1)", "", "0"},
        {"prod(k, k, 1, 5)", "", "120"},
    });
    EXPECT_EQ(Run("sum(k^2, k, 1, n)", kMEAlgPeelFirstTerm), "sum(k^2, k = 2, n) + 1");
    // Series: e^x as the infinite sum, then terms peeled to the order wanted.
    EXPECT_EQ(Run("e^x", kMEAlgTaylorSeries), "sum(x^k/k!, k = 0, inf)");
    EXPECT_EQ(Run("sin(x)", kMEAlgTaylorSeries), "sum(((-1)^k*x^(2*k + 1))/(2*k + 1)!, k = 0, inf)");
    Load("cos(x)");
    MEDispatchCommand(kMEAlgTaylorSeries);
    for (int32_t i = 0; i < 3; ++i)
        MEDispatchCommand(kMEAlgPeelFirstTerm);
    EXPECT_EQ(Shown(), "-(x^2/2) + x^4/24 + sum(((-1)^k*x^(2*k))/(2*k)!, k = 3, inf) + 1");
    EXPECT_EQ(Run("tan(x)", kMEAlgTaylorSeries), "tan(x)");
    RunTable(kMEAlgSpecialForms, {
        {"5!", "", "120"},
        {"choice(5, 2)", "", "5!/(2!*3!)"},
        {"ln(a*b)", "", "ln(a) + ln(b)"},
        {"log(x^3)", "", "3*log(x)"},
        {"abs([a, b; c, d])", "", "a*d + -(b*c)"},
        {"x^3", "", "x*x*x"},
    });
    Load("2.5!");
    MEDispatchCommand(kMEAlgSpecialForms);
    EXPECT_NEAR(MEGetCurrentExpression()->root->number->value, std::tgamma(3.5), 1e-12);
    RunTable(kMEAlgToSinesAndCosines, {{"tan(x) + sec(x)", "", "sin(x)/cos(x) + 1/cos(x)"}});
    RunTable(kMEAlgToExponentials, {{"cosh(x)", "", "(e^x + e^(-x))/2"}});
}

TEST_F(MEAlgebraTest, SolvesForTheSelection)
{
    // A linear and a quadratic equation solved for x; the sides change places so that x
    // stands on the left.
    EXPECT_EQ(Run("y = 2*x + 1", kMEAlgSolveFor, "x"), "x = (y + -1)/2");
    EXPECT_EQ(Run("3*x^2 + 1 = 13", kMEAlgSolveFor, "x"), "x = 2");
    EXPECT_EQ(Run("sin(x) = 0.5", kMEAlgSolveFor, "x"), "x = asin(0.5)");
    EXPECT_EQ(Run("e^x = 5", kMEAlgSolveFor, "x"), "x = ln(5)");
    EXPECT_EQ(Run("a = b", kMEAlgSolveFor, "b"), "b = a");
    // abs is no form the solver inverts: the selection moves to it and nothing changes.
    EXPECT_EQ(Run("abs(x) = 2", kMEAlgSolveFor, "x"), "abs(x) = 2");
    EXPECT_EQ(Selected(), "abs(x)");
}

TEST_F(MEAlgebraTest, RearrangesAroundTheSelection)
{
    EXPECT_EQ(Run("a*x + b*x", kMEAlgFactorOut, "x"), "x*(a + b)");
    // The selection may be a term of the sum itself (it used to be read after the sum was
    // rebuilt).
    EXPECT_EQ(Run("a + b", kMEAlgFactorOut, "a"), "a*(1 + b/a)");
    EXPECT_EQ(Run("a*x + b*x + c", kMEAlgCollectFactor, "x"), "c + (a + b)*x");
    EXPECT_EQ(Run("a + b = c", kMEAlgMoveRight, "b"), "a = -b + c");
    EXPECT_EQ(Run("x*2 = 6", kMEAlgMoveRight, "2"), "x = (1/2)*6");
    MEDispatchCommand(kMEAlgSnapshotOnly);
    Load(Shown());
    MEDispatchCommand(kMEAlgSimplifyExpanded);
    EXPECT_EQ(Shown(), "x = 3");
    EXPECT_EQ(Run("2*x = 6", kMEAlgMoveRight, "2"), "x*2 = 6");
    EXPECT_EQ(Run("x^2", kMEAlgMoveLeft, "x"), "x*x^1");
    EXPECT_EQ(Run("a + b + c", kMEAlgMoveRightToEnd, "a"), "b + c + a");
    // A row of two keeps both while the operand moves (it used to collapse the row).
    EXPECT_EQ(Run("a + b", kMEAlgMoveRightToEnd, "a"), "b + a");
    EXPECT_EQ(Run("a*b*c", kMEAlgMoveLeftToEnd, "c"), "c*a*b");
    // Into the neighbour: a factor moves into the parenthesised sum beside it, the product
    // of two giving way to the sum.
    EXPECT_EQ(Run("x*(a + b)", kMEAlgMoveRightIntoNeighbour, "x"), "a*x + b*x");
    EXPECT_EQ(Run("x*x^2", kMEAlgMoveRightIntoNeighbour, "x"), "x^3");
    EXPECT_EQ(Run("a + b + c", kMEAlgSwapRight, "b"), "a + c + b");
    EXPECT_EQ(Run("a/b", kMEAlgMoveUp, "b"), "a*b^(-1)");
    EXPECT_EQ(Run("a*c/b", kMEAlgMoveDown, "c"), "a/(b*c^(-1))");
    // Indices of an indexed symbol move between the lower and upper side.
    Load("T_i", "i");
    MEDispatchCommand(kMEAlgMoveUp);
    EXPECT_EQ(expr->root->kind, kMETensor);
    EXPECT_EQ(MEPayloadWord(expr->root), 1u);
    MEDispatchCommand(kMEAlgMoveDown);
    EXPECT_EQ(MEPayloadWord(expr->root), 0u);
    EXPECT_EQ(Run("x + x^3 + x^2", kMEAlgSortByDegreeDescending, "x"), "x^3 + x^2 + x");
    EXPECT_EQ(Run("x + x^3 + x^2", kMEAlgSortByDegreeAscending, "x"), "x + x^2 + x^3");
    EXPECT_EQ(Run("sqrt((a = b) + c)", kMEAlgDistributeOverEquations), "sqrt(a + c) = sqrt(b + c)");
    EXPECT_EQ(Run("(a + b)/c", kMEAlgDistribute), "a/c + b/c");
    EXPECT_EQ(Run("2*(a + b)", kMEAlgDistribute), "2*a + 2*b");
    EXPECT_EQ(Run("a*(b*c)", kMEAlgUngroup), "a*b*c");
}

TEST_F(MEAlgebraTest, TellsWhetherTheSelectionCanMove)
{
    struct MoveRow {
        const char* input;
        const char* select;
        bool movable;
    };
    const MoveRow rows[] = {
        {"a + b", "b", true},
        {"a*b", "a", true},
        {"a/b", "b", true},
        {"x^2", "x", true},
        {"x^2", "2", false},
        {"sin(x)", "x", true}, // the grouping of its argument
        {"abs(x)", "x", false},
        {"root(x, 3)", "3", false},
        {"sum(k, k, 1, n)", "k", true},
        {"sum(k, k, 1, n)", "n", false},
        {"a + b", "", false},
    };
    for (const MoveRow& row : rows) {
        SCOPED_TRACE(std::string(row.input) + " " + row.select);
        Load(row.input, row.select);
        EXPECT_EQ(MECanMoveSelection(), row.movable);
    }
    Load("a + b");
    MESetCaret(expr->root, kSelAfter);
    EXPECT_FALSE(MECanMoveSelection());
}

TEST_F(MEAlgebraTest, RulesApplyWhereTheyMatch)
{
    // sin(u)^2 -> 1 - cos(u)^2 with u a pattern variable.
    Load("rule(sin(?u)^2, 1 - cos(?u)^2)");
    MEDispatchCommand(kMEAlgRememberRule);
    EXPECT_EQ(Run("3*sin(t)^2", kMEAlgApplyRules), "3*(-cos(t)^2 + 1)");
    // A pattern variable bound twice matches only equal subtrees.
    Load("rule(?a*?a, ?a^3)");
    MEDispatchCommand(kMEAlgRememberRule);
    EXPECT_EQ(Run("y*y + y*z", kMEAlgApplyRules), "y^3 + y*z");
    // An equation rule: every side but the last is a pattern.
    Load("sin(?u)^2 + cos(?u)^2 = cos(?u)^2 + sin(?u)^2 = 1");
    MEDispatchCommand(kMEAlgRememberRule);
    EXPECT_EQ(Run("a + cos(t)^2 + sin(t)^2", kMEAlgApplyRules), "a + cos(t)^2 + sin(t)^2");
    EXPECT_EQ(Run("a*(cos(t)^2 + sin(t)^2)", kMEAlgApplyRules), "a");
    MEClearAlgebraRules();
    EXPECT_EQ(Run("3*sin(t)^2", kMEAlgApplyRules), "3*sin(t)^2");
}

// A rule whose left side is a backslash name defines a macro instead of a rewriting rule;
// typing the name and a space (command keys on) expands it, or makes a symbol or an
// operator of that name, and an unknown name stays selected.
TEST_F(MEAlgebraTest, NamedRulesExpandWhenTheirNameIsTyped)
{
    MESetExpertKeys(true);
    const auto typeAfresh = [this](const std::string& text) {
        MESetCaret(expr->root, kSelNode);
        MEDispatchCommand(kMECmdClear);
        METypeTextClassic(text);
        return Shown();
    };
    // The rule key (":" with the command keys on) types the arrow.
    EXPECT_EQ(typeAfresh("\\sq:x^2"), "leftarrow(\\sq, x^2)");
    MESetCaret(expr->root, kSelNode);
    MEDispatchCommand(kMEAlgRememberRule);
    // No rewriting rule was remembered.
    EXPECT_EQ(Run("3*sin(t)^2", kMEAlgApplyRules), "3*sin(t)^2");
    struct SRow {
        const char* typed;
        const char* shown;
        const char* selected;
    };
    const SRow rows[] = {
        {"1+\\sq ", "1 + x^2", ""},
        {"\\sqrt ", "sqrt(_)", "_"},
        {"\\zzz ", "\\zzz", "\\zzz"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(typeAfresh(row.typed), row.shown);
        if (*row.selected != 0) {
            EXPECT_EQ(Selected(), row.selected);
        }
    }
    // A symbol's name gives the symbol.
    typeAfresh("\\alpha ");
    EXPECT_EQ(expr->root->kind, kMEChar);
    EXPECT_EQ(expr->root->code, MEFindSymbolByName("alpha"));
    // A rule typed with the rule key rewrites like any other.
    typeAfresh("a:b");
    MESetCaret(expr->root, kSelNode);
    MEDispatchCommand(kMEAlgRememberRule);
    EXPECT_EQ(Run("a*c + a", kMEAlgApplyRules), "b*c + b");
    MEClearAlgebraRules();
    // A newer macro of the same name wins.
    typeAfresh("\\sq:y");
    MESetCaret(expr->root, kSelNode);
    MEDispatchCommand(kMEAlgRememberRule);
    EXPECT_EQ(typeAfresh("\\sq "), "y");
    MEClearMacros();
    EXPECT_EQ(typeAfresh("\\sq "), "\\sq");
    MESetExpertKeys(false);
}

TEST_F(MEAlgebraTest, MatricesAndVectors)
{
    RunTable(kMEAlgTranspose, {
        {"[1, 2, 3; 4, 5, 6]", "", "[1, 4; 2, 5; 3, 6]"},
        {"x", "", "x"},
    });
    RunTable(kMEAlgMatrixArithmetic, {
        {"[1, 2, 3; 4, 5, 6]*[1, 2; 3, 4; 5, 6]", "", "[22, 28; 49, 64]"},
        {"[1, 2, 3; 4, 5, 6]*[1, 2, 3; 4, 5, 6]", "", "[1, 2, 3; 4, 5, 6]*[1, 2, 3; 4, 5, 6]"},
        {"2*[a, b]", "", "[2*a, 2*b]"},
        {"[a, b]*2", "", "[a*2, b*2]"},
        {"-[a, b]", "", "[-a, -b]"},
        {"[1, 2] + [3, 4] + [5, 6]", "", "[1 + 3 + 5, 2 + 4 + 6]"},
        {"dot([1, 2, 3], [4, 5, 6])", "", "1*4 + 2*5 + 3*6"},
        {"[a, b; c, d]^-1", "", "[d/(a*d + -(b*c)), -(b/(a*d + -(b*c))); -(c/(a*d + -(b*c))), a/(a*d + -(b*c))]"},
        {"[2, 1; 1, 1]^-1", "", "[1, -1; -1, 2]"},
        {"[1, 2; 2, 4]^-1", "", "[1, 2; 2, 4]^(-1)"},
        {"[2, 0, 0; 0, 4, 0; 0, 0, 8]^-1", "", "[1/2, 0, 0; 0, 1/4, 0; 0, 0, 1/8]"},
        {"[1, 2, 3; 0, 1, 4; 5, 6, 0]^-1", "", "[-24, 18, 5; 20, -15, -4; -5, 4, 1]"},
    });
    Load("cross([1; 0; 0], [0; 1; 0])");
    MEDispatchCommand(kMEAlgMatrixArithmetic);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "[0; 0; 1]");
    Load("dot([1, 2, 3], [4, 5, 6])");
    MEDispatchCommand(kMEAlgMatrixArithmetic);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "32");
    RunTable(kMEAlgSpecialForms, {{"abs([2, 1; 7, 4])", "", "1"}});
    // Vector calculus written out, then differentiated.
    Load("grad(x^2*y)");
    MEDispatchCommand(kMEAlgVectorCalculusCartesian);
    MEDispatchCommand(kMEAlgDifferentiate);
    EXPECT_EQ(Shown(), "[2*x*y; x^2; 0]");
    Load("div([x; y; z])");
    MEDispatchCommand(kMEAlgVectorCalculusCartesian);
    MEDispatchCommand(kMEAlgDifferentiate);
    EXPECT_EQ(Shown(), "3");
    Load("div([r; 0; 0])");
    MEDispatchCommand(kMEAlgVectorCalculusSpherical);
    MEDispatchCommand(kMEAlgDifferentiate);
    EXPECT_EQ(Shown(), "3");
    EXPECT_EQ(Run("[1; 0; 0]", kMEAlgSphericalToCartesian), "[1*sin(0)*cos(0); 1*sin(0)*sin(0); 1*cos(0)]");
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "[0; 0; 1]");
    EXPECT_EQ(Run("[r; theta; z]", kMEAlgCylindricalToCartesian), "[r*cos(theta); r*sin(theta); z]");
    EXPECT_EQ(Run("vec F", kMEAlgVectorComponents), "[F_1; F_2; F_3]");
}

TEST_F(MEAlgebraTest, CommandsLeaveInputThatDoesNotFit)
{
    // Each command on a selection its pattern does not fit: the tree stays as it was and
    // no message is given.
    const std::vector<std::pair<int32_t, const char*>> rows = {
        {kMEAlgTranspose, "a + b"},
        {kMEAlgMatrixArithmetic, "a*b"},
        {kMEAlgTaylorSeries, "ln(x)"},
        {kMEAlgFactorOut, "a"},
        {kMEAlgCollectFactor, "a"},
        {kMEAlgPolynomialDivisionStep, "a + b"},
        {kMEAlgSolveFor, "a + b"},
        {kMEAlgSortByDegreeDescending, "a"},
        {kMEAlgMoveLeft, "a"},
        {kMEAlgSwapLeft, "a"},
        {kMEAlgMoveUp, "a + b"},
        {kMEAlgVectorCalculusCartesian, "a"},
        {kMEAlgVectorCalculusSpherical, "div(a)"},
        {kMEAlgCartesianToSpherical, "[a, b]"},
        {kMEAlgIntegrate, "int(x^x, x)"},
        {kMEAlgExpandFiniteSums, "sum(k, k, 1, n)"},
        {kMEAlgEvaluateSubstitutions, "x + y"},
        {kMEAlgApplyRules, "x"},
        {kMEAlgVectorComponents, "F"},
        {kMEAlgDistribute, "a"},
        {kMEAlgSnapshotOnly, "2*x*3"},
    };
    for (const auto& [code, input] : rows) {
        SCOPED_TRACE(std::to_string(code) + " " + input);
        Load(input);
        const std::string before = WriteFormulaText(expr->root);
        MEDispatchCommand(code);
        EXPECT_EQ(WriteFormulaText(expr->root), before);
        EXPECT_EQ(MELastAlgebraMessage(), "");
    }
}

TEST_F(MEAlgebraTest, ExplosiveInputIsRefusedWithAMessage)
{
    // Expansions that would pass the node bound, an oversized expression, a huge
    // factorial: refused with a message and the tree left exactly as it was.
    const std::vector<std::pair<int32_t, std::string>> rows = {
        {kMEAlgSimplifyExpanded, "(a + b + c + d + e + f + g + h)^23"},
        {kMEAlgSimplifyExpanded, "(a + b + c)^20*(d + f + g)^20"},
    };
    for (const auto& [code, input] : rows) {
        SCOPED_TRACE(input);
        Load(input);
        const std::string before = WriteFormulaText(expr->root);
        MEDispatchCommand(code);
        EXPECT_EQ(WriteFormulaText(expr->root), before);
        EXPECT_NE(MELastAlgebraMessage(), "");
    }
    std::string big = "x";
    for (int32_t i = 0; i < 4100; ++i)
        big += " + x";
    Load(big);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(MELastAlgebraMessage(), "The expression is too large for the algebra commands.");
    EXPECT_EQ(expr->root->childCount, 4101);
    // A factorial past the doubles is left, not turned into infinity.
    EXPECT_EQ(Run("200!", kMEAlgSpecialForms), "200!");
    // Settings changed for a refused command are back afterwards.
    EXPECT_FALSE(MEGetAlgebraSettings().expandProducts);
    // After a refusal the next command starts with its whole budget.
    Load("(a + b + c + d + e + f + g + h)^23");
    MEDispatchCommand(kMEAlgSimplifyExpanded);
    EXPECT_NE(MELastAlgebraMessage(), "");
    MEDispatchCommand(kMEAlgEquationWithItself);
    EXPECT_EQ(expr->root->kind, kMEEqual);
}

TEST_F(MEAlgebraTest, EachCommandIsOneUndoStep)
{
    // Undo gives back the same bytes; two moves in a row share one step, a move and then a
    // simplification make two.
    Load("2*x*3 + a + b");
    const std::string before = WriteFormulaText(expr->root);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "6*x + a + b");
    MERestoreSnapshot();
    EXPECT_EQ(WriteFormulaText(expr->root), before);

    Load("a + b + c + d", "a");
    const std::string start = WriteFormulaText(expr->root);
    MEDispatchCommand(kMEAlgMoveRight);
    MEDispatchCommand(kMEAlgMoveRight);
    EXPECT_EQ(Shown(), "b + c + a + d");
    MERestoreSnapshot();
    EXPECT_EQ(WriteFormulaText(expr->root), start);

    Load("x*2 + x", "2");
    MEDispatchCommand(kMEAlgMoveLeft);
    const std::string moved = WriteFormulaText(expr->root);
    MESetCaret(expr->root, kSelNode);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "3*x");
    MERestoreSnapshot();
    EXPECT_EQ(WriteFormulaText(expr->root), moved);
}

TEST_F(MEAlgebraTest, SelectionsOfRunsAndCells)
{
    // The middle two terms of a four-term sum are gathered first; a block of cells is
    // worked cell by cell; a caret does nothing.
    Load("a + 2 + 3 + d");
    MESetSelection(expr->root, kSelRange, 1, 2);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "a + 5 + d");
    Load("[2*3, 1 + 1; x*x, 4]");
    MESetSelection(expr->root, kSelCells, 0, 2);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "[6, 1 + 1; x^2, 4]");
    EXPECT_EQ(MEGetCurrentExpression()->kind, kSelCells);
    Load("2*3");
    MESetCaret(expr->root, kSelAfter);
    MEDispatchCommand(kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "2*3");
    // An equation of the expression with itself; the clipboard keeps the copy.
    EXPECT_EQ(Run("a + b", kMEAlgEquationWithItself), "a + b = a + b");
    EXPECT_EQ(Run("a = b", kMEAlgEquationWithItself), "a = a");
}

TEST_F(MEAlgebraTest, KeysReachTheCommands)
{
    // Typed as a user types: the command keys are off until Command-Shift-Option-M.
    METypeTextClassic("2x+3x");
    MESetCaret(expr->root, kSelNode);
    EXPECT_EQ(MEHandleKey(U'y', kMEModControl | kMEModOption), 0);
    EXPECT_EQ(Shown(), "2*x + 3*x");
    MEHandleKey(kMEExpertToggleKey, kMEModCommand | kMEModShift | kMEModOption);
    MESetCaret(expr->root, kSelNode);
    EXPECT_EQ(MEHandleKey(U'y', kMEModControl | kMEModOption), kMEAlgSimplifyKeepingFractions);
    EXPECT_EQ(Shown(), "5*x");
    MEHandleKey(kMEExpertToggleKey, kMEModCommand | kMEModShift | kMEModOption);
    // Command-arrow moves work whatever the switch says.
    Load("a + b", "a");
    EXPECT_EQ(MEHandleKey(kMEKeyRight, kMEModCommand), kMEAlgMoveRight);
    EXPECT_EQ(Shown(), "b + a");
    // Every row of the command table names an algebra code and has its own title, the rows
    // of one menu stand together, and the key a row shows is the key that runs its command
    // once the command keys are on (an upper-case letter typed with Shift).
    int32_t count = 0;
    const MEAlgebraCommandInfo* table = MEAlgebraCommandTable(count);
    ASSERT_GT(count, 40);
    MESetExpertKeys(true);
    std::vector<std::string> menus;
    for (int32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(table[i].title);
        EXPECT_TRUE(MEIsAlgebraCode(table[i].code));
        for (int32_t j = 0; j < i; ++j)
            EXPECT_NE(std::string(table[i].title), table[j].title);
        if (menus.empty() || menus.back() != table[i].menu) {
            EXPECT_EQ(std::find(menus.begin(), menus.end(), std::string(table[i].menu)), menus.end());
            menus.emplace_back(table[i].menu);
        }
        if (table[i].key == 0)
            continue;
        const bool upper = table[i].key >= U'A' && table[i].key <= U'Z';
        EXPECT_EQ(MEMapKey(table[i].key, table[i].modifiers | (upper ? kMEModShift : 0)), table[i].code);
    }
    MESetExpertKeys(false);
    EXPECT_FALSE(MEIsExpertMode());
    // Without the command keys, a command letter neither runs nor types anything.
    Load("a + b", "a");
    EXPECT_EQ(MEHandleKey(U'm', kMEModCommand), 0);
    EXPECT_EQ(Shown(), "a + b");
}

// --- Differentiation against a central difference.

// A plain numeric evaluation of the trees the generator and the differentiator make; NaN
// for anything else.
double Eval(const MENode* n, double x)
{
    auto c = [&](int32_t i) { return Eval(n->children[i], x); };
    switch (n->kind) {
    case kMENum: return n->number->value;
    case kMEString: return n->text == "x" ? x : (n->text == "e" ? std::exp(1.0) : NAN);
    case kMEChar: return n->code == kMESymbolPi ? M_PI : NAN;
    case kMEId: return c(0);
    case kMEPlus: {
        double s = 0;
        for (int32_t i = 0; i < n->childCount; ++i)
            s += c(i);
        return s;
    }
    case kMETimes: {
        double s = 1;
        for (int32_t i = 0; i < n->childCount; ++i)
            s *= c(i);
        return s;
    }
    case kMEMinus: return -c(0);
    case kMEOver: return c(0) / c(1);
    case kMEPower: return std::pow(c(0), c(1));
    case kMESqrt: return n->childCount == 1 ? std::sqrt(c(0)) : std::pow(c(0), 1 / c(1));
    case kMESin: return std::sin(c(0));
    case kMECos: return std::cos(c(0));
    case kMETan: return std::tan(c(0));
    case kMESec: return 1 / std::cos(c(0));
    case kMEAtan: return std::atan(c(0));
    case kMESinh: return std::sinh(c(0));
    case kMECosh: return std::cosh(c(0));
    case kMELn: return std::log(c(0));
    case kMELog: return std::log10(c(0));
    case kMEExp: return std::exp(c(0));
    default: return NAN;
    }
}

// Random formula texts from the typing alphabet: x, digits, + - * / ^, parentheses and
// the function names, well formed so that they type as one expression.
std::string RandomText(std::mt19937& rng, int32_t depth)
{
    std::uniform_int_distribution<int32_t> pick(0, depth <= 0 ? 1 : 11);
    static const char* const functions[] = {"sin", "cos", "tan", "atan", "sinh", "cosh", "ln", "exp", "log"};
    switch (pick(rng)) {
    case 0: return "x";
    case 1: return std::to_string(std::uniform_int_distribution<int32_t>(1, 9)(rng));
    case 2: case 3: return "(" + RandomText(rng, depth - 1) + "+" + RandomText(rng, depth - 1) + ")";
    case 4: return "(" + RandomText(rng, depth - 1) + "-" + RandomText(rng, depth - 1) + ")";
    case 5: case 6: return "(" + RandomText(rng, depth - 1) + "*" + RandomText(rng, depth - 1) + ")";
    case 7: return "(" + RandomText(rng, depth - 1) + ")/(" + RandomText(rng, depth - 1) + ")";
    case 8: return "(" + RandomText(rng, depth - 1) + ")^" + std::to_string(std::uniform_int_distribution<int32_t>(2, 3)(rng));
    default: return std::string(functions[std::uniform_int_distribution<int32_t>(0, 8)(rng)]) + "(" + RandomText(rng, depth - 1) + ")";
    }
}

TEST_F(MEAlgebraTest, CommandsRunOnlyWhileTheAlgebraIsInstalled)
{
    // The engine's dispatcher and key table reach the algebra only through the installed
    // commands: without them a command, a move or its key leaves the expression as it was
    // and types nothing; installed again, the same command runs.
    {
        const qel_StInstalled<MEAlgebraCommands> none(nullptr);
        for (const int32_t code : {kMEAlgSimplifyKeepingFractions, kMEAlgMoveRight, kMEAlgApplyRules}) {
            SCOPED_TRACE(code);
            EXPECT_EQ(Run("2*x + 3*x", code, "2*x"), "2*x + 3*x");
        }
        Load("a + b", "a");
        MEHandleKey(kMEKeyRight, kMEModCommand);
        EXPECT_EQ(Shown(), "a + b");
    }
    EXPECT_EQ(Run("2*x + 3*x", kMEAlgSimplifyKeepingFractions), "5*x");
    Load("a + b", "a");
    MEHandleKey(kMEKeyRight, kMEModCommand);
    EXPECT_EQ(Shown(), "b + a");
}

TEST_F(MEAlgebraTest, DerivativesAgreeWithCentralDifferences)
{
    std::mt19937 rng(20261228);
    int32_t checked = 0;
    for (int32_t trial = 0; trial < 300; ++trial) {
        const std::string text = RandomText(rng, 3);
        SCOPED_TRACE(text);
        MECloseExpression(expr);
        expr = MEOpenExpression(0, 0, 0, 0, 100, 400);
        ASSERT_EQ(METypeTextClassic(text), 0);
        MENode* f = MECopyTree(expr->root);
        // Wrap the typed formula in d/dx and differentiate it.
        MESetCaret(expr->root, kSelNode);
        MEDispatchCommand(kMECmdTotalDerivative);
        MEDispatchCommand(U'x');
        MESetCaret(expr->root, kSelNode);
        MEDispatchCommand(kMEAlgDifferentiate);
        const MENode* df = expr->root;
        ASSERT_EQ(MELastAlgebraMessage(), "");
        std::uniform_real_distribution<double> at(0.2, 2.0);
        for (int32_t k = 0; k < 3; ++k) {
            const double x = at(rng), h = 1e-5;
            const double central = (Eval(f, x + h) - Eval(f, x - h)) / (2 * h);
            const double half = (Eval(f, x + h / 2) - Eval(f, x - h / 2)) / h;
            // Points where the difference itself is unreliable (a pole nearby, cancellation
            // of large values) tell nothing.
            if (!std::isfinite(central) || !std::isfinite(half)
                || std::fabs(central - half) > 1e-6 * std::max(1.0, std::fabs(central))
                || std::fabs(Eval(f, x)) * 1e-15 / h > 1e-6 * std::max(1.0, std::fabs(central)))
                continue;
            const double d = Eval(df, x);
            EXPECT_TRUE(std::isfinite(d)) << ShowAlgebra(df);
            EXPECT_NEAR(d, central, 1e-4 * std::max(1.0, std::fabs(central))) << ShowAlgebra(f) << " -> " << ShowAlgebra(df) << " at " << x;
            ++checked;
        }
        MEFreeTree(f);
    }
    EXPECT_GT(checked, 400);
}

} // namespace

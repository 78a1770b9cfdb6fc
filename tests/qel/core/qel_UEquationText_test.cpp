#include "qel_UEquationText.h"

#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct STerm {
    double coefficient;
    const char* text;
    int32_t power;
    const char* unit;
};

} // namespace

// Whole equations as the movable line builds them (the caller puts "y = " before the
// text): slope and intercept in both orders; a zero intercept; a slope of -1; units with
// and without a power; a negative later term; a zero slope; a NaN coefficient.
TEST(QelEquationText, BuildsEquationsTermByTerm)
{
    struct SRow {
        const char* name;
        const char* variable;
        STerm first;
        STerm second;
        const char* expected;
    };
    const SRow rows[] = {
        {"slope 1 first, intercept 0", "x", {1, "1", 1, ""}, {0, "0", 0, ""}, "x"},
        {"intercept 0 first, slope 1", "x", {0, "0", 0, ""}, {1, "1", 1, ""}, "x"},
        {"intercept first, slope -1", "x", {2.5, "2.5", 0, ""}, {-1, "-1", 1, ""}, "2.5 - x"},
        {"slope -1 first", "x", {-1, "-1", 1, ""}, {2.5, "2.5", 0, ""}, "-x + 2.5"},
        {"slope with unit", "x", {2, "2", 1, "cm/s"}, {0, "0", 0, ""}, "(2 cm/s)x"},
        {"unit and power 2", "x", {2, "2", 2, "cm/s"}, {1, "1", 0, "cm"}, "(2 cm/s)x^2 + 1 cm"},
        {"negative later term", "x", {5, "5", 1, ""}, {-3, "-3", 0, ""}, "5x - 3"},
        {"unit on a plain slope of 1", "t", {1, "1", 1, "m"}, {0, "0", 0, ""}, "(1 m)t"},
        {"zero slope after intercept", "x", {4, "4", 0, ""}, {0, "0", 1, ""}, "4"},
        {"both zero", "x", {0, "0", 0, ""}, {0, "0", 1, ""}, "0"},
        {"nan slope", "x", {NAN, "NaN", 1, ""}, {0, "0", 0, ""}, "NaNx"},
        {"variable in parentheses", "(Time s)", {-2, "-2", 3, ""}, {7, "7", 0, ""}, "-2(Time s)^3 + 7"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_SEquationText equation(row.variable);
        for (const STerm& term : {row.first, row.second})
            qel_UEquationText::AppendEquationTerm(equation, term.coefficient, term.text, term.power, term.unit);
        EXPECT_EQ(equation.text, row.expected);
    }
}

// One term alone: first or later, each sign, the coefficient left out.
TEST(QelEquationText, FormatsOneTerm)
{
    EXPECT_EQ(qel_UEquationText::FormatEquationTerm(-3, "-3", "", "x", 0, false), " - 3");
    EXPECT_EQ(qel_UEquationText::FormatEquationTerm(3, "3", "", "x", 0, false), " + 3");
    EXPECT_EQ(qel_UEquationText::FormatEquationTerm(1, "1", "", "x", 1, false), " + x");
    EXPECT_EQ(qel_UEquationText::FormatEquationTerm(-1, "-1", "", "x", 2, false), " - x^2");
    EXPECT_EQ(qel_UEquationText::FormatEquationTerm(0, "0", "", "x", 0, false), "");
    EXPECT_EQ(qel_UEquationText::FormatEquationTerm(0, "0", "", "x", 0, true), "0");
    EXPECT_EQ(qel_UEquationText::FormatEquationTerm(2, "2", "kg", "x", 0, true), "2 kg");
}

// The coefficient text from the number format the property list names; without a named
// formatter the general format.
TEST(QelEquationText, FormatsTheCoefficientWithTheNamedFormat)
{
    const qel_CFormatRegistry registry;
    const qel_CSimplePropertyList general;
    qel_SEquationText equation("x");
    qel_UEquationText::AppendFormattedEquationTerm(equation, 2.5, general, 0, "", registry);
    qel_UEquationText::AppendFormattedEquationTerm(equation, -0.5, general, 1, "", registry);
    EXPECT_EQ(equation.text, "2.5 - 0.5x");
}

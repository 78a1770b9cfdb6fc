// The inverse hyperbolic operators near 0 and for huge arguments, against R.
#include "vl_UFormulaOperators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct SInverseRow {
    const char* expression; // the R expression of the expected value
    void (*kernel)(vl_SStackElement&);
    double x;
    double expected;
};

// Relative error at most 1e-15: near 0 (where the closed forms lost digits), across the
// switch at 0.5, and beyond the square of the largest doubles.
TEST(VlFormulaOperators, InverseHyperbolicFunctionsKeepFullPrecision)
{
    const std::vector<SInverseRow> rows = {
        {"asinh(1e-10)", vl_UFormulaOperators::Asinh, 1e-10, 1e-10},
        {"asinh(-3e-9)", vl_UFormulaOperators::Asinh, -3e-9, -3e-09},
        {"asinh(0.4)", vl_UFormulaOperators::Asinh, 0.4, 0.39003531977071526},
        {"asinh(0.6)", vl_UFormulaOperators::Asinh, 0.6, 0.56882489873224751},
        {"asinh(1e200)", vl_UFormulaOperators::Asinh, 1e200, 461.21016577936911},
        {"atanh(1e-10)", vl_UFormulaOperators::Atanh, 1e-10, 1e-10},
        {"atanh(0.25)", vl_UFormulaOperators::Atanh, 0.25, 0.25541281188299536},
        {"atanh(-0.999999)", vl_UFormulaOperators::Atanh, -0.999999, -7.2543286192476693},
        {"acsch(1e10), asinh(1e-10)", vl_UFormulaOperators::Acsch, 1e10, 1e-10},
        {"acoth(-1e12), atanh(-1e-12)", vl_UFormulaOperators::Acoth, -1e12, -1e-12},
    };
    for (const SInverseRow& row : rows) {
        SCOPED_TRACE(row.expression);
        vl_SStackElement operand;
        operand.mValue.SetRealNoUnit(row.x);
        row.kernel(operand);
        ASSERT_TRUE(operand.mValue.IsReal());
        EXPECT_LE(std::fabs(operand.mValue.GetReal() - row.expected), 1e-15 * std::fabs(row.expected))
            << operand.mValue.GetReal();
    }
}

} // namespace

/*
 * Turns plain doubles, texts and booleans into argument cells, finds a distribution function by
 * name in the catalogue and evaluates it on those cells. CallNumbers goes through Call, and Call
 * through FindFunction, so an unknown name is reported as a test failure and yields a default
 * cell. The checks here are non-fatal, so a table of rows runs on after a mismatch. A separate
 * generator supplies arguments for the normal cumulative probability, and SameBits compares
 * results where == would mislead.
 */
#include "vl_DistributionTestSupport.h"

#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <random>

namespace vl_DistributionTest {

// The list starts with 17 special values, 300 around the borders (12 signed borders with 25 values
// each) and 3000 random ones, 3317 in all, shuffled together; 2001 ordered values follow, which
// makes 5318.
std::vector<double> NormalCumulativeRoadValues()
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kSqrt2 = 1.4142135623730950488;
    std::vector<double> values = {0.0, -0.0, 4.9e-324, -4.9e-324, 1e-310, -1e-310,
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(), 1e300, -1e300, kInf, -kInf,
                                  std::numeric_limits<double>::quiet_NaN(), kMissingReal, kNaN7,
                                  kGeneralEvaluationError};
    for (const double border : {1e-10, 0.5, 1.5, 2.5, 4.5, 28.0}) {
        for (const double sign : {1.0, -1.0}) {
            // Twelve steps either way take -x/√2 across the border whatever its rounding.
            double below = sign * border * kSqrt2;
            double above = below;
            values.push_back(below);
            for (int step = 0; step < 12; ++step) {
                below = std::nextafter(below, -kInf);
                above = std::nextafter(above, kInf);
                values.push_back(below);
                values.push_back(above);
            }
        }
    }
    std::mt19937_64 generator(11);
    std::uniform_real_distribution<double> uniform(-45.0, 45.0);
    for (int i = 0; i < 3000; ++i)
        values.push_back(uniform(generator));
    // Fisher-Yates from the raw generator: the same order from any standard library.
    for (size_t i = values.size() - 1; i > 0; --i)
        std::swap(values[i], values[generator() % (i + 1)]);
    // Then values in order, where long runs take one road.
    for (int i = 0; i <= 2000; ++i)
        values.push_back(-6 + 12.0 * i / 2000);
    return values;
}

bool SameBits(double x, double y)
{
    // With == the values 0.0 and -0.0 would be equal and a NaN would differ from an identical NaN;
    // the bit patterns decide both cases the other way.
    return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
}

vl_SStackElement Number(double x)
{
    vl_SStackElement e;
    e.mValue.SetRealNoUnit(x);
    return e;
}

vl_SStackElement Text(const std::string& text)
{
    vl_SStackElement e;
    e.mValue.SetString(text);
    return e;
}

vl_SStackElement Boolean(bool b)
{
    vl_SStackElement e;
    e.mValue.SetBoolean(b);
    return e;
}

vl_SStackElement Empty()
{
    return vl_SStackElement{};
}

const vl_UDistributionFunctions::SFunctionInfo* FindFunction(const std::string& name)
{
    for (int32_t i = 0; i < vl_UDistributionFunctions::kFunctionCount; ++i) {
        const auto& info = vl_UDistributionFunctions::GetFunctionInfo(i);
        if (name == info.mName)
            return &info;
    }
    ADD_FAILURE() << "no distribution function named " << name;
    return nullptr;
}

vl_SStackElement Call(const std::string& name, const std::vector<vl_SStackElement>& args)
{
    vl_SStackElement result;
    const auto* info = FindFunction(name);
    if (info != nullptr)
        vl_UDistributionFunctions::Evaluate(info->mFamily, info->mOperation, args.data(),
                                            static_cast<int32_t>(args.size()), result);
    return result;
}

double CallNumbers(const std::string& name, const std::vector<double>& args)
{
    std::vector<vl_SStackElement> cells;
    for (const double x : args)
        cells.push_back(Number(x));
    const vl_SStackElement result = Call(name, cells);
    EXPECT_TRUE(result.mValue.IsReal()) << name;
    return result.mValue.GetReal();
}

void ExpectValues(const std::vector<SValueRow>& rows, double tolerance)
{
    for (const SValueRow& row : rows) {
        SCOPED_TRACE(row.name);
        const double value = row.compute();
        // A NaN never compares equal, and infinity minus infinity is NaN, so both need their own
        // branch before the relative test. There an expected 200 with tolerance 0.001 allows a
        // deviation of 0.2, while an expected 0 allows none.
        if (std::isnan(row.expected))
            EXPECT_TRUE(std::isnan(value)) << value;
        else if (std::isinf(row.expected) || tolerance == 0)
            EXPECT_EQ(value, row.expected);
        else
            EXPECT_LE(std::fabs(value - row.expected), tolerance * std::fabs(row.expected)) << value;
    }
}

int32_t ErrorCode(const vl_SStackElement& result)
{
    // IsReal is tested first, so a text or boolean result gives -1 without its number being read.
    if (!result.mValue.IsReal() || !std::isnan(result.mValue.GetReal()))
        return -1;
    return GetNaNCode(result.mValue.GetReal());
}

} // namespace vl_DistributionTest

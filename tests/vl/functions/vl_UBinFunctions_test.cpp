#include "vl_UBinFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_NamedFunctionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vl_NamedFunctionTest;
namespace fn = vl_UBinFunctions;

// Lower edges belong to their interval; the last bin takes everything from the end on;
// below the start is bin 0; the digit count follows the bin count; the checks in argument
// order.
TEST(VlBinFunctions, Bin)
{
    RunRows({
        {"start of the first interval", fn::Bin, {Real(0), Real(2), Real(0), Real(10)}, Text("b1")},
        {"just below the second", fn::Bin, {Real(1.999), Real(2), Real(0), Real(10)}, Text("b1")},
        {"lower edge of the second", fn::Bin, {Real(2), Real(2), Real(0), Real(10)}, Text("b2")},
        {"inside the second", fn::Bin, {Real(3.14), Real(2), Real(0), Real(10)}, Text("b2")},
        {"at the end", fn::Bin, {Real(10), Real(2), Real(0), Real(10)}, Text("b6")},
        {"far above the end", fn::Bin, {Real(1e6), Real(2), Real(0), Real(10)}, Text("b6")},
        {"below the start", fn::Bin, {Real(-1), Real(2), Real(0), Real(10)}, Text("b0")},
        {"no end: five digits", fn::Bin, {Real(3.14), Real(2)}, Text("b00002")},
        {"defaults", fn::Bin, {Real(0.5)}, Text("b00001")},
        {"negative values from a negative start", fn::Bin, {Real(-2.5), Real(1), Real(-5)}, Text("b00003")},
        {"120 bins: three digits", fn::Bin, {Real(6.5), Real(1), Real(0), Real(119)}, Text("b007")},
        {"1000 bins: four digits", fn::Bin, {Real(6.5), Real(1), Real(0), Real(999)}, Text("b0007")},
        {"zero width", fn::Bin, {Real(5), Real(0)}, Error(kNaN7)},
        {"negative width", fn::Bin, {Real(5), Real(-1)}, Error(kNaN7)},
        {"end equal to the start", fn::Bin, {Real(5), Real(1), Real(10), Real(10)}, Error(kNaN7)},
        {"text value", fn::Bin, {Text("5")}, Error(kNaN4)},
        {"zero width decides before a text start", fn::Bin, {Real(5), Real(0), Text("x")}, Error(kNaN7)},
        {"text start decides before a bad end", fn::Bin, {Real(5), Real(1), Text("x"), Real(-1)}, Error(kNaN4)},
        {"missing value", fn::Bin, {Empty(), Real(0)}, Empty()},
        {"missing beats a bad width", fn::Bin, {Real(5), Real(0), Error(kNaN9)}, Error(kNaN9)},
    });
}

// FloorBinIndex against floor() where the division is exact, and at edges where the
// division rounds across them: the interval edges start + k * width decide. 3 * 0.7 is
// 2.0999999999999996, which 0.7 divides as 2.9999999999999996; 7.7 / 1.1 is 7, but the edge
// 7 * 1.1 is 7.700000000000001, above 7.7.
TEST(VlBinFunctions, FloorBinIndex)
{
    for (int32_t i = -40; i <= 40; ++i) {
        const double x = i / 4.0;
        EXPECT_EQ(fn::FloorBinIndex(0, 1, x), static_cast<int32_t>(std::floor(x))) << x;
        EXPECT_EQ(fn::FloorBinIndex(1, 0.5, x), static_cast<int32_t>(std::floor((x - 1) / 0.5))) << x;
    }
    EXPECT_EQ(fn::FloorBinIndex(0, 0.7, 2.0999999999999996), 3);
    EXPECT_EQ(fn::FloorBinIndex(0, 1.1, 7.7), 6);
    EXPECT_EQ(fn::FloorBinIndex(0, 0.1, 0.3), 2);
    EXPECT_EQ(fn::FloorBinIndex(0, 1, 1e300), INT32_MAX);
    EXPECT_EQ(fn::FloorBinIndex(0, 1, -1e300), INT32_MIN);
}

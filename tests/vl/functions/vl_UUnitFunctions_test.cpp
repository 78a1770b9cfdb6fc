/*
 * Checks the two functions that split a quantity into its parts: from 2.1 m, UnitOf gives 1 m and
 * Scalar gives a plain 2.1.
 */
#include "vl_UUnitFunctions.h"

#include "vl_EngineConstants.h"
#include "vl_NamedFunctionTestSupport.h"

#include <gtest/gtest.h>

using namespace vl_NamedFunctionTest;
namespace fn = vl_UUnitFunctions;

TEST(VlUnitFunctions, UnitOfAndScalar)
{
    const uint16_t m = Units().m;
    // A NaN code or the missing number passes through Scalar and loses only its unit, while UnitOf
    // replaces the number whatever it is, so kNaN7 in metres still gives 1 m.
    RunRows({
        {"unit of metres", fn::UnitOf, {Real(2.1, m)}, Real(1, m)},
        {"scalar of metres", fn::Scalar, {Real(2.1, m)}, Real(2.1)},
        {"scalar keeps an integer", fn::Scalar, {Integer(3)}, Integer(3)},
        {"unit of a plain integer", fn::UnitOf, {Integer(3)}, Real(1)},
        {"unit of a text", fn::UnitOf, {Text("abc")}, Error(kNaN4)},
        {"scalar of a boolean", fn::Scalar, {Boolean(true)}, Error(kNaN4)},
        {"scalar of empty", fn::Scalar, {Empty()}, Error(kNaN4)},
        {"scalar of a missing number", fn::Scalar, {Real(kMissingReal, m)}, Real(kMissingReal)},
        {"scalar keeps the error code", fn::Scalar, {Error(kNaN7)}, Error(kNaN7)},
        {"unit of an error", fn::UnitOf, {Real(kNaN7, m)}, Real(1, m)},
    });
}

// The result is the argument element with its value or unit replaced, so the unit's use
// count follows the copy and the category pointer stays.
TEST(VlUnitFunctions, KeepsTheArgumentsElement)
{
    // The checks below compare this variable's address, not its 0, so any int that lives through
    // both calls would do.
    const int categories = 0;
    vl_SStackElement arg;
    arg.mValue = Real(5, Units().km);
    arg.mCategories = &categories;
    EXPECT_EQ(fn::UnitOf(&arg, 1).mCategories, &categories);
    EXPECT_EQ(fn::Scalar(&arg, 1).mCategories, &categories);
}

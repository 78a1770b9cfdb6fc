// Value cells made in one call, for tests that build formula arguments and expected
// results, and the check of a result cell against the expected one.
#pragma once

#include "vl_CDataElement.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace vl_TestSupport {

inline vl_CDataElement Real(double x, uint16_t unit = 0)
{
    vl_CDataElement cell;
    cell.SetReal(x);
    cell.SetUnit(unit);
    return cell;
}

inline vl_CDataElement Integer(int32_t i, uint16_t unit = 0)
{
    vl_CDataElement cell;
    cell.SetInteger(i);
    cell.SetUnit(unit);
    return cell;
}

inline vl_CDataElement Text(std::string_view text)
{
    vl_CDataElement cell;
    cell.SetString(text);
    return cell;
}

inline vl_CDataElement Boolean(bool b)
{
    vl_CDataElement cell;
    cell.SetBoolean(b);
    return cell;
}

// Checks kind and shown unit; numbers by their exact bits (so error codes, signed zeros and
// exact results count) unless a tolerance is given, texts byte for byte, other cells by
// IsEqual.
inline void ExpectCell(const vl_CDataElement& actual, const vl_CDataElement& expected, double tolerance = 0)
{
    EXPECT_EQ(actual.GetTypeWord(), expected.GetTypeWord());
    EXPECT_EQ(actual.GetUnit(), expected.GetUnit());
    if (expected.IsNumeric()) {
        const double x = actual.GetReal();
        const double y = expected.GetReal();
        if (tolerance > 0 && !std::isnan(y))
            EXPECT_NEAR(x, y, tolerance);
        else
            EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y)) << x << " expected " << y;
    } else if (expected.IsString()) {
        EXPECT_EQ(actual.GetString(), expected.GetString());
    } else {
        EXPECT_TRUE(actual.IsEqual(expected, false));
    }
}

} // namespace vl_TestSupport

// Value cells made in one call, for tests that build formula arguments and expected results.
#pragma once

#include "vl_CDataElement.h"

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

} // namespace vl_TestSupport

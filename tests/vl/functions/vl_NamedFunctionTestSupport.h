// Shared fixtures of the named-function tests: the texts cells show, a set of units, cell
// makers and the table runner that calls a kernel on a row's arguments.
#pragma once

#include "vl_CDataElement.h"
#include "vl_TestCells.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl_NamedFunctionTest {

// The units the tests use, registered once in the program's registry before any test runs:
// m (root), km (1000 m), cm (0.01 m), s (root), rad ("si:angle:rad", root), deg (pi/180 rad)
// and the date-time unit ("calendar:datetime:DateTime", root, symbol "date").
struct SUnits {
    uint16_t m, km, cm, s, rad, deg, date;
};
const SUnits& Units();

vl_CDataElement Empty();
using vl_TestSupport::Boolean;
using vl_TestSupport::Integer;
using vl_TestSupport::Real;
using vl_TestSupport::Text;
// The real error value with the code, without unit.
vl_CDataElement Error(double errorValue);

uint64_t Bits(double x);

using vl_TestSupport::ExpectCell;

using FKernel = vl_SStackElement (*)(const vl_SStackElement* args, int32_t count);

vl_SStackElement Call(FKernel kernel, const std::vector<vl_CDataElement>& args);

// One call: the kernel, its arguments, the expected result and the tolerance of a numeric
// result (0: exact bits).
struct SKernelRow {
    const char* name;
    FKernel kernel;
    std::vector<vl_CDataElement> args;
    vl_CDataElement expected;
    double tolerance = 0;
};
// Runs each row under SCOPED_TRACE(name).
void RunRows(const std::vector<SKernelRow>& rows);

} // namespace vl_NamedFunctionTest

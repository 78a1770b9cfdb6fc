// vl_UUnitFunctions: "unitOf" and "scalar", which take a number apart into its unit and its
// value, as kernels over evaluated argument cells.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// One argument each (checked by the caller). Neither looks a unit up nor converts; the
// result is a copy of the argument element (its category pointer included) with the value or
// the unit replaced. A NaN is a number: scalar keeps its error code, unitOf gives 1 in its
// unit. A non-number gives "#Type(s) incompatible#". Main thread only (unit uses are counted
// in the unit registry).
namespace vl_UUnitFunctions {

// unitOf(x): the real 1 in x's unit (the plain 1 without one).
vl_SStackElement UnitOf(const vl_SStackElement* args, int32_t count);
// scalar(x): x without its unit; an integer stays an integer, a real a real.
vl_SStackElement Scalar(const vl_SStackElement* args, int32_t count);

} // namespace vl_UUnitFunctions

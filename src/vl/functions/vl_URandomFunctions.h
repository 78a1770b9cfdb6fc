// vl_URandomFunctions: the general random functions of formulas ("random", "randomInteger",
// "randomPick"), as kernels over evaluated argument cells.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// Every draw comes from the program's one generator (vl_CRandomGenerator::Get), so a
// seeded generator repeats a run. Kernels take the evaluated arguments in order and their
// count (checked by the caller against the bounds given here) and never throw but for
// memory. Main thread only: the generator is not locked.
namespace vl_URandomFunctions {

// random([max]) or random(min, max), 0 to 2 arguments: min + (max - min) u for a uniform u
// in [0, 1) (min 0 and max 1 by default), a real without unit; the bounds are not
// reordered, and units are ignored. The first missing argument is the result; a
// non-number gives "#Type(s) incompatible#".
vl_SStackElement Random(const vl_SStackElement* args, int32_t count);
// randomInteger([max]) or randomInteger(a, b), 0 to 2 arguments: a whole number from
// ceil(min) to floor(max), each equally likely, of the bounds 0 and 1, 0 and max, or a and
// b in either order; ceil(min) when no whole number lies between them. Never above
// floor(max). A real without unit; missing and non-number arguments as for random.
vl_SStackElement RandomInteger(const vl_SStackElement* args, int32_t count);
// randomPick(a1, ..., an), 1 to 1000 arguments: a copy of one argument, each with
// probability 1/n, whatever it holds (an empty or error value, a text, a number with its
// unit).
vl_SStackElement RandomPick(const vl_SStackElement* args, int32_t count);

} // namespace vl_URandomFunctions

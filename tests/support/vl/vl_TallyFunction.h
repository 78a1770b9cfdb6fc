// "tally", a formula function that counts its calls: how tests count evaluations.
#pragma once

#include <cstdint>

namespace vl_TestSupport {

// Registers "tally" (plain, one argument, answers its argument) in the program's function
// registry, once per run.
void RegisterTally();
// The number of calls of tally; tests set it to 0 before they count.
int32_t& TallyCalls();

} // namespace vl_TestSupport

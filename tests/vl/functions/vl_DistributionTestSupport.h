// Shared helpers of the distribution tests: argument cells and calls by function name.
#pragma once

#include "vl_UDistributionFunctions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vl_DistributionTest {

// A number cell without unit.
vl_SStackElement Number(double x);
// A text cell.
vl_SStackElement Text(const std::string& text);
// A boolean cell.
vl_SStackElement Boolean(bool b);
// An empty cell.
vl_SStackElement Empty();

// The catalogue entry of a stored function name; fails the test when there is none.
const vl_UDistributionFunctions::SFunctionInfo* FindFunction(const std::string& name);
// Evaluates the named function on the arguments.
vl_SStackElement Call(const std::string& name, const std::vector<vl_SStackElement>& args);
// Evaluates the named function on number arguments and answers the number of the result.
double CallNumbers(const std::string& name, const std::vector<double>& args);

// One computed value and what it should be.
struct SValueRow {
    const char* name;
    std::function<double()> compute;
    double expected;
};
// Checks every row under its name: a NaN expected value wants NaN, an infinite one the same
// infinity, any other a relative error of at most tolerance (0: the exact value).
void ExpectValues(const std::vector<SValueRow>& rows, double tolerance);

// Arguments of the normal cumulative probability that meet every road of its computation,
// shuffled so that neighbours take different roads: for each border of erfc's ranges (at
// z = -x/√2 = ±1e-10, ±0.5, ±1.5, ±2.5, ±4.5, ±28) the x on either side, a few steps apart;
// zeros of both signs, subnormals, the largest doubles, infinities, NaN, the missing value
// and error values; and random values over [-45, 45]; then a run of values in order over
// [-6, 6], where long stretches take one road.
std::vector<double> NormalCumulativeRoadValues();
// The bit patterns of x and y are the same (NaN payloads and signs of zero included).
bool SameBits(double x, double y);

// The error code of a result that is an error value, or -1 for any other result.
int32_t ErrorCode(const vl_SStackElement& result);

} // namespace vl_DistributionTest

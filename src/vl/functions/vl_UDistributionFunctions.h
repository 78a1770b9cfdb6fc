// vl_UDistributionFunctions: the cumulative, density (point probability), quantile and
// random functions of formulas for the fourteen probability distributions, with their
// argument readers.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// Each of the 56 functions reads its value cells, checks them, builds one distribution
// (vl_CContinuousDistribution.h, vl_CLatticeDistribution.h) on the stack and answers one
// of its operations as a number without unit. Nothing throws but for memory:
// - the first argument, from the left, that is empty or a NaN number (a missing value or an
//   error value) is the result, copied with its type and unit;
// - then the parameters are read by the family's rule (most families from the last given
//   back to the first), then x or the cumulative probability; the first failure decides:
//   "#Type(s) incompatible#" (code 4) for a value that is not a number, "#Domain error#"
//   (code 7) for a number outside the allowed values, "#Argument count error#" (code 5) for
//   too few parameters;
// - a unit on an argument is ignored: its number is read as it stands.
// The random functions draw from the shared vl_CRandomGenerator, so evaluation runs on the
// main thread.
namespace vl_UDistributionFunctions {

// The families in the order of their name numbers in the function catalogue.
enum EFamily : int32_t {
    kNormal,
    kUniformLattice,
    kBinomial,
    kT,
    kGamma,
    kExponential,
    kChiSquare,
    kBeta,
    kF,
    kUniform,
    kGeometric,
    kCauchy,
    kPoisson,
    kHyperGeom,
    kFamilyCount
};

// The four functions of a family, in catalogue order. kDensity is the probability function
// of a lattice family.
enum EOperation : int32_t { kCumulative, kDensity, kQuantile, kRandom, kOperationCount };

// One of the 56 functions: its stored name ("normalCumulative"), family and operation, its
// number in the function catalogue, the bounds of its argument count and its group under the
// "Distributions" category (the random functions have none).
struct SFunctionInfo {
    const char* mName;
    EFamily mFamily;
    EOperation mOperation;
    int32_t mNameNumber;
    int32_t mMinArgs;
    int32_t mMaxArgs;
    const char* mGroup;
};

inline constexpr int32_t kFunctionCount = int32_t{kFamilyCount} * int32_t{kOperationCount};

// The functions in catalogue order (name numbers 76 to 131).
const SFunctionInfo& GetFunctionInfo(int32_t index);
// The entry of a family's function.
const SFunctionInfo& GetFunctionInfo(EFamily family, EOperation operation);

// Evaluates one function on count arguments in source order and writes the result. A count
// outside the function's bounds gives code 5 (the call protocol rejects those first).
void Evaluate(EFamily family, EOperation operation, const vl_SStackElement* args, int32_t count,
              vl_SStackElement& result);

// --- Argument readers: true with the number in x; otherwise false with the error value the
// function returns in x. A number is an integer or a real cell; its unit is ignored.
// Any number, infinities included; otherwise code 4.
bool GetNumberArg(const vl_SStackElement& arg, double& x);
// 0 <= v <= 1; code 4, code 7.
bool GetProbabilityArg(const vl_SStackElement& arg, double& x);
// v > 0 (+∞ accepted); code 4, code 7.
bool GetPositiveArg(const vl_SStackElement& arg, double& x);
// v >= 0; code 4, code 7.
bool GetNonNegativeArg(const vl_SStackElement& arg, double& x);
// low from lowArg and high from highArg (read in that order), with low < high; code 4, or
// code 7 in error when low >= high.
bool GetRangeArgs(const vl_SStackElement& lowArg, const vl_SStackElement& highArg, double& low, double& high,
                  double& error);
// False, with the index of the first argument that is empty or a NaN number, when there is
// one; true otherwise.
bool FindMissingArg(const vl_SStackElement* args, int32_t count, int32_t& index);

} // namespace vl_UDistributionFunctions

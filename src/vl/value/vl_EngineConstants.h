// vl_EngineConstants: the missing values and the error values of the formula engine.
#pragma once

#include "vl_UResourceIDs.h"

#include <bit>
#include <cstdint>
#include <limits>

// Error values are quiet NaNs that carry an error code in the low byte of their bit
// pattern; every copy, comparison and stream of a cell must keep those bits. Options that
// let the compiler assume there are no NaNs would silently drop the codes.
#if defined(__FAST_MATH__) || defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "The formula engine keeps error codes in NaN payloads; build without -ffast-math"
#endif
static_assert(std::numeric_limits<double>::is_iec559, "the engine needs IEEE 754 doubles");
static_assert(std::numeric_limits<double>::has_quiet_NaN, "the engine needs quiet NaNs");

// The error codes of the formula language. Their texts are the items of string list
// kErrorTextList with the code as index; a code of 11 or more shows the text of code 0.
enum class vl_EFormulaError : uint8_t {
    kEvaluation = 0,        // "#Evaluation error#"; also the plain missing number
    kNameNotRecognized = 1, // "#Name not recognized#"
    kNameNotRecognized2 = 2,
    kFormat = 3,            // "#Format error#"; an empty placeholder
    kIncompatibleTypes = 4, // "#Type(s) incompatible#"
    kArgumentCount = 5,     // "#Argument count error#"
    kMissingValue = 6,      // "#Missing value#"
    kDomain = 7,            // "#Domain error#"
    kEvaluation2 = 8,
    kCircularReference = 9, // "#Circular reference#"
    kUnitsIncompatible = 10 // "#Units incompatible#"
};

// String lists of the value cell's texts.
inline constexpr int16_t kTrueFalseWordList = vl_UResourceIDs::kConstantWordsList; // items 0 "true", 1 "false"
inline constexpr int16_t kErrorTextList = vl_UResourceIDs::kEvaluationErrorsList;     // item n: the text of error code n
inline constexpr int32_t kErrorTextCount = 11;

// The bit pattern of the quiet NaN without payload.
inline constexpr uint64_t kQuietNaNBits = 0x7FF8000000000000ULL;

// The quiet NaN whose payload is the given value (the framework's NaN makers).
constexpr double MakeNaN(uint64_t payload)
{
    return std::bit_cast<double>(kQuietNaNBits | (payload & 0x0007FFFFFFFFFFFFULL));
}
constexpr double MakeErrorValue(vl_EFormulaError code)
{
    return MakeNaN(static_cast<uint64_t>(code));
}
// The code of a NaN: the low byte of its bit pattern (meaningless for other numbers).
constexpr uint8_t GetNaNCode(double x)
{
    return static_cast<uint8_t>(std::bit_cast<uint64_t>(x) & 0xFF);
}

// The integer missing marker and the missing real.
inline constexpr int32_t kMissingInteger = std::numeric_limits<int32_t>::min();
inline constexpr double kMissingReal = MakeNaN(0);
inline constexpr double kPositiveInfinity = std::numeric_limits<double>::infinity();

// The error values made once from the NaN makers (codes 0, 1, 3, 4, 5, 7, 9), and code 10,
// the invalid-argument NaN that unit conversions give.
inline constexpr double kNaN0 = MakeErrorValue(vl_EFormulaError::kEvaluation);
inline constexpr double kNaN1 = MakeErrorValue(vl_EFormulaError::kNameNotRecognized);
inline constexpr double kNaN3 = MakeErrorValue(vl_EFormulaError::kFormat);
inline constexpr double kNaN4 = MakeErrorValue(vl_EFormulaError::kIncompatibleTypes);
inline constexpr double kNaN5 = MakeErrorValue(vl_EFormulaError::kArgumentCount);
inline constexpr double kNaN7 = MakeErrorValue(vl_EFormulaError::kDomain);
inline constexpr double kNaN9 = MakeErrorValue(vl_EFormulaError::kCircularReference);
inline constexpr double kNaN10 = MakeErrorValue(vl_EFormulaError::kUnitsIncompatible);

// The general evaluation error: the NaN that 0/0 produces (sign bit set, code 0). Unlike the
// missing value it tells a failed evaluation from a value that is not there.
inline constexpr double kGeneralEvaluationError = std::bit_cast<double>(0xFFF8000000000000ULL);

// The NaN whose payload is 10, shown as "#Units incompatible#"; functions return it where
// the units of two arguments must agree and do not.
constexpr double GetInvalidArgumentNaN() { return kNaN10; }

static_assert(std::bit_cast<uint64_t>(kNaN9) == 0x7FF8000000000009ULL);
static_assert(GetNaNCode(kNaN10) == 10);

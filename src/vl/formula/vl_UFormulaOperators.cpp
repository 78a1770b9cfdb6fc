#include "vl_UFormulaOperators.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"

#include "qel_UTextUtilities.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(vl_CUnitRegistry::kIncompatibleBits == std::bit_cast<uint64_t>(kNaN10),
              "a failed unit conversion is the units-incompatible error value");

namespace vl_UFormulaOperators {

namespace {

constexpr double kInfinity = kPositiveInfinity;

bool IsNaNReal(const vl_CDataElement& cell)
{
    return cell.IsReal() && std::isnan(cell.GetReal());
}

bool IsDateUnit(uint16_t unit)
{
    return unit != 0 && vl_CUnitRegistry::Instance().IsDateTimeUnit(unit);
}

bool IsDate(const vl_CDataElement& cell)
{
    return IsDateUnit(cell.GetUnit());
}

void SetError(vl_SStackElement& element, double error)
{
    InitResultNumber(element, error);
}

double Convert(uint16_t from, uint16_t to, double x)
{
    if (from == to)
        return x;
    return vl_CUnitRegistry::Instance().ConvertValue(from, to, x);
}

// The unit of unitA^exponentA * unitB^exponentB and the factor that expresses a number
// computed in those units in it; no registry work for plain numbers.
uint16_t CompoundUnit(uint16_t unitA, double exponentA, uint16_t unitB, double exponentB, double& factor)
{
    factor = 1.0;
    if (unitA == 0 && unitB == 0)
        return 0;
    return vl_CUnitRegistry::Instance().FindCompoundUnit(exponentA, exponentB, unitA, unitB, factor);
}

// Every double of magnitude 2^52 or more is whole; below that the conversion to a 64-bit
// integer is exact for whole numbers and cheap (std::trunc is a library call on baseline x86-64).
bool IsWhole(double x)
{
    constexpr double kAllWhole = 4503599627370496.0; // 2^52
    if (!(std::fabs(x) < kAllWhole))
        return x == x; // large or infinite: whole; NaN: not
    return x == static_cast<double>(static_cast<int64_t>(x));
}

// True when the last five bits of x's significand are zero: x times any number below 32 is
// then exact, so that for two such operands the decimal-exact rule forms (x·m + y·m) / m
// from the exact products and gives the correctly rounded x + y, the plain sum.
bool IsShortBinary(double x)
{
    return (std::bit_cast<uint64_t>(x) & 0x1F) == 0;
}

// False only when x is no multiple of 1/m for any denominator m the decimal-exact sum tries
// (3, 5, 6, 7, 9 .. 15, 17, 18, 19): such a multiple is also a multiple of 1/L for their least
// common multiple L, so x·L lies within a few rounding errors of a whole number (x·m rounds to
// the whole number k, and x·L is x·m·(L/m): two roundings of at most 2^-53 relative each). A
// random double misses that by far; the allowance of 2^-51 relative keeps every true multiple
// in. Past 2^51 the nearest whole number is not found this way, and the test says true.
bool MayHaveSmallDenominator(double x)
{
    constexpr double kCommonMultiple = 58198140.0; // 4 · 9 · 5 · 7 · 11 · 13 · 17 · 19
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
    constexpr double kAllowance = 1.0 / 2251799813685248.0; // 2^-51
    const double scaled = x * kCommonMultiple;
    const double magnitude = std::fabs(scaled);
    if (!(magnitude < 2251799813685248.0)) // 2^51
        return true;
    const double nearest = (scaled + kRound) - kRound;
    return std::fabs(scaled - nearest) <= magnitude * kAllowance;
}

double SearchDecimalSum(double left, double right);

// The sum of two numbers, exact for decimal fractions: when both are multiples of 1/m for a
// small m, the sum is formed from whole numbers and divided once, so that 0.1 + 0.2 is the
// double nearest 0.3 and 1/3 + 1/3 is 2/3. Beyond 2^46 the scaled values would no longer be
// whole in a double, so large numbers add plainly.
inline double DecimalExactSum(double left, double right)
{
    constexpr double kLarge = 70368744177664.0; // 2^46
    if ((IsWhole(right) && IsWhole(left)) || std::fabs(right) >= kLarge || std::fabs(left) >= kLarge)
        return left + right;
    // Short binary fractions (halves, quarters, whole numbers) scale by any denominator
    // without rounding, and the rule's quotient is then the plain sum itself.
    if (IsShortBinary(right) && IsShortBinary(left))
        return left + right;
    // Most sums of measured values have no small denominator at all, and one test per
    // operand says so before the search below.
    if (!MayHaveSmallDenominator(right) || !MayHaveSmallDenominator(left))
        return left + right;
    return SearchDecimalSum(left, right);
}

// The search over denominators, out of line so that the quick tests above inline into the
// loops over blocks of sums.
[[gnu::noinline]] double SearchDecimalSum(double left, double right)
{
    // The denominators in the order they are tried, padded with 1, which never matches here
    // (both values whole was handled above).
    alignas(16) static constexpr double kMultipliers[16] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 1, 1};
    // A scaled value below 2^51 (they stay below 19 * 2^46) is whole exactly when adding and
    // subtracting 1.5 * 2^52 gives it back, as the addition rounds to an integer. The right
    // value is tested against all denominators at once, without branches, since plain sums
    // nearly always fail every test; the left value only where the right one matched.
    constexpr double kRound = 6755399441055744.0; // 1.5 * 2^52
    uint32_t matches = 0;
#if defined(__SSE2__)
    const __m128d r = _mm_set1_pd(right);
    const __m128d round = _mm_set1_pd(kRound);
    for (uint32_t i = 0; i < 16; i += 2) {
        const __m128d scaled = _mm_mul_pd(r, _mm_load_pd(kMultipliers + i));
        const __m128d whole = _mm_cmpeq_pd(_mm_sub_pd(_mm_add_pd(scaled, round), round), scaled);
        matches |= static_cast<uint32_t>(_mm_movemask_pd(whole)) << i;
    }
#else
    for (uint32_t i = 0; i < 16; ++i) {
        const double scaled = right * kMultipliers[i];
        matches |= static_cast<uint32_t>((scaled + kRound) - kRound == scaled) << i;
    }
#endif
    for (; matches != 0; matches &= matches - 1) {
        const double m = kMultipliers[std::countr_zero(matches)];
        const double l = left * m;
        if ((l + kRound) - kRound == l)
            return (right * m + l) / m;
    }
    return left + right;
}


// Stores a real result into a plain-number operand: the general paths' unit steps do nothing
// for it.
void SetPlainResult(vl_SStackElement& element, double x)
{
    element.mValue.SetReal(x);
    element.mCategories = nullptr;
}

int32_t Sgn(double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// Sets the real result of a one-operand kernel, without unit.
void SetNumber(vl_SStackElement& operand, double x)
{
    InitResultNumber(operand, x);
}

// The circular functions at exact multiples of a quarter turn. which: 0 sin, 1 cos, 2 tan,
// 3 cot, 4 sec, 5 csc. Answers false where the standard function applies.
bool ExactCircular(int32_t which, double x, double& result)
{
    const int32_t k = FindQuarterPiMultiple(x);
    if (k < 0)
        return false;
    const double s = x >= 0 ? 1.0 : -1.0;
    const int32_t octant = k % 8;
    if (octant % 2 == 1) {
        // tan and cot are exactly ±1 there; the others take the standard function.
        if (which != 2 && which != 3)
            return false;
        result = (octant == 1 || octant == 5) ? s : -s;
        return true;
    }
    switch (which) {
    case 0: // sin
        result = octant == 2 ? s : (octant == 6 ? -s : 0.0);
        return true;
    case 1: // cos
        result = octant == 0 ? 1.0 : (octant == 4 ? -1.0 : 0.0);
        return true;
    case 2: // tan
        result = octant == 2 ? s * kInfinity : (octant == 6 ? -s * kInfinity : 0.0);
        return true;
    case 3: // cot
        result = octant == 2 ? 1.0 / (s * kInfinity) : (octant == 6 ? 1.0 / (-s * kInfinity) : kInfinity);
        return true;
    case 4: // sec
        result = octant == 0 ? 1.0 : (octant == 4 ? -1.0 : kInfinity);
        return true;
    default: // csc
        result = octant == 2 ? s : (octant == 6 ? -s : kInfinity);
        return true;
    }
}

void Circular(vl_SStackElement& operand, int32_t which)
{
    if (!PrepareElementaryOperand(operand, kAngle))
        return;
    const double x = operand.mValue.GetReal();
    const bool checksInfinity = which != 2 && which != 3;
    if (checksInfinity && std::isinf(x)) {
        SetError(operand, kNaN7);
        return;
    }
    double result = 0.0;
    if (!ExactCircular(which, x, result)) {
        switch (which) {
        case 0: result = std::sin(x); break;
        case 1: result = std::cos(x); break;
        case 2: result = std::tan(x); break;
        case 3: result = 1.0 / std::tan(x); break;
        case 4: result = 1.0 / std::cos(x); break;
        default: result = 1.0 / std::sin(x); break;
        }
    }
    SetNumber(operand, result);
}

// An inverse of a reciprocal function: the function applied to 1/x, the reciprocal being
// prepared again by the function.
void OfReciprocal(vl_SStackElement& operand, void (*function)(vl_SStackElement&))
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    SetNumber(operand, 1.0 / operand.mValue.GetReal());
    function(operand);
}

// Arc sine and arc cosine: arguments outside [-1, 1] are domain errors, and the argument
// whose result is 0 gives exactly 0.
void InverseOnUnitInterval(vl_SStackElement& operand, double zeroAt, double (*function)(double))
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    if (x < -1 || x > 1)
        SetError(operand, kNaN7);
    else
        SetNumber(operand, x == zeroAt ? 0.0 : function(x));
}

// Gives the hyperbolic function of a finite argument; infinite arguments are domain errors.
template <class F>
void FiniteHyperbolic(vl_SStackElement& operand, F function)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    if (std::isinf(x))
        SetError(operand, kNaN7);
    else
        SetNumber(operand, function(x));
}

// The shared part of Greater and Less: answers the comparison left > right (greater) or
// left < right, or writes an error or missing result and answers nothing.
void Compare(vl_SStackElement& right, const vl_SStackElement& left, bool greater)
{
    if (!PropagateMissingOrError(right, left))
        return;
    const vl_CDataElement& l = left.mValue;
    if (l.IsBoolean()) {
        if (!CheckBooleanOperand(right))
            return;
        const bool a = l.GetBoolean();
        const bool b = right.mValue.GetBoolean();
        SetResultBoolean(right, greater ? (a && !b) : (!a && b));
        return;
    }
    if (l.IsNumeric()) {
        if (!PrepareNumericOperand(right, kKeepUnit))
            return;
        const double x = Convert(l.GetUnit(), right.mValue.GetUnit(), l.GetReal());
        if (std::isnan(x)) {
            SetError(right, x);
            return;
        }
        const double r = right.mValue.GetReal();
        SetResultBoolean(right, greater ? x > r : x < r);
        return;
    }
    if (l.IsString()) {
        if (!right.mValue.IsString()) {
            SetError(right, kNaN4);
            return;
        }
        const qel_CString a = l.GetString();
        const qel_CString b = right.mValue.GetString();
        SetResultBoolean(right, greater ? qel_UTextUtilities::StringLessNoCase(b, a) : qel_UTextUtilities::StringLessNoCase(a, b));
        return;
    }
    SetResultBoolean(right, false);
}

void NegateIfBoolean(vl_SStackElement& element)
{
    if (element.mValue.IsBoolean())
        SetResultBoolean(element, !element.mValue.GetBoolean());
}

} // namespace

// --- Shared steps ---

bool PropagateMissingOrError(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (right.mValue.IsEmpty() || left.mValue.IsEmpty()) {
        SetResultEmpty(right);
        return false;
    }
    if (IsNaNReal(right.mValue)) {
        right.mCategories = nullptr;
        return false;
    }
    if (IsNaNReal(left.mValue)) {
        InitResultCopy(right, left.mValue);
        return false;
    }
    return true;
}

bool CheckBooleanOperand(vl_SStackElement& operand)
{
    const vl_CDataElement& cell = operand.mValue;
    if (cell.IsEmpty() || IsNaNReal(cell))
        return false;
    if (cell.IsBoolean())
        return true;
    SetError(operand, kNaN4);
    return false;
}

bool PrepareNumericOperands(vl_SStackElement& right, const vl_SStackElement& left, EOperandMode mode)
{
    if (!PropagateMissingOrError(right, left))
        return false;
    if (!right.mValue.IsNumeric() || !left.mValue.IsNumeric()) {
        SetError(right, kNaN4);
        return false;
    }
    if (mode == kKeepUnitNoDates && (IsDate(right.mValue) || IsDate(left.mValue))) {
        SetError(right, kNaN4);
        return false;
    }
    return true;
}

bool PrepareNumericOperand(vl_SStackElement& operand, EOperandMode mode)
{
    vl_CDataElement& cell = operand.mValue;
    if (cell.IsEmpty() || IsNaNReal(cell))
        return false;
    if (!cell.IsNumeric()) {
        SetError(operand, kNaN4);
        return false;
    }
    const uint16_t unit = cell.GetUnit();
    if (mode != kKeepUnit && IsDateUnit(unit)) {
        SetError(operand, kNaN4);
        return false;
    }
    if (unit == 0)
        return true;
    if (mode == kDropUnit) {
        cell.SetUnit(0);
    } else if (mode == kAngle) {
        vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
        const uint16_t radian = registry.GetRadianUnitID();
        if (radian != 0 && registry.AreUnitsCompatible(unit, radian))
            cell.SetRealNoUnit(registry.ConvertValue(unit, radian, cell.GetReal()));
        else
            cell.SetUnit(0);
    }
    return true;
}

bool PrepareElementaryOperand(vl_SStackElement& operand, EOperandMode mode)
{
    if (IsNaNReal(operand.mValue)) {
        if (GetNaNCode(operand.mValue.GetReal()) == static_cast<uint8_t>(vl_EFormulaError::kFormat))
            SetError(operand, kNaN5);
        return false;
    }
    return PrepareNumericOperand(operand, mode);
}

void AdjustDateArithmetic(double& right, uint16_t& rightUnit, uint16_t& leftUnit)
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    if (IsDateUnit(rightUnit)) {
        // A date minus a date is compiled as the date plus the negated date: days apart.
        if (right <= 0) {
            leftUnit = registry.GetDayUnitID();
            rightUnit = leftUnit;
        } else {
            rightUnit = 0;
        }
        return;
    }
    right = Convert(rightUnit, registry.GetDayUnitID(), right);
    rightUnit = leftUnit;
}

int32_t FindQuarterPiMultiple(double x)
{
    static const std::array<double, 65> table = [] {
        std::array<double, 65> t{};
        for (size_t k = 0; k < t.size(); ++k)
            t[k] = static_cast<double>(k) * 0.7853981633974483;
        return t;
    }();
    const double a = std::fabs(x);
    if (!(a <= table.back()))
        return -1;
    for (size_t k = 0; k < table.size(); ++k)
        if (table[k] == a)
            return static_cast<int32_t>(k);
    return -1;
}

// --- Arithmetic ---

double AddPlainNumbers(double left, double right)
{
    return left == 0 ? right : (right == 0 ? left : DecimalExactSum(left, right));
}

namespace {

// The decimal-exact sums of a block, N pairs at a time in vector steps (GCC's vector
// types, which become SSE2 or AVX2 instructions; a cast between two of them keeps the
// bits). A group is settled without the search
// when in every lane both operands are short binary fractions (which also covers whole
// numbers below 2^46, every whole number the rule adds plainly there) or either has no
// small denominator (MayHaveSmallDenominator): each gives the plain sum, or the zero
// rule's operand. Other groups, and the pairs past the last group, take the scalar rule.
// These tests suffice, they are not all the rule's ways to the plain sum: a group they do
// not settle is still summed by the rule. Answers whether a sum is NaN.
template <int N>
struct SLanes;
template <>
struct SLanes<2> {
    typedef double Reals __attribute__((vector_size(16)));
    typedef int64_t Bits __attribute__((vector_size(16)));
    typedef uint64_t UBits __attribute__((vector_size(16)));
};
template <>
struct SLanes<4> {
    typedef double Reals __attribute__((vector_size(32)));
    typedef int64_t Bits __attribute__((vector_size(32)));
    typedef uint64_t UBits __attribute__((vector_size(32)));
};

// Whether every lane of a comparison's mask is set, folded within the vector (halves,
// then quarters) and read out once: a move of each lane out of the vector cost more than
// the lanes' arithmetic.
template <int N, class Bits>
[[gnu::always_inline]] inline bool AllLanes(const Bits& lanes)
{
    if constexpr (N == 4) {
        const Bits halves = lanes & __builtin_shufflevector(lanes, lanes, 2, 3, 0, 1);
        return (halves & __builtin_shufflevector(halves, halves, 1, 0, 3, 2))[0] != 0;
    } else if constexpr (N == 2) {
        return (lanes & __builtin_shufflevector(lanes, lanes, 1, 0))[0] != 0;
    } else {
        int64_t all = -1;
        for (int j = 0; j < N; ++j)
            all &= lanes[j];
        return all != 0;
    }
}

// MayHaveSmallDenominator lane by lane: all bits set where it says true. (Vectors pass by
// reference: their calling convention differs between the SSE2 and AVX2 builds.)
template <int N>
[[gnu::always_inline]] inline void MayHaveSmallDenominatorLanes(const typename SLanes<N>::Reals& x,
                                                                typename SLanes<N>::Bits& may)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    constexpr double kRound = 6755399441055744.0;           // 1.5 * 2^52
    constexpr double kCommonMultiple = 58198140.0;          // as MayHaveSmallDenominator
    constexpr double kScaledLimit = 2251799813685248.0;     // 2^51
    constexpr double kAllowance = 1.0 / 2251799813685248.0; // 2^-51
    constexpr int64_t kMagnitudeBits = 0x7FFFFFFFFFFFFFFF;
    const Reals scaled = x * kCommonMultiple;
    const Reals magnitude = (Reals)((Bits)(scaled) & kMagnitudeBits);
    const Reals off = scaled - ((scaled + kRound) - kRound);
    may = (magnitude >= kScaledLimit) | ((Reals)((Bits)(off) & kMagnitudeBits) <= magnitude * kAllowance);
}

template <int N>
[[gnu::always_inline]] inline bool AddPlainNumberLanes(const double* left, const double* right, double* out, int32_t count)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    const Reals zero = Reals{} + 0.0;
    Bits unordered = Bits{} & 0;
    bool nan = false;
    int32_t k = 0;
    for (; k + N <= count; k += N) {
        Reals l;
        Reals r;
        std::memcpy(&l, left + k, sizeof l);
        std::memcpy(&r, right + k, sizeof r);
        const Bits shortBoth = (((Bits)(l) | (Bits)(r)) & 0x1F) == 0;
        // Groups of short binary fractions alone (whole numbers, halves) are settled
        // without the denominator test.
        if (AllLanes<N>(shortBoth)) {
            const Reals sum = l + r;
            const Reals result = l == zero ? r : (r == zero ? l : sum);
            std::memcpy(out + k, &result, sizeof result);
            unordered |= sum != sum;
            continue;
        }
        // MayHaveSmallDenominator of the operands, lane by lane: the right one's first, as
        // a group where it has no small denominator in any lane (a root, a quotient) is
        // settled without the left one's.
        Bits may;
        MayHaveSmallDenominatorLanes<N>(r, may);
        Bits settled = shortBoth | ~may;
        bool all = AllLanes<N>(settled);
        if (!all) {
            MayHaveSmallDenominatorLanes<N>(l, may);
            settled |= ~may;
            all = AllLanes<N>(settled);
        }
        if (!all) {
            for (int32_t j = k; j < k + N; ++j) {
                out[j] = AddPlainNumbers(left[j], right[j]);
                nan |= out[j] != out[j];
            }
            continue;
        }
        // l = 0 gives r; else r = 0 gives l; else the plain sum.
        const Reals sum = l + r;
        const Reals result = l == zero ? r : (r == zero ? l : sum);
        std::memcpy(out + k, &result, sizeof result);
        unordered |= sum != sum;
    }
    for (int j = 0; j < N; ++j)
        nan |= unordered[j] != 0;
    for (; k < count; ++k) {
        const double l = left[k];
        const double r = right[k];
        out[k] = l == 0 ? r : (r == 0 ? l : DecimalExactSum(l, r));
        nan |= out[k] != out[k];
    }
    return nan;
}

bool AddPlainNumberPairs(const double* left, const double* right, double* out, int32_t count)
{
    return AddPlainNumberLanes<2>(left, right, out, count);
}

// The steps of AddConstantLanes below; each gives the plain sum x + c where it settles a
// number, and gathers in unordered the lanes whose sum is NaN.

// Two vectors a step of plain sums x + c from values[k] on, as far as whole pairs of
// vectors reach; k tells where they end.
template <int N>
[[gnu::always_inline]] inline void AddConstantPlainly(const double* values, typename SLanes<N>::Reals constant,
                                                      double* out, int32_t count, int32_t& k,
                                                      typename SLanes<N>::Bits& unordered)
{
    using Reals = typename SLanes<N>::Reals;
    for (; k + 2 * N <= count; k += 2 * N) {
        Reals x0;
        Reals x1;
        std::memcpy(&x0, values + k, sizeof x0);
        std::memcpy(&x1, values + k + N, sizeof x1);
        const Reals sum0 = x0 + constant;
        const Reals sum1 = x1 + constant;
        std::memcpy(out + k, &sum0, sizeof sum0);
        std::memcpy(out + k + N, &sum1, sizeof sum1);
        unordered |= (sum0 != sum0) | (sum1 != sum1);
    }
}

// Where c is a short binary fraction and out lies apart from the numbers, the block is
// summed plainly first, the bits of its numbers gathered as it goes: where every number
// is a short binary fraction too (whole numbers, halves), each plain sum is the rule's,
// the zero rule's included (a number 0 of either sign plus c is c), and one test after
// the loop settles the block, which then costs little more than its reads and writes.
// True (nan: whether a sum is NaN) where that settled the block; else its sums are to be
// taken again.
template <int N>
[[gnu::always_inline]] inline bool AddConstantToShortBinaries(const double* values, double c, double* out,
                                                              int32_t count, bool& nan)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    const Reals constant = Reals{} + c;
    Bits unordered = Bits{} & 0;
    Bits bits = Bits{} & 0;
    int32_t k = 0;
    for (; k + 2 * N <= count; k += 2 * N) {
        Reals x0;
        Reals x1;
        std::memcpy(&x0, values + k, sizeof x0);
        std::memcpy(&x1, values + k + N, sizeof x1);
        bits |= (Bits)(x0) | (Bits)(x1);
        const Reals sum0 = x0 + constant;
        const Reals sum1 = x1 + constant;
        std::memcpy(out + k, &sum0, sizeof sum0);
        std::memcpy(out + k + N, &sum1, sizeof sum1);
        unordered |= (sum0 != sum0) | (sum1 != sum1);
    }
    uint64_t tailBits = 0;
    nan = false;
    for (; k < count; ++k) {
        tailBits |= std::bit_cast<uint64_t>(values[k]);
        out[k] = values[k] + c;
        nan |= out[k] != out[k];
    }
    if (!AllLanes<N>((bits & 0x1F) == 0) || (tailBits & 0x1F) != 0)
        return false;
    for (int j = 0; j < N; ++j)
        nan |= unordered[j] != 0;
    return true;
}

// One group of N numbers from values[at]: settled as a whole where both are short binary
// fractions in every lane (constantShort: all bits set where c is one) or the number has
// no small denominator, else pair by pair by the rule.
template <int N>
[[gnu::always_inline]] inline void AddConstantGroup(const double* values, double c, bool constantOnRight,
                                                    typename SLanes<N>::Bits constantShort, double* out, int32_t at,
                                                    typename SLanes<N>::Bits& unordered, bool& nan)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    const Reals zero = Reals{} + 0.0;
    const Reals constant = zero + c;
    Reals x;
    std::memcpy(&x, values + at, sizeof x);
    const Bits shortBoth = constantShort & (((Bits)(x) & 0x1F) == 0);
    if (!AllLanes<N>(shortBoth)) {
        Bits may;
        MayHaveSmallDenominatorLanes<N>(x, may);
        if (!AllLanes<N>(shortBoth | ~may)) {
            for (int32_t j = at; j < at + N; ++j) {
                out[j] = constantOnRight ? AddPlainNumbers(values[j], c) : AddPlainNumbers(c, values[j]);
                nan |= out[j] != out[j];
            }
            return;
        }
    }
    const Reals sum = x + constant;
    const Reals result = x == zero ? constant : sum;
    std::memcpy(out + at, &result, sizeof result);
    unordered |= sum != sum;
}

// Where the constant is a short binary fraction (a whole number, a half), four groups a
// step from values[k] on are settled by one test of their bits together: the test of each
// group, folded across its lanes, cost more than its sums. A step that fails it goes group
// by group. k tells where the steps end.
template <int N>
[[gnu::always_inline]] inline void AddShortConstantInFours(const double* values, double c, bool constantOnRight,
                                                           double* out, int32_t count, int32_t& k,
                                                           typename SLanes<N>::Bits& unordered, bool& nan)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    const Reals zero = Reals{} + 0.0;
    const Reals constant = zero + c;
    const Bits allShort = (Bits{} & 0) - 1;
    while (k + 4 * N <= count) {
        Reals x0;
        Reals x1;
        Reals x2;
        Reals x3;
        std::memcpy(&x0, values + k, sizeof x0);
        std::memcpy(&x1, values + k + N, sizeof x1);
        std::memcpy(&x2, values + k + 2 * N, sizeof x2);
        std::memcpy(&x3, values + k + 3 * N, sizeof x3);
        const Bits bits = (Bits)(x0) | (Bits)(x1) | (Bits)(x2) | (Bits)(x3);
        if (!AllLanes<N>((bits & 0x1F) == 0)) [[unlikely]] {
            for (const int32_t end = k + 4 * N; k < end; k += N)
                AddConstantGroup<N>(values, c, constantOnRight, allShort, out, k, unordered, nan);
            continue;
        }
        const Reals sum0 = x0 + constant;
        const Reals sum1 = x1 + constant;
        const Reals sum2 = x2 + constant;
        const Reals sum3 = x3 + constant;
        const Reals result0 = x0 == zero ? constant : sum0;
        const Reals result1 = x1 == zero ? constant : sum1;
        const Reals result2 = x2 == zero ? constant : sum2;
        const Reals result3 = x3 == zero ? constant : sum3;
        std::memcpy(out + k, &result0, sizeof result0);
        std::memcpy(out + k + N, &result1, sizeof result1);
        std::memcpy(out + k + 2 * N, &result2, sizeof result2);
        std::memcpy(out + k + 3 * N, &result3, sizeof result3);
        unordered |= (sum0 != sum0) | (sum1 != sum1) | (sum2 != sum2) | (sum3 != sum3);
        k += 4 * N;
    }
}

// AddPlainNumberLanes with one operand the number c (not 0) for every pair: what decides
// for c is tested once, and a group is settled where c has no small denominator or, lane
// by lane, both are short binary fractions or the number has none. Each settled sum is the
// plain sum, or c for a number 0.
template <int N>
[[gnu::always_inline]] inline bool AddConstantLanes(const double* values, double c, bool constantOnRight, double* out,
                                                    int32_t count)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    const Reals constant = Reals{} + c;
    const Bits constantShort = (Bits{} & 0) - (IsShortBinary(c) ? 1 : 0);
    const auto from = reinterpret_cast<uintptr_t>(values);
    const auto to = reinterpret_cast<uintptr_t>(out);
    const uintptr_t bytes = static_cast<uintptr_t>(count) * sizeof(double);
    bool nan = false;
    if (c != 0 && IsShortBinary(c) && (to + bytes <= from || from + bytes <= to)
        && AddConstantToShortBinaries<N>(values, c, out, count, nan))
        return nan;
    nan = false;
    Bits unordered = Bits{} & 0;
    int32_t k = 0;
    if (!MayHaveSmallDenominator(c)) {
        // The plain sum is the rule's for every number here, a zero's too: c is not 0, and
        // 0 + c and -0 + c are both c.
        AddConstantPlainly<N>(values, constant, out, count, k, unordered);
        for (; k + N <= count; k += N) {
            Reals x;
            std::memcpy(&x, values + k, sizeof x);
            const Reals sum = x + constant;
            std::memcpy(out + k, &sum, sizeof sum);
            unordered |= sum != sum;
        }
    }
    if (IsShortBinary(c))
        AddShortConstantInFours<N>(values, c, constantOnRight, out, count, k, unordered, nan);
    for (; k + N <= count; k += N)
        AddConstantGroup<N>(values, c, constantOnRight, constantShort, out, k, unordered, nan);
    for (int j = 0; j < N; ++j)
        nan |= unordered[j] != 0;
    for (; k < count; ++k) {
        out[k] = constantOnRight ? AddPlainNumbers(values[k], c) : AddPlainNumbers(c, values[k]);
        nan |= out[k] != out[k];
    }
    return nan;
}

bool AddConstantPairs(const double* values, double c, bool constantOnRight, double* out, int32_t count)
{
    return AddConstantLanes<2>(values, c, constantOnRight, out, count);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pairs a step where the processor has AVX2 (chosen once, at the first call).
[[gnu::target("avx2")]] bool AddPlainNumberQuads(const double* left, const double* right, double* out, int32_t count)
{
    return AddPlainNumberLanes<4>(left, right, out, count);
}

[[gnu::target("avx2")]] bool AddConstantQuads(const double* values, double c, bool constantOnRight, double* out,
                                               int32_t count)
{
    return AddConstantLanes<4>(values, c, constantOnRight, out, count);
}

bool HasWideVectors()
{
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    return wide;
}
#endif

} // namespace

bool AddPlainNumberBlock(const double* left, const double* right, double* out, int32_t count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors())
        return AddPlainNumberQuads(left, right, out, count);
#endif
    return AddPlainNumberPairs(left, right, out, count);
}

bool AddPlainNumberToBlock(const double* values, double c, bool constantOnRight, double* out, int32_t count)
{
    if (c == 0) {
        // AddPlainNumbers(x, 0) is 0 for x = 0 (either sign), else x; AddPlainNumbers(0, x) is x.
        for (int32_t k = 0; k < count; ++k)
            out[k] = constantOnRight && values[k] == 0 ? c : values[k];
        return false;
    }
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors())
        return AddConstantQuads(values, c, constantOnRight, out, count);
#endif
    return AddConstantPairs(values, c, constantOnRight, out, count);
}

namespace {

// The rule's running sum, one step after the other.
double AddPlainNumbersInOrder(double sum, const double* numbers, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        const double x = numbers[k];
        sum = sum == 0 ? x : (x == 0 ? sum : DecimalExactSum(sum, x));
    }
    return sum;
}

// The magnitudes and the plain partial sums of a chunk's steps of two vectors of N numbers,
// and what the exact chunk sums below make of them.
template <int N>
struct SChunkSums {
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    static constexpr int64_t kMagnitudeBits = 0x7FFFFFFFFFFFFFFF;
    Reals magnitude0 = Reals{} + 0.0;
    Reals magnitude1 = Reals{} + 0.0;
    Reals partial0 = Reals{} + 0.0;
    Reals partial1 = Reals{} + 0.0;

    // Reads the step's two vectors at the numbers into a and b and adds them.
    [[gnu::always_inline]] void Add(const double* numbers, Reals& a, Reals& b)
    {
        std::memcpy(&a, numbers, sizeof a);
        std::memcpy(&b, numbers + N, sizeof b);
        magnitude0 += (Reals)((Bits)(a) & kMagnitudeBits);
        magnitude1 += (Reals)((Bits)(b) & kMagnitudeBits);
        partial0 += a;
        partial1 += b;
    }
    // The bound of every partial sum, the tail's magnitudes (and the sum's) added. Each of
    // the count + 1 roundings is at most 2^-53 relative: the allowance keeps the bound above
    // the true one for any chunk of up to 2^20 numbers. NaN or infinity for such values.
    [[gnu::always_inline]] double Bound(double magnitudeTail) const
    {
        const Reals magnitudes = magnitude0 + magnitude1;
        double bound = magnitudeTail;
        for (int j = 0; j < N; ++j)
            bound += magnitudes[j];
        return bound * (1 + 0x1p-32);
    }
    // The chunk's total into sum, unless it is zero (whose sign depends on the order).
    [[gnu::always_inline]] bool TakeTotal(double partialTail, double& sum) const
    {
        const Reals partials = partial0 + partial1;
        double total = partialTail;
        for (int j = 0; j < N; ++j)
            total += partials[j];
        if (total == 0)
            return false;
        sum = total;
        return true;
    }
};

// 2^e for e from -1022 to 1023, made from its bits: the library's ldexp was a call per chunk.
double PowerOfTwo(int32_t e)
{
    return std::bit_cast<double>(static_cast<uint64_t>(1023 + e) << 52);
}

// The multiples of 2^-q (q from 0 to 900): x·2^q is exact (a power of two, no overflow for
// |x| below 2^(48 - q)) and whole exactly when adding and taking away 1.5·2^52 gives it
// back.
template <int N>
struct SGrid {
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    static constexpr double kRound = 6755399441055744.0; // 1.5 * 2^52
    explicit SGrid(int32_t q) : scale(PowerOfTwo(q)), scales(Reals{} + scale) {}

    // Sets all bits of the lanes of off where a or b is off the grid. (Vectors pass by
    // reference, as above.)
    // The AVX2 form rounds to whole numbers in one instruction, which leaves the two adders
    // to the sums: it answers the same below 2^51, and a number whose scaled magnitude is
    // not below 2^48 fails the chunk's bound anyway.
    [[gnu::always_inline]] void MarkOff(const Reals& a, const Reals& b, Bits& off) const
    {
        const Reals scaledA = a * scales;
        const Reals scaledB = b * scales;
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
        if constexpr (N == 4) {
            // Round to nearest, without raising the inexact flag. This inlines into the
            // AVX2 functions only, so the note on how such vectors are returned does not
            // concern it. (GCC takes the instruction where the step inlines; clang asks for
            // it where it is written, so its builds keep the adders' form.)
            constexpr int kNearest = 8;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
            off |= (__builtin_ia32_roundpd256(scaledA, kNearest) != scaledA)
                   | (__builtin_ia32_roundpd256(scaledB, kNearest) != scaledB);
#pragma GCC diagnostic pop
            return;
        }
#endif
        off |= ((scaledA + kRound) - kRound != scaledA) | ((scaledB + kRound) - kRound != scaledB);
    }
    [[gnu::always_inline]] bool On(double x) const
    {
        const double scaled = x * scale;
        return (scaled + kRound) - kRound == scaled;
    }

    double scale;
    Reals scales;
};

// The running sum of a chunk when every step of the rule is a plain sum that is exact, so
// that the order does not matter: sum and every number are multiples of 2^-q with |sum| plus
// the magnitudes below 2^(48 - q). Every partial sum is then such a multiple below that
// bound, held exactly in 48 significant bits, which makes it (and each number) a short
// binary fraction that the rule adds plainly (a zero operand gives the other, which is the
// exact sum too). Only the sign of a zero result depends on the order, so a total of zero is
// left to the rule. False (sum unchanged) where the chunk is not of that kind.
//
// Two vectors of N numbers a step: the magnitudes and the plain partial sums in one pass
// (the sums are kept only when the test after them shows that every step was exact), then
// the multiples of 2^-q checked a vector at a time, the compiler not vectorising the test
// of a plain loop. The bound's roundings depend on the order only within the allowance; a
// chunk near a border may be left to the other ways, whose sum is the same.
template <int N>
[[gnu::always_inline]] inline bool AddExactChunkLanes(double& sum, const double* numbers, int32_t count, int32_t& q)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    SChunkSums<N> sums;
    int32_t k = 0;
    for (; k + 2 * N <= count; k += 2 * N) {
        Reals a;
        Reals b;
        sums.Add(numbers + k, a, b);
    }
    const int32_t tail = k;
    double magnitudeTail = std::fabs(sum);
    double partialTail = sum;
    for (; k < count; ++k) {
        magnitudeTail += std::fabs(numbers[k]);
        partialTail += numbers[k];
    }
    // A NaN or an infinity fails the comparison.
    const double bound = sums.Bound(magnitudeTail);
    if (!(bound < 0x1p48) || bound == 0)
        return false;
    int exponent = 0;
    static_cast<void>(std::frexp(bound, &exponent)); // bound < 2^exponent
    q = std::min(48 - exponent, 900);
    const SGrid<N> grid(q);
    Bits off = Bits{} & 0;
    for (k = 0; k < tail; k += 2 * N) {
        Reals a;
        Reals b;
        std::memcpy(&a, numbers + k, sizeof a);
        std::memcpy(&b, numbers + k + N, sizeof b);
        grid.MarkOff(a, b, off);
    }
    bool multiples = grid.On(sum);
    for (int j = 0; j < N; ++j)
        multiples &= off[j] == 0;
    for (k = tail; k < count; ++k)
        multiples &= grid.On(numbers[k]);
    return multiples && sums.TakeTotal(partialTail, sum);
}

// AddExactChunkLanes on the grid of 2^-q given beforehand (q from 0), in one pass: the
// magnitudes, the partial sums and the multiples of 2^-q together. The rule's sum where
// every number and sum are multiples of 2^-q and the bound stays below 2^(48 - q), the
// condition above for that q; false where either fails (or for a total of zero), which
// leaves the chunk to the other ways, whose sum is the same. A run's later chunks take the
// grid of the one before, one step coarser: the bound grows slowly along a run, and a
// second pass over the chunk cost as much as the first.
template <int N>
[[gnu::always_inline]] inline bool AddExactChunkOnGridLanes(double& sum, const double* numbers, int32_t count,
                                                            int32_t q)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    const SGrid<N> grid(q);
    SChunkSums<N> sums;
    Bits off = Bits{} & 0;
    int32_t k = 0;
    for (; k + 2 * N <= count; k += 2 * N) {
        Reals a;
        Reals b;
        sums.Add(numbers + k, a, b);
        grid.MarkOff(a, b, off);
    }
    double magnitudeTail = std::fabs(sum);
    double partialTail = sum;
    bool multiples = grid.On(sum);
    for (; k < count; ++k) {
        magnitudeTail += std::fabs(numbers[k]);
        partialTail += numbers[k];
        multiples &= grid.On(numbers[k]);
    }
    for (int j = 0; j < N; ++j)
        multiples &= off[j] == 0;
    // A NaN or an infinity fails the comparison.
    const double bound = sums.Bound(magnitudeTail);
    if (!multiples || !(bound < PowerOfTwo(48 - q)) || bound == 0)
        return false;
    return sums.TakeTotal(partialTail, sum);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight numbers a step where the processor has AVX2.
[[gnu::target("avx2")]] bool AddExactChunkWide(double& sum, const double* numbers, int32_t count, int32_t& q)
{
    return AddExactChunkLanes<4>(sum, numbers, count, q);
}

[[gnu::target("avx2")]] bool AddExactChunkOnGridWide(double& sum, const double* numbers, int32_t count, int32_t q)
{
    return AddExactChunkOnGridLanes<4>(sum, numbers, count, q);
}
#endif

// The plain running sum of a chunk when no number of it may be a multiple of a small
// fraction (MayHaveSmallDenominator): such a number is not 0 either, and the rule gives
// sum + x for it (also for a sum of zero), in order. The test rides along with the sum,
// whose chain of additions leaves the processor time for it. False (sum unchanged) where a
// number may have a small denominator.
bool AddInOrderWithoutSmallDenominators(double& sum, const double* numbers, int32_t count)
{
    double running = sum;
    bool none = true;
    int32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        none &= !MayHaveSmallDenominator(numbers[k]) & !MayHaveSmallDenominator(numbers[k + 1])
                & !MayHaveSmallDenominator(numbers[k + 2]) & !MayHaveSmallDenominator(numbers[k + 3]);
        running += numbers[k];
        running += numbers[k + 1];
        running += numbers[k + 2];
        running += numbers[k + 3];
    }
    for (; k < count; ++k) {
        none &= !MayHaveSmallDenominator(numbers[k]);
        running += numbers[k];
    }
    if (!none)
        return false;
    sum = running;
    return true;
}

// The plain running sum of a block, in any order, where it is the sum taken in order. Let
// sum lie in the binade [2^e, 2^(e+1)) (by magnitude), whose doubles are the multiples of
// the grid u = 2^(e-52). While the exact sum + x of a step stays within the binade, the
// step rounds it to the grid, and as sum is on the grid, that is sum + (x rounded to the
// grid): the rounding moves with the sum. Only a tie would depend on the sum (to the even
// multiple). So where every step stays in the binade (the sum is farther from both of its
// edges than the block's numbers can take it, which keeps them all below 2^(e-1)) and no
// number lies half-way between two multiples of u, the sum in order is sum plus the
// block's numbers each rounded to the grid, and those, multiples of u below 2^(e-1) in all,
// add exactly in any order.
//
// Each number is rounded by adding 1.5·2^e, whose binade has the grid u (exact for numbers
// below 2^(e-1)): the bits of x + 1.5·2^e, as an integer, are those of 1.5·2^e plus x's
// multiple of u, so the multiples add as integers (modulo 2^64: their true total is far
// smaller), without a chain of rounded additions. A tie shows when the same number is
// rounded again on the odd multiples, by adding 1.5·2^e + u: every other number lands one
// step further, a tie, which goes to the even multiple both times, none or two. The
// differences are gathered by one AND: all of them 1 leave 1, and a 0 or a 2 clears the
// lowest bit. (Where the block passes the bounds below, every number lies below 2^(e-1)
// less a step of the grid, both roundings stay in the binade of 1.5·2^e and every difference
// is 0, 1 or 2; NaN and infinities give 0. A block that fails the bounds is refused whatever
// its differences.)
//
// No number may have a small denominator either, so that each step of the rule is the
// plain sum (and no number is 0). MayHaveSmallDenominator(x) is false where x·L (L its
// common multiple) lies below 2^51 and farther than 2^-51 |x·L| from the nearest whole
// number; here the block's largest magnitude m stands for each |x|: every x·L then lies
// below m·L, and a block whose x·L all lie farther than 2^-51 m·L from a whole number has
// none (that is never so from 2^51 on, where no distance exceeds a half). The largest
// magnitude and the nearest distance are kept as one extreme per lane, cheaper than a test
// per number.
//
// Measured values mostly add this way: the sum grows far beyond each number. The sum in
// order, one addition waiting for the one before, took two and a half times as long as the
// extremes and sums of whole vectors. False (sum unchanged) where the block does not qualify; the
// sum must be a normal number between 2^-960 and 2^1000.
template <int N>
[[gnu::always_inline]] inline bool AddBlockOnSumGridLanes(double& sum, const double* numbers, int32_t count)
{
    using Reals = typename SLanes<N>::Reals;
    using Bits = typename SLanes<N>::Bits;
    constexpr int64_t kMagnitudeBits = 0x7FFFFFFFFFFFFFFF;
    constexpr double kCommonMultiple = 58198140.0; // as MayHaveSmallDenominator
    constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52
    const double magnitude = std::fabs(sum);
    if (!(magnitude >= 0x1p-960 && magnitude < 0x1p1000))
        return false;
    // The binade's edges: 2^e is the magnitude with its significand's bits cleared.
    const int32_t e = static_cast<int32_t>(std::bit_cast<uint64_t>(magnitude) >> 52) - 1023;
    const double low = PowerOfTwo(e);
    const double high = PowerOfTwo(e + 1);
    const double grid = PowerOfTwo(e - 52);
    const double shift = 1.5 * low;
    const Reals shiftEven = Reals{} + shift;
    const Reals shiftOdd = Reals{} + (shift + grid);
    const Reals multiple = Reals{} + kCommonMultiple;
    // Each extreme starts where any number moves it. A NaN leaves them (the comparisons are
    // false) but lands on no multiple, as an infinity does, which refuses the block.
    Reals largest = Reals{} + 0.0;
    Reals nearest = Reals{} + 1.0;
    Bits multiples = Bits{} & 0;
    Bits steps = (Bits{} & 0) - 1;
    // (Vectors pass by reference, as above.)
    const auto step = [&](const Reals& x) __attribute__((always_inline)) {
        const Reals size = (Reals)((Bits)(x) & kMagnitudeBits);
        largest = size > largest ? size : largest;
        const Reals scaled = x * multiple;
        Reals whole;
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
        if constexpr (N == 4) {
            // Round to nearest in one instruction, without raising the inexact flag: what
            // adding and taking away 1.5·2^52 gives below 2^51, and for NaN and infinities
            // (from 2^51 on no distance counts). Inlined into the AVX2 function only, as
            // SGrid's, hence the step's forced inlining, also in unoptimised builds.
            constexpr int kNearest = 8;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
            whole = __builtin_ia32_roundpd256(scaled, kNearest);
#pragma GCC diagnostic pop
        } else
#endif
            whole = (scaled + kRound) - kRound;
        const Reals apart = (Reals)((Bits)(scaled - whole) & kMagnitudeBits);
        nearest = apart < nearest ? apart : nearest;
        const Bits even = (Bits)(x + shiftEven);
        const Bits odd = (Bits)(x + shiftOdd);
        // Unsigned arithmetic, which wraps.
        multiples = (Bits)((typename SLanes<N>::UBits)(multiples) + (typename SLanes<N>::UBits)(even));
        steps &= (Bits)((typename SLanes<N>::UBits)(odd) - (typename SLanes<N>::UBits)(even));
    };
    int32_t k = 0;
    for (; k + 2 * N <= count; k += 2 * N) {
        Reals a;
        Reals b;
        std::memcpy(&a, numbers + k, sizeof a);
        std::memcpy(&b, numbers + k + N, sizeof b);
        step(a);
        step(b);
    }
    double largestAll = 0;
    double nearestAll = 1;
    uint64_t multiplesAll = 0;
    uint64_t stepsAll = ~uint64_t{0};
    for (int j = 0; j < N; ++j) {
        largestAll = std::max(largestAll, largest[j]);
        nearestAll = std::min(nearestAll, nearest[j]);
        multiplesAll += static_cast<uint64_t>(multiples[j]);
        stepsAll &= static_cast<uint64_t>(steps[j]);
    }
    multiplesAll -= static_cast<uint64_t>(k) * std::bit_cast<uint64_t>(shift);
    for (; k < count; ++k) {
        const double x = numbers[k];
        largestAll = std::max(largestAll, std::fabs(x));
        const double scaled = x * kCommonMultiple;
        nearestAll = std::min(nearestAll, std::fabs(scaled - ((scaled + kRound) - kRound)));
        const uint64_t even = std::bit_cast<uint64_t>(x + shift);
        multiplesAll += even - std::bit_cast<uint64_t>(shift);
        stepsAll &= std::bit_cast<uint64_t>(x + (shift + grid)) - even;
    }
    // A bound of every step's distance from sum: count times the largest number and a grid
    // step (the rounding, and the odd multiple). Both distances to the edges are exact
    // (Sterbenz), and together they keep the bound below 2^(e-1). The bound on x·L carries
    // an allowance for the roundings of m·L. Below 2^(e-1) the multiples' total is below
    // 2^51 steps, exact as a double.
    const double reach = static_cast<double>(count) * (largestAll + grid);
    const double largestScaled = largestAll * kCommonMultiple * (1 + 0x1p-50);
    if ((count > 0 && stepsAll != 1) || !(nearestAll > largestScaled * 0x1p-51) || !(magnitude - low > reach) ||
        !(high - magnitude > reach))
        return false;
    sum += static_cast<double>(static_cast<int64_t>(multiplesAll)) * grid;
    return true;
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] bool AddBlockOnSumGridWide(double& sum, const double* numbers, int32_t count)
{
    return AddBlockOnSumGridLanes<4>(sum, numbers, count);
}
#endif

bool AddBlockOnSumGrid(double& sum, const double* numbers, int32_t count)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors())
        return AddBlockOnSumGridWide(sum, numbers, count);
#endif
    return AddBlockOnSumGridLanes<2>(sum, numbers, count);
}

// The plain running sum of a chunk when no number of it may be a multiple of a small
// fraction: on the sum's grid where that gives it, the chunk whole or else block by block,
// in order elsewhere (a sum near 0 or near a power of two, a number half-way on the grid,
// a number with a small denominator by the block's test). Blocks of 64 keep most of a
// chunk on the grid when the sum is small or wanders about 0. False (sum unchanged) where a
// number may have a small denominator.
bool AddChunkWithoutSmallDenominators(double& sum, const double* numbers, int32_t count)
{
    if (AddBlockOnSumGrid(sum, numbers, count))
        return true;
    constexpr int32_t kBlock = 64;
    double running = sum;
    for (int32_t k = 0; k < count; k += kBlock) {
        const int32_t n = std::min(kBlock, count - k);
        if (!AddBlockOnSumGrid(running, numbers + k, n) && !AddInOrderWithoutSmallDenominators(running, numbers + k, n))
            return false;
    }
    sum = running;
    return true;
}

// The exact chunk sum: on the grid of the chunk before (grid from 0) in one pass where
// that holds, else with the chunk's own grid, which grid then tells.
bool AddExactChunk(double& sum, const double* numbers, int32_t count, int32_t& grid)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (HasWideVectors()) {
        if (grid >= 0 && AddExactChunkOnGridWide(sum, numbers, count, grid))
            return true;
        return AddExactChunkWide(sum, numbers, count, grid);
    }
#endif
    if (grid >= 0 && AddExactChunkOnGridLanes<2>(sum, numbers, count, grid))
        return true;
    return AddExactChunkLanes<2>(sum, numbers, count, grid);
}

} // namespace

double AddPlainNumberRun(double sum, const double* numbers, int32_t count)
{
    // In chunks, each taken the cheapest way that gives what the rule gives step by step.
    // Both quick ways give the rule's sum wherever they apply, so the one that took the last
    // chunk is tried first: measured values mostly take the plain sum, counts and decimal
    // data the exact one.
    constexpr int32_t kChunk = 256;
    bool plainFirst = false;
    // The grid of the last exact chunk, one step coarser; -1: none yet.
    int32_t grid = -1;
    for (int32_t k = 0; k < count; k += kChunk) {
        const int32_t n = std::min(kChunk, count - k);
        const double* chunk = numbers + k;
        if (plainFirst && AddChunkWithoutSmallDenominators(sum, chunk, n))
            continue;
        int32_t q = grid;
        if (AddExactChunk(sum, chunk, n, q)) {
            plainFirst = false;
            grid = q == grid ? grid : q - 1;
            continue;
        }
        grid = -1;
        if (!plainFirst && AddChunkWithoutSmallDenominators(sum, chunk, n)) {
            plainFirst = true;
            continue;
        }
        sum = AddPlainNumbersInOrder(sum, chunk, n);
    }
    return sum;
}

bool AddsPlainlyToAny(double x)
{
    return !MayHaveSmallDenominator(x);
}

void Add(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (double l = 0, r = 0; IsPlainNumber(left.mValue, l) && IsPlainNumber(right.mValue, r)) [[likely]] {
        SetPlainResult(right, AddPlainNumbers(l, r));
        return;
    }
    if (!PrepareNumericOperands(right, left, kKeepUnit))
        return;
    const double l = left.mValue.GetReal();
    uint16_t leftUnit = left.mValue.GetUnit();
    double r = right.mValue.GetReal();
    uint16_t rightUnit = right.mValue.GetUnit();
    if (l == 0 && leftUnit == 0) {
        right.mCategories = nullptr;
        return;
    }
    if (r == 0 && rightUnit == 0) {
        InitResultCopy(right, left.mValue);
        return;
    }
    if (leftUnit != 0 && IsDateUnit(leftUnit))
        AdjustDateArithmetic(r, rightUnit, leftUnit);
    r = Convert(rightUnit, leftUnit, r);
    if (std::isnan(r)) {
        SetError(right, r);
        return;
    }
    SetResultNumberWithUnit(right, DecimalExactSum(l, r), leftUnit);
}

void Multiply(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (double l = 0, r = 0; IsPlainNumber(left.mValue, l) && IsPlainNumber(right.mValue, r)) [[likely]] {
        SetPlainResult(right, MultiplyPlainNumbers(l, r));
        return;
    }
    if (!PrepareNumericOperands(right, left, kKeepUnitNoDates))
        return;
    double factor = 1.0;
    const uint16_t unit = CompoundUnit(left.mValue.GetUnit(), 1, right.mValue.GetUnit(), 1, factor);
    SetResultNumberWithUnit(right, right.mValue.GetReal() * factor * left.mValue.GetReal(), unit);
}

void Divide(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (double l = 0, r = 0; IsPlainNumber(left.mValue, l) && IsPlainNumber(right.mValue, r)) [[likely]] {
        SetPlainResult(right, l / r);
        return;
    }
    if (!PrepareNumericOperands(right, left, kKeepUnitNoDates))
        return;
    double factor = 1.0;
    const uint16_t unit = CompoundUnit(left.mValue.GetUnit(), 1, right.mValue.GetUnit(), -1, factor);
    SetResultNumberWithUnit(right, left.mValue.GetReal() * factor / right.mValue.GetReal(), unit);
}

void Power(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (!PrepareNumericOperands(right, left, kKeepUnitNoDates))
        return;
    if (right.mValue.GetUnit() != 0) {
        SetError(right, kNaN10);
        return;
    }
    const double exponent = right.mValue.GetReal();
    const double base = left.mValue.GetReal();
    if (!std::isfinite(exponent)) {
        InitResultNumber(right, std::pow(base, exponent));
        return;
    }
    double factor = 1.0;
    const uint16_t unit = CompoundUnit(left.mValue.GetUnit(), exponent, 0, 0, factor);
    SetResultNumberWithUnit(right, std::pow(base, exponent) * factor, unit);
}

void Atan2(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (!PrepareNumericOperands(right, left, kKeepUnitNoDates))
        return;
    const double l = Convert(left.mValue.GetUnit(), right.mValue.GetUnit(), left.mValue.GetReal());
    InitResultNumber(right, std::atan2(l, right.mValue.GetReal()));
}

void Hypot(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (!PrepareNumericOperands(right, left, kKeepUnitNoDates))
        return;
    SetResultNumber(right, std::hypot(right.mValue.GetReal(), left.mValue.GetReal()));
}

void Negate(vl_SStackElement& operand)
{
    if (PrepareNumericOperand(operand, kKeepUnit))
        SetResultNumber(operand, -operand.mValue.GetReal());
}

void Abs(vl_SStackElement& operand)
{
    if (PrepareNumericOperand(operand, kKeepUnitNoDates))
        SetResultNumber(operand, std::fabs(operand.mValue.GetReal()));
}

void Sign(vl_SStackElement& operand)
{
    if (!PrepareNumericOperand(operand, kKeepUnitNoDates))
        return;
    const double x = operand.mValue.GetReal();
    SetNumber(operand, x == 0 ? x : Sgn(x));
}

void Sqrt(vl_SStackElement& operand)
{
    if (double x = 0; IsPlainNumber(operand.mValue, x) && x >= 0) [[likely]] {
        SetPlainResult(operand, std::sqrt(x));
        return;
    }
    if (!PrepareNumericOperand(operand, kKeepUnitNoDates))
        return;
    const double x = operand.mValue.GetReal();
    if (x < 0) {
        SetError(operand, kNaN7);
        return;
    }
    double factor = 1.0;
    const uint16_t unit = CompoundUnit(operand.mValue.GetUnit(), 0.5, 0, 0, factor);
    SetResultNumberWithUnit(operand, std::sqrt(x) * factor, unit);
}

void Factorial(vl_SStackElement& operand)
{
    if (!PrepareNumericOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    if (x < 0) {
        SetError(operand, kNaN7);
        return;
    }
    if (IsWhole(x) && x < 30) {
        double product = 1.0;
        for (double i = 2; i <= x; ++i)
            product *= i;
        SetNumber(operand, product);
        return;
    }
    SetNumber(operand, std::tgamma(x + 1.0));
}

void Exp(vl_SStackElement& operand)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    if (std::isinf(x))
        SetNumber(operand, x < 0 ? 0.0 : x);
    else
        SetNumber(operand, std::exp(x));
}

void Ln(vl_SStackElement& operand)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    SetNumber(operand, x <= 0 ? kNaN7 : std::log(x));
}

void Log10(vl_SStackElement& operand)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    SetNumber(operand, x <= 0 ? kNaN7 : std::log10(x));
}

// --- Circular functions ---

void Sin(vl_SStackElement& operand) { Circular(operand, 0); }
void Cos(vl_SStackElement& operand) { Circular(operand, 1); }
void Tan(vl_SStackElement& operand) { Circular(operand, 2); }
void Cot(vl_SStackElement& operand) { Circular(operand, 3); }
void Sec(vl_SStackElement& operand) { Circular(operand, 4); }
void Csc(vl_SStackElement& operand) { Circular(operand, 5); }

void Asin(vl_SStackElement& operand)
{
    InverseOnUnitInterval(operand, 0, [](double x) { return std::asin(x); });
}

void Acos(vl_SStackElement& operand)
{
    InverseOnUnitInterval(operand, 1, [](double x) { return std::acos(x); });
}

void Atan(vl_SStackElement& operand)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    SetNumber(operand, x == 0 ? 0.0 : std::atan(x));
}

void Acot(vl_SStackElement& operand)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    if (x > 0)
        SetNumber(operand, std::atan(1.0 / x));
    else if (x < 0)
        SetNumber(operand, std::atan(1.0 / x) + std::numbers::pi);
    else
        SetNumber(operand, std::numbers::pi / 2);
}

void Asec(vl_SStackElement& operand)
{
    OfReciprocal(operand, Acos);
}

void Acsc(vl_SStackElement& operand)
{
    OfReciprocal(operand, Asin);
}

// --- Hyperbolic functions ---

void Sinh(vl_SStackElement& operand)
{
    FiniteHyperbolic(operand, [](double x) { return std::sinh(x); });
}

void Cosh(vl_SStackElement& operand)
{
    FiniteHyperbolic(operand, [](double x) { return std::cosh(x); });
}

void Tanh(vl_SStackElement& operand)
{
    FiniteHyperbolic(operand, [](double x) {
        const double t = std::tanh(std::fabs(x));
        return x < 0 ? -t : t;
    });
}

void Coth(vl_SStackElement& operand)
{
    FiniteHyperbolic(operand, [](double x) { return Sgn(x) / std::tanh(std::fabs(x)); });
}

void Sech(vl_SStackElement& operand)
{
    FiniteHyperbolic(operand, [](double x) { return 1.0 / std::cosh(x); });
}

void Csch(vl_SStackElement& operand)
{
    FiniteHyperbolic(operand, [](double x) { return 1.0 / std::sinh(x); });
}

// The inverse hyperbolic functions come from the library rather than their logarithm
// forms: log(x + sqrt(x^2 + 1)) and 0.5 log((1 + x) / (1 - x)) cancel to 0 for tiny x
// (asinh(1e-17) came out 0), and x^2 overflows for |x| above 1e154, turning asinh and acosh of
// large values into infinity.
void Asinh(vl_SStackElement& operand)
{
    if (PrepareElementaryOperand(operand, kDropUnit))
        SetNumber(operand, std::asinh(operand.mValue.GetReal()));
}

void Acosh(vl_SStackElement& operand)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    if (x < 1 || x == kInfinity)
        SetError(operand, kNaN7);
    else
        SetNumber(operand, std::acosh(x));
}

void Atanh(vl_SStackElement& operand)
{
    if (!PrepareElementaryOperand(operand, kDropUnit))
        return;
    const double x = operand.mValue.GetReal();
    // Atanh of 1 is +infinity while that of -1 is a domain error, as users' documents expect.
    // The library's atanh keeps the digits of x near 0, which the quotient (1 + x)/(1 − x)
    // rounds away.
    if (x <= -1 || x > 1)
        SetError(operand, kNaN7);
    else
        SetNumber(operand, std::atanh(x));
}

void Acoth(vl_SStackElement& operand)
{
    OfReciprocal(operand, Atanh);
}

void Asech(vl_SStackElement& operand)
{
    OfReciprocal(operand, Acosh);
}

void Acsch(vl_SStackElement& operand)
{
    OfReciprocal(operand, Asinh);
}

// --- Comparison ---

void Equal(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (!PropagateMissingOrError(right, left))
        return;
    const vl_CDataElement& l = left.mValue;
    const vl_CDataElement& r = right.mValue;
    const bool equal = (l.IsString() && r.IsString()) ? qel_UTextUtilities::StringEqualNoCase(l.GetString(), r.GetString())
                                                      : l.IsEqual(r, true);
    SetResultBoolean(right, equal);
}

void NotEqual(vl_SStackElement& right, const vl_SStackElement& left)
{
    Equal(right, left);
    NegateIfBoolean(right);
}

void Greater(vl_SStackElement& right, const vl_SStackElement& left)
{
    Compare(right, left, true);
}

void Less(vl_SStackElement& right, const vl_SStackElement& left)
{
    Compare(right, left, false);
}

void GreaterOrEqual(vl_SStackElement& right, const vl_SStackElement& left)
{
    Less(right, left);
    NegateIfBoolean(right);
}

void LessOrEqual(vl_SStackElement& right, const vl_SStackElement& left)
{
    Greater(right, left);
    NegateIfBoolean(right);
}

bool EqualsAsBoolean(const vl_SStackElement& a, const vl_SStackElement& b)
{
    vl_SStackElement result = a;
    Equal(result, b);
    return result.mValue.IsBoolean() && result.mValue.GetBoolean();
}

// --- Logic ---

void And(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (!PropagateMissingOrError(right, left))
        return;
    if (!right.mValue.IsBoolean() || !left.mValue.IsBoolean()) {
        SetError(right, kNaN4);
        return;
    }
    SetResultBoolean(right, right.mValue.GetBoolean() && left.mValue.GetBoolean());
}

void Or(vl_SStackElement& right, const vl_SStackElement& left)
{
    if (!PropagateMissingOrError(right, left))
        return;
    if (!right.mValue.IsBoolean() || !left.mValue.IsBoolean()) {
        SetError(right, kNaN4);
        return;
    }
    SetResultBoolean(right, right.mValue.GetBoolean() || left.mValue.GetBoolean());
}

void Not(vl_SStackElement& operand)
{
    if (CheckBooleanOperand(operand))
        SetResultBoolean(operand, !operand.mValue.GetBoolean());
}

void Select(vl_SStackElement& condition, const vl_SStackElement& thenValue, const vl_SStackElement& elseValue)
{
    if (!CheckBooleanOperand(condition))
        return;
    condition = condition.mValue.GetBoolean() ? thenValue : elseValue;
}

} // namespace vl_UFormulaOperators

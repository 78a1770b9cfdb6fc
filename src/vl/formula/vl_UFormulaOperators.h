// vl_UFormulaOperators: the kernels of the formula language's operators on value cells.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>

// One kernel per operator opcode of the evaluation machine. Two-operand kernels take
// (right, left) and write the result into right; one-operand kernels work in place; Select
// writes into the condition. Kernels never throw (but for memory): bad operands give error
// values (vl_EngineConstants.h) and missing operands pass on:
// - any empty operand makes a two-operand result empty; otherwise a NaN right operand is
//   the result, then a NaN left one;
// - numbers keep the left operand's unit in sums, get compound units in products,
//   quotients, powers and roots, and lose their unit in the elementary functions; angles
//   in a unit of angle are converted into radians first;
// - a date (a real in the date-time unit) plus a time span is a date, a date minus a date is
//   a number of days; other operators refuse dates with error 4.
// Main thread only (the unit registry is not locked).
namespace vl_UFormulaOperators {

// Preparation modes of the numeric operand checks.
enum EOperandMode : int32_t {
    kKeepUnitNoDates = 0, // the unit stays; a date is error 4
    kDropUnit = 1,        // the unit goes, the number stays as stored; a date is error 4
    kAngle = 2,           // an angle unit converts into radians, any unit goes; a date is error 4
    kKeepUnit = 3         // the unit stays; dates allowed
};

// --- Shared steps; each answers whether the kernel goes on.
// The missing-value rule above; false when it decided the result (written into right).
bool PropagateMissingOrError(vl_SStackElement& right, const vl_SStackElement& left);
// Empty and NaN stay and stop; a boolean goes on; anything else becomes error 4 and stops.
bool CheckBooleanOperand(vl_SStackElement& operand);
// After the missing-value rule, both must be numbers (else error 4); in mode 0 neither may
// be a date.
bool PrepareNumericOperands(vl_SStackElement& right, const vl_SStackElement& left, EOperandMode mode);
// Empty and NaN stay and stop; other non-numbers become error 4 without unit; then the mode.
bool PrepareNumericOperand(vl_SStackElement& operand, EOperandMode mode);
// For the elementary functions: the NaN of an empty placeholder (error 3) becomes error 5 and
// every NaN stops; then PrepareNumericOperand.
bool PrepareElementaryOperand(vl_SStackElement& operand, EOperandMode mode);
// For a sum whose left unit is the date-time unit: adjusts the right unit (and converts the
// right value into days) so that the sum is a date, or a number of days for date minus date.
void AdjustDateArithmetic(double& right, uint16_t& rightUnit, uint16_t& leftUnit);
// k when |x| is exactly k·π/4 for k from 0 to 64 (in the doubles of k times 0.7853981633974483),
// else -1.
int32_t FindQuarterPiMultiple(double x);

// --- Arithmetic
// What Add and Multiply give for two plain numbers (reals without unit that are not NaN),
// for callers that test the operands themselves.
double AddPlainNumbers(double left, double right);
// out[k] = AddPlainNumbers(left[k], right[k]) for k below count; answers whether any sum
// is a NaN (infinities of both signs). out may be right (not left); it must not overlap
// either otherwise.
bool AddPlainNumberBlock(const double* left, const double* right, double* out, int32_t count);
// The same with one operand the number c for every k: out[k] = AddPlainNumbers(values[k], c)
// when constantOnRight, else AddPlainNumbers(c, values[k]). out may be values.
bool AddPlainNumberToBlock(const double* values, double c, bool constantOnRight, double* out, int32_t count);
// sum = AddPlainNumbers(sum, numbers[k]) for k from 0 below count, in that order; answers
// the sum.
double AddPlainNumberRun(double sum, const double* numbers, int32_t count);
// Whether x may be no multiple of a small fraction, the one condition under which the
// decimal-exact rule adds it plainly whatever the other operand: where every number of a
// run is such a number, AddPlainNumberRun(sum, run) is the plain running sum
// sum + n1 + n2 + ..., in order. (Such numbers are finite and not 0.)
bool AddsPlainlyToAny(double x);
inline double MultiplyPlainNumbers(double left, double right) { return right * left; }
// A real without unit (also no hidden one) and without owned payload, that is not NaN.
inline bool IsPlainNumber(const vl_CDataElement& cell, double& x)
{
    if (cell.GetTypeWord() != vl_CDataElement::kReal || cell.GetUnitField() != 0)
        return false;
    x = cell.GetReal();
    return x == x;
}
void Add(vl_SStackElement& right, const vl_SStackElement& left);
void Multiply(vl_SStackElement& right, const vl_SStackElement& left);
void Divide(vl_SStackElement& right, const vl_SStackElement& left);
// left ^ right; an exponent with a unit gives error 10.
void Power(vl_SStackElement& right, const vl_SStackElement& left);
// atan2(left, right) with left converted into right's unit.
void Atan2(vl_SStackElement& right, const vl_SStackElement& left);
void Hypot(vl_SStackElement& right, const vl_SStackElement& left);
void Negate(vl_SStackElement& operand);
void Abs(vl_SStackElement& operand);
void Sign(vl_SStackElement& operand);
void Sqrt(vl_SStackElement& operand);
void Factorial(vl_SStackElement& operand);
void Exp(vl_SStackElement& operand);
void Ln(vl_SStackElement& operand);
void Log10(vl_SStackElement& operand);

// --- Circular and hyperbolic functions and their inverses
void Sin(vl_SStackElement& operand);
void Cos(vl_SStackElement& operand);
void Tan(vl_SStackElement& operand);
void Cot(vl_SStackElement& operand);
void Sec(vl_SStackElement& operand);
void Csc(vl_SStackElement& operand);
void Asin(vl_SStackElement& operand);
void Acos(vl_SStackElement& operand);
void Atan(vl_SStackElement& operand);
void Acot(vl_SStackElement& operand);
void Asec(vl_SStackElement& operand);
void Acsc(vl_SStackElement& operand);
void Sinh(vl_SStackElement& operand);
void Cosh(vl_SStackElement& operand);
void Tanh(vl_SStackElement& operand);
void Coth(vl_SStackElement& operand);
void Sech(vl_SStackElement& operand);
void Csch(vl_SStackElement& operand);
void Asinh(vl_SStackElement& operand);
void Acosh(vl_SStackElement& operand);
void Atanh(vl_SStackElement& operand);
void Acoth(vl_SStackElement& operand);
void Asech(vl_SStackElement& operand);
void Acsch(vl_SStackElement& operand);

// --- Comparison: texts ignore case (the user's collation), numbers compare in the right
// operand's unit, booleans by value (true above false).
void Equal(vl_SStackElement& right, const vl_SStackElement& left);
void NotEqual(vl_SStackElement& right, const vl_SStackElement& left);
// left > right, and so on.
void Greater(vl_SStackElement& right, const vl_SStackElement& left);
void Less(vl_SStackElement& right, const vl_SStackElement& left);
void GreaterOrEqual(vl_SStackElement& right, const vl_SStackElement& left);
void LessOrEqual(vl_SStackElement& right, const vl_SStackElement& left);
// Whether Equal of a copy of a against b gives the boolean true (the switch's test).
bool EqualsAsBoolean(const vl_SStackElement& a, const vl_SStackElement& b);

// --- Logic and selection
void And(vl_SStackElement& right, const vl_SStackElement& left);
void Or(vl_SStackElement& right, const vl_SStackElement& left);
void Not(vl_SStackElement& operand);
// The condition becomes a copy of thenValue or elseValue (with its category pointer); a
// missing or error condition stays, any other non-boolean becomes error 4.
void Select(vl_SStackElement& condition, const vl_SStackElement& thenValue, const vl_SStackElement& elseValue);

} // namespace vl_UFormulaOperators

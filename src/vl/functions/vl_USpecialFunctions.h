// vl_USpecialFunctions: the gamma and beta functions, their incomplete integrals and
// inverses, and the normal, binomial, F, Poisson and Student's t distribution functions
// that the distribution classes are built on.
#pragma once

#include <cstddef>
#include <cstdint>

// Free routines in double precision. None of them throws or reports: an argument outside a
// routine's domain gives the fallback value stated beside it (0, 1 or ±kMaxNum; never an
// infinity or a NaN unless stated), so callers see an error only through the value. A NaN
// argument gives NaN. The numeric work is Boost.Math's, in double precision, to within a few
// units in the last place over the whole range of the parameters: large shapes and trial
// counts, fractional degrees of freedom and the far tails keep full relative accuracy.
// Pure functions of their arguments; safe on any thread.
namespace vl_USpecialFunctions {

// The largest finite double: the overflow value of the routines below.
inline constexpr double kMaxNum = 1.7976931348623157e308;
// The largest argument of a finite gamma function.
inline constexpr double kMaxGamma = 171.6243769563027;

// Γ(x). x = 0 or a negative whole number: kMaxNum; a result beyond the doubles: ±kMaxNum
// with the sign of Γ.
double gamma(double x);
// ln |Γ(x)|. x = 0, a negative whole number, or x > 2.556348e305: kMaxNum.
double lgam(double x);
// The regularised lower incomplete gamma P(a, x); 0 when x <= 0 or a <= 0.
double igam(double a, double x);
// The regularised upper incomplete gamma Q(a, x) = 1 − P(a, x); 1 when x <= 0 or a <= 0.
double igamc(double a, double x);
// The x with Q(a, x) = y. y >= 1: 0; y <= 0: kMaxNum; a <= 0: 0.
double igami(double a, double y);
// The x with P(a, x) = p, computed without forming 1 − p (exact in the lower tail).
// p <= 0: 0; p >= 1: kMaxNum; a <= 0: 0.
double igamiLower(double a, double p);
// The regularised incomplete beta I_x(a, b). a <= 0, b <= 0, or x outside [0, 1]: 0;
// x = 0: 0; x = 1: 1.
double incbet(double a, double b, double x);
// The complement 1 − I_x(a, b), formed without cancellation; the same domain, mirrored.
double incbetc(double a, double b, double x);
// The x with I_x(a, b) = y. y <= 0: 0; y >= 1: 1; a <= 0 or b <= 0: 0.
double incbi(double a, double b, double y);
// The derivative of I_x(a, b) in x: the beta density on [0, 1]; 0 outside [0, 1] and for
// non-positive shapes; +∞ at an end where the density grows without bound.
double incbetDerivative(double a, double b, double x);
// The derivative of P(a, x) in x: the gamma density of unit scale; 0 for x < 0 or a <= 0;
// +∞ at x = 0 when a < 1.
double igamDerivative(double a, double x);

// The standard normal P(Z <= x).
double ndtr(double x);
// ndtr of count values, each with the bits ndtr gives it; results may be x itself.
void ndtr(const double* x, double* results, size_t count);
// The complementary error function.
double erfc(double x);
// The x with ndtr(x) = y. y <= 0: −kMaxNum; y >= 1: +kMaxNum; y = 0.5: 0.
double ndtri(double y);

// P(X <= k) for X binomial with n trials and success probability p. p < 0, p > 1, k < 0 or
// n < k: 0; k = n: 1.
double bdtr(int32_t k, int32_t n, double p);
// The p with bdtr(k, n, p) = y. y < 0, y > 1, k < 0 or n <= k: 0.
double bdtri(int32_t k, int32_t n, double y);
// The binomial point probability P(X = k); 0 off 0..n; 0 for p outside [0, 1].
double bdtrProbability(int32_t k, int32_t n, double p);
// P(F <= x) for F with a and b degrees of freedom, any positive real numbers (a fractional
// number of degrees of freedom is used as it is, not truncated). a <= 0, b <= 0 or x < 0: 0.
double fdtr(double a, double b, double x);
// The x whose upper tail 1 − fdtr(a, b, x) is y. a <= 0, b <= 0, y <= 0 or y > 1: 0.
double fdtri(double a, double b, double y);
// The F density with a and b degrees of freedom at x >= 0 (+∞ at 0 for a < 2); 0 for x < 0.
double fdtrDensity(double a, double b, double x);
// The x with fdtr(a, b, x) = p, computed without forming 1 − p. p <= 0: 0; p >= 1:
// kMaxNum; a <= 0 or b <= 0: 0.
double fdtriLower(double a, double b, double p);
// P(X <= k) for X Poisson with mean m, = igamc(k + 1, m). k < 0 or m <= 0: 0.
double pdtr(int32_t k, double m);
// The Poisson point probability P(X = k); 0 for k < 0; 0 for m <= 0.
double pdtrProbability(double k, double m);
// P(T <= t) for Student's t with k degrees of freedom, any positive real number.
// k <= 0: 0; t = 0: 0.5.
double stdtr(double k, double t);
// The density of Student's t with k degrees of freedom at t.
double stdtrDensity(double k, double t);
// The t with stdtr(k, t) = p. k <= 0, p <= 0 or p >= 1: 0; p = 0.5: 0.
double stdtri(double k, double p);

// ln B(a, b), also where B(a, b) itself under- or overflows; lgam's overflow value when an
// argument is 0 or a negative whole number.
double LogBeta(double a, double b);
// ln C(n, k). k < 0 or k > n: −kMaxNum, so its exponential is 0.
double LogChoose(double n, double k);
// Γ(x) for the factorial operator and the gamma family: the plain quiet NaN at zero and the
// negative whole numbers; +∞ where Γ(x) exceeds the doubles (from 171.62 on).
double GammaFunction(double x);
// b raised to y, with the sign rules of real powers: a negative base takes a fractional
// exponent whose denominator is odd (3, 5, 7, 9 or 11), so (−8)^(1/3) is −2; other
// negative-base powers are the plain quiet NaN. 0^y is +∞ for y < 0, (−0)^y is −∞ for a
// negative odd whole y; b^0 is 1 except for a NaN b, which is returned.
double ComputePower(double b, double y);
// The power of a negative base b as ComputePower describes it.
double PowerOfNegativeBase(double b, double y);

} // namespace vl_USpecialFunctions

// vl_MathPolicy: the error policies under which the numeric routines call Boost.Math.
// Private to src/vl/functions: no public header includes it.
#pragma once

#include <boost/math/policies/policy.hpp>

// Numeric code below the formula layer neither throws nor reports: Boost.Math answers with
// NaN, infinities or its limits instead of raising, and the callers map those onto their
// documented fallback values. Promote says whether Boost computes in long double inside.
template <bool Promote>
using vl_LMathPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>,
    boost::math::policies::promote_float<false>,
    boost::math::policies::promote_double<Promote>,
    boost::math::policies::discrete_quantile<boost::math::policies::real>>;

// In double precision: the double algorithms meet the accuracy the tests ask for with
// moderate parameters, at twice the speed of long double.
using vl_MathPolicy = vl_LMathPolicy<false>;
// In long double: for shapes and counts in the hundreds of thousands the double algorithms
// lose digits in the exponent of their prefix (a relative error near n·2^-53); the wider type
// keeps them at about eight times the cost.
using vl_PreciseMathPolicy = vl_LMathPolicy<true>;

// Parameters above this take the precise policy.
inline constexpr double kPreciseParameterThreshold = 20000;

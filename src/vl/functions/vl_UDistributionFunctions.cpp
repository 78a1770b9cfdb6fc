/*
 * Evaluates the distribution functions on formula arguments, turning value cells into one number
 * or an error value. Evaluate checks the argument count against the catalogue and picks the
 * family's parameter struct; EvaluateFamily then takes the same steps for all of them: missing
 * arguments, Read for the parameters, x, Special, and last Build with one call on the
 * distribution. Errors travel in the same doubles as results: a reader that returns false has put
 * the error value where the number would have gone. The catalogue is indexed by family and
 * operation, so its rows must stay in the order of the two enums.
 */
#include "vl_UDistributionFunctions.h"

#include "vl_CContinuousDistribution.h"
#include "vl_CLatticeDistribution.h"
#include "qel_UNumbers.h"
#include "vl_EngineConstants.h"
#include "vl_FormulaResults.h"

#include <cmath>
#include <limits>

namespace vl_UDistributionFunctions {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// 2^31 - 1, which a double holds exactly. It bounds counts before they are cast to int32_t,
// because casting a double outside the target's range is undefined behaviour.
constexpr double kLargestCount = 2147483647.0;

// --- The catalogue

constexpr SFunctionInfo kFunctions[kFunctionCount] = {
    {"normalCumulative", kNormal, kCumulative, 76, 1, 3, "Normal"},
    {"normalDensity", kNormal, kDensity, 77, 1, 3, "Normal"},
    {"normalQuantile", kNormal, kQuantile, 78, 1, 3, "Normal"},
    {"randomNormal", kNormal, kRandom, 79, 0, 2, ""},
    {"uniformLatticeCumulative", kUniformLattice, kCumulative, 80, 3, 4, "UniformLattice"},
    {"uniformLatticeProbability", kUniformLattice, kDensity, 81, 3, 4, "UniformLattice"},
    {"uniformLatticeQuantile", kUniformLattice, kQuantile, 82, 3, 4, "UniformLattice"},
    {"randomUniformLattice", kUniformLattice, kRandom, 83, 2, 3, ""},
    {"binomialCumulative", kBinomial, kCumulative, 84, 2, 5, "Binomial"},
    {"binomialProbability", kBinomial, kDensity, 85, 2, 5, "Binomial"},
    {"binomialQuantile", kBinomial, kQuantile, 86, 2, 5, "Binomial"},
    {"randomBinomial", kBinomial, kRandom, 87, 1, 4, ""},
    {"tCumulative", kT, kCumulative, 88, 2, 4, "Student's t"},
    {"tDensity", kT, kDensity, 89, 2, 4, "Student's t"},
    {"tQuantile", kT, kQuantile, 90, 2, 4, "Student's t"},
    {"randomT", kT, kRandom, 91, 1, 3, ""},
    {"gammaCumulative", kGamma, kCumulative, 92, 2, 4, "Gamma"},
    {"gammaDensity", kGamma, kDensity, 93, 2, 4, "Gamma"},
    {"gammaQuantile", kGamma, kQuantile, 94, 2, 4, "Gamma"},
    {"randomGamma", kGamma, kRandom, 95, 1, 3, ""},
    {"exponentialCumulative", kExponential, kCumulative, 96, 1, 3, "Exponential"},
    {"exponentialDensity", kExponential, kDensity, 97, 1, 3, "Exponential"},
    {"exponentialQuantile", kExponential, kQuantile, 98, 1, 3, "Exponential"},
    {"randomExponential", kExponential, kRandom, 99, 0, 2, ""},
    {"chiSquareCumulative", kChiSquare, kCumulative, 100, 2, 4, "Chi-square"},
    {"chiSquareDensity", kChiSquare, kDensity, 101, 2, 4, "Chi-square"},
    {"chiSquareQuantile", kChiSquare, kQuantile, 102, 2, 4, "Chi-square"},
    {"randomChiSquare", kChiSquare, kRandom, 103, 1, 3, ""},
    {"betaCumulative", kBeta, kCumulative, 104, 3, 5, "Beta"},
    {"betaDensity", kBeta, kDensity, 105, 3, 5, "Beta"},
    {"betaQuantile", kBeta, kQuantile, 106, 3, 5, "Beta"},
    {"randomBeta", kBeta, kRandom, 107, 2, 4, ""},
    {"fCumulative", kF, kCumulative, 108, 3, 5, "F"},
    {"fDensity", kF, kDensity, 109, 3, 5, "F"},
    {"fQuantile", kF, kQuantile, 110, 3, 5, "F"},
    {"randomF", kF, kRandom, 111, 2, 4, ""},
    {"uniformCumulative", kUniform, kCumulative, 112, 1, 3, "Uniform"},
    {"uniformDensity", kUniform, kDensity, 113, 1, 3, "Uniform"},
    {"uniformQuantile", kUniform, kQuantile, 114, 1, 3, "Uniform"},
    {"randomUniform", kUniform, kRandom, 115, 0, 2, ""},
    {"geometricCumulative", kGeometric, kCumulative, 116, 1, 4, "Geometric"},
    {"geometricProbability", kGeometric, kDensity, 117, 1, 4, "Geometric"},
    {"geometricQuantile", kGeometric, kQuantile, 118, 1, 4, "Geometric"},
    {"randomGeometric", kGeometric, kRandom, 119, 0, 3, ""},
    {"cauchyCumulative", kCauchy, kCumulative, 120, 1, 3, "Cauchy"},
    {"cauchyDensity", kCauchy, kDensity, 121, 1, 3, "Cauchy"},
    {"cauchyQuantile", kCauchy, kQuantile, 122, 1, 3, "Cauchy"},
    {"randomCauchy", kCauchy, kRandom, 123, 0, 2, ""},
    {"poissonCumulative", kPoisson, kCumulative, 124, 1, 4, "Poisson"},
    {"poissonProbability", kPoisson, kDensity, 125, 1, 4, "Poisson"},
    {"poissonQuantile", kPoisson, kQuantile, 126, 1, 4, "Poisson"},
    {"randomPoisson", kPoisson, kRandom, 127, 0, 3, ""},
    {"hyperGeomCumulative", kHyperGeom, kCumulative, 128, 4, 4, "Hypergeometric"},
    {"hyperGeomProbability", kHyperGeom, kDensity, 129, 4, 4, "Hypergeometric"},
    {"hyperGeomQuantile", kHyperGeom, kQuantile, 130, 4, 4, "Hypergeometric"},
    {"randomHyperGeom", kHyperGeom, kRandom, 131, 3, 3, ""},
};

// A count read as a 32-bit signed integer: a finite whole number within range.
bool IsWholeCount(double v)
{
    // The bound is symmetric, so -2147483648 fails although int32_t could hold it. Other negative
    // counts pass, so callers test the sign themselves.
    return qel_UNumbers::IsFiniteInteger(v) && std::fabs(v) <= kLargestCount;
}

// --- Parameter rules. Each Read takes the k parameter arguments; on failure it leaves the
// result's error value in error. Special answers a function's special case, if it has one.

struct SNormal {
    double mMean = 0;
    double mSD = 1;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SNormal& p, double& error)
    {
        // On failure the reader has stored the error value in the field itself; the comma
        // expression copies it to error and then returns false. The other Read methods use the
        // same form. The deviation is read before the mean, so its error is the one reported if
        // both are bad.
        if (k == 2 && !GetNonNegativeArg(a[1], p.mSD))
            return error = p.mSD, false;
        if (k >= 1 && !GetNumberArg(a[0], p.mMean))
            return error = p.mMean, false;
        return true;
    }
    bool Special(EOperation op, double x, double& value) const
    {
        // With no spread the whole weight sits on the mean, and the answers are given here without
        // building a distribution. For mean 5, the cumulative value is 0 at x = 4.9 and 1 at x =
        // 5, the density is infinite at 5 and 0 elsewhere, and quantiles and draws are 5.
        if (mSD == 0) {
            switch (op) {
            case kCumulative: value = x >= mMean ? 1 : 0; break;
            case kDensity: value = x == mMean ? kInfinity : 0; break;
            case kQuantile:
            case kRandom:
            case kOperationCount: value = mMean; break;
            }
            return true;
        }
        // The argument readers let infinities through, so an infinite mean or deviation can get
        // here. For the density that is a domain error; the other operations go on to the
        // distribution.
        if (op == kDensity && (!std::isfinite(mMean) || !std::isfinite(mSD))) {
            value = kNaN7;
            return true;
        }
        return false;
    }
    vl_CNormalDistribution Build() const { return {mMean, mSD}; }
};

// mCount is the number of lattice points. When the formula gives none, Read derives it from the
// width of the range.
struct SUniformLattice {
    double mMin = 0;
    double mMax = 0;
    int32_t mCount = 2;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SUniformLattice& p, double& error)
    {
        if (k < 2)
            return error = kNaN5, false;
        // An explicit count must be at least 2. It is checked before the range, so its error wins
        // if both are wrong.
        if (k == 3) {
            double n;
            if (!GetNumberArg(a[2], n))
                return error = n, false;
            if (n < 2 || !IsWholeCount(n))
                return error = kNaN7, false;
            p.mCount = static_cast<int32_t>(n);
        }
        if (!GetRangeArgs(a[0], a[1], p.mMin, p.mMax, error))
            return false;
        if (k == 2) {
            // Without a count there is one point per whole step of the range plus the starting
            // one, and at least 2. From 1 to 6 that is floor(5) + 1 = 6; from 0 to 0.5 it is 1,
            // raised to 2. The range must have been read by now.
            const double n = std::max(std::floor(p.mMax - p.mMin) + 1, 2.0);
            // An infinite or very wide range has no count that fits: 0 to 2147483647 would need
            // 2147483648 points and is a domain error.
            if (!IsWholeCount(n))
                return error = kNaN7, false;
            p.mCount = static_cast<int32_t>(n);
        }
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CUniformLatticeDistribution Build() const { return {mMin, mMax, mCount}; }
};

// mMin stands for no success and mMax for success in all the trials, so the outcomes need not run
// from 0 to the trial count.
struct SBinomial {
    int32_t mTrials = 0;
    double mProbability = 0.5;
    double mMin = 0;
    double mMax = 0;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation op, SBinomial& p, double& error)
    {
        if (k == 0)
            return error = kNaN5, false;
        double n;
        if (!GetNumberArg(a[0], n))
            return error = n, false;
        // A count beyond 32 bits (+∞ included) cannot be held: a domain error, like any
        // other count the distribution cannot take.
        if (n < (op == kRandom ? 0 : 1) || !IsWholeCount(n))
            return error = kNaN7, false;
        p.mTrials = static_cast<int32_t>(n);
        // The default range is 0 to n, one unit per success; the branches below overwrite it when
        // the formula gives a minimum or a full range.
        p.mMax = n;
        if (k == 4 && !GetRangeArgs(a[2], a[3], p.mMin, p.mMax, error))
            return false;
        // A minimum alone keeps one unit per success: 10 trials starting at 5 run to 15.
        if (k == 3) {
            if (!GetNumberArg(a[2], p.mMin))
                return error = p.mMin, false;
            p.mMax = p.mMin + n;
        }
        if (k >= 2 && !GetProbabilityArg(a[1], p.mProbability))
            return error = p.mProbability, false;
        return true;
    }
    bool Special(EOperation op, double, double& value) const
    {
        // With no trials the outcome can only be the minimum, so it is returned without a draw.
        // Read admits 0 trials for the random function alone, so Build does not see a count of 0.
        if (op == kRandom && mTrials == 0)
            return value = mMin, true;
        return false;
    }
    vl_CBinomialDistribution Build() const { return {mMin, mMax, mTrials, mProbability}; }
};

struct ST {
    double mDf = 1;
    double mCentre = 0;
    double mScale = 1;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, ST& p, double& error)
    {
        // mDf must be given; the centre and scale fall back to 0 and 1.
        if (k == 0)
            return error = kNaN5, false;
        if (k == 3 && !GetPositiveArg(a[2], p.mScale))
            return error = p.mScale, false;
        if (k >= 2 && !GetNumberArg(a[1], p.mCentre))
            return error = p.mCentre, false;
        if (!GetPositiveArg(a[0], p.mDf))
            return error = p.mDf, false;
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CTDistribution Build() const { return {mDf, mCentre, mScale}; }
};

// Gamma and chi-square share their rule: shape (or df), scale, min.
struct SShapeScaleMin {
    // The derived structs inherit Read, which fills their fields through the base-class reference.
    // They differ in what Special and Build make of the shape.
    double mShape = 1;
    double mScale = 1;
    double mMin = 0;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SShapeScaleMin& p, double& error)
    {
        if (k == 0)
            return error = kNaN5, false;
        if (k == 3 && !GetNumberArg(a[2], p.mMin))
            return error = p.mMin, false;
        if (k >= 2 && !GetPositiveArg(a[1], p.mScale))
            return error = p.mScale, false;
        if (!GetPositiveArg(a[0], p.mShape))
            return error = p.mShape, false;
        return true;
    }
};

struct SGamma : SShapeScaleMin {
    bool Special(EOperation, double, double&) const { return false; }
    vl_CGammaDistribution Build() const { return {mShape, mScale, mMin}; }
};

struct SChiSquare : SShapeScaleMin {
    bool Special(EOperation op, double, double& value) const
    {
        // Read accepts shapes between 0 and 1 as well as infinity. For the density these are
        // domain errors; the other operations pass them on to the gamma distribution.
        if (op == kDensity && (mShape < 1 || !std::isfinite(mShape)))
            return value = kNaN7, true;
        return false;
    }
    // A chi-square distribution is a gamma distribution with half its df as shape and twice its
    // scale: df 6 with scale 1 becomes shape 3 with scale 2.
    vl_CGammaDistribution Build() const { return {mShape / 2, 2 * mScale, mMin}; }
};

struct SExponential {
    double mScale = 1;
    double mMin = 0;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SExponential& p, double& error)
    {
        // Both parameters are optional. The scale has to be above 0, so unlike SNormal there is no
        // zero-spread case for Special to answer.
        if (k == 2 && !GetNumberArg(a[1], p.mMin))
            return error = p.mMin, false;
        if (k >= 1 && !GetPositiveArg(a[0], p.mScale))
            return error = p.mScale, false;
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CExponentialDistribution Build() const { return {mScale, mMin}; }
};

struct SBeta {
    double mShapeP = 1;
    double mShapeQ = 1;
    double mMin = 0;
    double mMax = 1;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SBeta& p, double& error)
    {
        if (k < 2)
            return error = kNaN5, false;
        if (k == 4 && !GetRangeArgs(a[2], a[3], p.mMin, p.mMax, error))
            return false;
        // A minimum without a maximum keeps the default width of 1: a minimum of 2 gives the range
        // 2 to 3.
        if (k == 3) {
            if (!GetNumberArg(a[2], p.mMin))
                return error = p.mMin, false;
            p.mMax = p.mMin + 1;
        }
        if (!GetPositiveArg(a[1], p.mShapeQ))
            return error = p.mShapeQ, false;
        if (!GetPositiveArg(a[0], p.mShapeP))
            return error = p.mShapeP, false;
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CBetaDistribution Build() const { return {mShapeP, mShapeQ, mMin, mMax}; }
};

struct SF {
    double mNumDf = 1;
    double mDenomDf = 1;
    double mScale = 1;
    double mMin = 0;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SF& p, double& error)
    {
        // The first two parameters are required. The third is the scale and the fourth the
        // minimum, so a minimum cannot be given without a scale.
        if (k < 2)
            return error = kNaN5, false;
        if (k == 4 && !GetNumberArg(a[3], p.mMin))
            return error = p.mMin, false;
        if (k >= 3 && !GetPositiveArg(a[2], p.mScale))
            return error = p.mScale, false;
        if (!GetPositiveArg(a[1], p.mDenomDf))
            return error = p.mDenomDf, false;
        if (!GetPositiveArg(a[0], p.mNumDf))
            return error = p.mNumDf, false;
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CFDistribution Build() const { return {mNumDf, mDenomDf, mScale, mMin}; }
};

struct SUniform {
    double mMin = 0;
    double mMax = 1;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SUniform& p, double& error)
    {
        // Two parameters are an explicit range. One is a minimum with a width of 1, so 3 gives 3
        // to 4, and none leaves 0 to 1.
        if (k == 2)
            return GetRangeArgs(a[0], a[1], p.mMin, p.mMax, error);
        if (k == 1) {
            if (!GetNumberArg(a[0], p.mMin))
                return error = p.mMin, false;
            p.mMax = p.mMin + 1;
        }
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CUniformDistribution Build() const { return {mMin, mMax}; }
};

struct SGeometric {
    double mProbability = 0.5;
    double mScale = 1;
    double mMin = 1;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SGeometric& p, double& error)
    {
        if (k == 3 && !GetNumberArg(a[2], p.mMin))
            return error = p.mMin, false;
        if (k >= 2 && !GetPositiveArg(a[1], p.mScale))
            return error = p.mScale, false;
        if (k >= 1) {
            if (!GetProbabilityArg(a[0], p.mProbability))
                return error = p.mProbability, false;
            // GetProbabilityArg accepts the ends 0 and 1. Here both are domain errors, so Build
            // gets a probability strictly between them.
            if (p.mProbability == 0 || p.mProbability == 1)
                return error = kNaN7, false;
        }
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CGeometricDistribution Build() const { return {mProbability, mScale, mMin}; }
};

struct SCauchy {
    double mMode = 0;
    double mScale = 1;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SCauchy& p, double& error)
    {
        if (k == 2 && !GetPositiveArg(a[1], p.mScale))
            return error = p.mScale, false;
        if (k >= 1 && !GetNumberArg(a[0], p.mMode))
            return error = p.mMode, false;
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CCauchyDistribution Build() const { return {mMode, mScale}; }
};

struct SPoisson {
    double mLambda = 1;
    double mScale = 1;
    double mMin = 0;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SPoisson& p, double& error)
    {
        if (k == 3 && !GetNumberArg(a[2], p.mMin))
            return error = p.mMin, false;
        if (k >= 2 && !GetPositiveArg(a[1], p.mScale))
            return error = p.mScale, false;
        // Even the first parameter is optional here, hence the test of k: poissonCumulative(2) is
        // evaluated with mLambda 1, mScale 1 and mMin 0.
        if (k >= 1 && !GetPositiveArg(a[0], p.mLambda))
            return error = p.mLambda, false;
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CPoissonDistribution Build() const { return {mLambda, mScale, mMin}; }
};

struct SHyperGeom {
    int32_t mPopulation = 0;
    int32_t mSuccesses = 0;
    int32_t mSample = 0;
    static bool Read(const vl_SStackElement* a, int32_t k, EOperation, SHyperGeom& p, double& error)
    {
        if (k < 3)
            return error = kNaN5, false;
        // The table lets one loop check and store the three counts. It runs from left to right, so
        // here the leftmost bad argument is the one reported.
        int32_t* const fields[3] = {&p.mPopulation, &p.mSuccesses, &p.mSample};
        for (int32_t i = 0; i < 3; ++i) {
            double v;
            if (!GetNumberArg(a[i], v))
                return error = v, false;
            if (!IsWholeCount(v))
                return error = kNaN7, false;
            *fields[i] = static_cast<int32_t>(v);
        }
        // IsWholeCount lets negative numbers through, so the signs are tested here. The population
        // must also hold the successes: 10 with 12 successes is a domain error.
        if (p.mPopulation < 0 || p.mSuccesses < 0 || p.mSample < 0 || p.mPopulation < p.mSuccesses)
            return error = kNaN7, false;
        return true;
    }
    bool Special(EOperation, double, double&) const { return false; }
    vl_CHyperGeomDistribution Build() const { return {mPopulation, mSuccesses, mSample}; }
};

// Family supplies Read, Special and Build, and its default member values stand for parameters the
// formula leaves out. The distribution's type follows from Build, so a new family needs no change
// here. Each path that returns writes result once.
template <typename Family>
void EvaluateFamily(EOperation operation, const vl_SStackElement* args, int32_t count, vl_SStackElement& result)
{
    int32_t missing = 0;
    // This comes before the other checks, so an empty cell or an error value passed in comes back
    // as it is, even where another argument would be a domain error.
    if (!FindMissingArg(args, count, missing)) {
        InitResultCopy(result, args[missing].mValue);
        return;
    }
    const bool random = operation == kRandom;
    if (!random && count == 0) {
        InitResultNumber(result, kNaN5);
        return;
    }
    Family parameters;
    double error = 0;
    // The random functions take no x, so their parameters start at args[0]. For
    // normalCumulative(1.5, 0, 2), Read sees the mean 0 at a[0], the deviation 2 at a[1] and k =
    // 2. Parameters are read before x, so a bad parameter is reported ahead of a bad x.
    if (!Family::Read(random ? args : args + 1, random ? count : count - 1, operation, parameters, error)) {
        InitResultNumber(result, error);
        return;
    }
    double x = 0;
    if (!random) {
        // A quantile takes a cumulative probability from 0 to 1; the other two take any number. On
        // failure x holds the error value, which becomes the result.
        const bool read = operation == kQuantile ? GetProbabilityArg(args[0], x) : GetNumberArg(args[0], x);
        if (!read) {
            InitResultNumber(result, x);
            return;
        }
    }
    double value = 0;
    // Special goes first because Read accepts some parameters that must not reach the
    // distribution, such as a standard deviation of 0. For a random function x is still 0 here and
    // plays no part.
    if (!parameters.Special(operation, x, value)) {
        const auto distribution = parameters.Build();
        switch (operation) {
        case kCumulative: value = distribution.Cumulative(x); break;
        case kDensity: value = distribution.Density(x); break;
        case kQuantile: value = distribution.Quantile(x); break;
        case kRandom:
        case kOperationCount: value = distribution.RandomDraw(); break;
        }
    }
    InitResultNumber(result, value);
}

} // namespace

// The index is not checked: it must lie between 0 and kFunctionCount - 1.
const SFunctionInfo& GetFunctionInfo(int32_t index)
{
    return kFunctions[index];
}

// A family takes four consecutive rows. For kT and kDensity the index is 3 * 4 + 1 = 13, the row
// of tDensity, whose name number is 76 + 13 = 89.
const SFunctionInfo& GetFunctionInfo(EFamily family, EOperation operation)
{
    return kFunctions[int32_t{family} * int32_t{kOperationCount} + int32_t{operation}];
}

void Evaluate(EFamily family, EOperation operation, const vl_SStackElement* args, int32_t count,
              vl_SStackElement& result)
{
    const SFunctionInfo& info = GetFunctionInfo(family, operation);
    // The bounds count x along with the parameters. Read relies on the upper one: it compares k
    // with exact values such as k == 2, and a larger k would leave an argument unread without an
    // error.
    if (count < info.mMinArgs || count > info.mMaxArgs) {
        InitResultNumber(result, kNaN5);
        return;
    }
    switch (family) {
    case kNormal: EvaluateFamily<SNormal>(operation, args, count, result); break;
    case kUniformLattice: EvaluateFamily<SUniformLattice>(operation, args, count, result); break;
    case kBinomial: EvaluateFamily<SBinomial>(operation, args, count, result); break;
    case kT: EvaluateFamily<ST>(operation, args, count, result); break;
    case kGamma: EvaluateFamily<SGamma>(operation, args, count, result); break;
    case kExponential: EvaluateFamily<SExponential>(operation, args, count, result); break;
    case kChiSquare: EvaluateFamily<SChiSquare>(operation, args, count, result); break;
    case kBeta: EvaluateFamily<SBeta>(operation, args, count, result); break;
    case kF: EvaluateFamily<SF>(operation, args, count, result); break;
    case kUniform: EvaluateFamily<SUniform>(operation, args, count, result); break;
    case kGeometric: EvaluateFamily<SGeometric>(operation, args, count, result); break;
    case kCauchy: EvaluateFamily<SCauchy>(operation, args, count, result); break;
    case kPoisson: EvaluateFamily<SPoisson>(operation, args, count, result); break;
    case kHyperGeom: EvaluateFamily<SHyperGeom>(operation, args, count, result); break;
    case kFamilyCount: InitResultNumber(result, kNaN5); break;
    }
}

// The returned flag is what tells a number from an error value, since both come back in x.
bool GetNumberArg(const vl_SStackElement& arg, double& x)
{
    if (!arg.mValue.IsNumeric()) {
        x = kNaN4;
        return false;
    }
    x = arg.mValue.GetReal();
    return true;
}

bool GetProbabilityArg(const vl_SStackElement& arg, double& x)
{
    if (!GetNumberArg(arg, x))
        return false;
    // The test names what is allowed, so a NaN, which fails both comparisons, ends up as a domain
    // error too.
    if (x >= 0 && x <= 1)
        return true;
    x = kNaN7;
    return false;
}

bool GetPositiveArg(const vl_SStackElement& arg, double& x)
{
    if (!GetNumberArg(arg, x))
        return false;
    if (x > 0)
        return true;
    x = kNaN7;
    return false;
}

bool GetNonNegativeArg(const vl_SStackElement& arg, double& x)
{
    if (!GetNumberArg(arg, x))
        return false;
    // Unlike GetPositiveArg this admits 0, which SNormal treats as a distribution without spread.
    if (x >= 0)
        return true;
    x = kNaN7;
    return false;
}

bool GetRangeArgs(const vl_SStackElement& lowArg, const vl_SStackElement& highArg, double& low, double& high,
                  double& error)
{
    // On failure low and high may hold an error value or a refused range, so the caller must go by
    // the flag and error alone.
    if (!GetNumberArg(lowArg, low))
        return error = low, false;
    if (!GetNumberArg(highArg, high))
        return error = high, false;
    // Equal ends are refused as well: a range from 3 to 3 is a domain error.
    if (low >= high)
        return error = kNaN7, false;
    return true;
}

bool FindMissingArg(const vl_SStackElement* args, int32_t count, int32_t& index)
{
    // When nothing is missing, index stays as it was. With a count of 0 the loop does not run and
    // the answer is true.
    for (int32_t i = 0; i < count; ++i) {
        if (IsMissingValue(args[i].mValue)) {
            index = i;
            return false;
        }
    }
    return true;
}

} // namespace vl_UDistributionFunctions

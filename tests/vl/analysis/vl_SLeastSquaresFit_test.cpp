// The least-squares fit against R's lm and anova (data/least_squares_reference.R prints
// every number used here), and its degenerate designs.

#include "vl_SLeastSquaresFit.h"

#include "vl_EngineConstants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

namespace {

bool IsNaN7(double x)
{
    return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(kNaN7);
}

// The row-major design of n rows: a column of ones in front of the predictors (each a
// column of values).
std::vector<double> Design(const std::vector<std::vector<double>>& predictors, size_t n)
{
    const size_t p = predictors.size() + 1;
    std::vector<double> x(n * p);
    for (size_t r = 0; r < n; ++r) {
        x[r * p] = 1.0;
        for (size_t q = 1; q < p; ++q)
            x[r * p + q] = predictors[q - 1][r];
    }
    return x;
}

vl_SLeastSquaresFit MakeFit(const std::vector<std::vector<double>>& predictors, const std::vector<double>& y,
                            double tolerance = -1)
{
    vl_SLeastSquaresFit fit;
    fit.SetData(static_cast<int32_t>(y.size()), static_cast<int32_t>(predictors.size() + 1),
                Design(predictors, y.size()), y);
    fit.Fit(tolerance);
    return fit;
}

void ExpectRelative(double expected, double actual, double tolerance)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * tolerance);
}

// Every result of the two fits is the same number, bit for bit.
void ExpectSameResults(const vl_SLeastSquaresFit& expected, const vl_SLeastSquaresFit& actual)
{
    const auto bits = [](const std::vector<double>& values) {
        std::vector<uint64_t> out;
        for (double v : values)
            out.push_back(std::bit_cast<uint64_t>(v));
        return out;
    };
    EXPECT_EQ(bits(actual.mCoefficients), bits(expected.mCoefficients));
    EXPECT_EQ(bits(actual.mCovariance), bits(expected.mCovariance));
    EXPECT_EQ(bits(actual.mNestedRSS), bits(expected.mNestedRSS));
    ASSERT_EQ(actual.mColumnStats.size(), expected.mColumnStats.size());
    for (size_t q = 0; q < expected.mColumnStats.size(); ++q) {
        EXPECT_EQ(actual.mColumnStats[q].mCount, expected.mColumnStats[q].mCount) << q;
        EXPECT_EQ(actual.mColumnStats[q].mSum, expected.mColumnStats[q].mSum) << q;
        EXPECT_EQ(actual.mColumnStats[q].mSumSquaredDeviations, expected.mColumnStats[q].mSumSquaredDeviations) << q;
    }
    EXPECT_EQ(actual.mYStats.mSum, expected.mYStats.mSum);
    EXPECT_EQ(actual.mYStats.mSumSquaredDeviations, expected.mYStats.mSumSquaredDeviations);
}

class VlLeastSquaresFitReference : public testing::Test {
protected:
    const std::vector<double> mX1{1.2, 2.5, 3.1, 4.8, 5.0, 6.3, 7.7, 8.1, 9.4, 10.0, 11.6, 12.2};
    const std::vector<double> mX2{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
    const std::vector<double> mY{5.1, 6.0, 9.2, 8.8, 12.9, 19.5, 12.1, 18.4, 18.0, 16.2, 20.9, 25.3};
    const vl_SLeastSquaresFit mFit = MakeFit({mX1, mX2}, mY);
};

// Relative tolerance of every statistic against R; the p-values carry 1e-8 (R's pt and pf
// and our incomplete beta agree to about that).
constexpr double kTolerance = 1e-10;
constexpr double kPTolerance = 1e-8;

TEST_F(VlLeastSquaresFitReference, CoefficientTableMatchesSummaryOfLm)
{
    struct SRow {
        const char* name;
        double b, se, t, p, standardized;
    };
    // coef(summary(lm(y ~ x1 + x2))); the standardized column coef(m)[i] * sd(x_i) / sd(y).
    const SRow rows[] = {
        {"(Intercept)", 1.0180221383541721, 0.410944686158946804, 2.4772729095721107, 3.5148354740625769e-02, 0.0},
        {"x1", 1.2035952687174507, 0.055544310506725314, 21.6691008986729479, 4.4726696202002894e-09,
         0.68374538806594876},
        {"x2", 1.1847938813805901, 0.078936615064570628, 15.0094335868268676, 1.1219589537156907e-07,
         0.47360668264291123},
    };
    for (int32_t i = 0; i < 3; ++i) {
        const SRow& row = rows[i];
        SCOPED_TRACE(row.name);
        ExpectRelative(row.b, mFit.GetCoefficient(i), kTolerance);
        ExpectRelative(row.se, mFit.GetStdError(i), kTolerance);
        ExpectRelative(row.t, mFit.GetT(i), kTolerance);
        ExpectRelative(row.t * row.t, mFit.GetTSquared(i), kTolerance);
        ExpectRelative(row.p, mFit.GetTPValue(i), kPTolerance);
        if (i > 0)
            ExpectRelative(row.standardized, mFit.GetStandardizedCoefficient(i), kTolerance);
    }
}

TEST_F(VlLeastSquaresFitReference, ModelStatisticsMatchSummaryAndAnova)
{
    EXPECT_EQ(mFit.GetModelDF(), 2);
    EXPECT_EQ(mFit.GetResidualDF(), 9);
    EXPECT_EQ(mFit.GetTotalDF(), 11);
    ExpectRelative(442.24666666666661, mFit.GetSST(), kTolerance);          // sum((y - mean(y))^2)
    ExpectRelative(3.1059880537224194, mFit.GetRSS(), kTolerance);          // deviance(m)
    ExpectRelative(361.393277864387 + 77.747400748557, mFit.GetSSR(), 1e-12); // anova Sum Sq of x1 and x2
    ExpectRelative(0.345109783747, mFit.GetMSE(), 1e-11);                   // anova Residuals Mean Sq
    ExpectRelative(0.58746045292167148, mFit.GetResidualStdDev(), kTolerance); // s$sigma
    ExpectRelative(636.23330791305579623, mFit.GetF(), kTolerance);          // s$fstatistic
    ExpectRelative(2.0389588342866567e-10, mFit.GetFPValue(), kPTolerance);  // pf(..., lower.tail = FALSE)
    ExpectRelative(0.99297679714098674, mFit.GetRSquared(), kTolerance);     // s$r.squared
    ExpectRelative(std::sqrt(0.99297679714098674), mFit.GetMultipleR(), kTolerance);
    ExpectRelative(0.99141608539453940, mFit.GetAdjustedRSquared(), kTolerance); // s$adj.r.squared
}

TEST_F(VlLeastSquaresFitReference, SequentialSumsOfSquaresMatchAnova)
{
    // anova(m): the sequential sums of squares, each over one degree of freedom.
    EXPECT_NEAR(mFit.GetSequentialSS(0), 0.0, 1e-9);
    ExpectRelative(361.393277864387, mFit.GetSequentialSS(1), 1e-12);
    ExpectRelative(77.747400748557, mFit.GetSequentialSS(2), 1e-11);
    EXPECT_NEAR(mFit.GetSequentialSS(0) + mFit.GetSequentialSS(1) + mFit.GetSequentialSS(2), mFit.GetSSR(), 1e-9);
    EXPECT_EQ(mFit.GetTermDF(), 1);
    ExpectRelative(361.393277864387 / 442.24666666666661, mFit.GetSequentialShare(1), 1e-12);

    // The last term's nested model is the full model: anova(m)'s line of x2.
    ExpectRelative(225.28310, mFit.GetSequentialF(2), 1e-7);
    ExpectRelative(1.1219589537156907e-07, mFit.GetSequentialTPValue(2), kPTolerance);
    EXPECT_GT(mFit.GetSequentialT(2), 0);

    // x1 is tested against the residuals of y ~ x1: anova(lm(y ~ x1)).
    EXPECT_EQ(mFit.GetNestedResidualDF(1), 10);
    ExpectRelative(8.0853388802279483e+01, mFit.GetNestedRSS(1), kTolerance);
    ExpectRelative(8.0853388802279483e+01 / 10, mFit.GetNestedResidualMS(1), kTolerance);
    ExpectRelative(4.4697356934307997e+01, mFit.GetSequentialF(1), kTolerance);
    ExpectRelative(std::sqrt(4.4697356934307997e+01), mFit.GetSequentialT(1), kTolerance);
    // Its P takes the full model's n - p = 9 degrees of freedom:
    // 2 * pt(-sqrt(F), df.residual(lm(y ~ x1 + x2))) with F the sequential F above.
    ExpectRelative(9.0001071578002512e-05, mFit.GetSequentialTPValue(1), kPTolerance);
}

TEST_F(VlLeastSquaresFitReference, CovarianceIsTheUnscaledInverse)
{
    // summary(m)$cov.unscaled
    const double expected[3][3] = {
        {0.489338590313943445, -0.0354129330156655459, -0.0379181513420059901},
        {-0.035412933015665546, 0.0089396782559193737, -0.0059077779417655825},
        {-0.037918151342005990, -0.0059077779417655825, 0.0180550928756667839},
    };
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            ExpectRelative(expected[i][j], mFit.GetCovariance(i, j), kTolerance);
    EXPECT_TRUE(std::isnan(mFit.GetCovariance(3, 0)));
    EXPECT_TRUE(std::isnan(mFit.GetCovariance(-1, 0)));
    EXPECT_TRUE(std::isnan(mFit.GetCoefficient(3)));
    EXPECT_TRUE(std::isnan(mFit.GetNestedRSS(3)));
}

TEST_F(VlLeastSquaresFitReference, ColumnStatisticsUseEveryRow)
{
    ASSERT_EQ(mFit.mColumnStats.size(), 3u);
    EXPECT_EQ(mFit.mColumnStats[0].mCount, 12);
    EXPECT_EQ(mFit.mColumnStats[0].mSum, 12);
    EXPECT_EQ(mFit.mColumnStats[0].mSumSquaredDeviations, 0);
    EXPECT_DOUBLE_EQ(mFit.mColumnStats[2].mSum, 52);
    EXPECT_EQ(mFit.mYStats.mCount, 12);
    EXPECT_DOUBLE_EQ(mFit.mYStats.mSum, 172.4);
}

// The ill-conditioned design of data/least_squares_reference.R (kappa about 4.7e6: two
// predictors a thousandth apart around 1000), fitted, then refitted after its fourth
// response changed from 8.8 to 9.3, against lm of the changed data. Relative tolerance
// 1e-8, about kappa times the rounding of a double (R's Householder QR and our decomposition
// differ by that much on this design).
TEST(VlLeastSquaresFit, IllConditionedRefitMatchesLm)
{
    std::vector<std::vector<double>> predictors(2);
    const double offsets[] = {0.12, 0.25, 0.31, 0.48, 0.50, 0.63, 0.77, 0.81, 0.94, 1.00, 1.16, 1.22};
    const double steps[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
    for (size_t r = 0; r < 12; ++r) {
        predictors[0].push_back(1000 + offsets[r]);
        predictors[1].push_back(predictors[0][r] + 1e-3 * steps[r]);
    }
    std::vector<double> y{5.1, 6.0, 9.2, 8.8, 12.9, 19.5, 12.1, 18.4, 18.0, 16.2, 20.9, 25.3};
    vl_SLeastSquaresFit fit = MakeFit(predictors, y);
    y[3] = 9.3;
    fit.SetData(12, 3, Design(predictors, 12), y);
    fit.Fit(-1);

    constexpr double kIll = 1e-8;
    const double coefficients[] = {-12042.7426693765392, -1148.6397836617198, 1160.6836850724151};
    const double errors[] = {639.637281215590860, 91.164908208912195, 90.865830246275650};
    const double unscaled[] = {894676.573577255593, 18174.142402057001, 18055.092875401311};
    const double sequential[] = {358.1781394401565422, 74.6153246671314889};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectRelative(coefficients[i], fit.GetCoefficient(i), kIll);
        ExpectRelative(errors[i], fit.GetStdError(i), kIll);
        ExpectRelative(unscaled[i], fit.GetCovariance(i, i), kIll);
        if (i > 0)
            ExpectRelative(sequential[i - 1], fit.GetSequentialSS(i), kIll);
    }
    ExpectRelative(4.1157025593784535, fit.GetRSS(), kIll);
    ExpectRelative(0.99057995832227874, fit.GetRSquared(), kIll);
    ExpectRelative(0.67623981277013245, fit.GetResidualStdDev(), kIll);
    ExpectRelative(473.20489281832732331, fit.GetF(), kIll);
}

// A refit keeps what it computed from the design while the design is handed over again
// unchanged, and its results are those of a fit from scratch on the same data, bit for
// bit: for independent, ill-conditioned and collinear designs, with the tolerance kept and
// changed. A design that differs in one value is decomposed anew.
TEST(VlLeastSquaresFit, RefitAfterAResponseChangeEqualsAFitFromScratch)
{
    std::mt19937_64 generator(5);
    std::normal_distribution<double> normal(0.0, 1.0);
    const auto column = [&](size_t n, double offset) {
        std::vector<double> values(n);
        for (double& v : values)
            v = offset + normal(generator);
        return values;
    };
    const size_t n = 40;
    const std::vector<double> a = column(n, 0);
    const std::vector<double> b = column(n, 3);
    std::vector<double> nearA = a;
    for (size_t r = 0; r < n; ++r)
        nearA[r] += 1e-7 * normal(generator);
    std::vector<double> sum(n);
    for (size_t r = 0; r < n; ++r)
        sum[r] = a[r] + b[r];
    const struct {
        const char* name;
        std::vector<std::vector<double>> predictors;
        double firstTolerance, secondTolerance;
    } rows[] = {
        {"independent", {a, b, column(n, -2)}, -1, -1},
        {"nearly collinear", {a, nearA, b}, -1, -1},
        {"collinear", {a, b, sum}, -1, -1},
        {"collinear, tolerance changed", {a, b, sum}, -1, 0.0},
        {"nearly collinear, tolerance raised", {a, nearA}, -1, 1e-6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> y = column(n, 1);
        vl_SLeastSquaresFit fit = MakeFit(row.predictors, y, row.firstTolerance);
        const auto design = fit.mDesign;
        ASSERT_NE(design, nullptr);
        const auto p = static_cast<int32_t>(row.predictors.size() + 1);

        y[7] += 2.5;
        fit.SetData(static_cast<int32_t>(n), p, Design(row.predictors, n), y);
        fit.Fit(row.secondTolerance);
        EXPECT_EQ(fit.mDesign, design) << "the decomposition is kept";
        ExpectSameResults(MakeFit(row.predictors, y, row.secondTolerance), fit);

        std::vector<std::vector<double>> changed = row.predictors;
        changed[0][7] += 0.25;
        fit.SetData(static_cast<int32_t>(n), p, Design(changed, n), y);
        fit.Fit(row.secondTolerance);
        EXPECT_NE(fit.mDesign, design) << "a changed design is decomposed anew";
        ExpectSameResults(MakeFit(changed, y, row.secondTolerance), fit);
    }
}

// The nested models of larger designs against a plain model: modified Gram-Schmidt (twice
// per column) in long double, whose residual after the first j + 1 columns is the nested
// model's and whose triangle gives the coefficients and C = R^-1 R^-T. Designs: independent
// predictors, predictors chained to each other around a large offset, columns of very
// different scales; relative tolerance 1e-9 (the conditioning of the chained design).
TEST(VlLeastSquaresFit, NestedModelsMatchAPlainOrthogonalisation)
{
    const struct {
        const char* name;
        int32_t rows, predictors;
        double offset, chain;
        bool scaled;
    } rows[] = {
        {"independent", 40, 5, 0, 0, false},
        {"chained around 170", 60, 7, 170, 0.5, false},
        {"scales 1e-2 to 1e2", 50, 6, 3, 0.2, true},
    };
    std::mt19937_64 generator(3);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto n = static_cast<size_t>(row.rows);
        std::vector<std::vector<double>> predictors(static_cast<size_t>(row.predictors), std::vector<double>(n));
        std::vector<double> y(n);
        for (size_t q = 0; q < predictors.size(); ++q) {
            const double scale = row.scaled ? std::pow(10.0, static_cast<double>(q % 5) - 2.0) : 1.0;
            for (size_t r = 0; r < n; ++r)
                predictors[q][r] = row.offset + scale * normal(generator) + (q > 0 ? row.chain * predictors[q - 1][r] : 0.0);
        }
        for (size_t r = 0; r < n; ++r) {
            y[r] = normal(generator);
            for (size_t q = 0; q < predictors.size(); ++q)
                y[r] += static_cast<double>(q + 1) * predictors[q][r];
        }
        const vl_SLeastSquaresFit fit = MakeFit(predictors, y);

        const size_t p = predictors.size() + 1;
        std::vector<std::vector<long double>> basis(p, std::vector<long double>(n));
        std::vector<std::vector<long double>> triangle(p, std::vector<long double>(p, 0.0L));
        std::vector<long double> residual(y.begin(), y.end());
        std::vector<long double> qty(p);
        for (size_t q = 0; q < p; ++q) {
            for (size_t r = 0; r < n; ++r)
                basis[q][r] = q == 0 ? 1.0L : predictors[q - 1][r];
            for (int32_t pass = 0; pass < 2; ++pass) {
                for (size_t k = 0; k < q; ++k) {
                    long double dot = 0;
                    for (size_t r = 0; r < n; ++r)
                        dot += basis[k][r] * basis[q][r];
                    triangle[k][q] += dot;
                    for (size_t r = 0; r < n; ++r)
                        basis[q][r] -= dot * basis[k][r];
                }
            }
            long double norm = 0;
            for (size_t r = 0; r < n; ++r)
                norm += basis[q][r] * basis[q][r];
            norm = std::sqrt(norm);
            triangle[q][q] = norm;
            for (size_t r = 0; r < n; ++r)
                basis[q][r] /= norm;
            long double dot = 0;
            for (size_t r = 0; r < n; ++r)
                dot += basis[q][r] * residual[r];
            qty[q] = dot;
            long double rss = 0;
            for (size_t r = 0; r < n; ++r) {
                residual[r] -= dot * basis[q][r];
                rss += residual[r] * residual[r];
            }
            ExpectRelative(static_cast<double>(rss), fit.GetNestedRSS(static_cast<int32_t>(q)), 1e-9);
        }
        // b = R^-1 Q'y; the columns of R^-1 for C.
        std::vector<std::vector<long double>> inverse(p, std::vector<long double>(p, 0.0L));
        for (size_t c = 0; c < p; ++c) {
            for (size_t q = c + 1; q-- > 0;) {
                long double sum = q == c ? 1.0L : 0.0L;
                for (size_t k = q + 1; k <= c; ++k)
                    sum -= triangle[q][k] * inverse[k][c];
                inverse[q][c] = sum / triangle[q][q];
            }
        }
        for (size_t q = 0; q < p; ++q) {
            long double b = 0;
            long double c = 0;
            for (size_t k = q; k < p; ++k) {
                b += inverse[q][k] * qty[k];
                c += inverse[q][k] * inverse[q][k];
            }
            ExpectRelative(static_cast<double>(b), fit.GetCoefficient(static_cast<int32_t>(q)), 1e-9);
            ExpectRelative(static_cast<double>(c), fit.GetCovariance(static_cast<int32_t>(q), static_cast<int32_t>(q)), 1e-9);
        }
    }
}

TEST(VlLeastSquaresFit, ExactLineHasNoResiduals)
{
    const vl_SLeastSquaresFit fit = MakeFit({{0, 1, 2}}, {1, 3, 5});
    EXPECT_NEAR(fit.GetCoefficient(0), 1, 1e-14);
    EXPECT_NEAR(fit.GetCoefficient(1), 2, 1e-14);
    EXPECT_NEAR(fit.GetRSS(), 0, 1e-24);
    EXPECT_DOUBLE_EQ(fit.GetSST(), 8);
    EXPECT_DOUBLE_EQ(fit.GetSSR(), 8);
    EXPECT_DOUBLE_EQ(fit.GetRSquared(), 1);
    EXPECT_NEAR(fit.GetSequentialSS(0), 0, 1e-13);
    EXPECT_DOUBLE_EQ(fit.GetSequentialSS(1), 8);
}

TEST(VlLeastSquaresFit, ConstantResponseDividesBySSTOfZero)
{
    const vl_SLeastSquaresFit fit = MakeFit({{1, 2, 4}}, {2, 2, 2});
    EXPECT_EQ(fit.GetSST(), 0);
    EXPECT_TRUE(std::isnan(fit.GetRSquared()));
    EXPECT_TRUE(std::isnan(fit.GetMultipleR()));
    EXPECT_TRUE(std::isnan(fit.GetSequentialShare(1)));
    EXPECT_EQ(fit.GetAdjustedRSquared(), 0);
}

TEST(VlLeastSquaresFit, IdenticalPredictorsShareTheSlope)
{
    const std::vector<double> x{1, 2, 3, 4, 5};
    const std::vector<double> y{2.1, 3.9, 6.2, 7.8, 10.1};
    const vl_SLeastSquaresFit single = MakeFit({x}, y);
    const vl_SLeastSquaresFit twice = MakeFit({x, x}, y);
    EXPECT_NEAR(twice.GetCoefficient(1), single.GetCoefficient(1) / 2, 1e-12);
    EXPECT_NEAR(twice.GetCoefficient(2), single.GetCoefficient(1) / 2, 1e-12);
    EXPECT_NEAR(twice.GetCoefficient(0), single.GetCoefficient(0), 1e-12);
    EXPECT_NEAR(twice.GetRSS(), single.GetRSS(), 1e-12);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            EXPECT_TRUE(std::isfinite(twice.GetCovariance(i, j))) << i << "," << j;
    // The dropped direction adds nothing to the second term's sequential sum of squares.
    EXPECT_NEAR(twice.GetSequentialSS(2), 0, 1e-10);
}

// Each nested model's residual sum of squares against the residuals of its own coefficients
// summed in long double: designs with a column that repeats the sum of the first two (its
// singular value dropped) as the last column and in the middle, and one without. Relative
// tolerance 1e-9.
TEST(VlLeastSquaresFit, NestedResidualSumsAreThoseOfTheNestedSolutions)
{
    const struct {
        const char* name;
        size_t predictors;
        int32_t dependent; // the predictor that is x0 + x1, or -1
    } rows[] = {
        {"dependent last", 3, 2},
        {"dependent in the middle", 4, 2},
        {"independent", 4, -1},
    };
    std::mt19937_64 generator(11);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t n = 30;
        const size_t k = row.predictors;
        std::vector<std::vector<double>> predictors(k, std::vector<double>(n));
        for (size_t q = 0; q < k; ++q)
            for (size_t r = 0; r < n; ++r)
                predictors[q][r] = 3 + normal(generator);
        if (row.dependent >= 0)
            for (size_t r = 0; r < n; ++r)
                predictors[static_cast<size_t>(row.dependent)][r] = predictors[0][r] + predictors[1][r];
        std::vector<double> y(n);
        for (size_t r = 0; r < n; ++r) {
            y[r] = 5 + normal(generator);
            for (size_t q = 0; q < k; ++q)
                y[r] += static_cast<double>(q + 1) * predictors[q][r];
        }
        // The nested model on the first j + 1 columns is the full fit of those columns.
        for (size_t j = 0; j <= k; ++j) {
            SCOPED_TRACE(j);
            const std::vector<std::vector<double>> leading(predictors.begin(), predictors.begin() + j);
            const vl_SLeastSquaresFit nested = MakeFit(leading, y);
            long double rss = 0;
            for (size_t r = 0; r < n; ++r) {
                long double residual = y[r] - static_cast<long double>(nested.GetCoefficient(0));
                for (size_t q = 0; q < j; ++q)
                    residual -= static_cast<long double>(nested.GetCoefficient(static_cast<int32_t>(q) + 1)) *
                                predictors[q][r];
                rss += residual * residual;
            }
            const double expected = static_cast<double>(rss);
            const vl_SLeastSquaresFit full = MakeFit(predictors, y);
            EXPECT_NEAR(nested.GetRSS(), expected, 1e-9 * expected);
            EXPECT_NEAR(full.GetNestedRSS(static_cast<int32_t>(j)), expected, 1e-9 * expected);
        }
    }
}

TEST(VlLeastSquaresFit, ToleranceZeroKeepsEveryNonZeroSingularValue)
{
    // x2 differs from x1 by about 1e-15 in two rows: the third singular value (near 1e-15)
    // lies below 3 · s0 · 2^-52 (about 7e-15) but is not zero.
    const std::vector<double> x1{1, 2, 3, 4, 5};
    std::vector<double> x2 = x1;
    x2[1] += 1e-15;
    x2[3] -= 1e-15;
    const std::vector<double> y{1, 2, 2, 5, 4};
    const vl_SLeastSquaresFit truncated = MakeFit({x1, x2}, y);
    const vl_SLeastSquaresFit kept = MakeFit({x1, x2}, y, 0.0);
    // Truncated: the minimum-norm solution halves the slope between the two columns.
    EXPECT_NEAR(truncated.GetCoefficient(1), truncated.GetCoefficient(2), 1e-6);
    // Kept: the tiny direction is solved and blows the coefficients up.
    EXPECT_GT(std::abs(kept.GetCoefficient(1) - kept.GetCoefficient(2)), 1e3);
}

TEST(VlLeastSquaresFit, ExactlyDeterminedModelHasNoResidualStatistics)
{
    const vl_SLeastSquaresFit fit = MakeFit({{1, 3}}, {2, 5});
    EXPECT_FALSE(fit.HasNoFit());
    EXPECT_FALSE(fit.HasResidualDF());
    EXPECT_NEAR(fit.GetCoefficient(1), 1.5, 1e-14);
    EXPECT_NEAR(fit.GetRSS(), 0, 1e-24);
    EXPECT_DOUBLE_EQ(fit.GetRSquared(), 1);
    EXPECT_FALSE(std::isfinite(fit.GetMSE()));
    EXPECT_EQ(fit.GetAdjustedRSquared(), 0);
    EXPECT_TRUE(IsNaN7(fit.GetFPValue()));
    EXPECT_TRUE(IsNaN7(fit.GetTPValue(1)));
    EXPECT_TRUE(IsNaN7(fit.GetSequentialTPValue(1)));
}

TEST(VlLeastSquaresFit, InterceptOnlyModelFitsTheMean)
{
    const vl_SLeastSquaresFit fit = MakeFit({}, {1, 2, 6});
    EXPECT_NEAR(fit.GetCoefficient(0), 3, 1e-14);
    EXPECT_EQ(fit.GetModelDF(), 0);
    EXPECT_EQ(fit.GetSSR(), 0);
    EXPECT_TRUE(std::isnan(fit.GetMSR()) || std::isinf(fit.GetMSR()));
    EXPECT_TRUE(IsNaN7(fit.GetFPValue()));
    // mean 3, residuals -2, -1, 3: SE of the mean sqrt(14 / 2 / 3).
    EXPECT_NEAR(fit.GetStdError(0), std::sqrt(14.0 / 6.0), 1e-13);
    EXPECT_EQ(fit.GetPartialShare(0), 0);

    // Twelve values whose rotated residual once missed the sum of squared deviations in
    // the last bits. s <- summary(lm(y ~ 1)): r.squared and adj.r.squared 0, sigma sd(y),
    // deviance 64.38.
    const vl_SLeastSquaresFit twelve =
        MakeFit({}, {10.3, 12.9, 9.8, 15.1, 15.0, 14.2, 11.6, 17.4, 14.8, 11.9, 16.3, 11.5});
    EXPECT_EQ(twelve.GetSSR(), 0);
    EXPECT_EQ(twelve.GetRSquared(), 0);
    EXPECT_EQ(twelve.GetAdjustedRSquared(), 0);
    EXPECT_EQ(twelve.GetRSS(), twelve.GetSST());
    EXPECT_NEAR(twelve.GetRSS(), 64.38, 64.38 * 1e-13);
    EXPECT_NEAR(twelve.GetResidualStdDev(), 2.4192410530427222, 1e-13);
}

TEST(VlLeastSquaresFit, TooFewRowsLeaveNoResultsOfAnEarlierFit)
{
    vl_SLeastSquaresFit fit = MakeFit({{0, 1, 2}}, {1, 3, 5});
    ASSERT_NEAR(fit.GetCoefficient(1), 2, 1e-14);
    fit.SetData(1, 2, {1.0, 4.0}, {7.0});
    fit.Fit(-1);
    EXPECT_TRUE(fit.HasNoFit());
    EXPECT_EQ(fit.GetCoefficient(1), 0);
    EXPECT_TRUE(std::isnan(fit.GetRSS()));
    EXPECT_TRUE(std::isnan(fit.GetCovariance(1, 1)));
    EXPECT_EQ(fit.mYStats.mCount, 1);
    EXPECT_EQ(fit.mColumnStats[1].mSum, 4);
}

TEST(VlLeastSquaresFit, NoRowsGiveEmptySums)
{
    vl_SLeastSquaresFit fit;
    fit.SetData(0, 2, {}, {});
    fit.Fit(-1);
    EXPECT_EQ(fit.mYStats.mCount, 0);
    EXPECT_EQ(fit.mYStats.mSum, 0);
    ASSERT_EQ(fit.mColumnStats.size(), 2u);
    EXPECT_EQ(fit.mColumnStats[1].mCount, 0);
    EXPECT_TRUE(fit.HasNoFit());
}

} // namespace

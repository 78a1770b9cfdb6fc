#include "vl_SLeastSquaresFit.h"

#include "vl_USpecialFunctions.h"
#include "vl_EngineConstants.h"

#include <Eigen/QR>
#include <Eigen/SVD>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using ConstRowMatrixMap = Eigen::Map<const RowMatrix>;
using ConstVectorMap = Eigen::Map<const Eigen::VectorXd>;

constexpr double kNaN = kMissingReal;
constexpr double kDefaultTolerance = 0x1p-52;

bool IsPositiveFinite(double df)
{
    return std::isfinite(df) && df > 0;
}

// 2 P(T(df) > |t|) = I_{df/(df+t²)}(df/2, 1/2): the regularised incomplete beta gives the
// two tails at once, so a p-value of 1e-30 keeps its digits where 1 - cdf would give 0.
double TwoSidedTPValue(double t, double df)
{
    if (!IsPositiveFinite(df))
        return kNaN7;
    if (std::isnan(t))
        return t;
    if (std::isinf(t))
        return 0.0;
    return vl_USpecialFunctions::incbet(df / 2.0, 0.5, df / (df + t * t));
}

// P(F(d1, d2) > f) = I_{d2/(d2+d1 f)}(d2/2, d1/2), the upper tail formed directly.
double UpperFPValue(double f, double d1, double d2)
{
    if (!IsPositiveFinite(d1) || !IsPositiveFinite(d2))
        return kNaN7;
    if (std::isnan(f))
        return f;
    if (f <= 0)
        return 1.0;
    if (std::isinf(f))
        return 0.0;
    return vl_USpecialFunctions::incbet(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * f));
}

} // namespace

// The design decomposed once, X = Q·R (Householder, no pivoting), for the nested models:
// the first m columns are Q_m·R_m with R_m the leading m × m block of R, so the first m
// columns have R_m's singular values and right singular vectors, and the left ones are
// Q_m·U_R, which makes U'y = U_R'·(Q'y)[0 ... m-1]. Each model then needs the
// decomposition of an m × m matrix only, in place of one of n × m, and that decomposition
// is of X alone: it is made here once for every m and serves every response.
struct vl_SLeastSquaresFit::SDesign {
    // The singular value decomposition of R_m.
    struct SBlock {
        Eigen::MatrixXd u;
        Eigen::MatrixXd v;
        Eigen::VectorXd singularValues; // decreasing
    };
    // A response rotated by Q'.
    struct SRotated {
        Eigen::VectorXd qty;              // Q'y, n entries
        std::vector<double> tailSquares; // p + 1: [m] = ||(Q'y)[m ...]||²
    };
    struct SSolution {
        Eigen::VectorXd coefficients;   // m entries
        const Eigen::MatrixXd* v;       // m × m, the block's
        Eigen::VectorXd singularValues; // m, decreasing, truncated ones set to 0
        double rss = 0;                 // the residual sum of squares of the model
    };

    // Decomposes x in place.
    explicit SDesign(Eigen::MatrixXd x)
        : constantFirstColumn((x.col(0).array() == 1.0).all()), packed(std::move(x)), qr(packed)
    {
        const Eigen::Index p = packed.cols();
        const Eigen::MatrixXd r = qr.matrixQR().topRows(p).triangularView<Eigen::Upper>();
        blocks.reserve(static_cast<size_t>(p));
        for (Eigen::Index m = 1; m <= p; ++m) {
            const Eigen::JacobiSVD<Eigen::MatrixXd> svd(r.topLeftCorner(m, m), Eigen::ComputeFullU | Eigen::ComputeFullV);
            blocks.push_back({svd.matrixU(), svd.matrixV(), svd.singularValues()});
        }
    }

    SRotated Rotate(const ConstVectorMap& y) const
    {
        SRotated rotated;
        rotated.qty = y;
        // Q' = H_{p-1} ... H_0 with H_k = I - tau_k v_k v_k', v_k = (0 ... 0, 1, essential
        // part below the diagonal of column k): the reflectors applied in turn, each as one
        // dot product and one update over the contiguous part of its column.
        const Eigen::MatrixXd& packed = qr.matrixQR();
        const Eigen::VectorXd& taus = qr.hCoeffs();
        const Eigen::Index n = packed.rows();
        for (Eigen::Index k = 0; k < taus.size(); ++k) {
            const Eigen::Index below = n - k - 1;
            const auto essential = packed.col(k).tail(below);
            auto rest = rotated.qty.tail(below);
            const double w = taus(k) * (rotated.qty(k) + essential.dot(rest));
            rotated.qty(k) -= w;
            rest -= w * essential;
        }
        const auto p = static_cast<Eigen::Index>(blocks.size());
        // Summed from the far end, m from p down.
        rotated.tailSquares.assign(static_cast<size_t>(p) + 1, 0.0);
        rotated.tailSquares[static_cast<size_t>(p)] = rotated.qty.tail(rotated.qty.size() - p).squaredNorm();
        for (Eigen::Index m = p - 1; m >= 0; --m)
            rotated.tailSquares[static_cast<size_t>(m)] =
                rotated.tailSquares[static_cast<size_t>(m) + 1] + rotated.qty(m) * rotated.qty(m);
        return rotated;
    }

    // The minimum-norm least-squares solution on the first m columns: X_m = U diag(s) V',
    // singular values with m · s0 · tolerance >= s dropped, b = V diag(1/s) U' y. Its
    // residual sum of squares comes from the decomposition without a pass over the cases:
    // Q is orthogonal, so y - X_m·b has the squared length of what Q'y holds beyond the
    // first m entries plus the parts (U_R'(Q'y)[0 ... m-1])_i of the dropped values, and
    // this sum of squares of small parts does not cancel as ||y||² - ||X_m·b||² would.
    SSolution SolveOnLeadingColumns(Eigen::Index m, double tolerance, const SRotated& rotated) const
    {
        const SBlock& block = blocks[static_cast<size_t>(m) - 1];
        SSolution solution;
        solution.singularValues = block.singularValues;
        solution.v = &block.v;
        const double threshold = static_cast<double>(m) * solution.singularValues(0) * tolerance;
        Eigen::VectorXd c = block.u.transpose() * rotated.qty.head(m);
        solution.rss = rotated.tailSquares[static_cast<size_t>(m)];
        for (Eigen::Index i = 0; i < m; ++i) {
            double& s = solution.singularValues(i);
            if (threshold >= s)
                s = 0.0;
            if (s == 0.0)
                solution.rss += c(i) * c(i);
            c(i) = s != 0.0 ? c(i) / s : 0.0;
        }
        solution.coefficients = block.v * c;
        return solution;
    }

    bool constantFirstColumn; // every entry of column 0 is 1
    Eigen::MatrixXd packed;   // the design, then R and the reflectors of Q in the QR's packed form
    Eigen::HouseholderQR<Eigen::Ref<Eigen::MatrixXd>> qr;
    std::vector<SBlock> blocks; // [m - 1] for R_m, m = 1 ... p
};

void vl_SLeastSquaresFit::SetData(int32_t rows, int32_t columns, std::vector<double> x, std::vector<double> y)
{
    SwapData(rows, columns, x, y);
}

void vl_SLeastSquaresFit::SwapData(int32_t rows, int32_t columns, std::vector<double>& x, std::vector<double>& y)
{
    assert(rows >= 0 && columns >= 0);
    assert(x.size() == static_cast<size_t>(rows) * static_cast<size_t>(columns));
    assert(y.size() == static_cast<size_t>(rows));
    // Compared as bytes: what was computed from the old design holds for the new one only
    // when the two are the same numbers, 0 and -0 apart included.
    const bool sameDesign = rows == mRows && columns == mColumns && x.size() == mX.size() &&
                            (x.empty() || std::memcmp(x.data(), mX.data(), x.size() * sizeof(double)) == 0);
    if (!sameDesign) {
        mDesign.reset();
        mColumnStatsCurrent = false;
    }
    mRows = rows;
    mColumns = columns;
    mX.swap(x);
    mY.swap(y);
    mCoefficients.assign(static_cast<size_t>(columns), 0.0);
}

void vl_SLeastSquaresFit::Fit(double tolerance)
{
    if (tolerance < 0)
        tolerance = kDefaultTolerance;
    const auto n = static_cast<size_t>(mRows);
    const auto p = static_cast<size_t>(mColumns);

    ComputeStatsOfValues(mY, mYStats);
    if (!mColumnStatsCurrent) {
        mColumnStats.assign(p, vl_SUnivariateStats());
        std::vector<double> column(n);
        for (size_t q = 0; q < p; ++q) {
            for (size_t r = 0; r < n; ++r)
                column[r] = mX[r * p + q];
            ComputeStatsOfValues(column, mColumnStats[q]);
        }
        mColumnStatsCurrent = true;
    }
    mCovariance.clear();
    mNestedRSS.clear();
    if (p == 0 || n < p)
        return;
    if (mDesign == nullptr)
        mDesign = std::make_shared<const SDesign>(Eigen::MatrixXd(ConstRowMatrixMap(mX.data(), mRows, mColumns)));
    const SDesign& design = *mDesign;
    const SDesign::SRotated rotated = design.Rotate(ConstVectorMap(mY.data(), mRows));
    mNestedRSS.assign(p, 0.0);
    for (Eigen::Index j = 0; j < mColumns; ++j) {
        const SDesign::SSolution solution = design.SolveOnLeadingColumns(j + 1, tolerance, rotated);
        mNestedRSS[static_cast<size_t>(j)] = solution.rss;
        // The model of the constant alone leaves the deviations from the mean: its residual
        // sum is the response's own sum of squared deviations. Taken from the rotated
        // response it differs in the last bits, and a model without predictors then
        // explained a few 1e-16 of the variance.
        if (j == 0 && design.constantFirstColumn)
            mNestedRSS[0] = GetSST();
        if (j + 1 < mColumns)
            continue;
        for (size_t q = 0; q < p; ++q)
            mCoefficients[q] = solution.coefficients(static_cast<Eigen::Index>(q));
        // C = V diag(1/s²) V' over the kept singular values.
        Eigen::VectorXd inverseSquares(mColumns);
        for (Eigen::Index k = 0; k < mColumns; ++k) {
            const double s = solution.singularValues(k);
            inverseSquares(k) = s != 0.0 ? 1.0 / (s * s) : 0.0;
        }
        const Eigen::MatrixXd covariance = *solution.v * inverseSquares.asDiagonal() * solution.v->transpose();
        mCovariance.resize(p * p);
        for (size_t r = 0; r < p; ++r)
            for (size_t q = 0; q < p; ++q)
                mCovariance[r * p + q] = covariance(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(q));
    }
}

bool vl_SLeastSquaresFit::IsConstantColumn(int32_t q) const
{
    const auto p = static_cast<size_t>(mColumns);
    const auto column = static_cast<size_t>(q);
    for (size_t r = 0; r < static_cast<size_t>(mRows); ++r) {
        if (mX[r * p + column] != 1.0)
            return false;
    }
    return true;
}

double vl_SLeastSquaresFit::GetRSS() const
{
    if (mColumns == 0)
        return 0.0;
    return GetNestedRSS(mColumns - 1);
}

double vl_SLeastSquaresFit::GetSSR() const
{
    return std::max(GetSST() - GetRSS(), 0.0);
}

double vl_SLeastSquaresFit::GetResidualStdDev() const
{
    return std::sqrt(GetMSE());
}

double vl_SLeastSquaresFit::GetMultipleR() const
{
    return std::sqrt(GetSSR() / GetSST());
}

double vl_SLeastSquaresFit::GetAdjustedRSquared() const
{
    const double adjusted = 1.0 - (1.0 - GetSSR() / GetSST()) * GetTotalDF() / GetResidualDF();
    if (std::isnan(adjusted))
        return 0.0;
    return std::max(0.0, adjusted);
}

double vl_SLeastSquaresFit::GetCoefficient(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= mCoefficients.size())
        return kNaN;
    return mCoefficients[static_cast<size_t>(i)];
}

double vl_SLeastSquaresFit::GetCovariance(int32_t i, int32_t j) const
{
    const auto p = static_cast<size_t>(mColumns);
    if (i < 0 || j < 0 || static_cast<size_t>(i) >= p || static_cast<size_t>(j) >= p || mCovariance.size() != p * p)
        return kNaN;
    return mCovariance[static_cast<size_t>(i) * p + static_cast<size_t>(j)];
}

double vl_SLeastSquaresFit::GetStdError(int32_t i) const
{
    return std::sqrt(GetCovariance(i, i) * GetMSE());
}

double vl_SLeastSquaresFit::GetTSquared(int32_t i) const
{
    const double t = GetT(i);
    return t * t;
}

double vl_SLeastSquaresFit::GetPartialShare(int32_t i) const
{
    if (i == 0)
        return 0.0;
    return GetTSquared(i) * GetMSE() / GetSST();
}

double vl_SLeastSquaresFit::GetStandardizedCoefficient(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= mColumnStats.size())
        return kNaN;
    return GetCoefficient(i) * mColumnStats[static_cast<size_t>(i)].GetSampleStdDev() / mYStats.GetSampleStdDev();
}

double vl_SLeastSquaresFit::GetNestedRSS(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= mNestedRSS.size())
        return kNaN;
    return mNestedRSS[static_cast<size_t>(i)];
}

double vl_SLeastSquaresFit::GetNestedSSR(int32_t j) const
{
    // A NaN difference stays NaN (std::max keeps its first argument).
    return std::max(GetSST() - GetNestedRSS(j), 0.0);
}

double vl_SLeastSquaresFit::GetSequentialSS(int32_t i) const
{
    if (i == 0)
        return GetNestedSSR(0);
    return GetNestedSSR(i) - GetNestedSSR(i - 1);
}

double vl_SLeastSquaresFit::GetSequentialT(int32_t i) const
{
    const double t = std::sqrt(GetSequentialF(i));
    return GetCoefficient(i) < 0 ? -t : t;
}

double vl_SLeastSquaresFit::GetFPValue() const
{
    return UpperFPValue(GetF(), GetModelDF(), GetResidualDF());
}

double vl_SLeastSquaresFit::GetTPValue(int32_t i) const
{
    return TwoSidedTPValue(GetT(i), GetResidualDF());
}

double vl_SLeastSquaresFit::GetSequentialTPValue(int32_t i) const
{
    // Every row of the sequential table is judged on the full model's residual degrees of
    // freedom, n - p, as the coefficient's own t is: the nested model's n - (i + 1) would
    // give a term that is not the last one a smaller P than its table says.
    return TwoSidedTPValue(GetSequentialT(i), GetResidualDF());
}

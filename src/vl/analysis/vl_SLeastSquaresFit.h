// vl_SLeastSquaresFit: ordinary least squares through a truncated singular value
// decomposition, with the nested fits behind sequential (type I) sums of squares.
#pragma once

#include "vl_SUnivariateStats.h"

#include <cstdint>
#include <memory>
#include <vector>

// The numeric core of the multivariate engine. SetData hands it a design matrix X (n rows,
// p columns, row-major, column 0 all ones by the caller's convention) and a response y; Fit
// computes the minimum-norm least-squares coefficients b, the unscaled covariance
// C = (X'X)+ over the kept singular values, the residual sums of squares of the nested
// models on columns 0..j for every j, and count, sum and sum of squared deviations of every
// column and of y.
//
// What depends on X alone (its decomposition, the singular values of every nested model,
// the column sums) is kept from one Fit to the next while SetData hands over the same
// design again, bit for bit: a refit after a change of y only repeats the passes over y,
// with the same results a fit from scratch gives.
//
// Every accessor is a constant-time formula over those stored numbers. Divisions follow
// floating-point rules without guard (MSE with n = p, MSR with k = 0 give NaN or an
// infinity); an index outside the coefficients gives NaN. The p-values are the exceptions:
// they answer kNaN7 (the domain-error missing value) unless their degrees of freedom are
// finite and positive. Plain value record; no notifications; any thread.
struct vl_SLeastSquaresFit {
    int32_t mRows = 0;    // n
    int32_t mColumns = 0; // p
    std::vector<double> mX; // n × p, row-major
    std::vector<double> mY; // n
    std::vector<double> mCoefficients;        // p; zeros until a fit is made
    std::vector<double> mCovariance;          // p × p, row-major; empty without a fit
    std::vector<vl_SUnivariateStats> mColumnStats; // p
    vl_SUnivariateStats mYStats;
    std::vector<double> mNestedRSS; // p; [j] = RSS of the model on columns 0..j
    // The decomposition of mX and its nested models, shared by copies of the record (it
    // never changes once made); null until a Fit with n >= p > 0 and after SetData with
    // another design.
    struct SDesign;
    std::shared_ptr<const SDesign> mDesign;
    // mColumnStats are those of mX.
    bool mColumnStatsCurrent = false;

    // Stores the data and sets the coefficients to p zeros; the other results stay until
    // the next Fit. X holds rows·columns values and y rows values (asserted). A design equal
    // to the stored one in every bit keeps what was computed from it.
    void SetData(int32_t rows, int32_t columns, std::vector<double> x, std::vector<double> y);
    // SetData that exchanges x and y with the stored design and response: the caller gets
    // the previous ones back (to refill them for the next fit without allocating).
    void SwapData(int32_t rows, int32_t columns, std::vector<double>& x, std::vector<double>& y);
    // A negative tolerance means 2^-52. Computes the column and response sums, then, when
    // p > 0 and n >= p, the nested fits. With n < p the coefficients stay zero, and the
    // covariance and nested sums of an earlier fit are dropped so that they are never taken
    // for results of the current data.
    void Fit(double tolerance);

    // Every entry of column q is 1 (the constant); q is asserted in range by the caller.
    bool IsConstantColumn(int32_t q) const;
    // p - 1 >= n: fewer complete rows than coefficients.
    bool HasNoFit() const { return mColumns - 1 >= mRows; }
    // n > p.
    bool HasResidualDF() const { return mRows > mColumns; }

    double GetModelDF() const { return static_cast<double>(mColumns) - 1.0; }
    double GetResidualDF() const { return static_cast<double>(mRows) - static_cast<double>(mColumns); }
    double GetTotalDF() const { return static_cast<double>(mRows) - 1.0; }
    double GetSST() const { return mYStats.mSumSquaredDeviations; }
    // nestedRSS[p - 1]; 0 for p = 0; NaN without a fit.
    double GetRSS() const;
    // max(SST - RSS, 0).
    double GetSSR() const;
    double GetMSR() const { return GetSSR() / GetModelDF(); }
    double GetMSE() const { return GetRSS() / GetResidualDF(); }
    double GetResidualStdDev() const;
    double GetF() const { return GetSSR() / GetModelDF() / GetMSE(); }
    double GetRSquared() const { return GetSSR() / GetSST(); }
    double GetMultipleR() const;
    // max(0, 1 - (1 - R²)(n - 1)/(n - p)); a NaN result gives 0.
    double GetAdjustedRSquared() const;

    double GetCoefficient(int32_t i) const;
    double GetCovariance(int32_t i, int32_t j) const;
    // sqrt(c_ii · MSE).
    double GetStdError(int32_t i) const;
    double GetT(int32_t i) const { return GetCoefficient(i) / GetStdError(i); }
    double GetTSquared(int32_t i) const;
    // 0 for i = 0, else t_i² · MSE / SST.
    double GetPartialShare(int32_t i) const;
    // b_i · sd(column i) / sd(y) with sample standard deviations.
    double GetStandardizedCoefficient(int32_t i) const;

    // Sequential (type I) decomposition over the nested models.
    double GetNestedSSR(int32_t j) const;
    double GetSequentialSS(int32_t i) const;
    double GetSequentialShare(int32_t i) const { return GetSequentialSS(i) / GetSST(); }
    double GetNestedResidualDF(int32_t i) const { return static_cast<double>(mRows) - (static_cast<double>(i) + 1.0); }
    double GetNestedRSS(int32_t i) const;
    double GetNestedResidualMS(int32_t i) const { return GetNestedRSS(i) / GetNestedResidualDF(i); }
    double GetSequentialF(int32_t i) const { return GetSequentialSS(i) / GetNestedResidualMS(i); }
    // sqrt(sequential F) with the sign of b_i.
    double GetSequentialT(int32_t i) const;
    double GetTermDF() const { return 1.0; }

    // P(F(k, n - p) > F), formed as an upper tail (no cancellation for tiny p-values).
    double GetFPValue() const;
    // 2 P(T(n - p) > |t_i|).
    double GetTPValue(int32_t i) const;
    // 2 P(T(n - p) > |sequential t_i|): every term on the full model's residual degrees of
    // freedom, as its coefficient's t.
    double GetSequentialTPValue(int32_t i) const;
};

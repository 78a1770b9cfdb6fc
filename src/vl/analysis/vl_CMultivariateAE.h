// vl_CMultivariateAE: the engine of the multiple regression of one response attribute on
// any number of predictor attributes.
#pragma once

#include "vl_CAnalysisEngine.h"

#include <memory>

class vl_CDataElement;

// Fits y (role 1, slot 0) on the predictors (role 0, in slot order) over every case of its
// node whose response and predictors are all finite numbers in their attributes' units
// (listwise deletion), and answers the statistics of the coefficient table, the analysis
// of variance and the fit. Coefficient 0 is the intercept, coefficient i + 1 belongs to
// predictor slot i. The fit is redone lazily after Invalidate. No cells, no categories, no
// selection. Sends 'Aech' after reading. Main thread.
//
// Layer 'anmv', 1 byte: a flag kept for the document, without effect.
class vl_CMultivariateAE : public vl_CAnalysisEngine {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("anmv");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMultivariateAE, vl_CAnalysisEngine>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    // Coefficient statistics (GetCoefficientStatistic's type).
    enum ECoefficientStatistic : int32_t {
        kCoefficient = 0,
        kStdError = 1,
        kStandardized = 2,
        kT = 3,
        kTSquared = 4,
        kTPValue = 5,
        kPartialShare = 6,
        kTermDF = 7,
        kNestedResidualDF = 8,
        kSequentialSS = 9,
        kNestedRSS = 10,
        kSequentialMS = 11,
        kNestedResidualMS = 12,
        kSequentialT = 13,
        kSequentialF = 14,
        kSequentialTPValue = 15,
        kSequentialShare = 16,
    };
    // Model statistics (GetModelStatistic's type).
    enum EModelStatistic : int32_t {
        kModelDF = 0,
        kResidualDF = 1,
        kTotalDF = 2,
        kSSR = 3,
        kRSS = 4,
        kSST = 5,
        kMSR = 6,
        kMSE = 7,
        kF = 8,
        kFPValue = 9,
        kRSquared = 10,
        kAdjustedRSquared = 11,
        kMultipleR = 12,
        kResidualStdDev = 13,
    };

    explicit vl_CMultivariateAE(Owner owner);
    ~vl_CMultivariateAE() override;

    // Reads the layers, then announces 'Aech'.
    void Read(qel_CReadStream& stream) override;
    // The base test and a bound response reference; predictors are not required.
    bool HasActiveNode() override;
    // The fit is stale, then the base marks the slots stale.
    void Invalidate() override;

    // 0 <= i < the number of predictor slots.
    bool IsValidPredictorIndex(int32_t i) const;
    // Refits when stale and the node is active. Without a resolvable response or predictor
    // the fit stays stale and every statistic empty.
    void ComputeRegression();
    // out becomes empty, then the statistic: the domain-error missing value when it needs
    // a fit (more complete cases than predictors) or residual degrees of freedom (more
    // cases than coefficients) that are lacking. Coefficients and standard errors carry the
    // unit response/predictor, sums and mean squares the unit response², s the response
    // unit; a value that is not a number carries no unit. A type outside the tables leaves
    // out empty; a coefficient outside the fit gives NaN.
    void GetCoefficientStatistic(vl_CDataElement& out, int32_t coefficient, int32_t type);
    void GetModelStatistic(vl_CDataElement& out, int32_t type);

    int32_t GetLayerSize() const { return 1; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// vl_CEstimateDiffMeans: the t confidence interval of the difference of two population
// means.
#pragma once

#include "vl_CStatEstimate.h"
#include "vl_LTwoSampleMeans.h"
#include "vl_UMeanSamples.h"

// The estimate counterpart of vl_CCompareMeans: the same samples (two numeric attributes,
// one grouped by a categorical second, or typed summaries) and pooling choice (unpooled by
// default), the interval mean1 - mean2 ± h. The base's sample count stays on
// the list unused. Main thread only.
//
// Layer 'EsDM': as 'Tcpm'. Reading presets nothing, so a layer that ends before the
// pooling choice keeps the estimate's own.
class vl_CEstimateDiffMeans : public vl_LTwoSampleMeans<vl_CStatEstimate> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("EsDM");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CEstimateDiffMeans, vl_CStatEstimate>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CEstimateDiffMeans();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 16; }
    // "First attribute", "Second attribute" (list 857 items 2 and 3).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 857;
        item = role == 0 ? 2 : 3;
    }
    // "numeric", then "numeric or categorical" (list 843 items 11 and 14).
    void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 843;
        item = role == 0 ? 11 : 14;
    }

    vl_COperand& GetDifference() const { return *mDifference; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // h = sqrt(variance of the difference) times the two-sided t critical value for the
    // pooled or Welch degrees of freedom; another pooling choice leaves df, and with it
    // the interval, missing while the difference still shows.
    void Compute() override;
    // Texts 13342 and 13343 for two attributes (and typed summaries), 13344 and 13345 for
    // one grouped by the other: the samples locked while data give them, the pooling and
    // the confidence level always the user's, the pooled note following the pooling.
    void BuildVerboseText() override;
    void BuildTerseText() override;

private:
    vl_COperand* mDifference = nullptr;
};

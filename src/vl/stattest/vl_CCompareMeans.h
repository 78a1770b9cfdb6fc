// vl_CCompareMeans: the two-sample t test of the difference of two population means.
#pragma once

#include "vl_CTTest.h"
#include "vl_LTwoSampleMeans.h"
#include "vl_UMeanSamples.h"

// Two numeric attributes (roles 0 and 1), a numeric attribute grouped by the categories of
// a categorical second one (the two smallest category positions present), or typed
// summary statistics of two samples; pooled or unpooled (Welch, the default) variances by
// "poolingChoice". Every operand is owned by the list and listened to; the category
// engine of the grouped form is owned by the test. Main thread only.
//
// Layer 'Tcpm': the two attribute texts, the two counts, means and standard deviations
// (formula values) and the pooling choice. Reading runs in a change batch and presets the
// pooled form, so a layer stored before the choice existed reads as pooled.
class vl_CCompareMeans : public vl_LTwoSampleMeans<vl_CTTest> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tcpm");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCompareMeans, vl_CTTest>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCompareMeans();

    qel_FourCC GetClassID() const override { return kClassID; }
    int32_t GetMenuNameIndex() const override { return 3; }
    // "First attribute", "Second attribute" (list 855 items 2 and 3).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 855;
        item = role == 0 ? 2 : 3;
    }
    // "numeric", then "numeric or categorical" (list 843 items 11 and 14): the second
    // role may hold the groups.
    void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const override
    {
        list = 843;
        item = role == 0 ? 11 : 14;
    }


    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void Compute() override;
    // Texts 13318 and 13319 for two attributes (and typed summaries), 13320 and 13321 for
    // one grouped by the other: the samples locked while data give them, the pooling and
    // the alternative always the user's, with the pooling phrase and the pooled note
    // following the pooling choice.
    void BuildVerboseText() override;
    void BuildTerseText() override;
};

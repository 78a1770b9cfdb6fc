// vl_CDrawnSampleMeasures: the measures of a sample computed from the cases a sampler
// draws, without copying them into the sample.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CDataElement.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CSamplerModel;

// A collection of measures whose source is a sample re-runs the sampler for every item and
// reads the sample's measures; most of that time goes into copying the drawn cases into the
// sample and announcing them. Where the measures are statistics of the sample's plain
// attributes, this computes them from the drawn cases of the sample's source directly: the
// sampler draws (taking the same numbers from the random generator as a run), each measure's
// statistic runs over the values of the drawn cases, in the order drawn, as it runs over
// the cases of a sample holding them. The samples are measured in blocks, after their
// draws (no per-collection statistic takes random numbers): a mean of samples whose sums
// are plain running sums is added up for the block's samples together, each in its order.
//
// Make answers null unless every value it gives is the one a sample filled by the run would
// give: the sampler draws a block of cases at once without animation and replaces the
// sample's cases; its source has no formulas (their recomputation could draw random
// numbers), no categorizations and no composite attributes, and the attributes the measures
// read hold plain numbers only; the sample has no formulas of its own; and each measure is a
// value, or a formula that is one per-collection statistic (without filter) of attributes
// of the sample. Made after a run of the sampler (which lays out the sample's attributes
// and measures); valid while nothing but the draws changes: the run of a measures
// collection. The sample itself is left as it was. Main thread.
class vl_CDrawnSampleMeasures {
public:
    // measures: the sample's measures to compute (thing attributes of the sample), in order.
    static std::unique_ptr<vl_CDrawnSampleMeasures> Make(vl_CSamplerModel& sampler,
                                                         const std::vector<vl_CAttributeReference>& measures);
    ~vl_CDrawnSampleMeasures();
    vl_CDrawnSampleMeasures(const vl_CDrawnSampleMeasures&) = delete;
    vl_CDrawnSampleMeasures& operator=(const vl_CDrawnSampleMeasures&) = delete;

    // Draws one sample (vl_CSamplerModel::DrawCases) into drawn; its measures join those
    // TakeValues hands over. False, with nothing drawn, where the sampler would not draw
    // the sample at once.
    bool Draw(std::vector<int32_t>& drawn);
    // Appends to values the measures of every sample drawn since the last call, sample
    // after sample, each in the order of the measures. The samples are measured a block
    // at a time, which lets the means of a block add up side by side.
    void TakeValues(std::vector<vl_CDataElement>& values);

private:
    struct SImpl;
    explicit vl_CDrawnSampleMeasures(std::unique_ptr<SImpl> impl);
    std::unique_ptr<SImpl> mImpl;
};

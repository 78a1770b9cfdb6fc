// vl_CBoxPlot: the quartiles, whiskers and outliers of each cell, and the selection of
// the cases behind a part of a box.
#pragma once

#include "vl_CCellPlot.h"

namespace vl_UAnalysis {
class CTestEachValueFunc;
}

// A box from the first to the third quartile split at the median, whiskers out to the
// most extreme values within 1.5 interquartile ranges of the box, and the values beyond
// those fences drawn one by one. The percent engine keeps each cell's values sorted and
// gives the quartiles by the program's percentile rule. A descriptive statistics plot goes
// beside it. Layer 'plbx': empty.
class vl_CBoxPlot : public vl_CCellPlot {
public:
    static constexpr qel_FourCC kClassID = kPlotKindBox;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CBoxPlot, vl_CCellPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The parts of a box, as the selection operations number them.
    enum EPart : int32_t {
        kSecondQuartile = 1, // first quartile to median
        kThirdQuartile = 2,  // median to third quartile
        kLowerWhisker = 3,   // lower whisker end to first quartile
        kUpperWhisker = 4,   // third quartile to upper whisker end
        kPoint = 5           // one case, given by its index
    };

    using vl_CCellPlot::vl_CCellPlot;
    static std::unique_ptr<vl_CPlot> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    // The base answer, and some attribute reference of the engine is not empty.
    bool IsReady() override;
    qel_FourCC GetCompanionPlotKind() const override { return kPlotKindDescriptive; }
    // The base's, then the point-size operand (outliers are points) joins the list.
    void SetOperandList(vl_COperandList* list) override;

    // The quantile p of the cell's values; NaN for an empty cell or without an active node.
    virtual double GetQuantile(int32_t cell, double p);
    // The largest value at most Q3 + 1.5 IQR when it lies above Q3; else NaN (no whisker).
    virtual double GetUpperWhiskerEnd(int32_t cell);
    // The smallest value at least Q1 - 1.5 IQR when it lies below Q1; else NaN.
    virtual double GetLowerWhiskerEnd(int32_t cell);
    // Parts 1 to 4: the selection becomes the cell's cases in the part's range, ends
    // included, that were not selected before. Part 5: the case is selected. Any other
    // part uses the range 0 to 0.
    virtual void SelectPart(int32_t cell, int32_t part, int32_t caseIndex);
    // Whether a selected case of the cell lies in the part's range narrowed by 0.1 % of
    // its width at its inner ends, so that a value on a quartile or the median counts for
    // neither neighbour; part 5: whether the case is selected.
    virtual bool IsPartSelected(int32_t cell, int32_t part, int32_t caseIndex);
    // Parts 1 to 4: inverts the cases strictly inside the range and selects those on an
    // end; part 5: inverts the case.
    virtual void TogglePartSelection(int32_t cell, int32_t part, int32_t caseIndex);
    // The cell's values strictly outside the fences Q1 - 1.5 IQR and Q3 + 1.5 IQR, in
    // ascending order.
    virtual void DoToEachOutlier(int32_t cell, vl_UAnalysis::CDoToEachValueFunc& func);
    // The values strictly outside the whisker ends (the quartile where a whisker is
    // missing) until the test answers true; that value's case, else -1.
    virtual int32_t DoToEachValueBeyondWhiskers(int32_t cell, vl_UAnalysis::CTestEachValueFunc& test);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    // The end of the upper or lower whisker; NaN without one.
    double GetWhiskerEnd(int32_t cell, bool upper);
    // The range of a part, from the table of parts; 0 to 0 for another part.
    void GetPartRange(int32_t cell, int32_t part, double& low, double& high);
};

// vl_CNtigramAnalysisEngine: the distribution behind the n-tigram plot: the sorted values
// of each cell divided into k groups that hold equal numbers of cases, with quantile
// boundaries and density heights.
#pragma once

#include "vl_CDistributionAE.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CIndexSet;
class vl_COperand;

// Group j of a cell spans boundary j to boundary j + 1, the quantiles j/k and (j+1)/k of
// the cell's values by the percentile position rule; every group holds N/k cases (a case
// on a boundary is split between the two groups in proportion), so every bar has the same
// area and its height is (N/k) / width. The engine's k is the operand "numBins" (owned by
// the engine, accepting finite numbers only; the plot lists it for its formulas); k is
// lowered to the smallest number of cases in a cell, and each cell lowers its own k to its
// number of values when it computes.
//
// Sends 'Aech' (the group count was set, a layer was read) and passes on every code it
// receives. Main thread only.
//
// Layer 'annt': the number of cells (int32), then each cell's k (int32).
class vl_CNtigramAnalysisEngine : public vl_CDistributionAE {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("annt");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CNtigramAnalysisEngine, vl_CDistributionAE>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    // The operand's texts: string list 520, items 4 and 5 ("numBins"); its operand id.
    static constexpr int16_t kOperandNameList = vl_UResourceIDs::kOperandNamesList;
    static constexpr int32_t kGroupCountOperandID = 0x2009;
    static constexpr int32_t kDefaultGroupCount = 5;

    // The walks over the groups of the cells: (cell, group, lower, upper, height, selected
    // height).
    class DoToOneNtigramBinFunc {
    public:
        virtual ~DoToOneNtigramBinFunc() = default;
        virtual void operator()(int32_t cell, int32_t group, double lower, double upper, double height,
                                double selectedHeight) = 0;
    };
    class TestOneNtigramBinFunc {
    public:
        virtual ~TestOneNtigramBinFunc() = default;
        virtual bool operator()(int32_t cell, int32_t group, double lower, double upper, double height,
                                double selectedHeight) = 0;
    };

    // One cell of 5 groups; the operand at 5.
    explicit vl_CNtigramAnalysisEngine(Owner owner);
    ~vl_CNtigramAnalysisEngine() override;
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    // Role 0: the smallest first and the largest last boundary over the cells (+infinity
    // and -infinity without any); role 1: 0 to the largest finite height (0 without one).
    // allIntegers is false for every role; other roles leave the bounds as they are.
    void GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers) override;
    // 'NVvc' (the operand changed): SetGroupCount with its value; then the base behaviour.
    void ReceiveNotification(qel_CNotification& notification) override;

    // Which 1: the cell's boundary of the group's record, 2: of the next record; missing
    // (NaN) for any other value and outside the cells. Does not bring the groups up to date.
    double GetBinBoundary(int32_t cell, int32_t group, int32_t which) override;
    // The cell's number of values divided by GetGroupCount (the engine's k, not the cell's);
    // 0 outside the cells. Does not bring the groups up to date.
    double GetBinCount(int32_t cell, int32_t group) override;

    // The operand's value as an integer (truncated, held to the 32-bit range; 0 for none).
    virtual int32_t GetGroupCount();
    // Edge 1 (the group's lower boundary): one group more when x lies above it, one fewer
    // below; edge 2 (its upper boundary): one more below, one fewer above.
    virtual void DragGroupBoundary(int32_t cell, int32_t* group, int32_t edge, double x);
    virtual void DoToEachBin(vl_CDoToEachDistBinFunc& func);
    // The first group the test accepts; -1, -1 and false when none does.
    virtual bool FindBin(int32_t* cell, int32_t* group, vl_CTestDistBinFunc& test);
    // Adds (removes) the cases that start in the group of the cell to (from) the node's
    // selection; a case on a boundary belongs to the group it starts in. Does not bring the
    // groups up to date; a cell outside the engine changes nothing.
    virtual void SelectCasesInGroup(int32_t cell, int32_t group);
    virtual void DeselectCasesInGroup(int32_t cell, int32_t group);
    // Collects each cell's finite values and computes its groups. Hides the univariate
    // engine's count of values (vl_CUnivariateAE::CountValues).
    virtual void CountValues();
    // k lowered to the smallest number of cases in a cell and raised to 1 is given to the
    // cells and the operand; the groups become stale and 'Aech' is sent. Nothing when the
    // first cell has k groups already.
    virtual void SetGroupCount(int32_t k);

    void CollectCasesInGroup(int32_t cell, int32_t group, qel_CIndexSet& cases);
    // SetGroupCount (GetGroupCount + delta), held to the 32-bit range.
    void ChangeGroupCount(int32_t delta);
    // Unless the value axis is locked: SetGroupCount (5).
    void ResetGroupCount();
    vl_COperand& GetGroupCountOperand();
    // The number of cells and a cell's own k (0 outside), without bringing them up to date.
    int32_t GetNtigramCellCount() const;
    int32_t GetCellGroupCount(int32_t cell) const;
    // The walks of DoToEachBin and FindBin with the engine's own functors.
    void DoToEachGroup(DoToOneNtigramBinFunc& func);
    bool FindGroup(int32_t* cell, int32_t* group, TestOneNtigramBinFunc& test);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // The operand at 5, the cells as stored (their groups are made when they compute),
    // the operand at the first cell's k; 'Aech'. A cell count beyond the layer's bytes
    // throws qel_XFormatError before anything is made.
    void ReadLayer(qel_CReadStream& stream);

protected:
    void ComputeDistribution() override;

private:
    struct SImpl;

    void SetCellCount(int32_t n);
    template <class F>
    void ChangeSelectionInGroup(int32_t cell, int32_t group, F change);

    std::unique_ptr<SImpl> mImpl;
};

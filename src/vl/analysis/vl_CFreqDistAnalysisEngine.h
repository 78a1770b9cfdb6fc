// vl_CFreqDistAnalysisEngine: the frequency distribution behind the histogram: one grid of
// equal-width bins for every cell, chosen automatically until its width and alignment are
// set, and then only moved by whole widths to cover the data.
#pragma once

#include "vl_CDistributionAE.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CIndexSet;
class vl_COperand;
struct vl_SValueRange;

// Bin k of the grid is [alignment + k·width, alignment + (k+1)·width), k = 0 ... binCount
// - 1; a value on a boundary belongs to the upper bin, and values outside the grid are not
// counted. Width and alignment are the engine's operands "binWidth" and
// "binAlignmentPosition" (owned by the engine; the plot lists them so that its formulas
// can use them by name); each accepts finite numbers only. A width that is not a finite
// number above 0 is never used: asking for the width, or computing the bins, chooses a
// grid automatically instead.
//
// Heights by the height scale: 0 the count, 1 the density count / (n·width), 2 the
// relative frequency count / n, 3 the percentage 100·count / n, with n the number of
// values in the cell's bins (no number for scales 1 to 3 in a cell without values).
//
// Sends 'Aech' (the bins changed: alignment or width set, a drag, an operand changed,
// after reading with a node), 'NBch' (the bins were rebuilt with another count), 'HSsc'
// (the height scale changed), and passes on every code it receives. Main thread only.
//
// Layer 'anfd', 22 bytes: alignment and width (doubles), the bin count (int32), the height
// scale for older readers (2 in place of 3) and the height scale (int8 each).
class vl_CFreqDistAnalysisEngine : public vl_CDistributionAE {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("anfd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CFreqDistAnalysisEngine, vl_CDistributionAE>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    // The operands' texts: string list 520, items 0 and 1 ("binWidth"), 2 and 3
    // ("binAlignmentPosition"); their operand ids.
    static constexpr int16_t kOperandNameList = vl_UResourceIDs::kOperandNamesList;
    static constexpr int32_t kWidthOperandID = 0x2007;
    static constexpr int32_t kAlignmentOperandID = 0x2008;
    static constexpr int32_t kDefaultBinCount = 10;

    // Alignment 0, width 1, 10 bins, no grid chosen yet, height scale 0 (frequency).
    explicit vl_CFreqDistAnalysisEngine(Owner owner);
    ~vl_CFreqDistAnalysisEngine() override;
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    // The layers, then the bins are rebuilt with the stored count (automatic binning when
    // it lies outside 1 ... 1000), counted, and 'Aech' sent when there is a node.
    void Read(qel_CReadStream& stream) override;
    // The base behaviour; without a grid chosen yet, automatic binning.
    void SetAttributes(const std::vector<SAttributeEntry>& entries) override;
    // With the role-0 attribute in the node: the alignment takes the attribute's unit, the
    // width the same unit or, for a date-and-time unit, days. Announces nothing.
    void AttributesChanged() override;
    // Role 0 (values): the grid, whole when alignment and width are whole numbers. Role 1
    // (heights): from 0 to the largest height in the scale (not whole except frequency).
    // Other roles leave the outputs as they are.
    void GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers) override;
    // 'NVvc' (an operand changed): 'Aech'; then the base behaviour.
    void ReceiveNotification(qel_CNotification& notification) override;
    // The sum of the cell's bin counts; 0 for a cell outside the grid.
    int32_t GetCellCaseCount(int32_t cell) override;

    // Which 1: the lower boundary, 2: the upper; any other: the alignment. Same for every
    // cell.
    double GetBinBoundary(int32_t cell, int32_t bin, int32_t which) override;
    // 0 for a cell or bin outside the grid.
    double GetBinCount(int32_t cell, int32_t bin) override;

    virtual double GetBinAlignment();
    // A width that is 0 or below runs automatic binning first (NaN is returned as it is).
    virtual double GetBinWidth();
    // Sets the operand, recounts into the grid and sends 'Aech'; the grid counts as chosen.
    // A value that is not a finite number (for the width: not above 0) is refused and
    // changes nothing.
    virtual void SetBinAlignment(double x);
    virtual void SetBinWidth(double x);
    // Moves boundary `edge` (1 lower, 2 upper) of bin *bin to x: the bin's other boundary
    // stays as the anchor, the width becomes the distance to x, and the grid covers the
    // data (more than 1000 bins widen to fit in 1000). *bin becomes the bin whose lower
    // boundary the anchor is, at most the last bin. Nothing changes for another edge, a
    // width not above 0 or beyond the spread + 1, or an anchor more than 2^31 widths from
    // the data.
    virtual void DragBinBoundary(int32_t* bin, int32_t edge, double x);
    // Every bin of every cell, in order.
    virtual void DoToEachBin(vl_CDoToEachDistBinFunc& func);
    // The first bin the test accepts; -1, -1 and false when none does.
    virtual bool FindBin(int32_t* cell, int32_t* bin, vl_CTestDistBinFunc& test);
    // Adds, removes or toggles the cases whose values fall in the bin of the cell in the
    // node's selection (one SetSelection).
    virtual void SelectCasesInBin(int32_t cell, int32_t bin);
    virtual void DeselectCasesInBin(int32_t cell, int32_t bin);
    virtual void ToggleCasesInBin(int32_t cell, int32_t bin);
    // Removes every cell; the grid settings stay.
    virtual void ClearBins();
    // Counts the values into the current grid (counts and selected counts). Hides the
    // univariate engine's count of values (vl_CUnivariateAE::CountValues).
    virtual void CountValues();

    // Adds the cases of the bin's values to the caller's set.
    void CollectCasesInBin(int32_t cell, int32_t bin, qel_CIndexSet& cases);
    int32_t GetHeightScale() const;
    // A different value is stored and announced with 'HSsc'.
    void SetHeightScale(int32_t scale);
    vl_COperand& GetAlignmentOperand();
    vl_COperand& GetWidthOperand();
    // The bins of every cell rebuilt with count bins (a double, truncated), announced with
    // 'NBch'; nothing when the first cell has that many already. A count that is not a
    // number or lies outside 1 ... 1000 runs automatic binning instead.
    void SetBinCount(double count);
    int32_t GetBinCountSetting() const;
    // Unless the value axis is locked: 10 bins (1 for data with one value), then automatic
    // binning.
    void ResetBins();
    // Chooses the grid for the data (nothing without cases or values).
    void AutoBin();
    bool AreBinsDefined() const;
    // The number of cells (without bringing them up to date).
    int32_t GetBinCellCount() const;

    int32_t GetLayerSize() const { return 22; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void ComputeDistribution() override;

private:
    struct SImpl;

    double Alignment() const;
    double Width() const;
    void StoreAlignment(double x);
    void StoreWidth(double x);
    void AutoBin(const vl_SValueRange& range);
    void BuildBins(int32_t count);
    void SetCellCount(int32_t n);
    vl_SValueRange ValueRange();
    double Height(int32_t count, int32_t total) const;
    template <class F>
    void WalkBins(F f);
    template <class F>
    void ChangeSelectionInBin(int32_t cell, int32_t bin, F change);

    std::unique_ptr<SImpl> mImpl;
};

// vl_CPercentAnalysisEngine: the sorted values of each cell, with percentiles, percentile
// ranks, normal scores and selection by value range.
#pragma once

#include "vl_CCellAnalysisEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

// One value of a cell.
struct vl_SPercentValue {
    int32_t caseIndex = 0;
    double value = 0.0;
    uint8_t selected = 0;
};

// The values of a cell, ascending after an update, with their sums; mean and standard
// deviation are NaN for an empty cell (the deviation also for one value).
struct vl_SPercentCell {
    std::vector<vl_SPercentValue> values;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    double mean;
    double standardDeviation;

    vl_SPercentCell();
};

// Keeps, per cell of the univariate engine, the finite values of the primary attribute in
// ascending order (the order of equal values is not defined). Every notification other
// than 'NSbg' and 'NSen' drops the cells; the next query rebuilds them. A query without an
// active node, or for a cell outside 0 ... GetCellCount - 1, gives the missing value, -1 or
// nothing. Percentiles follow the position rule of vl_SPercentilePosition (R's quantile
// type 2). Class id 'anpc', an empty layer. Main thread only.
class vl_CPercentAnalysisEngine : public vl_CUnivariateAE {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("anpc");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CPercentAnalysisEngine, vl_CUnivariateAE>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    explicit vl_CPercentAnalysisEngine(Owner owner);
    ~vl_CPercentAnalysisEngine() override;
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    void SetAttributes(const std::vector<SAttributeEntry>& entries) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // The primary engine's FindCategoryIf; -1 without one.
    int32_t FindCellIf(vl_UNominal::CTestCategoryFunc& test) override;
    // Cell by cell, each cell's values ascending.
    void DoToEachValue(vl_UAnalysis::CDoToEachValueFunc& func) override;

    // Selects exactly the unselected values of the cell in low ... high: every other case
    // of the node ends up deselected. One change batch of the node.
    virtual void SelectValuesInRange(int32_t cell, double low, double high);
    virtual bool IsAnySelectedValueInRange(int32_t cell, double low, double high);
    // Toggles the cases strictly inside the range and adds those on a bound.
    virtual void ToggleValuesInRange(int32_t cell, double low, double high);
    // Rebuilds the cells when they are stale.
    virtual void UpdateCells();

    // The number of cells after UpdateCells: the primary engine's categories, at least 1.
    int32_t GetCellCount();
    void DoToEachValueInCell(int32_t cell, vl_UAnalysis::CDoToEachValueFunc& func);
    // The case of the first value (ascending) the test accepts; -1 for none.
    int32_t FindValueInCell(int32_t cell, vl_UAnalysis::CTestEachValueFunc& test);
    // As FindValueInCell over the values below low or above high.
    int32_t FindValueOutsideRange(int32_t cell, double low, double high, vl_UAnalysis::CTestEachValueFunc& test);
    double GetValueAtOrAbove(int32_t cell, double v);
    double GetValueAtOrBelow(int32_t cell, double v);
    // The value at proportion p; NaN for an empty cell or a NaN p.
    double GetPercentile(int32_t cell, double p);
    // Count, sum and SS from the cell's running sums; minimum and maximum are left.
    void GetCellStats(int32_t cell, vl_SUnivariateStats& stats);
    // (value, 100 (r - 0.5) / n, cell, secondary cell, case, selected) for ranks r = 1 ... n.
    void DoToEachPercentileInCell(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func);
    void DoToEachPercentile(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    // The case of the first value the test (value, percentile, cell, 0, selected) accepts.
    int32_t FindPercentileInCell(int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test);
    int32_t FindPercentile(vl_UAnalysis::CTestEachPairedValueFunc& test);
    // As the percentiles, with the normal score z = quantile of (r - 0.5) / n.
    void DoToEachNormalScoreInCell(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func);
    void DoToEachNormalScore(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    int32_t FindNormalScoreInCell(int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test);
    int32_t FindNormalScore(vl_UAnalysis::CTestEachPairedValueFunc& test);
    // The normal scores of the lowest and highest rank; NaN for an empty cell.
    void GetNormalScoreRange(int32_t cell, double& lowest, double& highest);

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    void NodeChanged() override;
    void MarkCellsStale() { mCellsValid = false; }
    // The cells as they are; call UpdateCells first.
    const std::vector<vl_SPercentCell>& GetCells() const { return mCells; }
    // After RefreshBindings and UpdateCells, the cell; null without an active node or for
    // a cell outside the cells.
    const vl_SPercentCell* ActiveCell(int32_t cell);

private:
    // Walks the ranks of a cell with the score of each rank: the percentile or the normal
    // score.
    template <class FScore>
    void DoToEachRank(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func, FScore score);
    template <class FScore>
    int32_t FindRank(int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test, FScore score);
    // The first answer other than -1 over the cells in order.
    template <class FScore>
    int32_t FindRankInAnyCell(vl_UAnalysis::CTestEachPairedValueFunc& test, FScore score);

    std::vector<vl_SPercentCell> mCells;
    bool mCellsValid = false;
};

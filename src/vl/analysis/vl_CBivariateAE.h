// vl_CBivariateAE: pairs of numeric values (x attributes against y attributes, split by
// a categorical legend): their sums, fitted lines, residuals and hit tests.
#pragma once

#include "vl_CAnalysisEngine.h"

#include <cstdint>
#include <memory>

class vl_CFormula;

// The engine of scatter plots and of the tests and estimates of correlation and slope.
// The x attributes are role 0, the y attributes role 1 (one or more each), the categorical
// legend role 2 (its categories come from a nominal engine, the split engine) and a
// numeric legend role 4 (a pair counts only where that value is finite).
//
// Cells: with nX and nY the slot counts of roles 0 and 1 and k the larger of 1 and the
// split engine's category count, cell ((i nY) + j) k + g is the pair (x slot i, y slot j)
// in legend category g; p = i nY + j is the pair number. Without a split engine every case
// is in category 0.
//
// The fitted lines, the ranges of roles 0 and 1 and the residual ranges about a straight
// line are kept until the node, the split engine, the attributes or the origin lock change
// (any notification the engine hears); every other operation walks the pairs anew. Walks
// skip cases whose x or y (or numeric legend) is missing, not a number or infinite and
// cases outside every legend category. Without an active node, or with (0, 0) or (1, 0) unbound, walks visit nothing.
//
// The split engine is not owned. The engine listens to it for 'Aech' and 'NMcc' (passed on
// to its own receivers) and lets go of it, announcing 'Aech', when it is destroyed.
// Reading the engine ends with 'Aech', so that its plot recomputes. Otherwise it sends
// what the base sends. Main thread only.
//
// Layer 'anbv': lockedToOrigin, one byte (0 or 1).
class vl_CBivariateAE : public vl_CAnalysisEngine {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("anbv");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CBivariateAE, vl_CAnalysisEngine>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    explicit vl_CBivariateAE(Owner owner);
    ~vl_CBivariateAE() override;
    // The archiver's creator.
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    // The layers, then 'Aech'.
    void Read(qel_CReadStream& stream) override;

    // Role 2 takes the split engine (null clears it) and listens to it; other roles store
    // nothing. Neither invalidates nor announces.
    void SetCategoryEngine(int32_t role, vl_CNominalAnalysisEngine* engine) override;
    // Roles 0 and 1: the range of the x (or y) values of every pair; minimum starts at the
    // largest double and maximum at its negative (so without pairs minimum stays above
    // maximum) and allIntegers at true, false once a value is not an integer. Role 4 as the
    // base. Other roles leave the outputs as they are.
    void GetRange(int32_t role, double& minimum, double& maximum, bool& allIntegers) override;
    // The base test, and (0, 0) and (1, 0) are both bound.
    bool HasActiveNode() override;
    // The split engine has categories, or role 0 or role 1 holds more than one slot.
    bool HasSecondarySplit() override;
    vl_CNominalAnalysisEngine* GetSecondaryEngine() const override;
    // The split engine's display position of the case's category (-1: none); 0 without a
    // split engine.
    int32_t GetCellOfCase(int32_t caseIndex) override;

    bool IsLockedToOrigin() const;
    // Announces nothing: the plot redraws itself.
    void ToggleLockedToOrigin();
    // The fitted lines are kept until the next of these (and a lock toggle or a new split
    // engine): a value change makes each line's walk over the pairs once, however many
    // views, residual plots and expressions ask for it.
    void Invalidate() override;
    void SetAttributes(const std::vector<SAttributeEntry>& entries) override;
    void PurgeMissingAttributes() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // 1 without a split engine, else the larger of 1 and its category count.
    int32_t GetSplitCountOrOne();
    // (the split engine's category count when it has categories, else 1) x nX x nY.
    int32_t GetCellCount();
    // The x slot i, y slot j, category g and pair number p of the cell. With no y slot the
    // cell is taken as if there were one.
    void DecomposeCell(int32_t cell, int32_t& i, int32_t& j, int32_t& g, int32_t& p);

    // Every pair of every cell, as (x, y, pair number, category, case, selected), pair by
    // pair in slot order, each pair category by category, each category in case order.
    void DoToEachPairedValue(vl_UAnalysis::CDoToEachPairedValueFunc& func);
    // The pairs of one cell, in case order.
    void DoToEachPairedValueInCell(int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func);
    // The sums over every pair of every cell (minimum and maximum are not set; Sxy is
    // missing without pairs).
    void ComputeStats(vl_SBivariateStats& stats);
    // Syy over every pair; missing without pairs.
    double GetTotalSumOfSquares();
    double GetCellTotalSumOfSquares(int32_t cell);
    // The sum of (slope x + intercept - y)^2 over every pair; missing without pairs.
    double GetSumSquaredResiduals(double slope, double intercept);
    double GetCellSumSquaredResiduals(int32_t cell, double slope, double intercept);
    // The cell's least-squares line (through the origin when locked, intercept 0); both
    // missing for fewer than 2 pairs. All x equal give the infinite or NaN slope the
    // division gives.
    virtual void GetLeastSquaresLine(int32_t cell, double& slope, double& intercept);
    // The cell's median-median line; both missing when the node has at most 2 cases or the
    // cell at most 2 pairs. Kept as the least-squares line is.
    void GetMedianMedianLine(int32_t cell, double& slope, double& intercept);

    // The residual walks measure y against the plotted function of the formula (evaluated
    // with the x and y units) when one is given, else against the line (slope,
    // intercept); they visit the pairs of the cell only. The evaluation mode is chosen at
    // the first pair and kept for the walk.
    //
    // (residual, pair number, category, case, selected) for each pair of the cell.
    void PassResiduals(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit, uint16_t yUnit,
                       int32_t cell, vl_UAnalysis::CDoToEachValueFunc& func);
    // (x, residual, pair number, category, case, selected) for each pair of the cell.
    void PassPairedResiduals(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit, uint16_t yUnit,
                             int32_t cell, vl_UAnalysis::CDoToEachPairedValueFunc& func);
    // The smallest and largest finite residual; without one, minimum stays at the largest
    // double and maximum at its negative.
    void GetResidualRange(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit, uint16_t yUnit,
                          int32_t cell, double& minimum, double& maximum);
    // The first case of the cell, in case order, for which the test accepts (x, residual,
    // case, pair number, selected); -1 when none does.
    int32_t FindResidual(double slope, double intercept, vl_CFormula* formula, uint16_t xUnit, uint16_t yUnit,
                         int32_t cell, vl_UAnalysis::CTestEachPairedValueFunc& test);
    // The first case, pair by pair, for which the test accepts (x, y, case, pair number,
    // selected); -1 when none does. The numeric legend is not consulted.
    int32_t FindPairedValue(vl_UAnalysis::CTestEachPairedValueFunc& test);
    // The number of pairs over every cell.
    virtual int32_t CountValidPairs();

    int32_t GetLayerSize() const { return 1; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void NotifierDying(qel_MNotifier* notifier) override;
    // The legend's split engine.
    void LetCategoryEnginesHearFirst(qel_CNotification& notification) override;
    // Without a split engine, or with one that sorts no case, every case is in category 0.
    bool HasOneCell(int32_t& cell) override;

private:
    // Whether the line may come from running sums (one x and one y attribute, no numeric
    // legend, not through the origin).
    bool KeepsRunningSums();
    // The cell's least-squares line from the running sums, made first where there are none
    // and brought up to the noted changes; false (the sums dropped) where they do not serve
    // or are unreliable, and the line must come from every pair.
    bool RunningLine(int32_t cell, double& slope, double& intercept);
    // The running sums, made first where there are none, and the kept pairs brought up to
    // the noted changes; false (everything dropped) where they do not serve.
    bool UpdateRunningSums();
    // Whether the pairs kept with the running sums are there and now brought up to the noted
    // changes: every usable pair of the node by case, with its category, the pairs the walks
    // visit. Not made here: only an engine asked for a line keeps them.
    bool HasCurrentPairs();
    // f(x, y, pair number, category, case, selected) for the kept pairs of the cell in
    // case order, the visits of DoToEachPairedValueInCell; false (nothing visited) without
    // current kept pairs.
    // Whether the kept pairs, brought up to the noted changes, serve a walk of the cell
    // (HasCurrentPairs); then g and p are its category and pair number, and any is false
    // for a cell past the first pair's, which has none.
    bool KeptPairsServeCell(int32_t cell, int32_t& g, int32_t& p, bool& any);
    template <class F>
    bool ForEachKeptPairInCell(int32_t cell, F f);
    // PassPairedResiduals over the kept pairs about a straight line, in blocks of
    // consecutive cases (func's OnBlock); false (nothing visited) without current kept
    // pairs.
    bool PassKeptPairedResiduals(double slope, double intercept, int32_t cell,
                                 vl_UAnalysis::CDoToEachPairedValueFunc& func);

    struct SImpl;
    // DoToEachPairedValue and DoToEachPairedValueInCell for the engine's own sums: the same
    // pairs in the same order, a block at a time.
    void DoToEachBlockOfPairs(vl_UAnalysis::CDoToEachBlockOfPairsFunc& func);
    void DoToEachBlockOfPairsInCell(int32_t cell, vl_UAnalysis::CDoToEachBlockOfPairsFunc& func);
    // visit(category, pair, x, y) for every cell in order (x attributes, then y attributes,
    // then categories; the pair counts the x and y attributes), or for the one cell, when
    // the engine has an active node and, for the one cell, both slots are bound.
    template <class FVisit>
    void ForEachPairCell(FVisit visit);
    template <class FVisit>
    void ForPairCell(int32_t cell, FVisit visit);
    // ComputeStats over the cell's pairs.
    void ComputeCellStats(int32_t cell, vl_SBivariateStats& stats);
    // The hit-test walk: pair by pair, test(x, y, pair, category, case, selected) for the
    // cases whose x and y are finite and whose category is not -1, until it answers true.
    template <class F>
    int32_t FindInPairs(F test);
    bool IsBoundSlot(int32_t role, int32_t index) const;

    std::unique_ptr<SImpl> mImpl;
};

// vl_UAnalysis: the notification codes of the analysis engines, the functor interfaces
// their iterations call, and the shared sum of squared deviations.
#pragma once

#include "qel_FourCharCode.h"
#include "vl_SUnivariateStats.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

class qel_CIndexSet;
class vl_CDataElement;

// An engine's attributes or results changed.
inline constexpr qel_FourCC kNotifyEngineChanged = qel_FourChar("Aech");
// A nominal engine's categories or their order changed.
inline constexpr qel_FourCC kNotifyNominalCategoriesChanged = qel_FourChar("NMcc");

// Roles of the attribute slots, as the engines use them.
inline constexpr int32_t kRolePrimary = 0;
inline constexpr int32_t kRoleSecond = 1;
inline constexpr int32_t kRoleLegend = 2;
inline constexpr int32_t kRoleLayer = 3;
inline constexpr int32_t kRoleNumericLegend = 4;

// The functors are abstract classes with one call operation; the engines call them while
// they walk cases, values or cells and never keep them. "selected" is whether the case is
// in the node's selection.
namespace vl_UAnalysis {

// Decides which cases a case walk visits; this base accepts every case.
class CCellComparator {
public:
    virtual ~CCellComparator() = default;
    virtual bool Accepts(int32_t caseIndex) const;
};

// Receives the values of a list of attributes, case by case. SetUnits is called once before
// the first case with the unit of each attribute (0 for an unbound one); this base keeps
// them in mUnits.
class CDoToEachCaseFunc {
public:
    virtual ~CDoToEachCaseFunc() = default;
    virtual void SetUnits(const std::vector<uint16_t>& units) { mUnits = units; }
    virtual void operator()(const std::vector<vl_CDataElement>& values, int32_t caseIndex, bool selected) = 0;

protected:
    std::vector<uint16_t> mUnits;
};

class CSelectionWalk;

// The pairs a walk visits over a block of cases, in case order: (x[k], y[k]) of case
// caseIndices[k], all with the pair number extra and in cell, for k < count.
struct SPairedValueBlock {
    const double* x = nullptr;
    const double* y = nullptr;
    const int32_t* caseIndices = nullptr;
    int32_t extra = 0;
    int32_t cell = 0;
    int32_t count = 0;
};

// The walks that gather their pairs in blocks hand each block to OnBlock, which by default
// passes each pair to the call operation in order, selected as the walk's selection says.
// A functor that needs neither case nor selection overrides OnBlock to take the block in
// one call; the call operation must still give the same result for the walks that go pair
// by pair.
class CDoToEachPairedValueFunc {
public:
    virtual ~CDoToEachPairedValueFunc() = default;
    virtual void operator()(double x, double y, int32_t extra, int32_t cell, int32_t caseIndex, bool selected) = 0;
    virtual void OnBlock(const SPairedValueBlock& block, CSelectionWalk& selection);
};

// Receives the pairs of a walk a block at a time, for the engines' own sums and ranges,
// which need neither case, cell nor selection: x[k] and y[k] for k < count, in walk order.
// A block is never empty.
class CDoToEachBlockOfPairsFunc {
public:
    virtual ~CDoToEachBlockOfPairsFunc() = default;
    virtual void operator()(const double* x, const double* y, int32_t count) = 0;
};

// A test over pairs; true stops the search. The two indices are the caller's to choose.
class CTestEachPairedValueFunc {
public:
    virtual ~CTestEachPairedValueFunc() = default;
    virtual bool operator()(double x, double y, int32_t first, int32_t second, bool selected) = 0;
};

// The values a walk visits over a block of consecutive cases, in case order: values[k] of
// case caseIndices[k], in cells[k] and secondaryCells[k], for k < count.
struct SValueBlock {
    const double* values = nullptr;
    const int32_t* cells = nullptr;
    const int32_t* secondaryCells = nullptr;
    const int32_t* caseIndices = nullptr;
    int32_t count = 0;
};

// The walks that gather their values in blocks hand each block to OnBlock, which by
// default passes each value to the call operation in order, selected as the walk's
// selection says. A functor that needs neither case nor selection overrides OnBlock to
// take the block in one call; the call operation must still give the same result for the
// walks that go value by value.
class CDoToEachValueFunc {
public:
    virtual ~CDoToEachValueFunc() = default;
    virtual void operator()(double x, int32_t cell, int32_t secondaryCell, int32_t caseIndex, bool selected) = 0;
    virtual void OnBlock(const SValueBlock& block, CSelectionWalk& selection);
};

// A test over values; true stops the search.
class CTestEachValueFunc {
public:
    virtual ~CTestEachValueFunc() = default;
    virtual bool operator()(double x, int32_t cell, int32_t secondaryCell, int32_t caseIndex, bool selected) = 0;
};

// The sum of squared deviations of the values from mean (the corrected two-pass form of
// vl_SUnivariateStats.h); 0 for no values.
inline double SumSquaredDeviations(std::span<const double> values, double mean)
{
    return ::SumSquaredDeviations(values, mean);
}

// Whether case indices are in a selection, for walks that ask case after case: the runs of
// the set are copied when the walk begins (a functor that changes the node's selection
// during the walk changes nothing here), and indices asked in increasing order cost O(1)
// each instead of a search over the runs. An index below the one asked before starts
// from the first run again, so any order gives the right answer. A null set holds nothing.
class CSelectionWalk {
public:
    explicit CSelectionWalk(const qel_CIndexSet* selection);

    bool Contains(int32_t caseIndex)
    {
        if (caseIndex < mLastAsked)
            mRun = 0;
        mLastAsked = caseIndex;
        while (mRun < mRuns.size() && caseIndex >= mRuns[mRun].end)
            ++mRun;
        return mRun < mRuns.size() && caseIndex >= mRuns[mRun].start;
    }

private:
    struct SSpan {
        int64_t start;
        int64_t end;
    };
    std::vector<SSpan> mRuns;
    size_t mRun = 0;
    int64_t mLastAsked = INT64_MIN;
};

// A value the engines use: neither NaN nor infinite.
inline bool IsUsable(double x)
{
    return std::isfinite(x);
}

// The whole part of a position among n values, kept within 1 ... n (a position outside
// that range, or NaN, gives the nearest end, NaN gives 0). n must be positive.
int32_t ClampPosition(double position, int32_t n);

} // namespace vl_UAnalysis

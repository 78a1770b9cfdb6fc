/*
 * Gives the functor interfaces their default behaviour: a block is unpacked into one call per
 * value or pair, each with its selected flag looked up in a CSelectionWalk built from the
 * selection's runs.
 */
#include "vl_UAnalysis.h"

#include "qel_CIndexSet.h"

#include <cmath>

namespace vl_UAnalysis {

bool CCellComparator::Accepts(int32_t /*caseIndex*/) const
{
    return true;
}

CSelectionWalk::CSelectionWalk(const qel_CIndexSet* selection)
{
    if (selection == nullptr)
        return;
    qel_CIndexSet::CRunIterator runs(*selection);
    // The end is exclusive and summed in 64 bits, so a run reaching the top of int32 cannot
    // overflow.
    for (qel_CIndexSet::SRun run = runs.First(); runs.IsValid(); run = runs.Next())
        mRuns.push_back({run.start, static_cast<int64_t>(run.start) + run.count});
}

void CDoToEachValueFunc::OnBlock(const SValueBlock& block, CSelectionWalk& selection)
{
    for (int32_t k = 0; k < block.count; ++k) {
        const int32_t i = block.caseIndices[k];
        (*this)(block.values[k], block.cells[k], block.secondaryCells[k], i, selection.Contains(i));
    }
}

void CDoToEachPairedValueFunc::OnBlock(const SPairedValueBlock& block, CSelectionWalk& selection)
{
    for (int32_t k = 0; k < block.count; ++k) {
        const int32_t i = block.caseIndices[k];
        (*this)(block.x[k], block.y[k], block.extra, block.cell, i, selection.Contains(i));
    }
}

int32_t ClampPosition(double position, int32_t n)
{
    // Compared as doubles before the conversion, so that no position outside the int32
    // range is ever converted.
    if (std::isnan(position))
        return 0;
    // NaN has to be handled before this, since it fails both comparisons and would reach the cast.
    // With n = 10, 0.4 gives 1, 3.7 gives 3 and 12 gives 10.
    if (position < 1.0)
        return 1;
    if (position > static_cast<double>(n))
        return n;
    return static_cast<int32_t>(position);
}

} // namespace vl_UAnalysis

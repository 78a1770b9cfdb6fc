#include "vl_CAnalysisCursor.h"

#include "vl_CCaseDataNode.h"
#include "vl_CCaseIterator.h"

#include <limits>

vl_CAnalysisCursor::vl_CAnalysisCursor(const vl_CCaseDataNode& node, const vl_CAttributeReference& reference)
    : mNode(node), mReference(reference)
{
    mUnit = node.GetUnit(reference);
    mComplete = node.IsComplete() && node.IsAttributeComplete(reference);
    mIterator = node.NewCaseIterator(reference);
    if (mIterator && mIterator->GetCount() != node.GetCaseCount())
        mIterator.reset();
}

vl_CAnalysisCursor::~vl_CAnalysisCursor() = default;

int32_t vl_CAnalysisCursor::CaseCount() const
{
    return mNode.GetCaseCount();
}

bool vl_CAnalysisCursor::NodeHasValue(int32_t i) const
{
    return mNode.HasValue(i, mReference);
}

bool vl_CAnalysisCursor::Seek(int32_t i)
{
    if (!mIterator)
        return false;
    if (!mIterator->IsPositioned())
        mIterator->First();
    while (!mIterator->IsDone() && mIterator->GetIndex() < i)
        mIterator->Next();
    return !mIterator->IsDone() && mIterator->GetIndex() == i;
}

double vl_CAnalysisCursor::NumberAt(int32_t i)
{
    if (!Seek(i))
        return mNode.GetNumber(i, mReference);
    // Without a unit the node's numbers are the values as stored; converting into "no
    // unit" would lose values that carry one.
    return mUnit == 0 ? mIterator->GetReal() : mIterator->GetRealInUnit(mUnit);
}

double vl_CAnalysisCursor::NumberOfCase(int32_t i) const
{
    return StandsOn(i) ? mNode.GetNumber(i, mReference) : std::numeric_limits<double>::quiet_NaN();
}

void vl_CAnalysisCursor::ValueAt(int32_t i, vl_CDataElement& value)
{
    if (Seek(i))
        mIterator->GetValue(value);
    else
        mNode.GetValue(i, mReference, value, kUnitModeAsStored);
}

const double* vl_CAnalysisCursor::ViewNumbers(int32_t first, int32_t count)
{
    if (!mIterator || !mComplete)
        return nullptr;
    if (!mIterator->IsPositioned())
        mIterator->First();
    if (mIterator->IsDone() || mIterator->GetIndex() != first)
        return nullptr;
    return mIterator->ViewReals(count, mUnit);
}

void vl_CAnalysisCursor::ReadNumbers(int32_t first, int32_t count, double* out)
{
    int32_t k = 0;
    if (mIterator) {
        if (!mIterator->IsPositioned())
            mIterator->First();
        // The iterator's positions are the case indices: when it stands on the first case
        // asked, the block is read without the search of Seek and a call per value.
        if (!mIterator->IsDone() && mIterator->GetIndex() == first) {
            k = std::max(mIterator->ReadReals(out, count, mUnit), 0);
            if (!mComplete) {
                for (int32_t j = 0; j < k; ++j) {
                    if (!NodeHasValue(first + j))
                        out[j] = std::numeric_limits<double>::quiet_NaN();
                }
            }
        }
    }
    // Without an iterator, or past its end, the node answers case by case.
    for (; k < count; ++k)
        out[k] = StandsOn(first + k) ? NumberAt(first + k) : std::numeric_limits<double>::quiet_NaN();
}

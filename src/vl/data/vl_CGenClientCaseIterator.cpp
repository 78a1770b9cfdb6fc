/*
 * Moves an index over the node's cases and asks the node for a value at each stop, keeping no
 * value between calls. A new iterator stands at no case, so First or Last comes before reading.
 * Both directions step over cases without a value of the attribute, and the type questions build a
 * fresh cell through Current and GetValue.
 */
#include "vl_CGenClientCaseIterator.h"

#include "vl_CCaseDataNode.h"

#include <algorithm>

vl_CGenClientCaseIterator::vl_CGenClientCaseIterator(const vl_CCaseDataNode& node,
                                                     const vl_CAttributeReference& attribute)
    : mNode(node), mAttribute(attribute)
{
}

bool vl_CGenClientCaseIterator::IsDone() const
{
    // Both ends count as done: -1 before First or after stepping back past case 0, and the case
    // count after the last case.
    return mIndex < 0 || mIndex >= mNode.GetCaseCount();
}

int32_t vl_CGenClientCaseIterator::GetCount() const
{
    // Counts the skipped cases too, so a full walk can make fewer stops than this number.
    return mNode.GetCaseCount();
}

bool vl_CGenClientCaseIterator::HasValueHere() const
{
    return mNode.HasValue(mIndex, mAttribute);
}

void vl_CGenClientCaseIterator::First()
{
    SetPositioned(true);
    mIndex = 0;
    if (!IsDone() && !HasValueHere())
        Next();
}

void vl_CGenClientCaseIterator::Last()
{
    SetPositioned(true);
    // A node without cases gives -1 here, which IsDone reports, so HasValueHere is not asked about
    // a case that does not exist.
    mIndex = GetCount() - 1;
    if (!IsDone() && !HasValueHere())
        Previous();
}

void vl_CGenClientCaseIterator::Next()
{
    do {
        // The step comes before the test, so the current case is left even when it has a value.
        // IsDone is tested first to keep HasValueHere within the node's cases.
        ++mIndex;
    } while (!IsDone() && !HasValueHere());
}

void vl_CGenClientCaseIterator::Previous()
{
    do {
        --mIndex;
    } while (!IsDone() && !HasValueHere());
}

vl_CDataElement vl_CGenClientCaseIterator::Current() const
{
    vl_CDataElement value;
    GetValue(value);
    return value;
}

bool vl_CGenClientCaseIterator::IsMissing() const
{
    return Current().IsEmpty();
}

bool vl_CGenClientCaseIterator::IsNumeric() const
{
    return Current().IsNumeric();
}

bool vl_CGenClientCaseIterator::IsString() const
{
    return Current().IsString();
}

bool vl_CGenClientCaseIterator::IsTypeSix() const
{
    return Current().IsType6();
}

bool vl_CGenClientCaseIterator::IsExternalPointer() const
{
    return Current().IsExternalObject();
}

bool vl_CGenClientCaseIterator::HasUnit() const
{
    return Current().HasUnit();
}

int32_t vl_CGenClientCaseIterator::ReadReals(double* out, int32_t count, uint16_t unit)
{
    // Each value read one by one costs a walk down the whole chain of nodes (count, slot,
    // number, unit at every node): a scatter plot of 10^5 cases spent most of an update so.
    if (unit == 0 && !IsDone()) {
        const int32_t n = std::min(count, mNode.GetCaseCount() - mIndex);
        // The index moves only after a successful block read, so on failure the base starts again
        // from the same case and refills the output.
        if (n > 0 && mNode.ReadPlainNumbers(mIndex, n, mAttribute, out)) {
            // Stops on the last case read so that Next makes the final step: from index 3 with n =
            // 4, this gives 6 and Next tries 7, skipping on if 7 has no value.
            mIndex += n - 1;
            Next();
            return n;
        }
    }
    return vl_CCaseIterator::ReadReals(out, count, unit);
}

double vl_CGenClientCaseIterator::GetReal() const
{
    return mNode.GetNumber(mIndex, mAttribute);
}

void vl_CGenClientCaseIterator::GetUnit(uint16_t& unit) const
{
    unit = Current().GetUnit();
}

double vl_CGenClientCaseIterator::GetRealInUnit(uint16_t unit) const
{
    return Current().GetRealInUnit(unit);
}

void vl_CGenClientCaseIterator::GetString(qel_CString& text) const
{
    Current().GetString(text);
}

void vl_CGenClientCaseIterator::GetValue(vl_CDataElement& value) const
{
    mNode.GetValue(mIndex, mAttribute, value, kUnitModeConvertible);
}

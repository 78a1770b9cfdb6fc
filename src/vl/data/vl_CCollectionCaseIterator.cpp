/*
 * Steps through case values in two ways: over one collection attribute, and over several
 * attributes of one node in step. In the first, a move changes mIndex and Settle then has the
 * attribute resolve that position into mCurrent, a column with an index in it; the value readers
 * use mCurrent alone, so a position with no column gives the missing answers. In the second, Mark
 * moves the kept iterators and sets their positioned flags for the case at mIndex. First or Last
 * must run before values are read, since construction neither resolves a position nor marks an
 * entry.
 */
#include "vl_CCollectionCaseIterator.h"

#include "vl_CCaseAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"

#include <limits>

// --- vl_CCollectionCaseIterator

vl_CCollectionCaseIterator::vl_CCollectionCaseIterator(const vl_CCollectionCaseAttribute& attribute)
    : mAttribute(attribute)
{
}

bool vl_CCollectionCaseIterator::IsDone() const
{
    return mIndex < 0 || mIndex >= GetCount();
}

int32_t vl_CCollectionCaseIterator::GetCount() const
{
    const vl_CCollectionOrder* order = mAttribute.GetOrder();
    return order != nullptr ? order->GetCount() : 0;
}

void vl_CCollectionCaseIterator::Settle()
{
    // Must follow a change of mIndex, or the readers would still answer for the former case. It
    // also runs when mIndex has passed an end, so ResolveCase is called with -1 or GetCount() too.
    mAttribute.ResolveCase(mIndex, mCurrent);
}

void vl_CCollectionCaseIterator::First()
{
    SetPositioned(true);
    mIndex = 0;
    Settle();
}

void vl_CCollectionCaseIterator::Last()
{
    SetPositioned(true);
    // With no cases this gives -1, which IsDone counts as done.
    mIndex = GetCount() - 1;
    Settle();
}

void vl_CCollectionCaseIterator::Next()
{
    ++mIndex;
    Settle();
}

void vl_CCollectionCaseIterator::Previous()
{
    --mIndex;
    Settle();
}

bool vl_CCollectionCaseIterator::IsMissing() const
{
    return mCurrent.column == nullptr || mCurrent.column->IsMissing(mCurrent.index);
}

bool vl_CCollectionCaseIterator::IsNumeric() const
{
    return mCurrent.column != nullptr && mCurrent.column->IsNumeric(mCurrent.index);
}

bool vl_CCollectionCaseIterator::IsString() const
{
    return mCurrent.column != nullptr && mCurrent.column->IsString(mCurrent.index);
}

bool vl_CCollectionCaseIterator::IsTypeSix() const
{
    return mCurrent.column != nullptr && mCurrent.column->IsTypeSix(mCurrent.index);
}

bool vl_CCollectionCaseIterator::IsExternalPointer() const
{
    return mCurrent.column != nullptr && mCurrent.column->IsExternalPointer(mCurrent.index);
}

bool vl_CCollectionCaseIterator::HasUnit() const
{
    return mCurrent.column != nullptr && mCurrent.column->HasUnit(mCurrent.index);
}

double vl_CCollectionCaseIterator::GetReal() const
{
    return mCurrent.column != nullptr ? mCurrent.column->GetReal(mCurrent.index)
                                      : std::numeric_limits<double>::quiet_NaN();
}

void vl_CCollectionCaseIterator::GetUnit(uint16_t& unit) const
{
    unit = 0;
    if (mCurrent.column != nullptr)
        mCurrent.column->GetUnit(mCurrent.index, unit);
}

double vl_CCollectionCaseIterator::GetRealInUnit(uint16_t unit) const
{
    return mCurrent.column != nullptr ? mCurrent.column->GetRealInUnit(mCurrent.index, unit)
                                      : std::numeric_limits<double>::quiet_NaN();
}

void vl_CCollectionCaseIterator::GetString(qel_CString& text) const
{
    if (mCurrent.column != nullptr)
        mCurrent.column->GetString(mCurrent.index, text);
    else
        text.clear();
}

void vl_CCollectionCaseIterator::GetValue(vl_CDataElement& value) const
{
    if (mCurrent.column != nullptr)
        mCurrent.column->GetValue(mCurrent.index, value);
    else
        value.Clear();
}

// --- vl_CAttributeCaseCursor

vl_CCaseIterator* vl_CAttributeCaseCursor::AddAttribute(const vl_CAttributeReference& ref)
{
    std::unique_ptr<vl_CCaseIterator> iterator = mNode.NewCaseIterator(ref);
    if (!iterator)
        return nullptr;
    // Taken before the move. Growing mEntries moves the owning pointers and not the iterators, so
    // the returned address holds as long as the cursor.
    vl_CCaseIterator* kept = iterator.get();
    mEntries.push_back({ref, std::move(iterator)});
    return kept;
}

vl_CCaseIterator* vl_CAttributeCaseCursor::FindIterator(const vl_CAttributeReference& ref) const
{
    for (const SEntry& entry : mEntries) {
        if (entry.ref == ref)
            return entry.iterator.get();
    }
    return nullptr;
}

bool vl_CAttributeCaseCursor::IsDone() const
{
    return mIndex < 0 || mIndex >= mNode.GetCaseCount();
}

bool vl_CAttributeCaseCursor::Mark(bool advance)
{
    bool any = false;
    for (SEntry& entry : mEntries) {
        // The flag is still that of the previous case: an iterator that stood there has used its
        // value and moves on, another already waits at its next value. With slots at cases 0 and
        // 2, it advances on the step to case 1 and rests on the step to case 2.
        if (advance && entry.iterator->IsPositioned())
            entry.iterator->Next();
        const bool slot = mNode.HasValue(mIndex, entry.ref);
        entry.iterator->SetPositioned(slot);
        any = any || slot;
    }
    return any;
}

void vl_CAttributeCaseCursor::First()
{
    mIndex = 0;
    for (SEntry& entry : mEntries)
        entry.iterator->First();
    // The iterators are at their start already, so Mark advances nothing. If case 0 has no slot,
    // the flags are now clear, and Next finds the first case with one without moving an iterator
    // too far.
    if (!Mark(false) && !IsDone())
        Next();
}

void vl_CAttributeCaseCursor::Next()
{
    while (!IsDone()) {
        ++mIndex;
        if (IsDone())
            return;
        if (Mark(true))
            return;
    }
}

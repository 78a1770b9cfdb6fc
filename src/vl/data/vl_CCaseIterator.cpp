/*
 * Reads columns case by case, with shortcuts for blocks of numbers. The standard iterator keeps
 * only an index and asks the value interface for everything else; its block reads fall back to the
 * case-by-case loop of the base class. The numeric iterator adds the column's unit, which applies
 * to all its values alike.
 */
#include "vl_CCaseIterator.h"

#include "vl_CNumericCaseData.h"
#include "vl_CUnitRegistry.h"
#include "vl_MCaseAttributeAPI.h"

#include <algorithm>

// Leaves the position on the first value not read. With 5 values, position 3 and count 4 it reads
// two, answers 2, and IsDone is then true.
int32_t vl_CCaseIterator::ReadReals(double* out, int32_t count, uint16_t unit)
{
    int32_t n = 0;
    for (; n < count && !IsDone(); ++n, Next())
        out[n] = unit == 0 ? GetReal() : GetRealInUnit(unit);
    return n;
}

// --- vl_CStdCaseIterator

int32_t vl_CStdCaseIterator::ReadReals(double* out, int32_t count, uint16_t unit)
{
    // A plain number's GetReal is the double itself: the block read gives the same numbers.
    const int32_t n = std::min(count, mValues.GetCaseCount() - mIndex);
    // The index moves only when the block read succeeds, so after a refusal the fallback starts at
    // the same case and fills out from its beginning.
    if (unit == 0 && n > 0 && mIndex >= 0 && mValues.ReadPlainNumbers(mIndex, n, out)) {
        mIndex += n;
        return n;
    }
    return vl_CCaseIterator::ReadReals(out, count, unit);
}

const double* vl_CStdCaseIterator::ViewReals(int32_t count, uint16_t unit)
{
    // All or nothing, unlike ReadReals: with 10 cases and position 8, a count of 3 gives null
    // although two are left.
    if (unit != 0 || count <= 0 || mIndex < 0 || count > mValues.GetCaseCount() - mIndex)
        return nullptr;
    const double* numbers = mValues.ViewPlainNumbers(mIndex, count);
    if (numbers != nullptr)
        mIndex += count;
    return numbers;
}

bool vl_CStdCaseIterator::IsDone() const
{
    return mIndex >= mValues.GetCaseCount();
}

int32_t vl_CStdCaseIterator::GetCount() const
{
    return mValues.GetCaseCount();
}

void vl_CStdCaseIterator::First()
{
    mIndex = 0;
    SetPositioned(true);
}

void vl_CStdCaseIterator::Last()
{
    // With no cases this is -1, which already ends a backward pass that tests GetIndex, while
    // IsDone is false.
    mIndex = mValues.GetCaseCount() - 1;
    SetPositioned(true);
}

bool vl_CStdCaseIterator::IsMissing() const
{
    return mValues.IsMissing(mIndex);
}

bool vl_CStdCaseIterator::IsNumeric() const
{
    return mValues.IsNumeric(mIndex);
}

bool vl_CStdCaseIterator::IsString() const
{
    return mValues.IsString(mIndex);
}

bool vl_CStdCaseIterator::IsTypeSix() const
{
    return mValues.IsTypeSix(mIndex);
}

bool vl_CStdCaseIterator::IsExternalPointer() const
{
    return mValues.IsExternalPointer(mIndex);
}

bool vl_CStdCaseIterator::HasUnit() const
{
    return mValues.HasUnit(mIndex);
}

double vl_CStdCaseIterator::GetReal() const
{
    return mValues.GetReal(mIndex);
}

void vl_CStdCaseIterator::GetUnit(uint16_t& unit) const
{
    mValues.GetUnit(mIndex, unit);
}

double vl_CStdCaseIterator::GetRealInUnit(uint16_t unit) const
{
    return mValues.GetRealInUnit(mIndex, unit);
}

void vl_CStdCaseIterator::GetString(qel_CString& text) const
{
    mValues.GetString(mIndex, text);
}

void vl_CStdCaseIterator::GetValue(vl_CDataElement& value) const
{
    mValues.GetValue(mIndex, value);
}

// --- vl_CNumericCaseIterator

bool vl_CNumericCaseIterator::HasUnit() const
{
    return mColumn.GetColumnUnit() != 0;
}

void vl_CNumericCaseIterator::GetUnit(uint16_t& unit) const
{
    unit = mColumn.GetColumnUnit();
}

void vl_CNumericCaseIterator::ConvertReals(double* values, int32_t n, uint16_t unit) const
{
    // ReadReals calls this only for a unit other than 0. The rule for skipping the conversion must
    // stay the same as in GetRealInUnit, or block reads and single reads would differ.
    const uint16_t own = mColumn.GetColumnUnit();
    if (own == 0 || own == unit)
        return;
    const vl_CUnitRegistry& registry = vl_CUnitRegistry::Instance();
    for (int32_t k = 0; k < n; ++k)
        values[k] = registry.ConvertValue(own, unit, values[k]);
}

double vl_CNumericCaseIterator::GetRealInUnit(uint16_t unit) const
{
    const double x = GetReal();
    const uint16_t own = mColumn.GetColumnUnit();
    if (own == 0 || own == unit)
        return x;
    return vl_CUnitRegistry::Instance().ConvertValue(own, unit, x);
}

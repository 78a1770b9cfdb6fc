#include "vl_CCaseIterator.h"

#include "vl_CNumericCaseData.h"
#include "vl_CUnitRegistry.h"
#include "vl_MCaseAttributeAPI.h"

// --- vl_CStdCaseIterator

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

double vl_CNumericCaseIterator::GetRealInUnit(uint16_t unit) const
{
    const double x = GetReal();
    const uint16_t own = mColumn.GetColumnUnit();
    if (own == 0 || own == unit)
        return x;
    return vl_CUnitRegistry::Instance().ConvertValue(own, unit, x);
}

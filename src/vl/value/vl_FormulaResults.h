// vl_FormulaResults: how the evaluation machine and the formula functions build their
// results and read their operands.
#pragma once

#include "vl_CDataElement.h"

#include <cstdint>
#include <memory>
#include <string_view>

// Each result function overwrites the element's value and sets its category pointer to null
// (computed values have no category context). None of them throws but for memory.

// The real x without unit.
inline void InitResultNumber(vl_SStackElement& element, double x)
{
    element.mValue.SetRealNoUnit(x);
    element.mCategories = nullptr;
}
// The real x, keeping the element's unit.
inline void SetResultNumber(vl_SStackElement& element, double x)
{
    element.mValue.SetReal(x);
    element.mCategories = nullptr;
}
// The real x with the unit, or without unit when x is NaN (an error carries no unit).
inline void SetResultNumberWithUnit(vl_SStackElement& element, double x, uint16_t unit)
{
    element.mValue.SetReal(x);
    element.mValue.SetUnit(x != x ? 0 : unit);
    element.mCategories = nullptr;
}
// x times the factor of the compound unit unitA^exponentA * unitB^exponentB, with that unit;
// without unit when the product is NaN.
void InitResultNumberWithCompoundUnit(vl_SStackElement& element, double x, uint16_t unitA, double exponentA,
                                      uint16_t unitB, double exponentB);
inline void SetResultBoolean(vl_SStackElement& element, bool b)
{
    element.mValue.SetBoolean(b);
    element.mCategories = nullptr;
}
inline void InitResultBoolean(vl_SStackElement& element, bool b)
{
    SetResultBoolean(element, b);
}
// A text value; the empty text gives the empty value.
void InitResultString(vl_SStackElement& element, std::string_view text);
// A copy of the cell (its unit use taken, its text copied).
inline void InitResultCopy(vl_SStackElement& element, const vl_CDataElement& cell)
{
    element.mValue = cell;
    element.mCategories = nullptr;
}
inline void SetResultEmpty(vl_SStackElement& element)
{
    element.mValue.Clear();
    element.mCategories = nullptr;
}

// An integer or real: x is its value and the answer true. Other kinds: x is the plain NaN
// and the answer false.
bool GetNumberOrMissing(const vl_CDataElement& cell, double& x);
// GetNumberOrMissing, then x converted from the cell's unit into unit; false when the cell
// is not a number or the units have no common unit (a unit and no unit never have one).
bool GetNumberInUnit(const vl_CDataElement& cell, uint16_t unit, double& x);
// True, and b set, for a boolean cell.
bool GetBooleanIfBoolean(const vl_CDataElement& cell, bool& b);
// For a text cell: a new zero-terminated copy of its text for the caller, and true.
bool GetStringCopy(const vl_CDataElement& cell, std::unique_ptr<char[]>& text);
// A number that is NaN (a missing number or an error value).
bool IsNaNNumber(const vl_CDataElement& cell);
// The empty value, or a number that is NaN.
bool IsMissingValue(const vl_CDataElement& cell);

/*
 * Builds formula results in a stack element and reads operands out of cells. The readers report
 * through their return value whether the cell had the wanted kind, and the unit-aware functions go
 * through the program's registry.
 */
#include "vl_FormulaResults.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"

#include <cmath>
#include <cstring>

void InitResultNumberWithCompoundUnit(vl_SStackElement& element, double x, uint16_t unitA, double exponentA,
                                      uint16_t unitB, double exponentB)
{
    double factor = 1.0;
    uint16_t unit = 0;
    // With no units at all the registry is not asked, and x keeps factor 1. For x = 5 in m/km the
    // factor 0.001 gives 0.005 without unit.
    if (unitA != 0 || unitB != 0)
        unit = vl_CUnitRegistry::Instance().FindCompoundUnit(exponentA, exponentB, unitA, unitB, factor);
    SetResultNumberWithUnit(element, x * factor, unit);
}

void InitResultString(vl_SStackElement& element, std::string_view text)
{
    element.mValue.SetString(text);
    element.mCategories = nullptr;
}

bool GetNumberOrMissing(const vl_CDataElement& cell, double& x)
{
    if (!cell.IsNumeric()) {
        x = kMissingReal;
        return false;
    }
    x = cell.GetReal();
    return true;
}

bool GetNumberInUnit(const vl_CDataElement& cell, uint16_t unit, double& x)
{
    if (!GetNumberOrMissing(cell, x))
        return false;
    const uint16_t own = cell.GetUnit();
    if (own == unit)
        return true;
    // When the units have no common unit, x is left holding the incompatible-units NaN.
    return vl_CUnitRegistry::Instance().ConvertValueInPlace(own, unit, x);
}

bool GetBooleanIfBoolean(const vl_CDataElement& cell, bool& b)
{
    if (!cell.IsBoolean())
        return false;
    b = cell.GetBoolean();
    return true;
}

bool GetStringCopy(const vl_CDataElement& cell, std::unique_ptr<char[]>& text)
{
    if (!cell.IsString())
        return false;
    const qel_CString value = cell.GetString();
    // The extra byte is for the terminating zero, which the copy below includes.
    text = std::make_unique<char[]>(value.size() + 1);
    std::memcpy(text.get(), value.c_str(), value.size() + 1);
    return true;
}

bool IsNaNNumber(const vl_CDataElement& cell)
{
    return cell.IsNumeric() && std::isnan(cell.GetReal());
}

bool IsMissingValue(const vl_CDataElement& cell)
{
    return cell.IsEmpty() || IsNaNNumber(cell);
}

/*
 * Turns names into constants, columns or units, and values into the text a test compares. A
 * Resolve method answers null for a name it does not know, which leaves the name open for another
 * lookup. Shown builds on ErrorText, and both rest on IsMissingReal to keep the missing value
 * apart from errors.
 */
#include "vl_ColumnsNamespace.h"

#include "vl_TestColumnIdentifier.h"

#include "vl_CUnitRegistry.h"
#include "vl_EngineConstants.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace vl_TestSupport {

std::unique_ptr<vl_CNamespace::CIdentifier> CColumnsNamespace::ResolveConstant(std::string_view name)
{
    const bool isTrue = vl_CDataElement::IsTrueWord(name);
    if (!isTrue && !vl_CDataElement::IsFalseWord(name))
        return nullptr;
    vl_SStackElement value;
    value.mValue.SetBoolean(isTrue);
    return std::make_unique<CConstant>(name, value);
}

std::unique_ptr<vl_CNamespace::CIdentifier> CColumnsNamespace::ResolveLocal(std::string_view name)
{
    const CColumns& columns = GetColumns();
    const auto column = columns.find(std::string(name));
    if (column == columns.end())
        return nullptr;
    return std::make_unique<CColumnIdentifier>(name, column->second);
}

std::unique_ptr<vl_CNamespace::CIdentifier> CColumnsNamespace::ResolveGlobal(std::string_view name)
{
    double factor = 0;
    uint16_t unit = 0;
    // A name found with unit 0 counts as not found.
    if (vl_CUnitRegistry::Instance().LookUpSimpleUnitName(name, factor, unit) && unit != 0)
        return std::make_unique<CUnit>(name, factor, unit);
    return nullptr;
}

bool IsMissingReal(const vl_CDataElement& value)
{
    // Compared by bits, since == is false for any NaN, even against itself.
    return value.IsReal() && std::bit_cast<uint64_t>(value.GetReal()) == std::bit_cast<uint64_t>(kMissingReal);
}

std::string ErrorText(const vl_CDataElement& value)
{
    if (!value.IsReal() || !std::isnan(value.GetReal()) || IsMissingReal(value))
        return "";
    qel_CString text;
    vl_CDataElement::GetErrorText(value.GetReal(), text);
    return text;
}

std::string Shown(const vl_CDataElement& value)
{
    // Needed before ErrorText, whose "" for a missing real would otherwise lead on to GetText.
    if (IsMissingReal(value))
        return "";
    const std::string error = ErrorText(value);
    if (!error.empty())
        return error;
    qel_CString text;
    value.GetText(text);
    return text;
}

} // namespace vl_TestSupport

#include "vl_CTextImporterImp.h"

#include "vl_CDataElement.h"
#include "qel_UNumberPunctuation.h"
#include "vl_UAttributeNames.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Without find_first_not_of, which looks each byte up in the set through a library call:
// every cell of an import passes here.
std::string_view Trimmed(std::string_view text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && IsWhite(text[first]))
        ++first;
    while (end > first && IsWhite(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// A plain decimal number: an optional minus, digits, and optionally a point and more
// digits. Such a text reads the same in every reading the full parse tries while the
// user's decimal point is '.', so it can skip the parse of units, dates and words.
bool ReadPlainNumber(std::string_view text, double& x)
{
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    const size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digitsFrom)
        return false;
    if (i < text.size() && text[i] == '.') {
        const size_t fractionFrom = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == fractionFrom)
            return false;
    }
    if (i != text.size() || i > 15)
        return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), x);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

} // namespace

bool vl_CTextImporterImp::ConvertNumberCell(std::string_view text, double& x)
{
    std::string_view cell = Trimmed(text);
    if (cell.size() > 1 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
    if (cell.empty()) {
        x = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return qel_UNumberPunctuation::GetSystemDecimalPoint() == '.' && ReadPlainNumber(cell, x);
}

void vl_CTextImporterImp::ConvertCell(std::string_view text, vl_CDataElement& value) const
{
    std::string_view cell = Trimmed(text);
    if (cell.size() > 1 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
    value = vl_CDataElement();
    if (cell.empty())
        return;
    double x = 0;
    if (qel_UNumberPunctuation::GetSystemDecimalPoint() == '.' && ReadPlainNumber(cell, x)) {
        // Stored as the full parse stores a number: an integer when it is one.
        if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max() &&
            x == std::trunc(x))
            value.SetInteger(static_cast<int32_t>(x));
        else
            value.SetReal(x);
        return;
    }
    value.ParseText(cell);
}

bool vl_CTextImporterImp::IsValidAttributeName(const std::string& name)
{
    return vl_UAttributeNames::IsLegalIdentifier(name);
}

bool vl_CTextImporterImp::MakeValidIdentifier(std::string& name)
{
    return vl_UAttributeNames::MakeLegalIdentifier(name);
}

void vl_CTextImporterImp::MakeAttributeName(std::string& name)
{
    vl_UAttributeNames::MakeLegalName(name);
}

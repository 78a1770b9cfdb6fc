#include "vl_CTextImporterImp.h"

#include "vl_CDataElement.h"
#include "vl_UAttributeNames.h"

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return text.substr(first, last - first + 1);
}

} // namespace

void vl_CTextImporterImp::ConvertCell(std::string_view text, vl_CDataElement& value) const
{
    std::string_view cell = Trimmed(text);
    if (cell.size() > 1 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
    value = vl_CDataElement();
    if (cell.empty())
        return;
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

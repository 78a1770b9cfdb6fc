#include "qel_CFormatRegistry.h"

#include "qel_UFormatProperties.h"

#include <utility>

std::unique_ptr<qel_CNumericFormat> qel_CFormatRegistry::RegisterFormatter(uint32_t id,
                                                                            std::unique_ptr<qel_CNumericFormat> formatter)
{
    if (!formatter)
        return nullptr;
    std::unique_ptr<qel_CNumericFormat>& entry = mFormatters[id];
    std::swap(entry, formatter);
    return formatter;
}

const qel_CNumericFormat* qel_CFormatRegistry::FindFormatter(uint32_t id) const
{
    const auto it = mFormatters.find(id);
    return it == mFormatters.end() ? nullptr : it->second.get();
}

void qel_CFormatRegistry::RegisterUnitFormatter(int32_t unitID, uint32_t formatterID)
{
    mUnitFormatters[unitID] = formatterID;
}

void qel_CFormatRegistry::FormatNumberWithProperties(const qel_CPropertyList& list, double value,
                                                     std::string& out) const
{
    FormatterOrGeneral(qel_UFormatProperties::GetFormatterID(list)).Format(list, value, out);
}

void qel_CFormatRegistry::FormatNumberForUnit(int32_t unitID, const qel_CPropertyList& list, double value,
                                              std::string& out) const
{
    const auto it = mUnitFormatters.find(unitID);
    if (it == mUnitFormatters.end())
        FormatNumberWithProperties(list, value, out);
    else
        FormatterOrGeneral(it->second).Format(list, value, out);
}

bool qel_CFormatRegistry::AllFormattersConsiderEqual(const qel_CPropertyList& first,
                                                     const qel_CPropertyList& second) const
{
    for (const auto& [id, formatter] : mFormatters) {
        if (!formatter->AreEquivalent(first, second))
            return false;
    }
    return true;
}

const qel_CNumericFormat& qel_CFormatRegistry::FormatterOrGeneral(uint32_t id) const
{
    if (const qel_CNumericFormat* formatter = FindFormatter(id))
        return *formatter;
    if (const qel_CNumericFormat* general = FindFormatter(kGeneralFormatID))
        return *general;
    // Before start-up registration (or in a registry a test fills itself) the general
    // format still answers; it holds no state, so one instance serves every registry.
    static const qel_CGeneralFormat builtIn;
    return builtIn;
}

qel_CFormatRegistry& GetFormatRegistry()
{
    static qel_CFormatRegistry registry;
    return registry;
}

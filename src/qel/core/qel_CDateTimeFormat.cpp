/*
 * Turns a date value into text using three display codes kept in a property list. The getters and
 * setters tie each key to its property type. Format and AreEquivalent both go through the getters,
 * so an absent key resolves to the same default in each. The registration function makes the
 * property types and the formatter known to their registries.
 */
#include "qel_CDateTimeFormat.h"

#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_CString.h"
#include "qel_UClassRegistry.h"
#include "qel_UDateTime.h"

#include <memory>

qel_FourCC GetDateFormatCode(const qel_CPropertyList& list)
{
    return list.GetPropertyValue<qel_CDateFormatProperty>(kDateFormatKey);
}

qel_FourCC GetTimeFormatCode(const qel_CPropertyList& list)
{
    return list.GetPropertyValue<qel_CTimeFormatProperty>(kTimeFormatKey);
}

qel_FourCC GetOrderFormatCode(const qel_CPropertyList& list)
{
    return list.GetPropertyValue<qel_COrderFormatProperty>(kOrderFormatKey);
}

void SetDateFormatCode(qel_CPropertyList& list, qel_FourCC code)
{
    list.SetPropertyValue<qel_CDateFormatProperty>(kDateFormatKey, code);
}

void SetTimeFormatCode(qel_CPropertyList& list, qel_FourCC code)
{
    list.SetPropertyValue<qel_CTimeFormatProperty>(kTimeFormatKey, code);
}

void SetOrderFormatCode(qel_CPropertyList& list, qel_FourCC code)
{
    list.SetPropertyValue<qel_COrderFormatProperty>(kOrderFormatKey, code);
}

void qel_CDateTimeFormat::Format(const qel_CPropertyList& list, double value, std::string& out) const
{
    // The text is built in a local string so that out changes only on success.
    qel_CString text;
    if (qel_UDateTime::FormatDateValue(value, GetDateFormatCode(list), GetTimeFormatCode(list),
                                       GetOrderFormatCode(list), text))
        out = std::move(text);
}

bool qel_CDateTimeFormat::AreEquivalent(const qel_CPropertyList& first, const qel_CPropertyList& second) const
{
    // A list without 'DtFr' matches one that holds 'ShDt' there, because codes are compared and
    // not the presence of keys.
    return GetDateFormatCode(first) == GetDateFormatCode(second) &&
           GetTimeFormatCode(first) == GetTimeFormatCode(second) &&
           GetOrderFormatCode(first) == GetOrderFormatCode(second);
}

namespace {
// P supplies its own class id, creator and class node, so one template serves the three codes.
template <class P>
void RegisterCodeProperty()
{
    qel_CPropertyArchiver::Instance().Register(P::kClassID, &P::Create);
    qel_UClassRegistry::RegisterClassNode(P::ClassNode());
}
} // namespace

void qel_RegisterDateTimeFormat()
{
    RegisterCodeProperty<qel_CDateFormatProperty>();
    RegisterCodeProperty<qel_CTimeFormatProperty>();
    RegisterCodeProperty<qel_COrderFormatProperty>();
    qel_CFormatRegistry& formats = GetFormatRegistry();
    // Looked up first, so a repeated call creates no second formatter.
    if (formats.FindFormatter(kDateTimeFormatID) == nullptr)
        formats.RegisterFormatter(kDateTimeFormatID, std::make_unique<qel_CDateTimeFormat>());
}

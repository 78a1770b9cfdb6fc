/*
 * Reads and writes number-format settings as typed entries in a property list. Each getter and its
 * setter go through the same property class, which also decides what an absent key reads as.
 * Copying and resetting work on the stored entries themselves, while comparison works on the
 * values read.
 */
#include "qel_UFormatProperties.h"

#include "qel_CProperty.h"
#include "qel_CPropertyList.h"

namespace qel_UFormatProperties {

uint32_t GetFormatterID(const qel_CPropertyList& list)
{
    return static_cast<uint32_t>(list.GetPropertyValue<qel_CInt0Property>(kFormatterIDKey));
}

qel_FourCC GetFormatBsFr(const qel_CPropertyList& list)
{
    return static_cast<qel_FourCC>(list.GetPropertyValue<qel_CInt0Property>(kNotationKey));
}

void SetFormatBsFr(qel_CPropertyList& list, qel_FourCC notation)
{
    list.SetPropertyValue<qel_CInt0Property>(kNotationKey, static_cast<int32_t>(notation));
}

int32_t GetFormatDigits(const qel_CPropertyList& list)
{
    return list.GetPropertyValue<qel_CInt6Property>(kDigitsKey);
}

void SetFormatDigits(qel_CPropertyList& list, int32_t digits)
{
    list.SetPropertyValue<qel_CInt6Property>(kDigitsKey, digits);
}

bool GetFormatNegativeInParentheses(const qel_CPropertyList& list)
{
    return list.GetPropertyValue<qel_CBoolFalseProperty>(kNegativeInParenthesesKey);
}

bool GetFormatAutomatic(const qel_CPropertyList& list)
{
    return list.GetPropertyValue<qel_CBoolFalseProperty>(kAutomaticKey);
}

void SetFormatAutomatic(qel_CPropertyList& list, bool automatic)
{
    list.SetPropertyValue<qel_CBoolFalseProperty>(kAutomaticKey, automatic);
}

void CopyFormatProperties(const qel_CPropertyList& source, qel_CPropertyList& target)
{
    // The formatter id is not copied, so the target keeps its own. A copied automatic flag lets a
    // later reset clear the target's format too.
    for (const qel_FourCC key : {kAutomaticKey, kNotationKey, kDigitsKey, kNegativeInParenthesesKey})
        target.CopyProperty(source, key);
}

void ResetAutomaticFormat(qel_CPropertyList& list)
{
    // Leaves a format alone unless it is flagged automatic, so a user's choice survives.
    if (!GetFormatAutomatic(list))
        return;
    // The flag goes too, so a second call finds it false and does nothing.
    for (const qel_FourCC key : {kNotationKey, kDigitsKey, kNegativeInParenthesesKey, kAutomaticKey})
        list.RemoveProperty(key);
}

bool FormatPropertiesEqual(const qel_CPropertyList& first, const qel_CPropertyList& second)
{
    // Comparing through the getters makes a list without digits equal to one that stores 6.
    return GetFormatBsFr(first) == GetFormatBsFr(second) && GetFormatDigits(first) == GetFormatDigits(second) &&
           GetFormatNegativeInParentheses(first) == GetFormatNegativeInParentheses(second);
}

} // namespace qel_UFormatProperties

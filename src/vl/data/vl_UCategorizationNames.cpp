/*
 * Cleans and checks the names of categorizations and generates free ones. A typed name goes
 * through three layers, each calling the one before: dropping characters, telling the user what
 * changed, and refusing a name the list has. Generated names skip the cleaning and are only tried
 * against the list.
 */
#include "vl_UCategorizationNames.h"

#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "qel_UUtf8.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_UAttributeNames.h"

#include <iterator>
#include <string>

namespace vl_UCategorizationNames {

namespace {

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

} // namespace

bool MakeCategorizationName(qel_CString& name)
{
    std::string kept;
    int32_t keptChars = 0;
    size_t pos = 0;
    while (pos < name.size() && keptChars < kMaxNameLength) {
        const size_t start = pos;
        const char32_t c = qel_UUtf8::DecodeNext(name, pos);
        // "9a b-2" becomes "ab2": the 9 comes before anything is kept, and the space is dropped,
        // not turned into "_" as in attribute names.
        if (vl_UAttributeNames::IsIdentifierStartChar(c) || (IsDigit(c) && keptChars > 0)) {
            // Copies the character's original bytes, so a multi-byte letter stays whole.
            kept.append(name, start, pos - start);
            ++keptChars;
        }
    }
    // Characters are only ever dropped, so equal sizes mean equal texts.
    if (kept.size() < name.size())
        name = kept;
    return !name.empty();
}

bool ValidateCategorizationName(qel_CString& name, vl_MNameAlerts& alerts)
{
    // Nothing is trimmed first, so a leading space counts as a removed character.
    const size_t length = qel_UUtf8::CountChars(name);
    if (!MakeCategorizationName(name)) {
        alerts.ShowNoteAlert(kIllegalNameAlert);
        return false;
    }
    const size_t kept = qel_UUtf8::CountChars(name);
    // 70 letters leave 63 and report the length; "a-b" leaves 2 and reports removed characters.
    if (kept < length)
        alerts.ShowNoteAlert(kept < static_cast<size_t>(kMaxNameLength) ? kCharsRemovedAlert : kNameTooLongAlert);
    return true;
}

bool AcceptCategorizationName(const vl_CCategorizationList& list, qel_CString& name, vl_MNameAlerts& alerts)
{
    if (!ValidateCategorizationName(name, alerts))
        return false;
    if (list.FindByName(name) != nullptr) {
        alerts.ShowNoteAlert(kNotUniqueAlert);
        return false;
    }
    return true;
}

void MakeUniqueCategorizationName(const qel_CString& attributeName, const vl_CCategorizationList& list,
                                  qel_CString& name)
{
    qel_CString pattern;
    LoadIndexedString(pattern, 1090, 5);
    for (int32_t i = 0;; ++i) {
        // Starts from the pattern again, since the last round replaced its tokens.
        name = pattern;
        ReplaceParamToken(name, 1, attributeName);
        ReplaceParamToken(name, 2, i == 0 ? qel_CString() : qel_CString(std::to_string(i)));
        if (list.FindByName(name) == nullptr)
            return;
    }
}

int32_t GetCategorizationCount(const vl_CCategorizationList& list)
{
    return list.GetCount();
}

void GetCategorizationNameAt(const vl_CCategorizationList& list, int32_t index, qel_CString& name)
{
    // std::advance must not run past the end of the entries.
    if (index < 0 || index >= list.GetCount())
        return;
    auto entry = list.GetEntries().begin();
    std::advance(entry, index);
    name = entry->second->GetName();
}

} // namespace vl_UCategorizationNames

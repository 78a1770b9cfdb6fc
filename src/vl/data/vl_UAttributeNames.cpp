#include "vl_UAttributeNames.h"

#include "qel_UTextUtilities.h"
#include "qel_UUtf8.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_MAttributeOwner.h"

#include <map>

namespace {

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The base letter of an accented Latin letter; other characters stay. Ligatures and
// letters of their own (Æ, Ð, Þ, ß) are not accented forms.
char32_t StripDiacritic(char32_t c)
{
    // U+00C0 to U+00FF, by offset; 0 keeps the character.
    static constexpr char kBase[64] = {
        'A', 'A', 'A', 'A', 'A', 'A', 0,   'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I', // C0-CF
        0,   'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   0,   // D0-DF
        'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i', // E0-EF
        0,   'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y', // F0-FF
    };
    if (c >= 0xC0 && c <= 0xFF && kBase[c - 0xC0] != 0)
        return static_cast<char32_t>(kBase[c - 0xC0]);
    if (c == 0x178) // Y with diaeresis
        return U'Y';
    return c;
}

struct FNoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return qel_UTextUtilities::StringLessNoCase(a, b);
    }
};

} // namespace

bool vl_UAttributeNames::IsIdentifierStartChar(char32_t c)
{
    return c == U'_' || qel_UTextUtilities::IsLetterChar(c);
}

bool vl_UAttributeNames::IsIdentifierChar(char32_t c)
{
    return IsIdentifierStartChar(c) || IsDigit(c);
}

bool vl_UAttributeNames::IsLegalIdentifier(const std::string& name)
{
    size_t count = 0;
    for (size_t pos = 0; pos < name.size(); ++count) {
        const char32_t c = qel_UUtf8::DecodeNext(name, pos);
        if (count == 0 ? !IsIdentifierStartChar(c) : !IsIdentifierChar(c))
            return false;
    }
    return count >= 1 && count <= static_cast<size_t>(kMaxNameLength);
}

bool vl_UAttributeNames::MakeLegalIdentifier(std::string& name)
{
    qel_UTextUtilities::TrimWhitespace(name);
    std::string result;
    int32_t count = 0;
    bool endsInUnderscore = false;
    for (size_t pos = 0; pos < name.size() && count < kMaxNameLength;) {
        char32_t c = qel_UUtf8::DecodeNext(name, pos);
        if (c == U' ') {
            if (endsInUnderscore)
                continue;
            c = U'_';
        }
        if (count == 0 ? !IsIdentifierStartChar(c) : !IsIdentifierChar(c))
            continue;
        qel_UUtf8::Append(result, c);
        ++count;
        endsInUnderscore = c == U'_';
    }
    name = std::move(result);
    return !name.empty();
}

void vl_UAttributeNames::MakeLegalName(std::string& name)
{
    qel_UTextUtilities::TrimWhitespace(name);
    if (!name.empty() && IsDigit(static_cast<unsigned char>(name[0])))
        name.insert(name.begin(), '_');
    if (!MakeLegalIdentifier(name))
        name = "_";
}

bool vl_UAttributeNames::ValidateNameText(std::string& name, vl_MNameAlerts& alerts)
{
    qel_UTextUtilities::TrimWhitespace(name);
    const size_t trimmedLength = qel_UUtf8::CountChars(name);
    if (!MakeLegalIdentifier(name)) {
        alerts.ShowNoteAlert(kIllegalNameAlert);
        return false;
    }
    const size_t length = qel_UUtf8::CountChars(name);
    if (length < trimmedLength)
        alerts.ShowNoteAlert(length == static_cast<size_t>(kMaxNameLength) ? kNameTooLongAlert : kCharsRemovedAlert);
    return true;
}

bool vl_UAttributeNames::IsSameIgnoringDiacritics(const std::string& a, const std::string& b)
{
    return qel_UUtf8::CompareMapped(a, b, StripDiacritic) == 0;
}

bool vl_UAttributeNames::ValidateNewAttributeName(const vl_MAttributeOwner* owner, const vl_CAttributeReference& renamed,
                                                  std::string& name, vl_MNameAlerts& alerts)
{
    if (!ValidateNameText(name, alerts))
        return false;
    if (owner == nullptr || owner->GetAttributeCount() == 0)
        return true;
    vl_CAttributeReference found;
    if (owner->FindAttribute(name, found, false) && !(found == renamed)) {
        alerts.ShowNoteAlert(kNotUniqueAlert);
        return false;
    }
    const auto iterator = owner->NewAttributeIterator();
    vl_CAttributeReference ref;
    for (iterator->First(ref); !iterator->IsDone(); iterator->Next(ref)) {
        if (IsSameIgnoringDiacritics(ref.GetAttribute()->GetName(), name) && !(ref == renamed)) {
            alerts.ShowStopAlert(kDiacriticsAlert);
            return false;
        }
    }
    return true;
}

void vl_UAttributeNames::MakeNamesUnique(vl_CAttributeList& list)
{
    std::map<std::string, vl_CAttribute*, FNoCaseLess> taken;
    // The first free name from start on, by IncrementNameSuffix.
    const auto freeName = [&](std::string name) {
        while (taken.count(name) != 0)
            qel_UTextUtilities::IncrementNameSuffix(name, "_");
        return name;
    };
    const auto rename = [](vl_CAttribute& attribute, const std::string& name) {
        if (name != attribute.GetName())
            attribute.SetName(name);
    };
    for (auto it = list.Begin(); it != list.End(); ++it) {
        vl_CAttribute& attribute = **it;
        std::string candidate = attribute.GetName();
        MakeLegalName(candidate);
        const auto holder = taken.find(candidate);
        if (holder == taken.end()) {
            rename(attribute, candidate);
            taken.emplace(candidate, &attribute);
            continue;
        }
        const bool keepsName = (attribute.GetFlags() & vl_CAttribute::kKeepsName) != 0;
        if (!keepsName) {
            const std::string name = freeName(candidate);
            rename(attribute, name);
            taken.emplace(name, &attribute);
            continue;
        }
        vl_CAttribute& previous = *holder->second;
        if ((previous.GetFlags() & vl_CAttribute::kKeepsName) != 0)
            continue;
        // This attribute takes the name over; the ordinary one that had it moves on.
        taken.erase(holder);
        rename(attribute, candidate);
        taken.emplace(candidate, &attribute);
        const std::string moved = freeName(previous.GetName());
        rename(previous, moved);
        taken.emplace(moved, &previous);
    }
}

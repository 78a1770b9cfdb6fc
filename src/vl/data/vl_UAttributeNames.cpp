#include "vl_UAttributeNames.h"

#include "qel_UTextUtilities.h"
#include "qel_UUtf8.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_MAttributeOwner.h"

#include <map>
#include <vector>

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

namespace {

// The taken names of a list being repaired, and the first free name after a taken one.
//
// A taken name moves on by IncrementNameSuffix: "x" to "x_2", "x_2" to "x_3", "x09" to
// "x10". The names a search passes through are all taken and stay taken (the set only
// grows), so each search leaves behind, for every name it passed, where it ended, and the
// next search from any of them jumps there: path compression on the chains of names, which
// keeps a list of many equal names n log n where walking every chain again was quadratic
// (2000 unnamed attributes walked "_", "__2", "__3", ... two million steps). A chain
// keeps the spelling of its start up to the trailing digits; the jumps are kept per prefix
// ignoring case, as the digits after it, so that "X" and "x" share theirs.
class CTakenNames {
public:
    using Holders = std::map<std::string, vl_CAttribute*, FNoCaseLess>;

    bool IsTaken(const std::string& name) const { return mTaken.count(name) != 0; }
    void Take(const std::string& name, vl_CAttribute* attribute) { mTaken.emplace(name, attribute); }
    Holders::iterator Find(const std::string& name) { return mTaken.find(name); }
    Holders::iterator End() { return mTaken.end(); }

    // The first name of start's chain that no attribute has.
    std::string FreeName(const std::string& start)
    {
        if (!IsTaken(start))
            return start;
        // The chain after start: start's prefix up to its trailing digits, then digits.
        std::string next = start;
        qel_UTextUtilities::IncrementNameSuffix(next, "_");
        size_t digitsAt = next.size();
        while (digitsAt > 0 && next[digitsAt - 1] >= '0' && next[digitsAt - 1] <= '9')
            --digitsAt;
        const std::string prefix = next.substr(0, digitsAt);
        std::map<std::string, std::string>& jumps = mJumps[prefix];
        std::string digits = next.substr(digitsAt);
        std::vector<std::string> passed;
        while (IsTaken(prefix + digits)) {
            passed.push_back(digits);
            const auto jump = jumps.find(digits);
            if (jump != jumps.end()) {
                digits = jump->second;
            } else {
                std::string name = prefix + digits;
                qel_UTextUtilities::IncrementNameSuffix(name, "_");
                digits = name.substr(prefix.size());
            }
        }
        for (const std::string& from : passed)
            jumps[from] = digits;
        return prefix + digits;
    }

private:
    Holders mTaken;
    std::map<std::string, std::map<std::string, std::string>, FNoCaseLess> mJumps;
};

} // namespace

void vl_UAttributeNames::MakeNamesUnique(vl_CAttributeList& list)
{
    CTakenNames taken;
    const auto rename = [](vl_CAttribute& attribute, const std::string& name) {
        if (name != attribute.GetName())
            attribute.SetName(name);
    };
    for (auto it = list.Begin(); it != list.End(); ++it) {
        vl_CAttribute& attribute = **it;
        std::string candidate = attribute.GetName();
        MakeLegalName(candidate);
        const auto holder = taken.Find(candidate);
        if (holder == taken.End()) {
            rename(attribute, candidate);
            taken.Take(candidate, &attribute);
            continue;
        }
        const bool keepsName = (attribute.GetFlags() & vl_CAttribute::kKeepsName) != 0;
        if (!keepsName) {
            const std::string name = taken.FreeName(candidate);
            rename(attribute, name);
            taken.Take(name, &attribute);
            continue;
        }
        vl_CAttribute& previous = *holder->second;
        if ((previous.GetFlags() & vl_CAttribute::kKeepsName) != 0)
            continue;
        // This attribute takes the name over; the ordinary one that had it moves on.
        holder->second = &attribute;
        rename(attribute, candidate);
        const std::string moved = taken.FreeName(previous.GetName());
        rename(previous, moved);
        taken.Take(moved, &previous);
    }
}

/*
 * Keeps a use count per name, ignoring case, and finds free names by counting up the digits at a
 * name's end. MakeUnique doesn't count the name it returns, so until the caller passes it to Add,
 * the same request gets the same answer. Remove forgets the resume points that a freed name makes
 * stale.
 */
#include "vl_CAttributeNameSet.h"

#include "qel_UTextUtilities.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The name without its trailing digits.
std::string_view Stem(std::string_view name)
{
    size_t end = name.size();
    while (end > 0 && IsDigit(name[end - 1]))
        --end;
    return name.substr(0, end);
}

// What every successor of the name begins with, before its digits.
std::string RunStem(const std::string& name)
{
    // "Height" gives "Height_", as its successors start at "Height_2"; "Attr1" gives "Attr".
    const std::string_view stem = Stem(name);
    return stem.size() == name.size() ? name + "_" : std::string(stem);
}

} // namespace

bool vl_CAttributeNameSet::SNoCaseLess::operator()(std::string_view a, std::string_view b) const
{
    return qel_UTextUtilities::StringLessNoCase(a, b);
}

std::string vl_CAttributeNameSet::NextName(const std::string& name)
{
    size_t digits = name.size();
    while (digits > 0 && IsDigit(name[digits - 1]))
        --digits;
    if (digits == name.size())
        return name + "_2";
    std::string number = name.substr(digits);
    int k = static_cast<int>(number.size()) - 1;
    // Adds one in the text itself, carrying leftwards, so long digit runs can't overflow and
    // leading zeros stay: "09" becomes "10".
    for (; k >= 0; --k) {
        if (number[static_cast<size_t>(k)] == '9') {
            number[static_cast<size_t>(k)] = '0';
        } else {
            ++number[static_cast<size_t>(k)];
            break;
        }
    }
    // Every digit was a 9: "99" has become "00" and grows to "100".
    if (k < 0)
        number.insert(number.begin(), '1');
    return name.substr(0, digits) + number;
}

void vl_CAttributeNameSet::Clear()
{
    mUses.clear();
    mResume.clear();
}

void vl_CAttributeNameSet::Add(const std::string& name)
{
    ++mUses[name];
}

void vl_CAttributeNameSet::Remove(const std::string& name)
{
    const auto it = mUses.find(name);
    // An unknown name is ignored; a known one loses a use here and stays taken while others
    // remain.
    if (it == mUses.end() || --it->second > 0)
        return;
    mUses.erase(it);
    // A free name inside a run: the walks that skipped it start over.
    const std::string_view stem = Stem(name);
    // Successors always end in a digit, so no walk can have skipped this name.
    if (stem.size() == name.size())
        return;
    for (auto resume = mResume.begin(); resume != mResume.end();) {
        if (qel_UTextUtilities::StringEqualNoCase(RunStem(resume->first), stem))
            resume = mResume.erase(resume);
        else
            ++resume;
    }
}

bool vl_CAttributeNameSet::Contains(const std::string& name) const
{
    return mUses.find(name) != mUses.end();
}

std::string vl_CAttributeNameSet::MakeUnique(const std::string& name)
{
    if (!Contains(name))
        return name;
    const auto resume = mResume.find(name);
    std::string candidate = resume != mResume.end() ? resume->second : NextName(name);
    while (Contains(candidate))
        candidate = NextName(candidate);
    // Kept although still free: the next walk tests it again before moving on.
    mResume[name] = candidate;
    return candidate;
}

/*
 * Keeps a name and an ordered list of category names, and notifies receivers of changes unless the
 * caller asks for silence or only clears the list. Lookups by name ignore letter case while adding
 * and removing compare exactly, so "Yes" and "yes" can stand side by side. The list converts to
 * and from one line of text under a shared separator rule, and streams as the name followed by the
 * categories. Edits made of several steps finish the list first and notify once, so receivers read
 * the final state.
 */
#include "vl_CCategorization.h"

#include "qel_COrderedStringSet.h"
#include "qel_UNumberPunctuation.h"
#include "qel_UTextUtilities.h"

#include <algorithm>

vl_CCategorization::vl_CCategorization() : mCategories(std::make_unique<qel_CStrmOrdStringSet>()) {}

vl_CCategorization::vl_CCategorization(const qel_CString& name)
    : mName(name), mCategories(std::make_unique<qel_CStrmOrdStringSet>())
{
}

vl_CCategorization::vl_CCategorization(const vl_CCategorization& other)
    : qel_MStreamable(other), qel_MNotifier(), mName(other.mName),
      mCategories(std::make_unique<qel_CStrmOrdStringSet>(*other.mCategories))
{
}

// Defined here, where the string set is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
vl_CCategorization::~vl_CCategorization() = default;

void vl_CCategorization::SetName(const qel_CString& name)
{
    // Compared exactly, so a change of letter case alone still counts as a new name.
    if (name == mName)
        return;
    mName = name;
    Notify(kNotifyCategoriesChanged);
}

bool vl_CCategorization::HasName(const qel_CString& name) const
{
    return qel_UTextUtilities::StringEqualNoCase(mName, name);
}

int32_t vl_CCategorization::GetCategoryCount() const
{
    return mCategories->GetCount();
}

int32_t vl_CCategorization::FindCategory(const qel_CString& name) const
{
    const std::vector<qel_CString>& names = mCategories->GetStrings();
    for (size_t i = 0; i < names.size(); ++i) {
        if (qel_UTextUtilities::StringEqualNoCase(names[i], name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

void vl_CCategorization::AddCategory(const qel_CString& name, bool notify)
{
    // The set's own AddString refuses names that differ only by case; categories keep them.
    const std::vector<qel_CString>& names = mCategories->GetStrings();
    if (std::find(names.begin(), names.end(), name) == names.end())
        mCategories->GetStringsForChange().push_back(name);
    // Sent even when the name was already there; a caller adding several names passes false and
    // notifies once itself.
    if (notify)
        Notify(kNotifyCategoriesChanged);
}

void vl_CCategorization::RemoveCategory(const qel_CString& name, bool notify)
{
    std::vector<qel_CString>& names = mCategories->GetStringsForChange();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end())
        names.erase(found);
    if (notify)
        Notify(kNotifyCategoriesChanged);
}

void vl_CCategorization::ClearCategories()
{
    mCategories->Clear();
}

void vl_CCategorization::RestoreCategories(const std::vector<qel_CString>& names)
{
    mCategories->GetStringsForChange() = names;
    Notify(kNotifyCategoriesChanged);
}

void vl_CCategorization::ReorderCategories(const std::vector<int32_t>& positions)
{
    const std::vector<qel_CString>& names = mCategories->GetStrings();
    // Built apart because names refers to the list being replaced. With A, B, C and positions 2,
    // 0, 2, 7 the result is C, A: the second 2 repeats a name, 7 is out of range and B is not
    // listed.
    std::vector<qel_CString> reordered;
    for (const int32_t position : positions) {
        if (position < 0 || position >= static_cast<int32_t>(names.size()))
            continue;
        const qel_CString& name = names[static_cast<size_t>(position)];
        if (std::find(reordered.begin(), reordered.end(), name) == reordered.end())
            reordered.push_back(name);
    }
    mCategories->GetStringsForChange() = std::move(reordered);
    Notify(kNotifyCategoriesChanged);
}

void vl_CCategorization::SwapCategories(int32_t a, int32_t b)
{
    const int32_t count = GetCategoryCount();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    mCategories->SwapStrings(a, b);
    vl_CSwapCategoriesNtfn notification(a, b, this);
    Broadcast(notification);
}

char vl_CCategorization::SeparatorFor(char separator)
{
    if (separator != 0)
        return separator;
    // Asked for once and then kept, so that text written by this object reads back with the same
    // separator even if the list separator changes in between.
    if (mSeparator == 0)
        mSeparator = qel_UNumberPunctuation::GetListSeparatorChar();
    return mSeparator;
}

void vl_CCategorization::GetCategoriesText(qel_CString& text, char separator)
{
    const char sep = SeparatorFor(separator);
    text.clear();
    for (const qel_CString& name : mCategories->GetStrings()) {
        if (!text.empty()) {
            text += sep;
            text += ' ';
        }
        // With a comma as separator, an unquoted "x,y" would read back as two categories.
        if (name.find(sep) != std::string::npos)
            text += '"' + name + '"';
        else
            text += name;
    }
}

void vl_CCategorization::SetCategoriesFromText(const qel_CString& text, char separator)
{
    const char sep = SeparatorFor(separator);
    ClearCategories();
    size_t pos = 0;
    while (pos < text.size()) {
        std::string token;
        bool quoted = false;
        for (; pos < text.size(); ++pos) {
            const char c = text[pos];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == sep && !quoted) {
                ++pos;
                break;
            } else {
                token += c;
            }
        }
        // Tested before trimming: with a comma, "a,,c" stops after a, while "a, ,c" passes over
        // the blank token and goes on to c.
        if (token.empty())
            break;
        qel_UTextUtilities::TrimWhitespace(token);
        if (!token.empty())
            AddCategory(token, false);
    }
    Notify(kNotifyCategoriesChanged);
}

int32_t vl_CCategorization::GetLayerSize() const
{
    // Adds up the same two parts WriteLayer writes; a field added there belongs here too, and in
    // ReadLayer at the same place.
    return mName.GetStreamedSize() + mCategories->GetStreamedSize();
}

void vl_CCategorization::WriteLayer(qel_CWriteStream& stream) const
{
    mName.WriteToStream(stream);
    mCategories->Write(stream);
}

void vl_CCategorization::ReadLayer(qel_CReadStream& stream)
{
    mName.clear();
    mCategories->Clear();
    mName.ReadFromStream(stream);
    mCategories->Read(stream);
    Notify(kNotifyCategoriesChanged);
}

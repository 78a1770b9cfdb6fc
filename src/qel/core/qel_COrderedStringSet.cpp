/*
 * Keeps strings in insertion order in a vector and answers position look-ups from a hash map built
 * lazily beside it. Methods that change the strings mark the map stale through DropIndex, and
 * IndexOf rebuilds it when its recorded count differs from the vector's size. The streamable
 * subclass writes and reads that same vector as its layer.
 */
#include "qel_COrderedStringSet.h"

#include "qel_CStringVector.h"
#include "qel_UTextUtilities.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {
std::string LowerCased(const std::string& s)
{
    std::string key = s;
    qel_UTextUtilities::LowercaseString(key);
    return key;
}
} // namespace

qel_COrderedStringSet::qel_COrderedStringSet(std::vector<qel_CString> strings) : mStrings(std::move(strings)) {}

void qel_COrderedStringSet::Clear()
{
    DropIndex();
    mStrings.clear();
}

void qel_COrderedStringSet::AddString(const qel_CString& s)
{
    // Compares by collation, string by string; the index is keyed by lower-cased text, so it
    // cannot stand in for this scan.
    const bool held = std::any_of(mStrings.begin(), mStrings.end(), [&s](const qel_CString& t) {
        return qel_UTextUtilities::StringEqualNoCase(t, s);
    });
    if (held)
        return;
    // Reached only when the string is new, so a refused duplicate leaves a built index usable.
    DropIndex();
    mStrings.push_back(s);
}

void qel_COrderedStringSet::RemoveString(const qel_CString& s)
{
    DropIndex();
    const auto it = std::find_if(mStrings.begin(), mStrings.end(), [&s](const qel_CString& t) {
        return qel_UTextUtilities::StringEqualNoCase(t, s);
    });
    if (it != mStrings.end())
        mStrings.erase(it);
}

void qel_COrderedStringSet::AssignStrings(const qel_COrderedStringSet& other)
{
    DropIndex();
    if (&other != this)
        mStrings = other.mStrings;
}

size_t qel_COrderedStringSet::Position(int32_t i) const
{
    if (i < 0 || i >= GetCount()) {
        throw std::out_of_range("qel_COrderedStringSet: position " + std::to_string(i) + " outside " +
                                std::to_string(GetCount()) + " strings");
    }
    return static_cast<size_t>(i);
}

void qel_COrderedStringSet::SwapStrings(int32_t i, int32_t j)
{
    // Both positions are checked before anything changes, so a bad one throws with strings and
    // index intact.
    const size_t a = Position(i);
    const size_t b = Position(j);
    DropIndex();
    std::swap(mStrings[a], mStrings[b]);
}

std::vector<qel_CString>& qel_COrderedStringSet::GetStringsForChange()
{
    DropIndex();
    return mStrings;
}

const qel_CString& qel_COrderedStringSet::GetStringAt(int32_t i) const
{
    return mStrings[Position(i)];
}

int32_t qel_COrderedStringSet::IndexOf(const qel_CString& s) const
{
    if (mStrings.empty())
        return -1;
    // Rebuilt when dropped, and also when the count changed behind it (strings appended
    // through a reference from GetStringsForChange that was kept across a look-up).
    if (mIndexedCount != static_cast<int64_t>(mStrings.size())) {
        mIndex.clear();
        // Later positions overwrite earlier ones: for "A", "b", "a" the key "a" ends up at 2.
        for (size_t i = 0; i < mStrings.size(); ++i)
            mIndex.insert_or_assign(LowerCased(mStrings[i]), static_cast<int32_t>(i));
        // Recorded after the loop, so a rebuild cut short by an exception still counts as stale.
        mIndexedCount = static_cast<int64_t>(mStrings.size());
    }
    const auto it = mIndex.find(LowerCased(s));
    return it == mIndex.end() ? -1 : it->second;
}

int32_t qel_CStrmOrdStringSet::GetLayerSize() const
{
    return qel_CStringVector::GetStringsSize(GetStrings(), "qel_CStrmOrdStringSet");
}

void qel_CStrmOrdStringSet::WriteLayer(qel_CWriteStream& stream) const
{
    qel_CStringVector::WriteStrings(stream, GetStrings());
}

void qel_CStrmOrdStringSet::ReadLayer(qel_CReadStream& stream)
{
    Clear();
    qel_CStringVector::ReadStrings(stream, GetStringsForChange(), "qel_CStrmOrdStringSet");
}

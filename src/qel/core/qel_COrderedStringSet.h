// qel_COrderedStringSet: strings in the order they were added, without duplicates that
// differ only in case, plain and streamable.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The category names of a categorisation, for instance. AddString refuses a string equal
// to one already held ignoring case (the user's collation, StringEqualNoCase); the
// strings themselves keep the case they were added with. IndexOf looks strings up through
// an index from the lower-cased string (the user's case mapping) to its position, built on
// the first look-up and dropped by every change made through the set. A value type; main
// thread, since comparison and case mapping ask the installed locale service.
class qel_COrderedStringSet {
public:
    qel_COrderedStringSet() = default;
    // Takes the strings as they are, duplicates included.
    explicit qel_COrderedStringSet(std::vector<qel_CString> strings);
    virtual ~qel_COrderedStringSet() = default;
    qel_COrderedStringSet(const qel_COrderedStringSet&) = default;
    qel_COrderedStringSet& operator=(const qel_COrderedStringSet&) = default;

    void Clear();
    // Appends s unless the set holds a string equal to it ignoring case.
    void AddString(const qel_CString& s);
    // Removes the first string equal to s ignoring case; nothing when there is none.
    void RemoveString(const qel_CString& s);
    // Copies the other set's strings.
    void AssignStrings(const qel_COrderedStringSet& other);
    // Exchanges the strings at two positions; throws std::out_of_range for a position
    // outside the set.
    void SwapStrings(int32_t i, int32_t j);

    const std::vector<qel_CString>& GetStrings() const { return mStrings; }
    // The strings for direct change (no duplicate check). Drops the index; a change made
    // through the reference after a later IndexOf must be followed by another call of
    // GetStringsForChange before the next IndexOf.
    std::vector<qel_CString>& GetStringsForChange();
    // Throws std::out_of_range for a position outside the set.
    const qel_CString& GetStringAt(int32_t i) const;
    int32_t GetCount() const { return static_cast<int32_t>(mStrings.size()); }

    // The position of the string whose lower-cased form equals that of s, or -1. Where
    // several strings share a lower-cased form (a set read from a stream may hold such),
    // the last of them. Costs one pass over the strings after each change, then one
    // look-up.
    int32_t IndexOf(const qel_CString& s) const;

protected:
    void DropIndex() { mIndexedCount = -1; }

private:
    size_t Position(int32_t i) const;

    std::vector<qel_CString> mStrings;
    // The index and the number of strings it was built over (-1: none built).
    mutable std::unordered_map<std::string, int32_t> mIndex;
    mutable int64_t mIndexedCount = -1;
};

// The set as a persistent object: its 'SOSS' layer holds the count (int32), then each
// string in order. Reading keeps the strings as stored, duplicates included.
class qel_CStrmOrdStringSet : public qel_COrderedStringSet, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SOSS");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<qel_CStrmOrdStringSet, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using qel_COrderedStringSet::qel_COrderedStringSet;
    qel_CStrmOrdStringSet() = default;

    // 4 plus the streamed sizes of the strings. Throws qel_XOverflowError when that exceeds
    // an int32.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Empties the set, then appends each stored string. Throws qel_XFormatError, before
    // reading any string, for a negative count or more strings than the layer holds bytes
    // for.
    void ReadLayer(qel_CReadStream& stream);
};

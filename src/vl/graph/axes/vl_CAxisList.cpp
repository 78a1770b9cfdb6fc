/*
 * Holds axes in an array by index, with a flag on each entry that decides whether Release deletes
 * the axis. Setting, taking out and swapping keep axis and flag in step, and the array grows to
 * reach an index but shrinks only in Clear. Streaming splits the entries in two: indices 0 and 1
 * go out in sequence, later ones each with their index, and empty entries are left out.
 * GetLayerSize and WriteLayer must follow the same layout.
 */
#include "vl_CAxisList.h"

#include "qel_Exceptions.h"
#include "vl_CAxis.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// The least an axis takes in archiver form: a class id and an object header.
constexpr int32_t kSmallestArchivedAxis = 8;

void CheckCount(qel_CReadStream& stream, int32_t count, int32_t bytesPerItem, const char* what)
{
    // Dividing the bytes left avoids a product that could overflow: with 100 bytes left and 9 per
    // item, 100 / 9 = 11, so a count of 12 is refused. A stream that does not know its bytes left
    // gets only the sign check.
    if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / bytesPerItem))
        throw qel_XFormatError(std::string("vl_CAxisList: ") + what + " " + std::to_string(count) +
                               " is negative or exceeds the bytes left");
}

} // namespace

vl_CAxisList::vl_CAxisList() = default;

vl_CAxisList::~vl_CAxisList()
{
    Clear();
}

void vl_CAxisList::Release(SEntry& entry)
{
    if (entry.owned)
        delete entry.axis;
    entry.axis = nullptr;
}

int32_t vl_CAxisList::GetCount() const
{
    return static_cast<int32_t>(mEntries.size());
}

vl_CAxis* vl_CAxisList::GetAt(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return mEntries[static_cast<size_t>(index)].axis;
}

int32_t vl_CAxisList::IndexOf(const vl_CAxis* axis) const
{
    if (axis == nullptr)
        return -1;
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (mEntries[static_cast<size_t>(i)].axis == axis)
            return i;
    }
    return -1;
}

bool vl_CAxisList::IsBorrowed(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        return false;
    const SEntry& entry = mEntries[static_cast<size_t>(index)];
    // ExtractAt leaves empty entries with the flag false, so the flag alone would not do.
    return entry.axis != nullptr && !entry.owned;
}

bool vl_CAxisList::IsComplete() const
{
    return mComplete != 0;
}

void vl_CAxisList::Grow(int32_t count)
{
    if (count > GetCount())
        mEntries.resize(static_cast<size_t>(count));
}

void vl_CAxisList::SetAt(int32_t index, vl_CAxis* axis, bool owned)
{
    if (index < 0)
        throw std::out_of_range("vl_CAxisList: axis index " + std::to_string(index) + " is negative");
    Grow(index + 1);
    SEntry& entry = mEntries[static_cast<size_t>(index)];
    // Storing the same axis again changes only the flag; releasing it first would delete the axis
    // being stored.
    if (entry.axis != axis)
        Release(entry);
    entry.axis = axis;
    entry.owned = owned;
}

void vl_CAxisList::Adopt(int32_t index, std::unique_ptr<vl_CAxis>& axis)
{
    SetAt(index, axis.get(), true);
    // Let go only after SetAt has returned: if it throws, the holder still owns the axis.
    axis.release();
}

std::unique_ptr<vl_CAxis> vl_CAxisList::ExtractAt(int32_t index, vl_CAxis** borrowed)
{
    if (borrowed != nullptr)
        *borrowed = nullptr;
    if (index < 0 || index >= GetCount())
        return nullptr;
    SEntry& entry = mEntries[static_cast<size_t>(index)];
    std::unique_ptr<vl_CAxis> axis;
    if (entry.owned)
        axis.reset(entry.axis);
    else if (borrowed != nullptr)
        *borrowed = entry.axis;
    // A borrowed axis leaves the list too, even when the caller passed no pointer to receive it.
    entry.axis = nullptr;
    entry.owned = false;
    return axis;
}

void vl_CAxisList::Swap(int32_t i, int32_t j)
{
    if (i < 0 || j < 0)
        throw std::out_of_range("vl_CAxisList: cannot swap negative axis indices");
    // Swap(0, 3) on a list of one grows it to four, moves the axis to 3 and leaves 0 empty.
    Grow(std::max(i, j) + 1);
    std::swap(mEntries[static_cast<size_t>(i)], mEntries[static_cast<size_t>(j)]);
}

void vl_CAxisList::Clear()
{
    for (SEntry& entry : mEntries)
        Release(entry);
    mEntries.clear();
    mComplete = 1;
}

int32_t vl_CAxisList::GetLayerSize() const
{
    // 8 bytes for the two counts, then 1 for the owned flag or 5 for index and flag: axes at 0, 1
    // and 3 give 8 + 1 + 1 + 5 = 15 plus their archived sizes.
    int32_t size = 8;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const vl_CAxis* axis = GetAt(i);
        if (axis != nullptr)
            size += vl_CAxisArchiver::GetSize(*axis) + (i < 2 ? 1 : 5);
    }
    return size;
}

void vl_CAxisList::WriteLayer(qel_CWriteStream& stream) const
{
    // A graph fills index 0 whenever it fills 1, so the main axes go out from index 0 on
    // and a reader puts them back at 0 and 1.
    int32_t main = 0;
    int32_t extra = 0;
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (GetAt(i) != nullptr)
            ++(i < 2 ? main : extra);
    }
    stream.WriteInt32(main);
    for (int32_t i = 0; i < 2 && i < GetCount(); ++i) {
        const SEntry& entry = mEntries[static_cast<size_t>(i)];
        if (entry.axis == nullptr)
            continue;
        stream.WriteBool(entry.owned);
        vl_CAxisArchiver::Write(stream, *entry.axis);
    }
    stream.WriteInt32(extra);
    for (int32_t i = 2; i < GetCount(); ++i) {
        const SEntry& entry = mEntries[static_cast<size_t>(i)];
        if (entry.axis == nullptr)
            continue;
        stream.WriteInt32(i);
        stream.WriteBool(entry.owned);
        vl_CAxisArchiver::Write(stream, *entry.axis);
    }
}

void vl_CAxisList::ReadLayer(qel_CReadStream& stream)
{
    Clear();
    const int32_t main = stream.ReadInt32();
    CheckCount(stream, main, 1 + kSmallestArchivedAxis, "main axis count");
    if (main > 2)
        throw qel_XFormatError("vl_CAxisList: main axis count " + std::to_string(main) + " is outside 0 ... 2");
    for (int32_t i = 0; i < main; ++i) {
        stream.ReadUInt8(); // every axis read is the list's, whatever the writer owned
        std::unique_ptr<vl_CAxis> axis = vl_CAxisArchiver::Read(stream);
        if (!axis)
            mComplete = 0;
        // A null axis is stored too, so that a second main axis still lands at index 1.
        mEntries.push_back(SEntry{axis.release(), true});
    }
    const int32_t extra = stream.ReadInt32();
    CheckCount(stream, extra, 5 + kSmallestArchivedAxis, "extra axis count");
    for (int32_t i = 0; i < extra; ++i) {
        const int32_t index = stream.ReadInt32();
        // The limit also bounds memory, as Adopt grows the list to index + 1, here at most 256
        // entries.
        if (index < 2 || index > kMaxAxisIndex)
            throw qel_XFormatError("vl_CAxisList: extra axis index " + std::to_string(index) +
                                   " is outside 2 ... " + std::to_string(kMaxAxisIndex));
        stream.ReadUInt8();
        std::unique_ptr<vl_CAxis> axis = vl_CAxisArchiver::Read(stream);
        // A repeated index replaces the axis read before it, and a null axis here leaves mComplete
        // as it was.
        Adopt(index, axis);
    }
}

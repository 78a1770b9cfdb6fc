/*
 * Keeps chosen texts in an ordered map and streams just the entries whose keep flag is set.
 * GetStreamedSize, CountKept and Write must agree on which entries take part, since the count goes
 * out before the pairs. Read feeds each stored pair through Set.
 */
#include "vl_CSavedChoiceMap.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

bool vl_CSavedChoiceMap::Lookup(const qel_CString& key, qel_CString& out) const
{
    out.clear();
    const auto found = mEntries.find(key);
    if (found == mEntries.end())
        return false;
    out = found->second.value;
    return true;
}

void vl_CSavedChoiceMap::Set(const qel_CString& key, const qel_CString& value, bool keep)
{
    SEntry& entry = mEntries[key];
    entry.value = value;
    entry.keep = keep;
}

int32_t vl_CSavedChoiceMap::CountKept() const
{
    int32_t count = 0;
    for (const auto& [key, entry] : mEntries)
        count += entry.keep ? 1 : 0;
    return count;
}

int32_t vl_CSavedChoiceMap::GetStreamedSize() const
{
    // The 4 is the count Write puts first, so a map with nothing kept still takes four bytes.
    int32_t size = 4;
    for (const auto& [key, entry] : mEntries) {
        if (entry.keep)
            size += qel_CString(key).GetStreamedSize() + entry.value.GetStreamedSize();
    }
    return size;
}

void vl_CSavedChoiceMap::Write(qel_CWriteStream& stream) const
{
    stream.WriteInt32(CountKept());
    for (const auto& [key, entry] : mEntries) {
        if (!entry.keep)
            continue;
        qel_CString(key).WriteToStream(stream);
        entry.value.WriteToStream(stream);
    }
}

void vl_CSavedChoiceMap::Read(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    // Each pair is two strings of at least one length byte.
    stream.CheckCount(count, 2, "vl_CSavedChoiceMap: entry count");
    // A key that occurs twice in the stream ends with its last value, because Set overwrites.
    for (int32_t i = 0; i < count; ++i) {
        qel_CString key;
        qel_CString value;
        key.ReadFromStream(stream);
        value.ReadFromStream(stream);
        Set(key, value, true);
    }
}

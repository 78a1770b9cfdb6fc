/*
 * Keeps dragged attributes as an ordered list of pairs and turns that list into bytes, back from
 * bytes, or into text. Access to a single entry goes through one range check that throws. Write
 * and Read mirror each other, count first and then component before attribute, so a change to one
 * needs the same change in the other.
 */
#include "vl_CAttributeFormat.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <stdexcept>
#include <string>

namespace {

// The least an entry takes: two object headers.
constexpr int32_t kSmallestEntry = 8;

} // namespace

vl_CAttributeFormat::~vl_CAttributeFormat() = default;

int32_t vl_CAttributeFormat::GetCount() const
{
    return static_cast<int32_t>(mEntries.size());
}

const vl_CAttributeFormat::SEntry& vl_CAttributeFormat::At(int32_t index) const
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("vl_CAttributeFormat: entry " + std::to_string(index) + " of " +
                                std::to_string(GetCount()));
    return mEntries[static_cast<size_t>(index)];
}

void vl_CAttributeFormat::GetEntry(int32_t index, bdl_CComponentReference& component,
                                   vl_CAttributeReference& attribute) const
{
    const SEntry& entry = At(index);
    component = entry.component;
    attribute = entry.attribute;
}

void vl_CAttributeFormat::SetEntry(int32_t index, const bdl_CComponentReference& component,
                                   const vl_CAttributeReference& attribute)
{
    // Called only for its range check, which throws before the entry is touched.
    At(index);
    mEntries[static_cast<size_t>(index)] = SEntry{component, attribute};
}

void vl_CAttributeFormat::AddEntry(const bdl_CComponentReference& component, const vl_CAttributeReference& attribute)
{
    mEntries.push_back(SEntry{component, attribute});
}

void vl_CAttributeFormat::Read(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 20
    // bytes left, 20 / 8 allows 2 entries, so a count of 3 throws before the loop.
    if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestEntry))
        throw qel_XFormatError("vl_CAttributeFormat: entry count " + std::to_string(count) +
                               " is negative or exceeds the bytes left");
    // Entries join the list only once read whole, so a failed read adds nothing half-made.
    std::vector<SEntry> read;
    for (int32_t i = 0; i < count; ++i) {
        SEntry entry;
        entry.component.Read(stream);
        entry.attribute.Read(stream);
        read.push_back(std::move(entry));
    }
    mEntries.insert(mEntries.end(), read.begin(), read.end());
}

void vl_CAttributeFormat::Write(qel_CWriteStream& stream) const
{
    stream.WriteInt32(GetCount());
    for (const SEntry& entry : mEntries) {
        entry.component.Write(stream);
        entry.attribute.Write(stream);
    }
}

void vl_CAttributeFormat::WriteText(qel_CWriteStream& stream) const
{
    qel_CString text;
    for (const SEntry& entry : mEntries) {
        // The refresh works on a copy, so the stored reference stays as it is.
        vl_CAttributeReference reference = entry.attribute;
        reference.RefreshName();
        // Addresses are compared, so equal entries cannot be taken for the first. An empty name
        // between A and B still gives "A,,B".
        if (&entry != &mEntries.front())
            text += ",";
        text += reference.GetName();
    }
    text.WriteRawText(stream);
}

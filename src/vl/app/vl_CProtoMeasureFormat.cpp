/*
 * Holds a list of measure prototypes and moves it to and from a byte stream. Write puts out the
 * count and then the reference, name and formula of each entry; Read takes them in the same order,
 * so a change to one must be made in the other and checked against kSmallestEntry.
 */
#include "vl_CProtoMeasureFormat.h"

#include "qel_CComponentRefFormat.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <stdexcept>
#include <string>

namespace {

// The fewest bytes one entry takes: an empty string of the name (1) and a formula's tag
// and empty text (4 + 1); the reference's layered object adds more.
constexpr int32_t kSmallestEntry = 6;

} // namespace

void vl_CProtoMeasureFormat::AddEntry(const bdl_CComponentReference& reference, const qel_CString& name,
                                      const vl_CFormula& formula)
{
    mEntries.push_back(SEntry{reference, name, formula});
}

void vl_CProtoMeasureFormat::GetEntry(int32_t index, bdl_CComponentReference* reference, qel_CString* name,
                                      vl_CFormula* formula) const
{
    // The check comes before any output is written, so a bad index leaves the caller's variables
    // as they were.
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("vl_CProtoMeasureFormat: entry " + std::to_string(index) + " of " +
                                std::to_string(GetCount()));
    const SEntry& entry = mEntries[static_cast<size_t>(index)];
    if (reference != nullptr)
        *reference = entry.reference;
    if (name != nullptr)
        *name = entry.name;
    if (formula != nullptr)
        *formula = entry.formula;
}

void vl_CProtoMeasureFormat::Read(qel_CReadStream& stream)
{
    mEntries.clear();
    const int32_t count = stream.ReadInt32();
    // Dividing the bytes left avoids the overflow that count * 6 could cause. With 20 bytes left
    // at most 3 entries fit, so a count of 4 is refused here. A stream that does not know its
    // length gets just the test for a negative count, and a count too large shows up while
    // reading.
    if (count < 0 || (stream.KnowsBytesLeft() && count > stream.GetBytesLeft() / kSmallestEntry))
        throw qel_XFormatError("vl_CProtoMeasureFormat: " + std::to_string(count) + " entries in " +
                               std::to_string(stream.GetBytesLeft()) + " bytes");
    for (int32_t i = 0; i < count; ++i) {
        // An entry joins the list after all three parts are read, so an exception midway leaves
        // whole entries behind and no half-filled one.
        SEntry entry;
        qel_CComponentRefFormat::ForReading(entry.reference).Read(stream);
        entry.name.ReadFromStream(stream);
        entry.formula.ReadFrom(stream);
        mEntries.push_back(std::move(entry));
    }
}

void vl_CProtoMeasureFormat::Write(qel_CWriteStream& stream) const
{
    stream.WriteInt32(GetCount());
    for (const SEntry& entry : mEntries) {
        qel_CComponentRefFormat::ForWriting(entry.reference).Write(stream);
        entry.name.WriteToStream(stream);
        entry.formula.WriteTo(stream);
    }
}

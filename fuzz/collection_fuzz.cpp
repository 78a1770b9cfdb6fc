// Fuzz target: what a document stores of a collection, read from arbitrary bytes
// (big-endian, as in documents). The first byte picks the object: a collection (its case
// store, thing, categorizations and lock flags), a categorization list on its own, or a
// collection origin through the origin archiver. What was read is scanned, given one more
// case (a collection) and written with its computed size; the result must read back whole
// and write the same bytes again.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CDataElement.h"
#include "vl_UAttributeProperties.h"
#include "vl_UDataClasses.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Reads every value, unit and categorization of every attribute, case by case.
void ScanCollection(const vl_CCollection& collection)
{
    std::vector<vl_CAttributeReference> attributes;
    auto it = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        attributes.push_back(ref);
    vl_CDataElement cell;
    for (const vl_CAttributeReference& attribute : attributes) {
        collection.GetUnit(attribute);
        vl_CCategoryReference category;
        collection.GetAttributeCategorization(attribute, category);
        if (vl_CCategorization* categorization = category.GetCategorization()) {
            qel_CString text;
            categorization->GetCategoriesText(text, ',');
        }
    }
    // Cases without columns cost nothing to claim: only the first ones are read.
    const int32_t scanned = std::min(collection.GetCaseCount(), 4096);
    for (int32_t i = 0; i < scanned; ++i) {
        for (const vl_CAttributeReference& attribute : attributes) {
            if (collection.HasValue(i, attribute)) {
                collection.GetValue(i, attribute, cell, kUnitModeConvertible);
                collection.AcceptsValue(attribute, cell);
            }
        }
    }
}

// The bytes the writer gives; its computed size must match them.
Bytes Written(const std::function<void(qel_CWriteStream&)>& write, int32_t size)
{
    qel_CDequeSink out;
    qel_CWriteStream stream(out, true);
    write(stream);
    if (static_cast<int32_t>(out.GetBytes().size()) != size)
        std::abort();
    return Bytes(out.GetBytes().begin(), out.GetBytes().end());
}

// Reads the bytes; a refusal of the input is tolerated, of the program's own output not.
bool Read(const std::function<void(qel_CReadStream&)>& read, const uint8_t* data, size_t size, bool ownOutput)
{
    qel_CMemorySink sink(const_cast<uint8_t*>(data), static_cast<int32_t>(size), static_cast<int32_t>(size));
    qel_CReadStream in(sink, true);
    try {
        read(in);
    } catch (const qel_XIOError&) {
        if (ownOutput)
            std::abort();
        return false;
    }
    return true;
}

// Reads the input into a fresh object, lets the caller touch it, writes it; reads that
// into another fresh object and writes it again: the two writes must agree.
template <class T>
void RoundTrip(const uint8_t* data, size_t size, const std::function<void(T&)>& touch)
{
    const auto read = [](T& object) { return [&object](qel_CReadStream& in) { object.Read(in); }; };
    const auto write = [](const T& object) {
        return Written([&object](qel_CWriteStream& out) { object.Write(out); }, object.GetStreamedSize());
    };
    T first;
    Read(read(first), data, size, false);
    touch(first);
    const Bytes bytes = write(first);
    T second;
    Read(read(second), bytes.data(), bytes.size(), true);
    if (write(second) != bytes)
        std::abort();
}

void RoundTripOrigin(const uint8_t* data, size_t size)
{
    const vl_CCollectionOriginArchiver& archiver = vl_CCollectionOriginArchiver::Instance();
    std::unique_ptr<vl_CCollectionOrigin> origin;
    Read([&](qel_CReadStream& in) { origin = archiver.ReadObject(in); }, data, size, false);
    if (origin == nullptr)
        return;
    vl_CCollection collection;
    origin->AttachToCollection(&collection);
    origin->CanRegenerate();
    const Bytes bytes =
        Written([&](qel_CWriteStream& out) { archiver.WriteObject(out, *origin); }, archiver.GetObjectSize(*origin));
    std::unique_ptr<vl_CCollectionOrigin> again;
    Read([&](qel_CReadStream& in) { again = archiver.ReadObject(in); }, bytes.data(), bytes.size(), true);
    if (again == nullptr || again->GetClassID() != origin->GetClassID() ||
        again->GetReplaceExistingCases() != origin->GetReplaceExistingCases())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x100000)
        return 0;
    qel_RegisterCoreClasses();
    vl_UAttributeProperties::RegisterPropertyTypes();
    vl_RegisterDataClasses();

    switch (data[0] % 3) {
    case 0:
        RoundTrip<vl_CCollection>(data + 1, size - 1, [](vl_CCollection& collection) {
            ScanCollection(collection);
            // A case added after reading must be carried by every column that is written.
            try {
                collection.InsertCases(collection.GetCaseCount(), 1, 0);
            } catch (const std::length_error&) {
                // The store holds as many cases without attributes as it may.
            }
        });
        break;
    case 1:
        RoundTrip<vl_CCategorizationList>(data + 1, size - 1, [](vl_CCategorizationList& list) {
            for (const auto& entry : list.GetEntries()) {
                qel_CString text;
                entry.second->GetCategoriesText(text, 0);
            }
        });
        break;
    default:
        RoundTripOrigin(data + 1, size - 1);
        break;
    }
    return 0;
}

// Fuzz target: an attribute list, with its case attributes, composites and columns of every
// kind, read from arbitrary bytes (big-endian, as in documents); what was read is then
// scanned, written back with its computed size and read back, and must write the same
// bytes again.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_UDataClasses.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

// Reads every value of every case attribute, through the attribute and its iterator.
void ScanValues(const vl_CAttributeList& list)
{
    for (auto it = list.Begin(); it != list.End(); ++it) {
        if (const vl_CAttributeList* sub = (*it)->GetSubAttributes())
            ScanValues(*sub);
        const vl_CCaseAttribute* attribute = (*it)->AsCaseAttribute();
        if (attribute == nullptr)
            continue;
        vl_CDataElement cell;
        qel_CString text;
        for (int32_t i = 0; i < attribute->GetCaseCount(); ++i) {
            attribute->GetValue(i, cell);
            attribute->GetString(i, text);
        }
        const auto iterator = attribute->NewCaseIterator();
        if (iterator == nullptr)
            continue;
        for (iterator->First(); !iterator->IsDone(); iterator->Next())
            iterator->GetValue(cell);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000)
        return 0;
    qel_RegisterCoreClasses();
    vl_RegisterDataClasses();

    vl_CAttributeList list(nullptr);
    {
        qel_CMemorySink sink(const_cast<uint8_t*>(data), static_cast<int32_t>(size), static_cast<int32_t>(size));
        qel_CReadStream in(sink, true);
        try {
            list.Read(in);
        } catch (const qel_XIOError&) {
            // Refused input; the list keeps what it read before the error.
        }
    }
    ScanValues(list);

    qel_CDequeSink out;
    qel_CWriteStream stream(out, true);
    list.Write(stream);
    if (static_cast<int32_t>(out.GetBytes().size()) != list.GetStreamedSize())
        std::abort();
    std::vector<uint8_t> bytes(out.GetBytes().begin(), out.GetBytes().end());
    vl_CAttributeList again(nullptr);
    qel_CMemorySink back(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(back, true);
    again.Read(in);
    if (again.GetCount() != list.GetCount())
        std::abort();
    // What a refused read kept is repaired as a whole read would: it writes the same again.
    qel_CDequeSink second;
    qel_CWriteStream secondStream(second, true);
    again.Write(secondStream);
    if (!std::equal(second.GetBytes().begin(), second.GetBytes().end(), bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}

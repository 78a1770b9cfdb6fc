// Fuzz target: the stream layers of the case-data nodes read from arbitrary bytes
// (big-endian, as in documents). The first byte picks the node: a homogeneous case array,
// a sorter or a stacked attributes node over a small source, or a filter (which, without
// formula support installed, refuses any formula text). What was read is then scanned
// through the node, written back with its computed size and read back.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CStackedAttributesNode.h"
#include "vl_UDataClasses.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Reads every value of every attribute the node lists, case by case.
void ScanValues(const vl_CCaseDataNode& node)
{
    std::vector<vl_CAttributeReference> attributes;
    auto it = node.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        attributes.push_back(ref);
    // An array without columns may claim any number of cases (no bytes back them, and
    // none are allocated): there is nothing to read in them.
    if (attributes.empty())
        return;
    vl_CDataElement cell;
    for (int32_t i = 0; i < node.GetCaseCount(); ++i) {
        node.GetRootIndex(i);
        for (const vl_CAttributeReference& attribute : attributes) {
            if (node.HasValue(i, attribute))
                node.GetValue(i, attribute, cell, kUnitModeConvertible);
        }
    }
}

void ReadFrom(qel_MStreamable& object, const uint8_t* data, size_t size)
{
    qel_CMemorySink sink(const_cast<uint8_t*>(data), static_cast<int32_t>(size), static_cast<int32_t>(size));
    qel_CReadStream in(sink, true);
    try {
        object.Read(in);
    } catch (const qel_XIOError&) {
        // Refused input; the node keeps what it read before the error.
    }
}

std::vector<uint8_t> WrittenBytes(const qel_MStreamable& object)
{
    qel_CDequeSink out;
    qel_CWriteStream stream(out, true);
    object.Write(stream);
    if (static_cast<int32_t>(out.GetBytes().size()) != object.GetStreamedSize())
        std::abort();
    return std::vector<uint8_t>(out.GetBytes().begin(), out.GetBytes().end());
}

// Reads a node of type T from the bytes, over the upstream node when given, scans it,
// writes it and reads the result back into a fresh node.
template <class T>
void RoundTrip(const uint8_t* data, size_t size, vl_CCaseDataNode* upstream)
{
    T node;
    if (upstream != nullptr)
        node.SetUpstream(upstream);
    ReadFrom(node, data, size);
    ScanValues(node);
    const std::vector<uint8_t> bytes = WrittenBytes(node);
    T again;
    if (upstream != nullptr)
        again.SetUpstream(upstream);
    qel_CMemorySink back(const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                         static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(back, true);
    // What a node wrote must read back whole: a refusal escapes and fails the run.
    again.Read(in);
    if (again.GetCaseCount() != node.GetCaseCount())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x100000)
        return 0;
    qel_RegisterCoreClasses();
    vl_RegisterDataClasses();

    // Upstream: attributes "a" and "b" over 4 cases.
    vl_CHomoCaseArray source;
    vl_CAttributeReference a, b;
    source.AddAttribute(a, "a", 0);
    source.AddAttribute(b, "b", 0);
    source.InsertCases(0, 4, 0);
    for (int32_t i = 0; i < 4; ++i) {
        source.SetNumber(i, a, i);
        source.SetNumber(i, b, 10 + i);
    }
    switch (data[0] % 4) {
    case 0:
        RoundTrip<vl_CHomoCaseArray>(data + 1, size - 1, nullptr);
        break;
    case 1:
        RoundTrip<vl_CCaseDataSorter>(data + 1, size - 1, &source);
        break;
    case 2:
        RoundTrip<vl_CStackedAttributesNode>(data + 1, size - 1, &source);
        break;
    default:
        RoundTrip<vl_CCaseDataFilter>(data + 1, size - 1, &source);
        break;
    }
    return 0;
}

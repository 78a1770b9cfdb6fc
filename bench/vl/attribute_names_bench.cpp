// Reading an attribute list whose names all collide: n attributes without a name, each a
// class id and an empty object (8 bytes), as a damaged file gives them. Making the names
// unique numbers them "_", "__2", ... "__n"; the figure is the time per attribute, which
// must stay flat as n grows (2000 of them took 9 s when each walked the names before it).
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_UClassRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_UDataClasses.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Put32(std::vector<uint8_t>& bytes, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(v >> shift));
}

// The list's object: no version, one 'AtLs' layer with a long length, the count, then n
// 'HCAt' entries without layers (big-endian).
std::vector<uint8_t> UnnamedList(int32_t n)
{
    std::vector<uint8_t> bytes;
    Put32(bytes, 1);
    bytes.insert(bytes.end(), {'A', 't', 'L', 's', 0xFF, 0xFF});
    Put32(bytes, static_cast<uint32_t>(4 + 8 * n));
    Put32(bytes, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        bytes.insert(bytes.end(), {'H', 'C', 'A', 't'});
        Put32(bytes, 0);
    }
    return bytes;
}

void BM_ReadUnnamedAttributes(benchmark::State& state)
{
    qel_RegisterCoreClasses();
    vl_RegisterDataClasses();
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<uint8_t> bytes = UnnamedList(n);
    std::string last;
    for (auto _ : state) {
        vl_CAttributeList list(nullptr);
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        list.Read(stream);
        last = (*--list.End())->GetName();
    }
    if (last != "__" + std::to_string(n))
        throw std::logic_error("the last attribute is named " + last);
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_ReadUnnamedAttributes)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

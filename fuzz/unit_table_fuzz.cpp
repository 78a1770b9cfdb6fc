// Fuzz target: a document's unit table read from arbitrary bytes into a registry with a
// few units of its own, then written back.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CUnitRegistry.h"
#include "vl_CUnitRegistryIOHelper.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000)
        return 0;
    vl_CUnitRegistry::StOwnedRegistry owned;
    vl_CUnitRegistry reg = owned.Get();
    const uint16_t m = reg.AddUnit(vl_SUnitRecord{"si:length:m", "m", "meter", "meters", 0, 1, 0, 1});
    reg.AddUnit(vl_SUnitRecord{"si:length:km", "km", "", "", m, 1000, 0, 1});
    reg.AddUnit(vl_SUnitRecord{"si:time:s", "s", "", "", 0, 1, 0, 1});

    vl_CUnitRegistryIOHelper helper(reg);
    {
        vl_CUnitRegistry::StIOHelper scope(reg, &helper);
        qel_CMemorySink sink(const_cast<uint8_t*>(data), static_cast<int32_t>(size), static_cast<int32_t>(size));
        qel_CReadStream in(sink, true);
        try {
            reg.ReadUnitTable(in);
        } catch (const qel_XIOError&) {
            // Refused input: what was read before the error stays mapped.
        }
    }

    // Whatever was read must convert and write without fault.
    std::vector<uint16_t> ids;
    reg.CollectUsedUnits(ids);
    for (uint16_t id : ids)
        reg.ConvertValue(id, m, 1.0);
    vl_CUnitRegistryIOHelper writer(reg);
    uint16_t number = 0;
    for (uint16_t id : ids) {
        if (id != 0)
            writer.AddMapping(id, ++number);
    }
    vl_CUnitRegistry::StIOHelper scope(reg, &writer);
    qel_CDequeSink out;
    qel_CWriteStream stream(out, true);
    try {
        reg.WriteUnitTable(stream);
    } catch (const qel_XOverflowError&) {
        // A record too large for its 16-bit size is refused, not written.
    }
    return 0;
}

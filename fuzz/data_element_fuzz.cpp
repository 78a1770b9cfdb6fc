// Reads arbitrary bytes as a sequence of value cells, then checks that each cell read
// writes with its computed size, that the written bytes read back to the same bytes, and
// that no unit use is left behind.
//
// Input: one byte of options, then the stream.
//   bit 0: big-endian stream; bit 1: a document unit table is installed (units travel as
//   its numbers 1 m, 2 km, 3 s), otherwise units travel by name; bit 2: text written on
//   the Mac ('AMac'). The registry knows the units m, km and s, and an external-object
//   handler of code 'Fuzz' (number 0) whose object is an int32.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UTextEncoding.h"
#include "vl_CDataElement.h"
#include "vl_CExtPtrHandlerRegistry.h"
#include "vl_CUnitRegistry.h"
#include "vl_CUnitRegistryIOHelper.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "data element fuzz: %s\n", what);
    std::abort();
}

// An int32 on the heap, counted so that a cell that loses its object shows.
int32_t gLiveObjects = 0;

class CFuzzHandler : public vl_CExtPtrHandler {
public:
    CFuzzHandler() : vl_CExtPtrHandler(qel_FourChar("Fuzz")) {}
    void Release(void* object) const override
    {
        delete static_cast<int32_t*>(object);
        --gLiveObjects;
    }
    void* Clone(const void* object) const override { return Make(*static_cast<const int32_t*>(object)); }
    void Write(qel_CWriteStream& stream, const void* object) const override
    {
        stream.WriteInt32(*static_cast<const int32_t*>(object));
    }
    void* Read(qel_CReadStream& stream) const override { return Make(stream.ReadInt32()); }

private:
    static void* Make(int32_t value)
    {
        ++gLiveObjects;
        return new int32_t(value);
    }
};

struct SUnits {
    uint16_t m, km, s;
};

const SUnits& Units()
{
    static const SUnits units = [] {
        vl_CExtPtrHandlerRegistry::Get().Add(std::make_unique<CFuzzHandler>());
        vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
        SUnits u{};
        u.m = registry.AddUnit(vl_SUnitRecord{"si:length:m", "m", "meter", "meters", 0, 1, 0, 1});
        u.km = registry.AddUnit(vl_SUnitRecord{"si:length:km", "km", "", "", u.m, 1000, 0, 1});
        u.s = registry.AddUnit(vl_SUnitRecord{"si:time:s", "s", "second", "seconds", 0, 1, 0, 1});
        return u;
    }();
    return units;
}

std::vector<vl_CDataElement> ReadAll(const uint8_t* data, int32_t length, bool swap)
{
    qel_CInterchangeDataSink sink(data, length);
    qel_CReadStream stream(sink, swap);
    std::vector<vl_CDataElement> cells;
    try {
        while (sink.CanRead()) {
            const int32_t before = sink.GetPosition();
            vl_CDataElement cell;
            cell.Read(stream);
            if (sink.GetPosition() <= before)
                Fail("a cell was read from no bytes");
            cells.push_back(std::move(cell));
        }
    } catch (const qel_XIOError&) {
        // Refused input; the cells read before it are still checked.
    }
    return cells;
}

std::vector<unsigned char> WriteAll(const std::vector<vl_CDataElement>& cells, bool swap)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, swap);
    for (const vl_CDataElement& cell : cells) {
        const int32_t before = sink.GetLength();
        const int32_t size = cell.GetStreamSize();
        cell.Write(stream);
        if (sink.GetLength() - before != size)
            Fail("the computed size differs from the bytes written");
    }
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

void Check(const uint8_t* data, int32_t length, bool swap, qel_FourCC platform)
{
    // The input as written by the platform; what this program writes reads back as its own.
    qel_FourCC previous = 0;
    qel_UTextEncoding::SetSourcePlatform(previous, platform);
    const std::vector<vl_CDataElement> cells = ReadAll(data, length, swap);
    qel_UTextEncoding::RestoreSourcePlatform(previous);
    // Copies share nothing with their originals.
    std::vector<vl_CDataElement> copies = cells;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].GetTypeWord() != copies[i].GetTypeWord() || cells[i].GetUnit() != copies[i].GetUnit())
            Fail("a copy differs from its cell");
    }
    copies.clear();

    const std::vector<unsigned char> first = WriteAll(cells, swap);
    const std::vector<vl_CDataElement> reread = ReadAll(first.data(), static_cast<int32_t>(first.size()), swap);
    if (reread.size() != cells.size())
        Fail("bytes this program wrote do not read back as as many cells");
    if (WriteAll(reread, swap) != first)
        Fail("writing what was read back gives other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SUnits& u = Units();
    if (size < 1 || size > 1u << 20)
        return 0;
    const uint8_t options = data[0];
    const bool swap = options & 1;
    const auto length = static_cast<int32_t>(size - 1);

    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    const uint32_t usesBefore[] = {registry.GetUseCount(u.m), registry.GetUseCount(u.km), registry.GetUseCount(u.s)};
    const qel_FourCC platform = (options & 4) ? qel_UTextEncoding::kMacPlatform : qel_UTextEncoding::kWindowsPlatform;
    if (options & 2) {
        vl_CUnitRegistryIOHelper table(registry);
        table.AddMapping(u.m, 1);
        table.AddMapping(u.km, 2);
        table.AddMapping(u.s, 3);
        const vl_CUnitRegistry::StIOHelper installed(registry, &table);
        Check(data + 1, length, swap, platform);
    } else {
        Check(data + 1, length, swap, platform);
    }

    const uint32_t usesAfter[] = {registry.GetUseCount(u.m), registry.GetUseCount(u.km), registry.GetUseCount(u.s)};
    for (size_t i = 0; i < 3; ++i) {
        if (usesAfter[i] != usesBefore[i])
            Fail("a unit use outlived its cells");
    }
    if (gLiveObjects != 0)
        Fail("an external object outlived its cell");
    return 0;
}

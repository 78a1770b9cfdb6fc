// Fuzz target: the meter folder's source list over arbitrary bytes, into a registry of its
// own, then the menus built from it and every command resolved back.
#include "vl_CMeterSource.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream list{std::string(reinterpret_cast<const char*>(data), size)};
    vl_CMeterSourceRegistry registry;
    registry.ReadSourceList(list);

    // Every label entry names a registered source, and each menu command names its entry.
    for (const auto& [label, entry] : registry.GetLabelMap()) {
        if (entry.source == nullptr || registry.FindSource(entry.source->GetName(), 0) == nullptr)
            __builtin_trap();
    }
    for (const vl_SMeterMenuItem& item : registry.BuildMenuItems()) {
        if (!item.IsSeparator() && registry.ResolveMenuCommand(item.command) == nullptr)
            __builtin_trap();
    }
    registry.GetDefaultSource();
    return 0;
}

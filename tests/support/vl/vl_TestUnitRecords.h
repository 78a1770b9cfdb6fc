// Units added to the program's unit registry in one call, for the tests whose values carry
// units.
#pragma once

#include "vl_CUnitRegistry.h"

#include <cstdint>

namespace vl_TestSupport {

// Adds a standard unit without names to the program's registry and answers its id: a root
// unit for base 0, else `factor` times the base unit.
inline uint16_t AddStandardUnit(const char* identifier, const char* symbol, uint16_t base, double factor)
{
    const vl_SUnitRecord record{identifier, symbol, "", "", base, factor, 0, vl_SUnitRecord::kStandardUnit};
    return vl_CUnitRegistry::Instance().AddUnit(record);
}

} // namespace vl_TestSupport

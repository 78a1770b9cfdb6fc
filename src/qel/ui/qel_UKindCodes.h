// NormalizeKindCode: the column kinds that table layouts know, and the one code for all
// others.
#pragma once

#include <cstdint>

// Kinds 0, 1 and 2 stay as they are; every other value, negative ones included, becomes
// kUnknownKindCode, so that a layout meets one code for kinds it does not know.
inline constexpr uint32_t kUnknownKindCode = 0x80000000u;
constexpr uint32_t NormalizeKindCode(int32_t kind)
{
    return kind >= 0 && kind <= 2 ? static_cast<uint32_t>(kind) : kUnknownKindCode;
}

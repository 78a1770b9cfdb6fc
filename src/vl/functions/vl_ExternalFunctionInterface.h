// vl_ExternalFunctionInterface: the records and entry points through which an external
// function library offers formula functions. Self-contained, so that a library's own
// sources can include it.
#pragma once

#include <cstdint>

// Filled by "GetFunctionInfo", 780 bytes. Every text is NUL-terminated within its field,
// UTF-8 (text that is not valid UTF-8 is read as Windows-1252).
struct vl_SExternalFunctionInfo {
    char reserved[64];  // not read
    char name[64];      // shown, typed and stored in formula text
    char category[64];  // the function list's category (empty: not listed)
    char group[64];     // group within the category (may be empty)
    char help[512];     // help text
    int32_t minArgs;
    int32_t maxArgs;
    uint8_t aggregate;     // read but not honoured: a library function sees its arguments only
    uint8_t perCollection; // read but not honoured
    uint8_t unused[2];
};
static_assert(sizeof(vl_SExternalFunctionInfo) == 780);

// A value handed to or taken from a library, 16 bytes in the machine's byte order: the
// 8-byte payload and the 16-bit type word of a value cell (0 empty, 1 boolean in the first
// payload byte, 2 a 32-bit integer, 3 a double, 7 + n an inline UTF-8 text of n bytes, 0 to
// 8), then 16 bits of unit (always 0: units are not passed) and 32 reserved bits (0).
struct vl_SExternalValue {
    union {
        uint8_t boolean;
        int32_t integer;
        double real;
        char chars[8];
        uint64_t bits;
    } payload;
    uint16_t type;
    uint16_t unit;
    uint32_t reserved;
};
static_assert(sizeof(vl_SExternalValue) == 16);

// Given to "EvaluateFunction": the result (empty on entry; the library stores the value
// here), the argument count and the first of that many arguments in order (null for none).
// The arguments are valid only during the call.
struct vl_SExternalCallRecord {
    vl_SExternalValue result;
    int32_t argCount;
    uint32_t reserved;
    const vl_SExternalValue* arguments;
};

// The entry points, exported as plain C functions under the names "GetFunctionCount",
// "GetFunctionInfo" and "EvaluateFunction". The return values of the last two are not read.
extern "C" {
using vl_FGetFunctionCount = int32_t (*)();
using vl_FGetFunctionInfo = int32_t (*)(int32_t index, vl_SExternalFunctionInfo* info);
using vl_FEvaluateFunction = int32_t (*)(int32_t index, vl_SExternalCallRecord* record);
}

// A function library for the loader's tests. Built three ways:
// - plain: "hypotenuse" (2 arguments), "libEcho" (1 argument: its argument back; the
//   number 99 answers a heap-text type word the program must refuse) and "mean", which
//   the program must leave to its own statistic;
// - with VL_TEST_CROSSED_BOUNDS: the second function's bounds are crossed;
// - with VL_TEST_HUGE_COUNT: it claims more functions than any library may offer.
#include "vl_ExternalFunctionInterface.h"

#include <cmath>
#include <cstring>

namespace {

struct SFunction {
    const char* name;
    const char* category;
    int32_t minArgs;
    int32_t maxArgs;
};

#ifdef VL_TEST_CROSSED_BOUNDS
constexpr SFunction kFunctions[] = {{"crossedFirst", "Test", 1, 1}, {"crossedSecond", "Test", 3, 1}};
#else
constexpr SFunction kFunctions[] = {{"hypotenuse", "Geometry", 2, 2}, {"libEcho", "", 1, 1}, {"mean", "Test", 1, 1}};
#endif
constexpr int32_t kCount = static_cast<int32_t>(sizeof(kFunctions) / sizeof(kFunctions[0]));

double Number(const vl_SExternalValue& value)
{
    if (value.type == 2)
        return value.payload.integer;
    if (value.type == 3)
        return value.payload.real;
    return NAN;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t GetFunctionCount()
{
#ifdef VL_TEST_HUGE_COUNT
    return 1 << 20;
#else
    return kCount;
#endif
}

extern "C" __attribute__((visibility("default"))) int32_t GetFunctionInfo(int32_t index, vl_SExternalFunctionInfo* info)
{
    if (index < 0 || index >= kCount)
        return 0;
    const SFunction& function = kFunctions[index];
    std::strcpy(info->reserved, "internal");
    std::strcpy(info->name, function.name);
    std::strcpy(info->category, function.category);
    std::strcpy(info->help, "A function of the test library.");
    info->minArgs = function.minArgs;
    info->maxArgs = function.maxArgs;
    return 1;
}

extern "C" __attribute__((visibility("default"))) int32_t EvaluateFunction(int32_t index, vl_SExternalCallRecord* record)
{
    if (index == 0 && record->argCount == 2) {
        record->result.type = 3;
        record->result.payload.real = std::hypot(Number(record->arguments[0]), Number(record->arguments[1]));
    } else if (index == 1 && record->argCount == 1) {
        record->result = record->arguments[0];
        if (Number(record->arguments[0]) == 99)
            record->result.type = 0x2004;
    }
    return 1;
}

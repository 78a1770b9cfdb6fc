// vl_UBuiltinFunctions: the operator entries of the function registry.
#include "vl_UBuiltinFunctions.h"

#include "vl_CFunctionRegistry.h"
#include "vl_UFunctionCatalogue.h"

#include <cstdint>

namespace {

// One row of the tables below, whose fields go unchanged to vl_RegisterBuiltinFunction. The name
// is the operator's key in the registry call, while nameNumber, helpId and category are only
// numbers for looking up what is displayed.
struct SOperatorEntry {
    const char* name;
    int16_t nameNumber;
    int16_t helpId;
    int16_t category;
};

// Categories (items of list 1152).
constexpr int16_t kArithmetic = 2;
constexpr int16_t kTrigonometric = 6;
constexpr int16_t kConditional = 8;
constexpr int16_t kNoCategory = -1;

constexpr SOperatorEntry kArithmeticOperators[] = {
    {"sgn", 12, 18653, kArithmetic},
    {"log", 13, 18654, kArithmetic},
    {"ln", 14, 18655, kArithmetic},
    {"exp", 15, 18656, kArithmetic},
};

// Name numbers skip 18 here while help ids run on: "switch" has 17 and 18658, "wedge" 19 and
// 18659. One can't be computed from the other by a fixed offset, so each row states both.
constexpr SOperatorEntry kLogicalOperators[] = {
    {"if", 16, 18657, kConditional},
    {"switch", 17, 18658, kConditional},
    {"wedge", 19, 18659, kNoCategory},
    {"vee", 20, 18660, kNoCategory},
};

constexpr SOperatorEntry kTrigonometricOperators[] = {
    {"sin", 0, 18641, kTrigonometric},  {"cos", 1, 18642, kTrigonometric},  {"tan", 2, 18643, kTrigonometric},
    {"cot", 3, 18644, kTrigonometric},  {"csc", 4, 18645, kTrigonometric},  {"sec", 5, 18646, kTrigonometric},
    {"asin", 6, 18647, kTrigonometric}, {"acos", 7, 18648, kTrigonometric}, {"atan", 8, 18649, kTrigonometric},
    {"acot", 9, 18650, kTrigonometric}, {"acsc", 10, 18651, kTrigonometric}, {"asec", 11, 18652, kTrigonometric},
};

// The array length N is deduced from the table, so a new row needs no count to be updated. Rows
// are registered from first to last, which makes table order the registration order.
template <size_t N>
void RegisterEntries(vl_CFunctionRegistry& registry, const SOperatorEntry (&entries)[N])
{
    for (const SOperatorEntry& entry : entries)
        vl_RegisterBuiltinFunction(registry, entry.name, entry.nameNumber, entry.helpId, entry.category, -1);
}

} // namespace

namespace vl_UBuiltinFunctions {

void RegisterArithmeticOperators(vl_CFunctionRegistry& registry) { RegisterEntries(registry, kArithmeticOperators); }
void RegisterLogicalOperators(vl_CFunctionRegistry& registry) { RegisterEntries(registry, kLogicalOperators); }
void RegisterTrigonometricOperators(vl_CFunctionRegistry& registry)
{
    RegisterEntries(registry, kTrigonometricOperators);
}

// Keeps no record of earlier calls: each call hands all 20 rows to the registry again.
void RegisterAll(vl_CFunctionRegistry& registry)
{
    RegisterArithmeticOperators(registry);
    RegisterLogicalOperators(registry);
    RegisterTrigonometricOperators(registry);
}

} // namespace vl_UBuiltinFunctions

void vl_RegisterFormulaFunctions()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a call made while the catalogue is still registering returns
    // at once. The flag guards this function only, not direct calls to the routines above.
    registered = true;
    vl_UFunctionCatalogue::RegisterAll(vl_CFunctionRegistry::Instance());
}

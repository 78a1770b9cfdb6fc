/*
 * Tests the lookup functions in two stages: first the checks that accept or refuse the argument
 * cells, then the reads that find a value by case number or by key. The reads run on the small
 * CStates collection, whose attributes include one that reads itself. Outcomes have distinct
 * cells: an unknown attribute, a case number out of range, a key without a match and a null
 * collection can all be told apart.
 */
#include "vl_ULookupFunctions.h"

#include "vl_CAttributeReference.h"
#include "vl_CHomoCaseArray.h"
#include "vl_EngineConstants.h"
#include "vl_LookupTestSupport.h"
#include "vl_NamedFunctionTestSupport.h"

#include <gtest/gtest.h>

using namespace vl_NamedFunctionTest;
namespace fn = vl_ULookupFunctions;
using vl_LookupTest::CStates;

namespace {

// Lays the cells out as one contiguous array, because the argument checks take a pointer to the
// first element. The returned vector owns that array, so callers keep it in a local while the
// pointer is in use.
std::vector<vl_SStackElement> Elements(const std::vector<vl_CDataElement>& cells)
{
    std::vector<vl_SStackElement> elements(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        elements[i].mValue = cells[i];
    return elements;
}

} // namespace

TEST(VlLookupFunctions, ChecksArguments)
{
    struct SRow {
        const char* name;
        std::vector<vl_CDataElement> args;
        bool passes;
        // What the result cell holds after the check. It is empty for arguments that pass, so a
        // check that accepts them must not leave a value behind.
        vl_CDataElement expected;
    };
    // Error values are looked for in all three arguments before types are checked: with the number
    // 1 as a name and kNaN9 after it, the answer is kNaN9 and not kNaN4. A case number of the
    // wrong type gives kNaN4; one of the right type that isn't whole or finite gives kNaN7.
    const std::vector<SRow> indexRows = {
        {"texts and a whole number", {Text("States"), Text("Population"), Integer(3)}, true, Empty()},
        {"NaN case number", {Text("States"), Text("Population"), Error(kNaN7)}, false, Error(kNaN7)},
        {"NaN before a bad name", {Integer(1), Error(kNaN9), Integer(3)}, false, Error(kNaN9)},
        {"name not a text", {Text("States"), Integer(1), Integer(3)}, false, Error(kNaN4)},
        {"case number a text", {Text("States"), Text("x"), Text("3")}, false, Error(kNaN4)},
        {"fractional case number", {Text("States"), Text("x"), Real(2.5)}, false, Error(kNaN7)},
        {"infinite case number", {Text("States"), Text("x"), Real(kPositiveInfinity)}, false, Error(kNaN7)},
    };
    for (const SRow& row : indexRows) {
        SCOPED_TRACE(row.name);
        const std::vector<vl_SStackElement> args = Elements(row.args);
        vl_SStackElement result;
        // No count is passed, so the array must hold all three arguments.
        EXPECT_EQ(fn::CheckIndexArguments(args.data(), result), row.passes);
        ExpectCell(result.mValue, row.expected);
    }
    // The key is optional and may be a number, but an error value as the key is refused and handed
    // back unchanged.
    const std::vector<SRow> keyRows = {
        {"three texts", {Text("States"), Text("Population"), Text("State")}, true, Empty()},
        {"with a key", {Text("States"), Text("Population"), Text("State"), Integer(4)}, true, Empty()},
        {"NaN key", {Text("States"), Text("Population"), Text("State"), Error(kNaN4)}, false, Error(kNaN4)},
        {"key attribute not a text", {Text("States"), Text("Population"), Integer(2)}, false, Error(kNaN4)},
    };
    for (const SRow& row : keyRows) {
        SCOPED_TRACE(row.name);
        const std::vector<vl_SStackElement> args = Elements(row.args);
        vl_SStackElement result;
        // The count tells the check whether a fourth element exists; with three texts, reading a
        // key would run past the end of the vector.
        EXPECT_EQ(fn::CheckKeyArguments(args.data(), static_cast<int32_t>(args.size()), result), row.passes);
        ExpectCell(result.mValue, row.expected);
    }
}

TEST(VlLookupFunctions, ReadValueAtCase)
{
    const CStates states;
    // Case numbers start at 1: case 1 holds 100 and case 3 holds 300. 0 and 4 lie just outside the
    // two ends and give kNaN7, an unknown attribute gives kNaN1, and a null collection gives the
    // missing number.
    ExpectCell(fn::ReadValueAtCase(&states, "Population", 3).mValue, Integer(300));
    ExpectCell(fn::ReadValueAtCase(&states, "Population", 1).mValue, Integer(100));
    ExpectCell(fn::ReadValueAtCase(&states, "Population", 0).mValue, Error(kNaN7));
    ExpectCell(fn::ReadValueAtCase(&states, "Population", 4).mValue, Error(kNaN7));
    ExpectCell(fn::ReadValueAtCase(&states, "Area", 1).mValue, Error(kNaN1));
    ExpectCell(fn::ReadValueAtCase(nullptr, "Population", 1).mValue, Real(kMissingReal));
}

// The first matching case wins; texts match byte for byte; numbers in a common unit.
TEST(VlLookupFunctions, FindValueByKey)
{
    const CStates states;
    // A key without a match gives an empty cell, not an error. An unknown name gives kNaN1 whether
    // it is the key attribute ("Capital") or the value attribute ("Size"), and an error value as
    // the key comes back as itself.
    ExpectCell(fn::FindValueByKey(&states, "Population", "State", Text("Ohio")).mValue, Integer(100));
    ExpectCell(fn::FindValueByKey(&states, "Population", "State", Text("Utah")).mValue, Empty());
    ExpectCell(fn::FindValueByKey(&states, "Population", "State", Text("ohio")).mValue, Empty());
    ExpectCell(fn::FindValueByKey(&states, "State", "Distance", Real(1, Units().km)).mValue, Text("Iowa"));
    ExpectCell(fn::FindValueByKey(&states, "Population", "Capital", Text("Ohio")).mValue, Error(kNaN1));
    ExpectCell(fn::FindValueByKey(&states, "Size", "State", Text("Ohio")).mValue, Error(kNaN1));
    ExpectCell(fn::FindValueByKey(&states, "Population", "State", Error(kNaN9)).mValue, Error(kNaN9));
    ExpectCell(fn::FindValueByKey(nullptr, "Population", "State", Text("Ohio")).mValue, Real(kMissingReal));
}

// A read that leads back to the same attribute at the same case is refused with the
// circular-reference error instead of recursing; the guard is empty again afterwards.
TEST(VlLookupFunctions, GuardRefusesReadingTheValueBeingRead)
{
    const CStates states;
    // Reading Echo at case 2 makes the nested read, whose answer and value are left in states, so
    // they can be checked only after this call. The refusal stays inside: the outer read still
    // delivers its own text.
    ExpectCell(fn::ReadValueAtCase(&states, "Echo", 2).mValue, Text("outer"));
    EXPECT_FALSE(states.innerAnswer);
    ExpectCell(states.innerValue, Error(kNaN9));

    vl_CDataElement value;
    // This call takes the case index from 0 and the attribute itself instead of its name, so index
    // 0 gives the 100 that ReadValueAtCase gives for case 1. It would be the place to notice a
    // guard still occupied by the reads above.
    EXPECT_TRUE(fn::GetCaseValueGuarded(states, 0, states.population, value));
    ExpectCell(value, Integer(100));
}

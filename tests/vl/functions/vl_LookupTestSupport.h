// The collection the lookup tests read.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CHomoCaseArray.h"
#include "vl_NamedFunctionTestSupport.h"
#include "vl_ULookupFunctions.h"

namespace vl_LookupTest {

using vl_NamedFunctionTest::Integer;
using vl_NamedFunctionTest::Real;
using vl_NamedFunctionTest::Text;
using vl_NamedFunctionTest::Units;

// A collection of three states with their populations and a distance in metres. Reading
// "Echo" at any case reads it again at the same case through the guard, as a formula that
// looked itself up would, and keeps what that inner read got.
class CStates : public vl_CHomoCaseArray {
public:
    CStates()
    {
        AddAttribute(name, "State", 0);
        AddAttribute(population, "Population", 0);
        AddAttribute(distance, "Distance", 0);
        AddAttribute(echo, "Echo", 0);
        InsertCases(0, 3, 0);
        const char* names[] = {"Ohio", "Iowa", "Utah"};
        for (int32_t i = 0; i < 3; ++i) {
            SetValue(i, name, Text(names[i]));
            SetValue(i, population, Integer(100 * (i + 1)));
            SetValue(i, distance, Real(1000.0 * i, Units().m));
        }
        SetValue(2, name, Text("Ohio"));
    }

    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override
    {
        if (attribute == echo) {
            innerAnswer = vl_ULookupFunctions::GetCaseValueGuarded(*this, i, echo, innerValue);
            value = Text("outer");
            return;
        }
        vl_CHomoCaseArray::GetValue(i, attribute, value, unitMode);
    }

    vl_CAttributeReference name, population, distance, echo;
    mutable bool innerAnswer = true;
    mutable vl_CDataElement innerValue;
};

} // namespace vl_LookupTest

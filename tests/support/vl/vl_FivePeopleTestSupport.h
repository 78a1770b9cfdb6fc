// A collection of five people (their Sex and whether each smokes), with numeric attributes
// added as a test needs them, for the tests of summary tables on a page, with the program
// and without it.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"

#include <array>
#include <cstdint>

namespace vl_TestSupport {

// Five cases of Sex F, M, F, M, F and Smoker no, yes, yes, no, no in the empty collection.
inline void AddFivePeople(vl_CCollection& collection, vl_CAttributeReference& sex, vl_CAttributeReference& smoker)
{
    collection.AddAttribute(sex, "Sex", 0);
    collection.AddAttribute(smoker, "Smoker", 0);
    collection.InsertCases(0, 5, 0);
    const char* sexes[] = {"F", "M", "F", "M", "F"};
    const char* smokers[] = {"no", "yes", "yes", "no", "no"};
    for (int32_t i = 0; i < 5; ++i) {
        vl_CDataElement value;
        value.SetString(sexes[i]);
        collection.SetValue(i, sex, value);
        value.SetString(smokers[i]);
        collection.SetValue(i, smoker, value);
    }
}

// A numeric attribute of the five people, with their values in case order.
inline vl_CAttributeReference AddNumbersOfFivePeople(vl_CCollection& collection, const char* name,
                                                     const std::array<double, 5>& values)
{
    vl_CAttributeReference attribute;
    collection.AddAttribute(attribute, name, 0);
    for (int32_t i = 0; i < 5; ++i) {
        vl_CDataElement value;
        value.SetReal(values[static_cast<size_t>(i)]);
        collection.SetValue(i, attribute, value);
    }
    return attribute;
}

} // namespace vl_TestSupport

// Fixtures of the tests and estimates of proportions: the string lists and texts they
// read, and a source of two categorical attributes.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CDataElement.h"
#include "vl_COperand.h"
#include "vl_ChainTestSupport.h"
#include "vl_StatTestFixtures.h"
#include "vl_StringListsTestSupport.h"

#include <string>
#include <vector>

// The test words, the role labels, the value cell's words and error texts, the population
// template, the hints and the density formula.
inline vl_CStringListsScope vl_ProportionStrings()
{
    return vl_CStringListsScope({841, 843, 848, 855, 857, 1155, 1171}, {13312, 13313, 13361, 13363});
}

inline std::string vl_TextOf(const vl_COperand& operand)
{
    qel_CString text;
    operand.GetValueString(text);
    return text;
}

// Twelve cases with two text attributes, "answer" and "sex", on an active node:
//   answer  yes no yes yes no yes no yes yes no yes no
//   sex     F   M  F   M   F  F   M  M   F   F  M   M
// "answer" has 7 "yes" and 5 "no" (display order "no", "yes"); among F (6 cases) 4 say
// "yes", among M (6 cases) 3 do.
struct vl_SAnswerSource {
    vl_SAnswerSource()
    {
        const char* answers[] = {"yes", "no", "yes", "yes", "no", "yes", "no", "yes", "yes", "no", "yes", "no"};
        const char* sexes[] = {"F", "M", "F", "M", "F", "F", "M", "M", "F", "F", "M", "M"};
        source.AddAttribute(answer, qel_CString("answer"), 0);
        source.AddAttribute(sex, qel_CString("sex"), 0);
        for (int32_t i = 0; i < 12; ++i) {
            Set(i, answer, answers[i]);
            Set(i, sex, sexes[i]);
        }
        node.cases = &source;
        node.active = true;
    }
    void Set(int32_t i, const vl_CAttributeReference& attribute, const char* text)
    {
        vl_CDataElement value;
        value.SetString(text);
        source.SetValue(i, attribute, value);
    }

    vl_CTestSource source{std::vector<double>(12, 0.0)};
    vl_CAttributeReference answer;
    vl_CAttributeReference sex;
    vl_CFakeStatTestNode node;
};

// An operand in its stream form: 'NVnc', the name, the cell.
inline std::string vl_Operand(const std::string& nameLength, const std::string& name, const std::string& cell)
{
    return "'NVnc' " + nameLength + " '" + name + "' " + cell;
}

// A formula value without formula: the operand layer ('NVnc', name, cell, the
// boolean-required byte) and the formula-value layer (name, cell, number-required byte,
// the formula: tag 0 and an empty text).
inline std::string vl_TypedValue(const std::string& nameLength, const std::string& name, const std::string& cell,
                          const std::string& operLength, const std::string& valueLength)
{
    return "0000 0002 'Oper' " + operLength + " 'GlVl' " + valueLength + " " + vl_Operand(nameLength, name, cell) +
           " 00 " + nameLength + " '" + name + "' " + cell + " 00  00 00000000";
}

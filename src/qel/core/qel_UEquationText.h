// qel_UEquationText: the text of an equation built term by term, such as "y = 2.5 - x" or
// "y = (2 cm/s)x^2".
#pragma once

#include "qel_CString.h"

#include <cstdint>

class qel_CFormatRegistry;
class qel_CPropertyList;

// The right-hand side so far (the caller writes "y = " before it) and the variable each
// term multiplies (already in parentheses when its name holds a blank; the caller's
// business).
struct qel_SEquationText {
    qel_SEquationText() = default;
    explicit qel_SEquationText(qel_CString variableText) : variable(std::move(variableText)) {}

    qel_CString text;
    qel_CString variable;
};

namespace qel_UEquationText {

// One term: the coefficient text (left out for a plain x or -x), the unit after a blank
// (the two in parentheses when the term has a variable), " + " or " - " before a later
// term, then the variable and "^power" for a power other than 1. A coefficient of 0 gives
// no term, except as a first term of power 0 (a constant 0 alone); NaN counts as not 0.
qel_CString FormatEquationTerm(double coefficient, const qel_CString& coefficientText, const qel_CString& unitText,
                               const qel_CString& variableText, int32_t power, bool isFirst);

// Appends a term; a lone 0 constant written before gives way to the first real term.
void AppendEquationTerm(qel_SEquationText& equation, double coefficient, const qel_CString& coefficientText,
                        int32_t power, const qel_CString& unitText);

// The same with the coefficient formatted by the number format the property list names
// (the registry's FormatNumberWithProperties).
void AppendFormattedEquationTerm(qel_SEquationText& equation, double coefficient, const qel_CPropertyList& format,
                                 int32_t power, const qel_CString& unitText, const qel_CFormatRegistry& registry);

} // namespace qel_UEquationText

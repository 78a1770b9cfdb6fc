/*
 * Builds the right-hand side of an equation by appending one term per call. A number is first
 * turned into text through the format registry, then joined to the equation, with sign, unit and
 * power laid out last. Whether the text so far is empty decides if a term counts as first, so
 * terms must be appended in reading order.
 */
#include "qel_UEquationText.h"

#include "qel_CFormatRegistry.h"
#include "qel_UNumberText.h"

#include <cmath>
#include <string>

qel_CString qel_UEquationText::FormatEquationTerm(double coefficient, const qel_CString& coefficientText,
                                                  const qel_CString& unitText, const qel_CString& variableText,
                                                  int32_t power, bool isFirst)
{
    if (coefficient == 0.0 && !(isFirst && power == 0))
        return qel_CString();
    qel_CString out;
    // A unit keeps the 1, and so does a negative power: 1 with power -1 gives "1x^-1", not "x^-1".
    if (power > 0 && std::fabs(coefficient) == 1.0 && unitText.empty()) {
        if (coefficient < 0.0)
            out = "-";
    } else {
        out = coefficientText;
        if (!unitText.empty()) {
            out += " ";
            out += unitText;
            if (power != 0)
                out = "(" + out + ")";
        }
    }
    if (!isFirst) {
        // The sign comes from the text, not the coefficient: "-3" becomes " - 3", while "(-2
        // cm/s)" starts with a parenthesis and becomes " + (-2 cm/s)". Empty text is a plain 1.
        if (out.empty() || out[0] != '-')
            out.insert(0, " + ");
        else
            out.replace(0, 1, " - ");
    }
    if (power != 0) {
        out += variableText;
        if (power != 1) {
            std::string digits;
            qel_UNumberText::IntegerToString(power, digits);
            out += "^";
            out += digits;
        }
    }
    return out;
}

void qel_UEquationText::AppendEquationTerm(qel_SEquationText& equation, double coefficient,
                                           const qel_CString& coefficientText, int32_t power,
                                           const qel_CString& unitText)
{
    if (coefficient != 0.0 && power != 0 && !equation.text.empty()) {
        size_t position = 0;
        double value = 0.0;
        // Clearing also makes the new term first below, so "0" followed by 2x gives "2x", not "0 +
        // 2x".
        if (qel_UNumberText::ParseRealAt(equation.text, position, value) && value == 0.0)
            equation.text.clear();
    }
    equation.text += FormatEquationTerm(coefficient, coefficientText, unitText, equation.variable, power,
                                        equation.text.empty());
}

void qel_UEquationText::AppendFormattedEquationTerm(qel_SEquationText& equation, double coefficient,
                                                    const qel_CPropertyList& format, int32_t power,
                                                    const qel_CString& unitText, const qel_CFormatRegistry& registry)
{
    std::string text;
    registry.FormatNumberWithProperties(format, coefficient, text);
    AppendEquationTerm(equation, coefficient, text, power, unitText);
}

// SStatGraphFormulaSetter: gives the formulas of a statistic graph's plot their text and a
// namespace in which the names of a test's quantities resolve.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <string_view>

class vl_CFormula;
class vl_CPlot;
class vl_MNamespaceSource;

// A short-lived record on the stack of the graph operation that uses it. Neither the plot
// nor the provider is owned. Each namespace the provider gives is subscribed to by the
// plot for 'NSdc' (so the plot hears when the quantities change) and handed to the formula,
// which owns it. A provider that gives no namespace leaves the formula's. Main thread.
struct SStatGraphFormulaSetter {
    vl_CPlot* plot;
    vl_MNamespaceSource* provider;

    SStatGraphFormulaSetter(vl_CPlot* plot, vl_MNamespaceSource* provider) : plot(plot), provider(provider) {}

    // The formula's text becomes the text (as typed), in a namespace of the provider.
    void SetFormula(vl_CFormula& formula, std::string_view text) const;
    // The plot's formula of the code in formula set `index`, made when missing, gets the
    // text; it and the plot's working copy of it get namespaces of the provider. Nothing
    // when the plot has no such set.
    void SetPlotFormula(std::string_view text, qel_FourCC code, int32_t index) const;
    // SetPlotFormula with the name of the test quantity of the number (0 "df", 29 "lower",
    // 30 "upper", 31 "shadeLower", 32 "shadeUpper", ...); nothing for a number without one.
    void SetPlotFormulaToQuantity(int32_t quantity, qel_FourCC code, int32_t index) const;

private:
    void Bind(vl_CFormula& formula) const;
};

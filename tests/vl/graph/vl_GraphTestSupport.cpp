/*
 * Program resources are registered through a function-local static, and a plotted function is made
 * in two steps, an added formula that then gets its text.
 */
#include "vl_GraphTestSupport.h"

#include "qel_CResourceFile.h"

#include "quarlo_Resources.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"

void vl_InstallProgramTexts()
{
    static const bool installed = [] {
        quarlo_RegisterResources();
        return true;
    }();
    (void)installed;
}

int16_t vl_AddPlottedFunction(vl_CPlot& plot, const char* text)
{
    // AddFormula takes no kind, so the kind is set first.
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = 0;
    plot.AddFormula(index);
    vl_CFormula typed;
    typed.TypeText(text);
    plot.SetFormula(index, typed, false);
    return index;
}

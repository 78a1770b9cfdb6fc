/*
 * Puts text into formulas and gives them a namespace obtained from the provider. Setting a plot's
 * formula changes the stored one first, then invalidates the plot's formulas and binds the working
 * copy to a second namespace of its own. Setting by quantity only looks up the name and takes the
 * same path.
 */
#include "vl_SStatGraphFormulaSetter.h"

#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CNotifyingNamespace.h"
#include "vl_CPlot.h"
#include "vl_CStatTest.h"
#include "vl_MNamespaceSource.h"

void SStatGraphFormulaSetter::Bind(vl_CFormula& formula) const
{
    std::unique_ptr<vl_CNamespace> ns = provider != nullptr ? provider->MakeNamespace() : nullptr;
    if (!ns)
        return;
    // The plot subscribes before the move below, since ns is empty once the formula owns the
    // namespace. A namespace that is no notifier is still bound, just without a subscription.
    if (auto* notifier = dynamic_cast<qel_MNotifier*>(ns.get()); notifier != nullptr && plot != nullptr)
        plot->ListenTo(notifier, kNotifyNamespaceChanged);
    formula.SetNamespace(std::move(ns));
}

void SStatGraphFormulaSetter::SetFormula(vl_CFormula& formula, std::string_view text) const
{
    Bind(formula);
    if (text.empty())
        formula.MakeEmpty();
    else
        formula.TypeText(text);
}

void SStatGraphFormulaSetter::SetPlotFormula(std::string_view text, qel_FourCC code, int32_t index) const
{
    if (plot == nullptr)
        return;
    vl_CFormula* stored = plot->GetStoredFormulaOfKind(code, index, true);
    if (stored == nullptr)
        return;
    SetFormula(*stored, text);
    // The working copy is made again from the new text, in a namespace of the provider.
    plot->InvalidateFormulas();
    if (vl_CFormula* working = plot->GetCompiledFormulaOfKind(code, index, false))
        Bind(*working);
}

void SStatGraphFormulaSetter::SetPlotFormulaToQuantity(int32_t quantity, qel_FourCC code, int32_t index) const
{
    const std::string_view name = vl_UStatOperandNames::Get(quantity);
    if (!name.empty())
        SetPlotFormula(name, code, index);
}

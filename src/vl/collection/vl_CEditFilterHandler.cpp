/*
 * Connects the formula editor to a filter bar and the filter behind it. The formula to edit, the
 * window and the command owner come from the bar, while the namespace comes from the filter. A
 * version being applied is written straight to both, whereas a finished change becomes a command
 * that reaches the filter directly and the bar through the host.
 */
#include "vl_CEditFilterHandler.h"

#include "qel_UStringLists.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CFilterCommands.h"
#include "vl_CFilterFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CNamespace.h"

vl_CEditFilterHandler::vl_CEditFilterHandler(vl_CFormulaBarView& bar, vl_CCaseDataFilter& filter,
                                             vl_MFilterBarHost* host)
    : vl_CEditFormulaHandler(kFilterCommandBase), mBar(bar), mFilter(filter), mHost(host)
{
}

qel_CHostWindow* vl_CEditFilterHandler::GetOwnerWindow() { return mBar.GetPlatformWindow(); }

qel_MCommandOwner* vl_CEditFilterHandler::GetCommandTarget() { return mBar.GetCommandOwner(); }

const vl_CFormula* vl_CEditFilterHandler::GetFormula() { return &mBar.GetFormula(); }

// The unnamed flag is ignored, so interim and final versions are treated alike.
void vl_CEditFilterHandler::SetTargetFormula(const vl_CFormula& formula, bool)
{
    // The filter takes ownership of what it is given, so each call wraps a copy in a new object
    // and the caller's formula stays untouched.
    auto filterFormula = std::make_unique<vl_CFilterFormula>();
    filterFormula->GetFormula() = formula;
    mFilter.SetFormula(std::move(filterFormula));
    mBar.SetFormula(formula);
}

std::unique_ptr<vl_CNamespace> vl_CEditFilterHandler::GetNamespace()
{
    // The filter binds its formula whenever its formula or its source changes, so the
    // formula it holds has the namespace of the filter's collection.
    const auto* formula = dynamic_cast<const vl_CFilterFormula*>(mFilter.GetFormula());
    // The cast gives null both when the filter has no formula and when it holds one of another
    // kind.
    if (formula != nullptr)
        return std::unique_ptr<vl_CNamespace>(formula->GetFormula().GetNamespace().Clone());
    // With nothing bound to ask, a temporary filter formula supplies its initial namespace, cloned
    // because the temporary dies on return.
    vl_CFilterFormula unbound;
    return std::unique_ptr<vl_CNamespace>(unbound.GetFormula().GetNamespace().Clone());
}

void vl_CEditFilterHandler::GetEditorTitle(qel_CString& title)
{
    title = qel_CStringListItem(kTitleTexts, kTitleItem).GetString();
}

std::unique_ptr<qel_CCommand> vl_CEditFilterHandler::MakeChangeCommand(int32_t, qel_MCommandOwner* target,
                                                                       const vl_CFormula& oldFormula,
                                                                       const vl_CFormula& newFormula)
{
    return std::make_unique<vl_CFilterChangeCommand>(target, mHost, mFilter, oldFormula, newFormula);
}

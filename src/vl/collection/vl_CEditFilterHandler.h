// vl_CEditFilterHandler: the filter bar's formula commands (Edit, Cut, Copy, Paste and
// Clear Formula of the filter, 7171 to 7175).
#pragma once

#include "vl_CEditFormulaHandler.h"
#include "vl_UResourceIDs.h"

class vl_CCaseDataFilter;
class vl_CFormulaBarView;
class vl_MFilterBarHost;

// Edits the formula of a component's case filter as its filter bar shows it, in the
// editor titled "Edit Filter". Every formula is taken. A version the editor applies goes
// to the filter at once and shows in the bar; each edit, cut, paste and clear is one
// vl_CFilterChangeCommand ("Filter Change") from the formula before it. The bar, the
// filter and the host (which the commands copy or borrow, vl_MFilterBarHost) are not
// owned and outlive the handler; the bar installs it. Main thread only.
class vl_CEditFilterHandler : public vl_CEditFormulaHandler {
public:
    // "Edit Filter".
    static constexpr int16_t kTitleTexts = vl_UResourceIDs::kCommonWordsList;
    static constexpr int32_t kTitleItem = 1;

    vl_CEditFilterHandler(vl_CFormulaBarView& bar, vl_CCaseDataFilter& filter, vl_MFilterBarHost* host);

    // The bar's window.
    qel_CHostWindow* GetOwnerWindow() override;
    // The bar's command owner (the component's document).
    qel_MCommandOwner* GetCommandTarget() override;
    // The formula the bar shows.
    const vl_CFormula* GetFormula() override;
    // A copy goes to the filter, which refilters, and the bar shows it.
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    // A copy of the namespace the filter's formula resolves its names in (the attributes
    // of the collection the filter reads from).
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;

private:
    vl_CFormulaBarView& mBar;
    vl_CCaseDataFilter& mFilter;
    vl_MFilterBarHost* mHost;
};

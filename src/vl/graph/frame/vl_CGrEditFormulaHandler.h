// vl_CGrEditFormulaHandler: Edit, Cut, Copy, Paste and Clear Formula of a graph's plotted
// values and plotted functions.
#pragma once

#include "qel_FourCharCode.h"
#include "vl_CEditFormulaHandler.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CGraph;
class vl_CGraphFrame;
class vl_CPlot;

// The formula commands (base 0: 7164 to 7168) of the graph frame it is made for (not owned;
// the frame owns the handler). They work on the target the main graph offers:
// - with a selected expression, that expression's formula when it is a plotted value or
//   plotted function (any other selected expression leaves no target);
// - with none, a new formula for the first plot that waits for one: its formula list selects
//   no formula and it has a kind pending for new formulas (Plot Value and Plot Function
//   leave the plot so before they post Edit Formula).
// Without a target every item is disabled. The editor is titled by the kind of formula
// ("Expression for value", "Expression for function", "Expression for height of bars";
// string list 1476) and, for an existing formula, prompts with its value label and " ="
// ("y =" for a function). A plotted value refuses case attributes outside aggregate
// functions such as mean (text 21506). A new formula enters the plot only once the editor
// applies a version that is not empty; an edit that ends empty takes an empty formula out
// of the plot again. Changes are vl_CChangePlotFunctionCmds on the frame's component. Main
// thread only.
class vl_CGrEditFormulaHandler : public vl_CEditFormulaHandler {
public:
    static constexpr int16_t kTitleList = vl_UResourceIDs::kExpressionTextsList;

    explicit vl_CGrEditFormulaHandler(vl_CGraphFrame& frame);
    ~vl_CGrEditFormulaHandler() override;

    // Keeps the target it found while the editor is open.
    void PrepareTarget() override;
    bool CanEditFormula() override;
    void EditFormula() override;
    bool CheckFormula(vl_CFormula& formula, qel_CString& message) override;
    qel_CHostWindow* GetOwnerWindow() override;
    qel_MCommandOwner* GetCommandTarget() override;
    const vl_CFormula* GetFormula() override;
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    void GetEditorPrompt(qel_CString& prompt) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;
    void EditAbandoned(bool wasEmpty) override;

    // What PrepareTarget found: the plot's index in the main graph (-1: no target) and the
    // formula's index in the plot (-1: a new formula).
    int32_t GetPlotIndex() const { return mPlotIndex; }
    int16_t GetFormulaIndex() const { return mFormulaIndex; }
    // The kind of the target formula ('pval', 'pfun', 'bcfn'): the plot's pending kind for a
    // new one; 0 without a target.
    qel_FourCC GetTargetKind() const;

private:
    vl_CGraph* GetGraph() const;
    vl_CPlot* GetTargetPlot() const;

    vl_CGraphFrame& mFrame;
    int32_t mPlotIndex = -1;
    int16_t mFormulaIndex = -1;
    bool mEditing = false;
    // Stands in for the formula of a new plotted formula.
    std::unique_ptr<vl_CFormula> mNewFormula;
};

// vl_CMeasEditFormulaHandler: Edit, Cut, Copy, Paste and Clear Formula for the selected
// formula of a summary table.
#pragma once

#include "vl_CEditFormulaHandler.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class vl_CMTModel;
class vl_CMTView;
class vl_MFormulaList;

// Edits the formula that the table's formula list (the model's list 0, asked for at each
// use, since the model may replace its analysis) has selected: its current index; -2,
// none, or no list leaves Edit, Cut, Paste and Clear off; -1 stands for a new formula at
// the end. The
// editor is titled "Expression for value" and prompts "S<n> =" with the formula's number.
// A formula is taken only when each case attribute stands inside a summary function (text
// 21506 otherwise) and the table knows every name it uses (the table's own message
// otherwise). Each change is one vl_CChangeFunctionCommand on list 0 of the model. An edit
// that ends with an empty formula where there was none leaves no empty formula behind.
// The model and the view are borrowed and must outlive the handler, which the table's frame
// owns. Main thread only.
class vl_CMeasEditFormulaHandler : public vl_CEditFormulaHandler {
public:
    // "Expression for value".
    static constexpr int16_t kTitleList = vl_UResourceIDs::kFormulaTitlesList;
    static constexpr int32_t kTitleItem = 1;

    vl_CMeasEditFormulaHandler(vl_CMTModel& model, vl_CMTView& view);
    ~vl_CMeasEditFormulaHandler() override;

    // The formula's index as the last PrepareTarget found it.
    int16_t GetIndex() const { return mIndex; }

    bool CheckFormula(vl_CFormula& formula, qel_CString& message) override;
    // The index becomes the list's current one.
    void PrepareTarget() override;
    bool CanEditFormula() override;
    qel_CHostWindow* GetOwnerWindow() override;
    qel_MCommandOwner* GetCommandTarget() override;
    const vl_CFormula* GetFormula() override;
    // The formula at the index; for -1 a new formula at the end first, whose place the
    // pending change takes.
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    void GetEditorPrompt(qel_CString& prompt) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;
    // An edit of a new formula that applied an empty one removes that entry again.
    void EditAbandoned(bool wasEmpty) override;

    // The second check of both summary-table handlers, after ValidateFormula: the table
    // knows every name the formula uses. Otherwise message becomes the table's own text
    // for a formula it refuses (string list 769 item 22) and the answer is false.
    static bool CheckNamesKnown(vl_CFormula& formula, qel_CString& message);

private:
    vl_MFormulaList* GetList() const;

    vl_CMTModel& mModel;
    vl_CMTView& mView;
    int16_t mIndex = -2;
};

// vl_CCTEditFormulaHandler: Edit, Cut, Copy, Paste and Clear Formula of a case table's
// current attribute.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CEditFormulaHandler.h"

#include <memory>

class vl_CCaseDataNode;
class vl_CCaseTableSharedLayout;
class vl_CCollection;
class vl_CFormula;
class vl_CTableFrame;

// The formula commands (base 0: 7164 to 7168) of the table frame it is made for (not owned;
// the frame owns the handler). They work on the current attribute: with no valid current
// cell the first selected column's, else the current cell's column when it is selected, else
// none. A formula may be edited when the table shows a node whose case values are not
// locked and the current attribute may carry a formula (flag 0x10 clear or 0x20 set). The
// editor is titled "Formula for <name>" (string list 1169 item 2) and prompts "<name> =";
// changes are vl_CAttrFormulaChangeCmds on the collection at the root of the node's chain.
// A table cell being typed into is committed before any of the commands runs. Main thread
// only.
class vl_CCTEditFormulaHandler : public vl_CEditFormulaHandler {
public:
    explicit vl_CCTEditFormulaHandler(vl_CTableFrame& frame);
    ~vl_CCTEditFormulaHandler() override;

    bool ObeyCommand(const qel_CMenuEvent& event) override;

    void PrepareTarget() override;
    bool CanEditFormula() override;
    qel_CHostWindow* GetOwnerWindow() override;
    qel_MCommandOwner* GetCommandTarget() override;
    bool HasFormula() override;
    const vl_CFormula* GetFormula() override;
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    void GetEditorPrompt(qel_CString& prompt) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;

    // The attribute PrepareTarget found; unbound when there is none.
    const vl_CAttributeReference& GetCurrentAttribute() const { return mAttribute; }

private:
    vl_CCaseTableSharedLayout* GetShared() const;
    vl_CCaseDataNode* GetNode() const;
    vl_CCollection* GetCollection() const;

    vl_CTableFrame& mFrame;
    vl_CAttributeReference mAttribute;
    // Stands in for the formula of an attribute that has none.
    std::unique_ptr<vl_CFormula> mEmptyFormula;
};

/*
 * Carries out the formula commands on one attribute of a case table. PrepareTarget picks the
 * attribute from the shared layout's selection and keeps it in mAttribute; the tests, the editor's
 * texts and the change command then work on that attribute, so PrepareTarget has to run before
 * them. View, shared layout, node and collection are not kept but looked up from the frame on
 * every call, each step passing on null when the one before finds nothing. A change goes either
 * through an undoable command or, in SetTargetFormula, straight to the collection.
 */
#include "vl_CCTEditFormulaHandler.h"

#include "qel_CSystemEvent.h"
#include "qel_STableCell.h"
#include "vl_CAttrFormulaChangeCmd.h"
#include "vl_CAttribute.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCaseTableView.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CTableContent.h"
#include "vl_CTableFrame.h"

namespace {

// Attributes whose values the program computes (flag 0x10) take no formula, unless they
// are marked as taking one anyway (0x20).
constexpr uint32_t kComputedFlag = 0x10;
constexpr uint32_t kTakesFormulaFlag = 0x20;

} // namespace

vl_CCTEditFormulaHandler::vl_CCTEditFormulaHandler(vl_CTableFrame& frame)
    : vl_CEditFormulaHandler(0), mFrame(frame), mEmptyFormula(std::make_unique<vl_CFormula>())
{
}

vl_CCTEditFormulaHandler::~vl_CCTEditFormulaHandler() = default;

// Null while the frame has no table view; GetNode and GetCollection build on this and pass the
// null on.
vl_CCaseTableSharedLayout* vl_CCTEditFormulaHandler::GetShared() const
{
    vl_CCaseTableView* view = mFrame.GetTableView();
    return view != nullptr ? &view->GetContent().GetModel().GetSharedLayout() : nullptr;
}

vl_CCaseDataNode* vl_CCTEditFormulaHandler::GetNode() const
{
    vl_CCaseTableSharedLayout* shared = GetShared();
    return shared != nullptr ? shared->GetCaseDataNode() : nullptr;
}

vl_CCollection* vl_CCTEditFormulaHandler::GetCollection() const
{
    vl_CCaseDataNode* node = GetNode();
    if (node == nullptr)
        return nullptr;
    // NextRootSource(nullptr) answers null when the node has no further source, and the node is
    // then itself the root. The cast gives null for a root that is not a collection, so callers
    // test the result.
    vl_CCaseDataNode* root = node->NextRootSource(nullptr);
    return dynamic_cast<vl_CCollection*>(root != nullptr ? root : node);
}

bool vl_CCTEditFormulaHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    const int32_t command = event.GetCommand() - GetCommandBase();
    if (command >= kEditFormula && command <= kCopyFormula) {
        // A value being typed goes to its cell first, as leaving the cell would.
        if (vl_CCaseTableView* view = mFrame.GetTableView())
            view->EndEditing();
    }
    return vl_CEditFormulaHandler::ObeyCommand(event);
}

void vl_CCTEditFormulaHandler::PrepareTarget()
{
    // Cleared first, so that an early return leaves the attribute unbound instead of keeping the
    // one from the previous command.
    mAttribute = vl_CAttributeReference();
    vl_CCaseTableSharedLayout* shared = GetShared();
    if (shared == nullptr || shared->GetCaseDataNode() == nullptr || shared->NoAttributeSelected())
        return;
    // A valid current cell in an unselected column does not fall back to the selection: with
    // column 3 selected and the current cell in column 5, the attribute stays unbound and
    // CanEditFormula refuses.
    const qel_STableCell& cell = shared->GetCurrentCell();
    if (!cell.IsValid())
        shared->GetFirstSelectedAttribute(mAttribute);
    else if (shared->IsAttributeSelected(cell.column))
        shared->GetAttributeReference(cell.column, mAttribute);
    if (vl_CCollection* collection = GetCollection())
        mEmptyFormula->SetNamespace(collection->MakeNamespace());
}

bool vl_CCTEditFormulaHandler::CanEditFormula()
{
    vl_CCaseTableSharedLayout* shared = GetShared();
    if (shared == nullptr || GetNode() == nullptr || shared->IsLocked() || shared->NoAttributeSelected() ||
        !mAttribute.IsBound() || GetCollection() == nullptr)
        return false;
    // The attribute may be read here only because IsBound was tested above. Flags 0x10 alone
    // refuse a formula; 0x00, 0x20 and 0x30 allow one.
    const uint32_t flags = mAttribute.GetAttribute()->GetFlags();
    return (flags & kComputedFlag) == 0 || (flags & kTakesFormulaFlag) != 0;
}

qel_CHostWindow* vl_CCTEditFormulaHandler::GetOwnerWindow()
{
    return mFrame.GetPlatformWindow();
}

qel_MCommandOwner* vl_CCTEditFormulaHandler::GetCommandTarget()
{
    return mFrame.GetCommandOwner();
}

bool vl_CCTEditFormulaHandler::HasFormula()
{
    vl_CCaseDataNode* node = GetNode();
    return mAttribute.IsBound() && node != nullptr && node->AttributeHasFormula(mAttribute) &&
           vl_CEditFormulaHandler::HasFormula();
}

// Never null: an attribute without a formula is answered with mEmptyFormula, which PrepareTarget
// has given the collection's names. The handler or the attribute keeps ownership.
const vl_CFormula* vl_CCTEditFormulaHandler::GetFormula()
{
    if (mAttribute.IsBound() && mAttribute.GetAttribute()->HasFormula())
        if (const vl_CFormula* formula = mAttribute.GetAttribute()->GetFormulaConst())
            return formula;
    return mEmptyFormula.get();
}

void vl_CCTEditFormulaHandler::SetTargetFormula(const vl_CFormula& formula, bool)
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr || !mAttribute.IsBound())
        return;
    // The collection gets its own copy, and an empty formula is passed as null, which stands for
    // having none.
    collection->SetAttributeFormula(mAttribute, formula.IsEmpty() ? nullptr : std::make_unique<vl_CFormula>(formula));
}

std::unique_ptr<vl_CNamespace> vl_CCTEditFormulaHandler::GetNamespace()
{
    vl_CCollection* collection = GetCollection();
    if (collection == nullptr)
        return nullptr;
    return collection->MakeNamespace();
}

void vl_CCTEditFormulaHandler::GetEditorTitle(qel_CString& title)
{
    NamedFormulaTitle(title, mAttribute.GetName());
}

void vl_CCTEditFormulaHandler::GetEditorPrompt(qel_CString& prompt)
{
    NamedFormulaPrompt(prompt, mAttribute.GetName());
}

// Needs a node, a bound attribute and a collection at the root, which CanEditFormula checks. The
// command number doubles as the kind that picks the undo text, so 7166 gives "Paste Formula".
std::unique_ptr<qel_CCommand> vl_CCTEditFormulaHandler::MakeChangeCommand(int32_t commandNumber,
                                                                          qel_MCommandOwner* target,
                                                                          const vl_CFormula&,
                                                                          const vl_CFormula& newFormula)
{
    // The command reads the attribute's formula, unit, format and values as they are now:
    // that is what its undo restores.
    return std::make_unique<vl_CAttrFormulaChangeCmd>(target, *GetNode(), mAttribute, newFormula, commandNumber);
}

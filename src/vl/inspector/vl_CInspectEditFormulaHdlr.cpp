/*
 * Connects the formula commands to the attribute row selected in the inspector's current table.
 * PrepareTarget finds the table model, layout, row and attribute and remembers them; the formula
 * methods work on that remembered target, so it has to run before them and again after the
 * selection changes. CanEditFormula decides whether the row takes a formula, GetFormula supplies
 * the present one, and MakeCommand builds the change. SetTargetFormula runs such a command
 * directly, while MakeChangeCommand hands it to the caller.
 */
#include "vl_CInspectEditFormulaHdlr.h"

#include "qel_CSystemEvent.h"
#include "qel_CTable.h"
#include "qel_CTableSelection.h"
#include "qel_CTableView.h"
#include "qel_CWindow.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CComplexThing.h"
#include "vl_CFormula.h"
#include "vl_CInspectorTabView.h"
#include "vl_CNamespace.h"
#include "vl_CObjInspectTableLayout.h"
#include "vl_CObjAttributeTableModel.h"
#include "vl_COperandThing.h"

namespace {

// Attributes whose values the program computes (flag 0x10) take no formula, unless they
// are marked as taking one anyway (0x20).
constexpr uint32_t kComputedFlag = 0x10;
constexpr uint32_t kTakesFormulaFlag = 0x20;

} // namespace

// The empty formula is made once and kept, so that GetFormula can return a pointer to it that
// stays valid as long as the handler lives.
vl_CInspectEditFormulaHdlr::vl_CInspectEditFormulaHdlr(vl_CInspectorTabView& tabView)
    : vl_CEditFormulaHandler(0), mTabView(tabView), mEmptyFormula(std::make_unique<vl_CFormula>())
{
}

vl_CInspectEditFormulaHdlr::~vl_CInspectEditFormulaHdlr() = default;

bool vl_CInspectEditFormulaHdlr::ObeyCommand(const qel_CMenuEvent& event)
{
    // The range test works on the number relative to the command base; commands outside it go to
    // the base class without touching the target or ending an edit.
    const int32_t command = event.GetCommand() - GetCommandBase();
    if (command >= kEditFormula && command <= kCopyFormula) {
        // A name or value being typed goes to its cell first, as leaving the cell would.
        PrepareTarget();
        if (mLayout != nullptr)
            mLayout->EndEditing();
    }
    return vl_CEditFormulaHandler::ObeyCommand(event);
}

void vl_CInspectEditFormulaHdlr::PrepareTarget()
{
    mModel = dynamic_cast<vl_CAbsAttributeTableModel*>(mTabView.GetCurrentTableModel());
    mLayout = mModel != nullptr ? mModel->GetLayout() : nullptr;
    // Row and attribute are cleared before the early returns, so a missing table or selection
    // leaves no target from an earlier call.
    mRow = kTableNone;
    mAttribute = vl_CAttributeReference();
    if (mLayout == nullptr)
        return;
    const qel_CTableSelection* selection = mModel->GetTable()->GetSelection();
    qel_STableCell cell;
    // Only the first selected cell counts: with several rows selected, the target is the row of
    // that cell.
    if (selection == nullptr || selection->IsEmpty() || !selection->GetFirstCell(cell))
        return;
    // The new row has no attribute yet, and the range test keeps GetAttributeAt within 0 to count
    // - 1.
    if (mLayout->IsNewRow(cell.row) || cell.row < 0 || cell.row >= mLayout->GetAttributeCount())
        return;
    mRow = cell.row;
    mAttribute = mLayout->GetAttributeAt(mRow);
    // This comes last because GetNamespace builds the namespace for mAttribute, which is set just
    // above.
    mEmptyFormula->SetNamespace(GetNamespace());
}

bool vl_CInspectEditFormulaHdlr::CanEditFormula()
{
    if (mModel == nullptr || mLayout == nullptr || mRow == kTableNone || !mAttribute.IsBound() ||
        !mModel->CanEditFormulas())
        return false;
    // The inspected thing must own the attribute itself, otherwise no formula can be edited for it
    // here.
    const vl_CThing* thing = mModel->GetInspectedCase();
    if (thing == nullptr || !thing->OwnsAttribute(mAttribute))
        return false;
    // A layout of this kind decides alone; the flag test below applies to attribute table layouts
    // only.
    if (const auto* properties = dynamic_cast<const vl_CObjInspectTableLayout*>(mLayout))
        return properties->CanHaveFormula(mRow);
    const auto* attributes = dynamic_cast<const vl_CAttributeTableLayout*>(mLayout);
    if (attributes == nullptr || !attributes->CanHaveFormula(mRow))
        return false;
    const uint32_t flags = mAttribute.GetAttribute()->GetFlags();
    // Flags 0x00 and 0x20 pass, 0x10 alone is refused, and 0x30 passes because the second flag
    // overrides the first.
    return (flags & kComputedFlag) == 0 || (flags & kTakesFormulaFlag) != 0;
}

// Formulas are validated only where the layout requires aggregate ones; elsewhere each is accepted
// and the message is left as it was.
bool vl_CInspectEditFormulaHdlr::CheckFormula(vl_CFormula& formula, qel_CString& message)
{
    const auto* attributes = dynamic_cast<const vl_CAttributeTableLayout*>(mLayout);
    if (attributes != nullptr && attributes->RequiresAggregateFormulas())
        return ValidateFormula(formula, message, true);
    return true;
}

qel_CHostWindow* vl_CInspectEditFormulaHdlr::GetOwnerWindow()
{
    qel_CWindow* window = mTabView.GetWindow();
    return window != nullptr ? window->GetPlatformWindow() : nullptr;
}

qel_MCommandOwner* vl_CInspectEditFormulaHdlr::GetCommandTarget()
{
    return mTabView.GetCommandOwner();
}

// The result is not null: without a target, a formula column or a formula in the cell, it is the
// handler's own empty formula. The caller does not own it.
const vl_CFormula* vl_CInspectEditFormulaHdlr::GetFormula()
{
    if (mLayout == nullptr || mRow == kTableNone || !mAttribute.IsBound())
        return mEmptyFormula.get();
    const int32_t column = mLayout->GetFormulaColumn();
    const vl_CFormula* formula = column >= 0 ? mLayout->GetCellFormula(qel_STableCell(column, mRow)) : nullptr;
    return formula != nullptr ? formula : mEmptyFormula.get();
}

// Returns null without a model, a command owner or a bound attribute. An attribute table layout
// builds its own command and is not given oldFormula; in other layouts the inspected thing has to
// be an operand thing, whose command takes both formulas.
std::unique_ptr<vl_CChangeFormulaCommand> vl_CInspectEditFormulaHdlr::MakeCommand(const vl_CFormula& oldFormula,
                                                                                  const vl_CFormula& newFormula,
                                                                                  int32_t commandNumber)
{
    qel_MCommandOwner* owner = GetCommandTarget();
    if (mModel == nullptr || owner == nullptr || !mAttribute.IsBound())
        return nullptr;
    if (auto* attributes = dynamic_cast<vl_CAttributeTableLayout*>(mLayout))
        return attributes->MakeFormulaChangeCommand(owner, mAttribute, newFormula, commandNumber);
    if (auto* thing = dynamic_cast<vl_COperandThing*>(mModel->GetInspectedCase()))
        return std::make_unique<vl_COperandThingFormulaCmd>(owner, *thing, mAttribute, oldFormula, newFormula,
                                                            commandNumber);
    return nullptr;
}

void vl_CInspectEditFormulaHdlr::SetTargetFormula(const vl_CFormula& formula, bool)
{
    // The layout's own command, run once outside the undo history, puts the formula where
    // the row's attribute keeps it.
    const vl_CFormula* current = GetFormula();
    std::unique_ptr<vl_CChangeFormulaCommand> command =
        MakeCommand(current != nullptr ? *current : vl_CFormula(), formula, GetCommandBase() + kEditFormula);
    // When no command could be made the formula stays as it was. The command object is destroyed
    // when this method returns.
    if (command != nullptr)
        command->DoIt();
}

// The caller owns the namespace, which is null until PrepareTarget has found a table model.
std::unique_ptr<vl_CNamespace> vl_CInspectEditFormulaHdlr::GetNamespace()
{
    return mModel != nullptr ? mModel->MakeNamespace(mAttribute) : nullptr;
}

void vl_CInspectEditFormulaHdlr::GetEditorTitle(qel_CString& title)
{
    NamedFormulaTitle(title, mAttribute.GetName());
}

void vl_CInspectEditFormulaHdlr::GetEditorPrompt(qel_CString& prompt)
{
    NamedFormulaPrompt(prompt, mAttribute.GetName());
}

std::unique_ptr<qel_CCommand> vl_CInspectEditFormulaHdlr::MakeChangeCommand(int32_t commandNumber,
                                                                            qel_MCommandOwner*,
                                                                            const vl_CFormula& oldFormula,
                                                                            const vl_CFormula& newFormula)
{
    // The owner passed in is not used: MakeCommand takes the tab view's command owner, so each
    // change goes to the same place.
    return MakeCommand(oldFormula, newFormula, commandNumber);
}

/*
 * Two undoable commands on a collection's measures. One adds a measure and removes it on undo; the
 * other swaps a formula, saving the old formula or value at construction. Neither trusts its
 * attribute reference to be still good when it runs: the first validates it before removal, the
 * second binds it again by name.
 */
#include "vl_CMeasureCommands.h"

#include "vl_CAttrFormulaChangeCmd.h"
#include "vl_CAttribute.h"
#include "vl_CComplexThing.h"
#include "vl_CNamespace.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_UResourceIDs.h"

#include <stdexcept>

namespace {

constexpr int16_t kTableUndoTexts = vl_UResourceIDs::kTableUndoList;
constexpr int32_t kUndoNewMeasure = 8;

} // namespace

// ---- vl_CNewMeasureCommand

vl_CNewMeasureCommand::vl_CNewMeasureCommand(qel_MCommandOwner* target, vl_CComplexThing& measures,
                                             const qel_CString& name)
    : qel_CCommand(target, kUndoSingleAction, true, true), mMeasures(measures), mName(name)
{
    // Item 8 is the undo text and item 9 the redo text.
    SetUndoRedoNames(kTableUndoTexts, kUndoNewMeasure, kUndoNewMeasure + 1);
}

void vl_CNewMeasureCommand::DoIt()
{
    mMeasures.AddAttribute(mMade, mName, 0);
}

void vl_CNewMeasureCommand::UndoIt()
{
    // The measure may already have been removed by other means; then undo does nothing.
    if (mMeasures.ValidateReference(mMade))
        mMeasures.RemoveAttribute(mMade);
}

// ---- vl_CThingAttrFormulaChgCmd

vl_CThingAttrFormulaChgCmd::vl_CThingAttrFormulaChgCmd(qel_MCommandOwner* target, vl_CComplexThing& measures,
                                                       const vl_CAttributeReference& measure,
                                                       const vl_CFormula& formula, int32_t kind)
    : vl_CChangeFormulaCommand(target, true, true), mMeasures(measures), mMeasure(measure),
      mOldFormula(std::make_unique<vl_CFormula>()), mOldValue(std::make_unique<vl_CDataElement>())
{
    if (!measure.IsBound())
        throw std::invalid_argument("vl_CThingAttrFormulaChgCmd: the measure \"" + measure.GetName() +
                                    "\" is not bound");
    GetNewFormula() = formula;
    const vl_CAttribute* attribute = measure.GetAttribute();
    // Either the formula or the value is saved. An old formula left empty is what tells UndoIt to
    // restore the value.
    if (attribute->HasFormula() && attribute->GetFormulaConst() != nullptr)
        *mOldFormula = *attribute->GetFormulaConst();
    else
        measures.GetValue(measure, *mOldValue);
    SetUndoRedoTextsByKind(vl_CAttrFormulaChangeCmd::kFormulaUndoTexts, vl_CAttrFormulaChangeCmd::kFirstFormulaItem,
                           vl_CAttrFormulaChangeCmd::kFirstKind, vl_CAttrFormulaChangeCmd::TextKind(kind));
}

// Defined here because the header only declares vl_CDataElement, and unique_ptr needs the full
// type to delete it.
vl_CThingAttrFormulaChgCmd::~vl_CThingAttrFormulaChgCmd() = default;

bool vl_CThingAttrFormulaChgCmd::Resolve()
{
    // Undoing and redoing vl_CNewMeasureCommand makes a new attribute of the same name, which a
    // binding by name still finds.
    return mMeasures.BindByName(mMeasure, false);
}

void vl_CThingAttrFormulaChgCmd::Install(const vl_CFormula& formula)
{
    // An empty formula is passed as null, which removes it; otherwise a copy goes in, so the
    // command keeps its own for later runs.
    mMeasures.SetAttributeFormula(mMeasure, formula.IsEmpty() ? nullptr : std::make_unique<vl_CFormula>(formula));
}

void vl_CThingAttrFormulaChgCmd::DoIt()
{
    if (IsAlreadyApplied() || !Resolve())
        return;
    Install(GetNewFormula());
}

void vl_CThingAttrFormulaChgCmd::UndoIt()
{
    if (!Resolve())
        return;
    Install(*mOldFormula);
    // Runs after the formula is cleared: a measure that held 5 without a formula first loses the
    // new one, then gets 5 back.
    if (mOldFormula->IsEmpty())
        mMeasures.SetValue(mMeasure, *mOldValue);
}

void vl_CThingAttrFormulaChgCmd::RedoIt()
{
    if (Resolve())
        Install(GetNewFormula());
}

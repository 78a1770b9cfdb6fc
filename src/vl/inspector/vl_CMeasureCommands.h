// vl_CNewMeasureCommand and vl_CThingAttrFormulaChgCmd: the undoable making of a measure
// and the undoable change of a measure's formula, on a collection's measures.
#pragma once

#include "qel_CString.h"
#include "vl_CAttributeReference.h"
#include "vl_CChangeOperandFormulaCmd.h"

#include <memory>

class vl_CComplexThing;
class vl_CDataElement;

// Appends a measure of the name to the measures (not owned; they must outlive the
// command); undo removes it again, redo makes it anew. Undo texts "&Undo New Measure" and
// "&Redo New Measure". Main thread.
class vl_CNewMeasureCommand : public qel_CCommand {
public:
    vl_CNewMeasureCommand(qel_MCommandOwner* target, vl_CComplexThing& measures, const qel_CString& name);

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override { DoIt(); }

    // The measure the last run made (unbound before the first).
    const vl_CAttributeReference& GetNewMeasure() const { return mMade; }

private:
    vl_CComplexThing& mMeasures;
    qel_CString mName;
    vl_CAttributeReference mMade;
};

// Gives a measure a new formula (an empty one removes it). The measure is found again by
// its name at every run and nothing happens once it is gone. Undo puts the old formula back,
// or, when the measure had none, its old value. Once the formula editor applied the new
// formula itself (SetNewFormula), the first run leaves the measure as it is. Undo texts by
// the menu command, as vl_CAttrFormulaChangeCmd's ("Formula Change", "Cut Formula", "Paste
// Formula", "Clear Formula"). The measures are not owned and must outlive the command.
class vl_CThingAttrFormulaChgCmd : public vl_CChangeFormulaCommand {
public:
    // Throws std::invalid_argument for an unbound reference.
    vl_CThingAttrFormulaChgCmd(qel_MCommandOwner* target, vl_CComplexThing& measures,
                               const vl_CAttributeReference& measure, const vl_CFormula& formula, int32_t kind);
    ~vl_CThingAttrFormulaChgCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

private:
    bool Resolve();
    void Install(const vl_CFormula& formula);

    vl_CComplexThing& mMeasures;
    vl_CAttributeReference mMeasure;
    std::unique_ptr<vl_CFormula> mOldFormula;
    std::unique_ptr<vl_CDataElement> mOldValue;
};

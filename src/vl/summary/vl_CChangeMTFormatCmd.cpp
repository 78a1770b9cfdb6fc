/*
 * Copies the current and the wanted format list at construction and sends one or the other to the
 * analysis through Apply, so each run replaces a whole list.
 */
#include "vl_CChangeMTFormatCmd.h"

#include "qel_CPropertyList.h"
#include "qel_CUndoAction.h"
#include "qel_STableCell.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kFormatTexts = vl_UResourceIDs::kComponentUndoList;
constexpr int32_t kUndoItem = 17;
constexpr int32_t kRedoItem = 18;

} // namespace

// The old list is copied here and not in DoIt, so the command has to be made before the format
// changes. The choice tests the parameter because mFormula is declared after mOld and has no value
// yet.
vl_CChangeMTFormatCmd::vl_CChangeMTFormatCmd(qel_MCommandOwner* target, vl_CMeasuresAnalysis& analysis,
                                             const qel_CSimplePropertyList& format, int16_t formula)
    : qel_CCommand(target, kUndoSingleAction, true, true), mAnalysis(analysis),
      mOld(std::make_unique<qel_CSimplePropertyList>(formula == vl_CMeasuresAnalysis::kNoFormula
                                                         ? analysis.GetFormatList()
                                                         : analysis.GetCellFormat(qel_STableCell(), formula))),
      mNew(std::make_unique<qel_CSimplePropertyList>(format)), mFormula(formula)
{
    SetUndoRedoNames(kFormatTexts, kUndoItem, kRedoItem);
}

vl_CChangeMTFormatCmd::~vl_CChangeMTFormatCmd() = default;

void vl_CChangeMTFormatCmd::Apply(const qel_CSimplePropertyList& format)
{
    // Same test as in the constructor, so the old list goes back where it was copied from.
    if (mFormula == vl_CMeasuresAnalysis::kNoFormula)
        mAnalysis.SetFormatList(format);
    else
        mAnalysis.SetFormulaFormat(mFormula, format);
}

void vl_CChangeMTFormatCmd::DoIt() { Apply(*mNew); }

void vl_CChangeMTFormatCmd::UndoIt() { Apply(*mOld); }

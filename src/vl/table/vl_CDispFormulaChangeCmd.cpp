/*
 * Sets a new caption formula on a collection's appearances and can take it back. The constructor
 * records the state to return to, as a formula or else as the plain caption texts. DoIt and UndoIt
 * hand over copies of the formulas, so both can run again and again.
 */
#include "vl_CDispFormulaChangeCmd.h"

#include "vl_CAttrFormulaChangeCmd.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"

#include <algorithm>

vl_CDispFormulaChangeCmd::vl_CDispFormulaChangeCmd(qel_MCommandOwner* target, vl_CCollectionAppearances& appearances,
                                                   const vl_CFormula& formula, int32_t kind)
    : vl_CChangeFormulaCommand(target, true, true), mAppearances(appearances),
      mOldFormula(appearances.GetCaptionFormula())
{
    GetNewFormula() = formula;
    if (!mOldFormula)
        for (int32_t i = 0; i < appearances.GetCaseCount(); ++i)
            mOldCaptions.push_back(appearances.GetCaptionText(i));
    SetUndoRedoTextsByKind(vl_CAttrFormulaChangeCmd::kFormulaUndoTexts, vl_CAttrFormulaChangeCmd::kFirstFormulaItem,
                           vl_CAttrFormulaChangeCmd::kFirstKind, vl_CAttrFormulaChangeCmd::TextKind(kind));
}

vl_CDispFormulaChangeCmd::~vl_CDispFormulaChangeCmd() = default;

void vl_CDispFormulaChangeCmd::DoIt()
{
    mAppearances.SetCaptionFormula(std::make_unique<vl_CFormula>(GetNewFormula()));
}

void vl_CDispFormulaChangeCmd::UndoIt()
{
    if (mOldFormula) {
        mAppearances.SetCaptionFormula(std::make_unique<vl_CFormula>(*mOldFormula));
        return;
    }
    // The formula goes first, and the texts are then set on captions that no formula makes.
    mAppearances.SetCaptionFormula(std::make_unique<vl_CFormula>());
    // The number of cases may differ by now: with 5 captions kept and 3 cases left, captions 0 to
    // 2 are written.
    const auto count = std::min<size_t>(mOldCaptions.size(), static_cast<size_t>(mAppearances.GetCaseCount()));
    for (size_t i = 0; i < count; ++i)
        mAppearances.SetCaptionText(static_cast<int32_t>(i), mOldCaptions[i]);
}

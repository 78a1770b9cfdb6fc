#include "vl_CDispFormulaChangeCmd.h"

#include "vl_CCollectionAppearances.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"

#include <algorithm>

namespace {

constexpr int16_t kFormulaUndoTexts = 1408;
// Items counted from 0: kind 7164's pair starts at item 23.
constexpr int32_t kFirstFormulaItem = 23;
constexpr int32_t kFirstKind = 7164;
constexpr int32_t kLastKind = 7167;

} // namespace

vl_CDispFormulaChangeCmd::vl_CDispFormulaChangeCmd(qel_MCommandOwner* target, vl_CCollectionAppearances& appearances,
                                                   const vl_CFormula& formula, int32_t kind)
    : vl_CChangeFormulaCommand(target, true, true), mAppearances(appearances),
      mOldFormula(appearances.GetCaptionFormula())
{
    GetNewFormula() = formula;
    if (!mOldFormula)
        for (int32_t i = 0; i < appearances.GetCaseCount(); ++i)
            mOldCaptions.push_back(appearances.GetCaptionText(i));
    if (kind < kFirstKind || kind > kLastKind)
        kind = kFirstKind;
    SetUndoRedoTextsByKind(kFormulaUndoTexts, kFirstFormulaItem, kFirstKind, kind);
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
    mAppearances.SetCaptionFormula(std::make_unique<vl_CFormula>());
    const auto count = std::min<size_t>(mOldCaptions.size(), static_cast<size_t>(mAppearances.GetCaseCount()));
    for (size_t i = 0; i < count; ++i)
        mAppearances.SetCaptionText(static_cast<int32_t>(i), mOldCaptions[i]);
}

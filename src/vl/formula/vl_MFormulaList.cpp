/*
 * Supplies the defaults of a list that takes no new formulas: adding one yields null and index -1,
 * and every index shares one title from the string resources.
 */
#include "vl_MFormulaList.h"

#include "qel_UStringLists.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kFormulaTitleList = vl_UResourceIDs::kFormulaTitlesList;
constexpr int32_t kExpressionForValueItem = 1;

} // namespace

vl_MFormulaList::~vl_MFormulaList() = default;

vl_CFormula* vl_MFormulaList::AddNewFormula(int16_t& index)
{
    index = -1;
    return nullptr;
}

void vl_MFormulaList::GetFormulaName(int16_t /*index*/, qel_CString& text) const
{
    text = qel_CStringListItem(kFormulaTitleList, kExpressionForValueItem).GetString();
}

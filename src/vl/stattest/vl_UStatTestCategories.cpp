/*
 * Finds which category counts as the success of a proportion and takes its counts from the engine.
 * GetSuccessCounts goes through FindSuccessCategory, which writes the first category's name into
 * an empty operand, so asking for counts can change the operand. ClearCategoryPlaceholder has to
 * run before either of them, or the placeholder word is looked up like a typed name.
 */
#include "vl_UStatTestCategories.h"

#include "qel_CString.h"
#include "qel_UStringLists.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kStatTestWordsList = vl_UResourceIDs::kHypothesisWordsList;
constexpr int32_t kCategoryPlaceholderItem = 15;

} // namespace

void vl_UStatTestCategories::ClearCategoryPlaceholder(vl_COperand& operand)
{
    qel_CString placeholder;
    qel_CStringListReader reader = OpenStringListReader(kStatTestWordsList);
    if (!TryReadStringListItem(reader, kCategoryPlaceholderItem, placeholder))
        return;
    qel_CString text;
    operand.GetValueString(text);
    if (text == placeholder)
        operand.SetStringValue("");
}

int32_t vl_UStatTestCategories::FindSuccessCategory(vl_COperand& operand, vl_CNominalAnalysisEngine& engine)
{
    qel_CString name;
    operand.GetValueString(name);
    if (!name.empty())
        return engine.FindCategory(name);
    if (engine.GetCategoryCount() > 0) {
        qel_CString first;
        engine.GetCategoryNameAt(0, first);
        operand.SetStringValue(first);
    }
    return 0;
}

int32_t vl_UStatTestCategories::GetSuccessCounts(vl_COperand& operand, vl_CNominalAnalysisEngine& engine,
                                                 int32_t& index, int32_t& count, int32_t& total)
{
    const int32_t position = FindSuccessCategory(operand, engine);
    // Position 0 is also the answer when there are no categories at all, so the engine must
    // confirm the index before its count is read.
    if (position >= 0 && engine.IsValidCategoryIndex(position)) {
        index = position;
        count = engine.GetCount(position);
    } else {
        index = 0;
        count = 0;
    }
    total = engine.GetTotalCount();
    return total;
}

// vl_UStatTestCategories: the "success" category of the tests and estimates of proportions,
// read from a category operand and a nominal engine over the dropped categorical attribute.
#pragma once

#include <cstdint>

class vl_CNominalAnalysisEngine;
class vl_COperand;

// Free functions over an operand that names a category and an engine whose categories are
// the values of the attribute on the test. Main thread (they read the engine, which brings
// itself up to date, and may set the operand, which notifies).
namespace vl_UStatTestCategories {

// Empties the operand (an empty text) when its text is the placeholder word "Category"
// (string list 848 item 15), so that the word never stands for a real category. Other
// texts, and a list without the item, leave it as it is.
void ClearCategoryPlaceholder(vl_COperand& operand);
// The display position of the category the operand names; -1 when no category has that
// name (exactly). An operand with an empty text is set to the name of the first category,
// answering 0; without categories it stays empty and the answer is 0 too.
int32_t FindSuccessCategory(vl_COperand& operand, vl_CNominalAnalysisEngine& engine);
// The engine's total count. index and count are the success category's position and its
// number of cases, or both 0 when the operand names no category of the engine.
int32_t GetSuccessCounts(vl_COperand& operand, vl_CNominalAnalysisEngine& engine, int32_t& index, int32_t& count,
                         int32_t& total);

} // namespace vl_UStatTestCategories

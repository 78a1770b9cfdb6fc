/*
 * Maps a size choice to its menu text and pixel size, and a pixel size back to its choice, over
 * one fixed table.
 */
#include "vl_CFormulaPromptView.h"

#include "qel_UStringLists.h"

namespace {
constexpr int32_t kSizes[vl_CFormulaPromptView::kSizeCount] = {12, 14, 18, 22, 26};
} // namespace

qel_CString vl_CFormulaPromptView::GetSizeItemText(int32_t choice)
{
    if (choice < 0 || choice >= kSizeCount)
        return qel_CString();
    return qel_CStringListItem(kSizeItems, choice).GetString();
}

qel_CString vl_CFormulaPromptView::GetHelpText() { return qel_CStringListItem(kHelpTexts, 0).GetString(); }

int32_t vl_CFormulaPromptView::GetTextSize(int32_t choice)
{
    if (choice < 0 || choice >= kSizeCount)
        choice = kDefaultChoice;
    return kSizes[choice];
}

int32_t vl_CFormulaPromptView::FindTextSize(int32_t size)
{
    // A linear search: 14 answers 1, while 16 answers 5, which GetTextSize would turn into the
    // default 18.
    for (int32_t i = 0; i < kSizeCount; ++i)
        if (kSizes[i] == size)
            return i;
    return kSizeCount;
}

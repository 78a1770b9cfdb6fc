/*
 * Maps the Format popup's items to the collection's category sets, which come after four fixed
 * items. Count and names are read from the collection at each call.
 */
#include "sy_CFormatPopupHandler.h"

#include "sy_CSurveyTableModel.h"
#include "vl_CCollection.h"
#include "vl_UCategorizationNames.h"

namespace {
constexpr int32_t kFirstSetItem = 4;
} // namespace

sy_CFormatPopupHandler::sy_CFormatPopupHandler(qel_MCommandOwner& owner, const sy_CSurveyTableModel& table,
                                               vl_CCollection& collection, qel_CHostWindow* window)
    : vl_CAbsCatPopupHandler(owner, table), mCollection(collection), mWindow(window)
{
}

int32_t sy_CFormatPopupHandler::GetItemCount() const
{
    return vl_UCategorizationNames::GetCategorizationCount(mCollection.GetCategorizations()) + kFirstSetItem;
}

int32_t sy_CFormatPopupHandler::CommandToIndex(int32_t command) const
{
    // Command 14062 gives item 4, the first set.
    return command - vl_UCategorizationNames::kNoSetCommand;
}

void sy_CFormatPopupHandler::GetItemName(int32_t index, qel_CString& name) const
{
    name.clear();
    // With three sets the count is 7, and items 4 to 6 name sets 0 to 2.
    if (index >= kFirstSetItem)
        vl_UCategorizationNames::GetCategorizationNameAt(mCollection.GetCategorizations(), index - kFirstSetItem, name);
}

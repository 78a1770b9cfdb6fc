/*
 * Rebuilds the popup from nothing on each call: the fixed choices first, then the collection's own
 * sets, numbered so that a command leads back to its set.
 */
#include "vl_UCategorizationMenu.h"

#include "qel_CMenu.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_UCategorizationNames.h"
#include "vl_UResourceIDs.h"

namespace vl_UCategorizationMenu {

using namespace vl_UCategorizationNames;

void BuildCategorizationMenu(const vl_CCaseDataNode& node, qel_CMenu& menu)
{
    constexpr int16_t kMenuTexts = vl_UResourceIDs::kCategoryMenuList;
    menu.RemoveAllItems();
    qel_CString text;
    LoadIndexedString(text, kMenuTexts, 2);
    menu.AppendItem(text, kNoSetCommand);
    LoadIndexedString(text, kMenuTexts, 3);
    const int32_t generate = menu.AppendItem(text, kGenerateSetCommand);
    menu.EnableItem(generate, node.GetCaseCount() > 0);
    LoadIndexedString(text, kMenuTexts, 4);
    menu.AppendItem(text, kDefineSetCommand);
    const vl_CCollection* collection = vl_CCollection::CollectionOf(&node);
    // A node outside a collection, or in one without sets, ends the menu here, so no separator is
    // left hanging.
    if (collection == nullptr || collection->GetCategorizations().IsEmpty())
        return;
    menu.AppendSeparator();
    // With three sets the last gets kFirstSetCommand + 2: a command less kFirstSetCommand is the
    // set's position in the list.
    int32_t command = kFirstSetCommand;
    for (const auto& entry : collection->GetCategorizations().GetEntries())
        menu.AppendItem(entry.second->GetName(), command++);
}

} // namespace vl_UCategorizationMenu

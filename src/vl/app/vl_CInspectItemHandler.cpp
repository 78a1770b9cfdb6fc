/*
 * Runs the menu item that opens an inspector, with wording that follows the case selection. The
 * item depends on the node having a root source, and choosing it posts the component from
 * GetInspectedComponent to the inspector windows. The two other handler classes change one step
 * each: one fixes the noun, the other picks the component by following sources.
 */
#include "vl_CInspectItemHandler.h"

#include "bdl_CComponent.h"
#include "bdl_CContainerInterface.h"
#include "qel_CString.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CCaseDataNode.h"
#include "vl_CEngineContent.h"
#include "vl_MInspectorWindows.h"
#include "vl_UResourceIDs.h"

#include <set>

namespace {

constexpr int16_t kDocumentItemTexts = vl_UResourceIDs::kDocumentItemsList;
constexpr int32_t kInspectItem = 10;
constexpr int32_t kCaseNoun = 2;
constexpr int32_t kCasesNoun = 3;
constexpr int32_t kCollectionNoun = 6;
constexpr qel_FourCC kCollectionClass = qel_FourChar("DCol");

} // namespace

vl_CInspectItemHandler::vl_CInspectItemHandler(qel_CHostWindow* window, qel_MCommandOwner* owner,
                                               vl_CCaseDataNode* node, bdl_CComponent* component)
    : qel_CMenuItemHandler(kInspectCommand), mWindow(window), mOwner(owner), mNode(node), mComponent(component)
{
}

bool vl_CInspectItemHandler::HasCollection() const
{
    // Passing null asks for the first root source; one is enough.
    return mNode != nullptr && mNode->NextRootSource(nullptr) != nullptr;
}

bool vl_CInspectItemHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (!HasCollection())
        return false;
    return qel_CMenuItemHandler::UpdateMenus(menuBar, update);
}

bool vl_CInspectItemHandler::IsItemEnabled() { return mComponent != nullptr && HasCollection(); }

bool vl_CInspectItemHandler::GetItemText(bool enabled, qel_CString& text)
{
    if (!enabled)
        return false;
    text = qel_CStringListItem(kDocumentItemTexts, kInspectItem).GetString();
    // Item 10 of the list is the pattern, and its first parameter is replaced by the noun from the
    // same list.
    ReplaceParamToken(text, 1, qel_CStringListItem(kDocumentItemTexts, GetNounIndex()).GetString());
    return true;
}

int32_t vl_CInspectItemHandler::GetNounIndex() const
{
    const int32_t selected = mNode == nullptr ? 0 : mNode->CountSelected();
    // No selected case gives item 6, one gives item 2, and three give item 3. A null node counts
    // as no selection.
    return selected == 0 ? kCollectionNoun : selected == 1 ? kCaseNoun : kCasesNoun;
}

bool vl_CInspectItemHandler::DoCommand(const qel_CMenuEvent&)
{
    bdl_CComponent* inspected = GetInspectedComponent();
    if (inspected == nullptr)
        return false;
    // The inspector gets a reference, not the pointer, and the request is posted.
    vl_MInspectorWindows::Get().PostOpenInspector(bdl_CComponentReference(inspected));
    return true;
}

// The noun stays the same however many cases are selected.
int32_t vl_CInspectCollectionObjectHandler::GetNounIndex() const { return kCollectionNoun; }

bdl_CComponent* vl_CInspectClientHandler::GetInspectedComponent() const
{
    bdl_CComponent* component = GetComponent();
    // A chain that comes back on itself (a file can say anything) ends where it repeats.
    std::set<const bdl_CComponent*> seen;
    // With A reading from B and B from A, the walk goes A, B, A and returns A, because the second
    // insert of A fails.
    while (component != nullptr && seen.insert(component).second) {
        if (component->GetArchiveID() == kCollectionClass)
            break;
        const auto* content = dynamic_cast<const vl_CContent*>(component->GetContent());
        // Without engine content or a first source the walk cannot go on, so the component reached
        // so far is the answer, not null.
        if (content == nullptr || content->GetSourceComponent().IsEmpty())
            break;
        bdl_CComponent* source = bdl_UContainerInterface::FindReferencedComponent(content->GetSourceComponent());
        if (source == nullptr)
            break;
        component = source;
    }
    return component;
}

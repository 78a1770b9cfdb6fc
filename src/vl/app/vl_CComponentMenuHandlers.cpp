/*
 * Runs two Edit menu commands on a page of component frames: duplicating a component and pasting a
 * copied one. Both build their menu text from a string list template, and both hand the work to a
 * command object made with the target, container and page. For one page they are never enabled
 * together, since duplicating needs a current frame and pasting needs there to be none.
 */
#include "vl_CComponentMenuHandlers.h"

#include "vl_CRestoreObjectCommand.h"

#include "bdl_CComponentFrame.h"
#include "bdl_COverlapFrameContainer.h"

#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_UResourceIDs.h"

#include <limits>

namespace {

// List numbers and item positions for GetItemText. The two items of the edit list are templates
// whose parameter 1 is replaced by a name.
constexpr int16_t kEditItemTexts = qel_UResourceIDs::kEditItemsList;
constexpr int32_t kDuplicateItem = 20;
constexpr int32_t kPasteItem = 9;
constexpr int16_t kObjectNames = qel_UResourceIDs::kObjectNamesList;
constexpr int32_t kObjectItem = 1;
constexpr int16_t kCollectionNames = vl_UResourceIDs::kCollectionNamesList;
constexpr int32_t kCollectionItem = 1;

} // namespace

// ---- vl_CDuplicateComponentHandler

vl_CDuplicateComponentHandler::vl_CDuplicateComponentHandler(qel_MCommandOwner* target,
                                                             bdl_CComponentContainer* container,
                                                             bdl_CFrameContainer* frameOwner)
    : qel_CMenuItemHandler(kCommandDuplicate), mTarget(target), mContainer(container), mFrameOwner(frameOwner)
{
}

bool vl_CDuplicateComponentHandler::IsItemEnabled() { return mFrameOwner != nullptr && mFrameOwner->GetTarget() != nullptr; }

// Always supplies a text, even for the disabled item. The general object name stands in when the
// item is disabled or the current frame has no component.
bool vl_CDuplicateComponentHandler::GetItemText(bool enabled, qel_CString& text)
{
    qel_CString name;
    const bdl_CComponentFrame* current = mFrameOwner != nullptr ? mFrameOwner->GetTarget() : nullptr;
    const bdl_CComponent* component = current != nullptr ? current->GetComponent() : nullptr;
    if (enabled && component != nullptr)
        component->GetDisplayName(name, 1);
    else
        name = qel_CStringListItem(kObjectNames, kObjectItem).GetString();
    text = qel_CStringListItem(kEditItemTexts, kDuplicateItem).GetString();
    ReplaceParamToken(text, 1, name);
    return true;
}

bool vl_CDuplicateComponentHandler::DoCommand(const qel_CMenuEvent&)
{
    if (mFrameOwner == nullptr)
        return true;
    // The selected frame is fetched before the target is cleared. The cast gives null for no
    // selection or for a frame of another kind, and then nothing is duplicated.
    auto* frame = dynamic_cast<bdl_CComponentFrame*>(mFrameOwner->GetFirstSelectedFrame());
    mFrameOwner->ClearTarget();
    // Asked after ClearTarget, so a frame that is no longer on the page by then gets no command.
    if (frame == nullptr || !mFrameOwner->ContainsFrame(frame))
        return true;
    // A reference with either ID 0 makes no command, yet the choice still counts as taken.
    const bdl_CComponentReference& reference = frame->GetComponentReference();
    if (reference.GetOwnerID() != 0 && reference.GetComponentID() != 0)
        (new vl_CDuplicateComponentCmd(mTarget, mContainer, mFrameOwner, frame))->Do(true);
    return true;
}

// ---- vl_CPasteCollectionHandler

vl_CPasteCollectionHandler::vl_CPasteCollectionHandler(qel_MCommandOwner* target, bdl_CComponentContainer* container,
                                                       bdl_CFrameContainer* frameOwner)
    : qel_CMenuItemHandler(kCommandPaste), mTarget(target), mContainer(container), mFrameOwner(frameOwner)
{
}

bool vl_CPasteCollectionHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    // The item is left to the other handlers while this one cannot paste.
    if (!IsItemEnabled())
        return false;
    return qel_CMenuItemHandler::UpdateMenus(menuBar, update);
}

bool vl_CPasteCollectionHandler::IsItemEnabled()
{
    // The clipboard is consulted only once the page is known to have no current frame.
    return mFrameOwner != nullptr && mFrameOwner->GetTarget() == nullptr &&
           vl_CPasteObjectCommand::ClipboardHasObjectData();
}

bool vl_CPasteCollectionHandler::GetItemText(bool enabled, qel_CString& text)
{
    if (!enabled)
        return false;
    text = qel_CStringListItem(kEditItemTexts, kPasteItem).GetString();
    ReplaceParamToken(text, 1, qel_CStringListItem(kCollectionNames, kCollectionItem).GetString());
    return true;
}

bool vl_CPasteCollectionHandler::DoCommand(const qel_CMenuEvent&)
{
    if (mFrameOwner == nullptr || mFrameOwner->GetTarget() != nullptr)
        return false;
    const qel_CPoint size(kFrameWidth, kFrameHeight);
    // This rectangle at the origin serves a page that is not an overlap container; an overlap page
    // replaces it with a place of its own choosing.
    qel_CRect rect(0, 0, kFrameWidth, kFrameHeight);
    if (const auto* page = dynamic_cast<const bdl_COverlapFrameContainer*>(mFrameOwner)) {
        // The NaN coordinates stand for no wished position, leaving the choice of place to the
        // page.
        const double unset = std::numeric_limits<double>::quiet_NaN();
        rect = page->PlaceNewFrame(qel_CPoint(unset, unset), size, true);
    }
    (new vl_CPasteObjectCommand(mTarget, mContainer, mFrameOwner, rect, true))->Do(true);
    return true;
}

/*
 * The first selected frame is looked up afresh for the enabled state, the item text and the
 * command, so no frame is remembered between these calls.
 */
#include "qel_CHideObjectHandler.h"

#include "qel_CFrameView.h"
#include "qel_CHideObjectCommand.h"
#include "qel_MFrameOwner.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"

bool qel_CHideObjectHandler::IsItemEnabled()
{
    return mFrameOwner.GetFirstSelectedFrame() != nullptr;
}

bool qel_CHideObjectHandler::GetItemText(bool enabled, qel_CString& text)
{
    text = qel_CStringListItem(136, 1).GetString();
    qel_CString name;
    if (enabled) {
        if (const qel_CFrameView* frame = mFrameOwner.GetFirstSelectedFrame())
            name = mFrameOwner.GetComponentName(*frame, 1);
    }
    // A disabled item skips the lookup, so it takes this fallback word as well.
    if (name.empty())
        name = qel_CStringListItem(132, 1).GetString();
    ReplaceParamToken(text, 1, name);
    return true;
}

bool qel_CHideObjectHandler::DoCommand(const qel_CMenuEvent&)
{
    qel_CFrameView* frame = mFrameOwner.GetFirstSelectedFrame();
    mFrameOwner.ClearActiveFrame();
    // The pointer was taken before ClearActiveFrame ran, so it is used only if the page still
    // contains that frame.
    if (frame != nullptr && mFrameOwner.ContainsFrame(*frame))
        (new qel_CHideObjectCommand(mFrameOwner, *frame, true))->Do(true);
    return true;
}

/*
 * Moves an origin between two request states as a command: do and redo apply the later one, undo
 * the earlier, all through Set. The origin may die while the command waits in the history, so its
 * pointer is cleared on the dying notification and Set then does nothing.
 */
#include "vl_CRequestStateCommand.h"

vl_CRequestStateCommand::vl_CRequestStateCommand(qel_MCommandOwner* owner, vl_CConfigurationOrigin& origin,
                                                 vl_CConfigurationOrigin::ERequestState before,
                                                 vl_CConfigurationOrigin::ERequestState after)
    : qel_CCommand(owner, kUndoSingleAction, true, true), mOrigin(&origin), mBefore(before), mAfter(after)
{
    ListenTo(&origin, kNotifyNotifierDying);
}

void vl_CRequestStateCommand::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying)
        mOrigin = nullptr;
}

void vl_CRequestStateCommand::SetRequestFileNames(const qel_CString& before, const qel_CString& after)
{
    // A flag of its own, because an empty name is a value that can be restored too.
    mSetsNames = true;
    mNameBefore = before;
    mNameAfter = after;
}

void vl_CRequestStateCommand::Set(vl_CConfigurationOrigin::ERequestState state, const qel_CString& name)
{
    if (mOrigin == nullptr || !mOrigin->IsIdle())
        return;
    // The base's setter: a module's own cancels running transfers, and none runs here.
    mOrigin->vl_CConfigurationOrigin::SetRequestState(state);
    // Without SetRequestFileNames the origin's present name stays untouched.
    if (auto* origin = dynamic_cast<vl_CStdImportOrigin*>(mOrigin); origin != nullptr && mSetsNames)
        origin->SetRequestFileName(name);
}

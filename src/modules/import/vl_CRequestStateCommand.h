// vl_CRequestStateCommand: the request state an import leaves, as a step of its undo.
#pragma once

#include "qel_CCommand.h"
#include "qel_MNotifier.h"
#include "vl_CStdImportOrigin.h"

// Sets the origin's request state (and, when given, its request file name) to after when
// done or redone and back to before when undone, so that an undone import leaves the
// origin as it was before the request. A
// state the origin has left since (a new request running) is not taken back. Holds the
// origin without owning it and forgets it when the origin goes. Main thread.
class vl_CRequestStateCommand final : public qel_CCommand, public qel_MReceiver {
public:
    vl_CRequestStateCommand(qel_MCommandOwner* owner, vl_CConfigurationOrigin& origin,
                            vl_CConfigurationOrigin::ERequestState before, vl_CConfigurationOrigin::ERequestState after);

    // The request file names before and after; only a vl_CStdImportOrigin has one.
    void SetRequestFileNames(const qel_CString& before, const qel_CString& after);

    void DoIt() override { Set(mAfter, mNameAfter); }
    void UndoIt() override { Set(mBefore, mNameBefore); }
    void RedoIt() override { Set(mAfter, mNameAfter); }
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void Set(vl_CConfigurationOrigin::ERequestState state, const qel_CString& name);

    vl_CConfigurationOrigin* mOrigin;
    vl_CConfigurationOrigin::ERequestState mBefore;
    vl_CConfigurationOrigin::ERequestState mAfter;
    bool mSetsNames = false;
    qel_CString mNameBefore;
    qel_CString mNameAfter;
};

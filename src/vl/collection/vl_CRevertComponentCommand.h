// vl_CRevertComponentCommand: putting one component (a collection) back into the state its
// document's file holds, leaving the rest of the document as it is.
#pragma once

#include "qel_CCommand.h"

#include <functional>
#include <memory>

class qel_CSink;
class vl_MDocumentContent;

// What a revert needs of the document: the component's side of it. RestoreFrom takes the
// component's record out of a content freshly read from the file and restores the
// component from it (its inspector closed and reopened around the read); it throws,
// changing nothing, when the fresh content holds no record for the component.
class vl_MRevertTarget {
public:
    virtual ~vl_MRevertTarget() = default;
    virtual void RestoreFrom(vl_MDocumentContent& fresh) = 0;
};

namespace vl_URevertComponent {

// Reads the whole document file from the sink into the fresh (empty) content, exactly as
// opening the document does, then restores the target from it. True when the component was
// restored. Any failure to read the file or restore the component leaves the target as it
// was and shows a stop alert saying why ("The collection could not be reverted to its saved
// state." and the reader's message); the answer is then false.
bool RevertComponentFromFile(qel_CSink& file, vl_MDocumentContent& fresh, vl_MRevertTarget& target);

} // namespace vl_URevertComponent

// "Revert Collection": reverts the target from the document's file. The revert cannot be
// undone: the command is not kept, and a successful revert marks the document changed and
// clears its undo history (what it holds no longer applies to the restored component). A
// failed one changes nothing, the history included. The file opener answers the document's
// file as a sink to read (it throws when the file cannot be opened); the content factory a
// fresh content to read it into. The target is not owned.
class vl_CRevertComponentCommand : public qel_CCommand {
public:
    using FileOpener = std::function<std::unique_ptr<qel_CSink>()>;
    using ContentFactory = std::function<std::unique_ptr<vl_MDocumentContent>()>;

    vl_CRevertComponentCommand(qel_MCommandOwner* document, FileOpener openFile, ContentFactory makeContent,
                               vl_MRevertTarget& target);

    void DoIt() override;
    // Whether the last Do restored the component.
    bool WasReverted() const { return mReverted; }

private:
    FileOpener mOpenFile;
    ContentFactory mMakeContent;
    vl_MRevertTarget& mTarget;
    bool mReverted = false;
};

namespace vl_URevertComponent {

// The confirmation, then the revert: asks "Reverting the collection will restore ..." as
// a caution alert and, when the user agrees, does the command. Answers whether the
// component was reverted.
bool ConfirmAndRevert(qel_MCommandOwner* document, vl_CRevertComponentCommand::FileOpener openFile,
                      vl_CRevertComponentCommand::ContentFactory makeContent, vl_MRevertTarget& target);

} // namespace vl_URevertComponent

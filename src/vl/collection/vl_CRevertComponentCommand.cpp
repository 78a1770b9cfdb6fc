/*
 * Reverts a component to its saved state after the user confirms. ConfirmAndRevert runs a
 * vl_CRevertComponentCommand, whose DoIt opens the file, makes an empty content and lets
 * RevertComponentFromFile read the one into the other and restore the target from it. Failures on
 * the way are shown as an alert and leave the result false, except running out of memory, which
 * passes on to the caller.
 */
#include "vl_CRevertComponentCommand.h"

#include "qel_CSink.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_MDocumentContent.h"
#include "vl_UDocumentFile.h"
#include "vl_UResourceIDs.h"

#include <exception>
#include <string>

namespace {

// Item 0: the confirmation; item 3: "The collection could not be reverted to its saved
// state.\n<1>".
constexpr int16_t kRevertTexts = vl_UResourceIDs::kCaseTextsList;
constexpr int32_t kConfirmItem = 0;
constexpr int32_t kFailedItem = 3;
constexpr int16_t kRevertUndoTexts = vl_UResourceIDs::kComponentUndoList;

void ShowFailure(const std::string& reason)
{
    qel_CString text = qel_CStringListItem(kRevertTexts, kFailedItem).GetString();
    // The reason takes the place of <1>, on the line below the fixed sentence.
    ReplaceParamToken(text, 1, reason);
    qel_UAlerts::ShowStopAlert(text);
}

} // namespace

namespace vl_URevertComponent {

bool RevertComponentFromFile(qel_CSink& file, vl_MDocumentContent& fresh, vl_MRevertTarget& target)
{
    // The revert is a boundary like opening a document: what went wrong is told here, and
    // the component is changed only by a restore that succeeded.
    try {
        // The whole file is read into the separate content first, so a file that turns out damaged
        // halfway has not touched the target.
        vl_UDocumentFile::ReadDocumentFile(file, fresh);
        target.RestoreFrom(fresh);
    } catch (const std::bad_alloc&) {
        // This handler must come before the next one: bad_alloc is a std::exception too and would
        // otherwise end up as an alert.
        throw;
    } catch (const std::exception& error) {
        ShowFailure(error.what());
        return false;
    }
    return true;
}

} // namespace vl_URevertComponent

vl_CRevertComponentCommand::vl_CRevertComponentCommand(qel_MCommandOwner* document, FileOpener openFile,
                                                       ContentFactory makeContent, vl_MRevertTarget& target)
    : qel_CCommand(document, kUndoSingleAction, false, false),
      mOpenFile(std::move(openFile)),
      mMakeContent(std::move(makeContent)),
      mTarget(target)
{
    SetUndoRedoNames(kRevertUndoTexts, 19, 20);
}

void vl_CRevertComponentCommand::DoIt()
{
    // Cleared first, so that each early return below reports no revert.
    mReverted = false;
    std::unique_ptr<qel_CSink> file;
    try {
        file = mOpenFile();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        ShowFailure(error.what());
        return;
    }
    std::unique_ptr<vl_MDocumentContent> fresh = mMakeContent();
    if (file == nullptr || fresh == nullptr ||
        !vl_URevertComponent::RevertComponentFromFile(*file, *fresh, mTarget))
        return;
    mReverted = true;
    // Reached only after a successful restore; a failed one leaves the document unmarked and its
    // undo history intact.
    GetTarget()->MarkChanged();
    GetTarget()->GetUndoHistory().Clear();
}

namespace vl_URevertComponent {

bool ConfirmAndRevert(qel_MCommandOwner* document, vl_CRevertComponentCommand::FileOpener openFile,
                      vl_CRevertComponentCommand::ContentFactory makeContent, vl_MRevertTarget& target)
{
    // The file is not opened before the user agrees.
    if (!qel_UAlerts::AskOkCancel(qel_CStringListItem(kRevertTexts, kConfirmItem).GetString()))
        return false;
    // The command lives only for this call, so the target it refers to need not outlive the call
    // either.
    vl_CRevertComponentCommand command(document, std::move(openFile), std::move(makeContent), target);
    command.Do(false);
    return command.WasReverted();
}

} // namespace vl_URevertComponent

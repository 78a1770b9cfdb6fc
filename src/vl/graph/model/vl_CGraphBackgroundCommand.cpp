/*
 * Swaps a graph's background with the image the command holds, so that one exchange serves do,
 * undo and redo. The constructors read the lock state and bounds from the layout, and for a paste
 * the clipboard too, so the command has to be made while the background to go back to is still in
 * place. A cut is the one case that writes to the clipboard, and it does so before the layout
 * changes.
 */
#include "vl_CGraphBackgroundCommand.h"

#include "bdl_CPictureComponent.h"
#include "qel_CEditMenuHandler.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CPicture.h"
#include "qel_CUndoAction.h"
#include "qel_MClipboardService.h"
#include "qel_UInterchangeFormats.h"

namespace {

// Each redo text sits one item after its undo text, which is why these step by two: Paste uses 82
// to undo and 83 to redo.
constexpr int32_t kPasteUndoItem = 82;
constexpr int32_t kCutUndoItem = 84;
constexpr int32_t kClearUndoItem = 86;

// The clipboard's picture when it holds one with a platform picture; null otherwise.
std::unique_ptr<qel_CPicture> ClipboardPicture(qel_CInterchangeClient& clipboard)
{
    if (!clipboard.HasFormat(qel_UInterchangeFormats::kPictureFormat, 0))
        return nullptr;
    qel_CInterchangeFormatData* data = clipboard.GetFormatData(qel_UInterchangeFormats::kPictureFormat, 0);
    if (data == nullptr || data->GetPicture() == nullptr || !data->GetPicture()->HasPicture())
        return nullptr;
    // A copy, because the command needs a picture of its own to swap into the layout, while the
    // data is only reached through a plain pointer.
    return std::make_unique<qel_CPicture>(*data->GetPicture());
}

} // namespace

vl_CGraphBackgroundCommand::vl_CGraphBackgroundCommand(qel_MCommandOwner* target, int32_t command,
                                                       vl_CGraphLayout& layout)
    : qel_CIDCommand(target, command, kUndoSingleAction, true, true), mLayout(layout),
      mWasLocked(layout.IsBackgroundLocked()), mLockBounds(layout.GetBackgroundBounds())
{
    NameCommand(command);
}

vl_CGraphBackgroundCommand::vl_CGraphBackgroundCommand(qel_MCommandOwner* target, int32_t command,
                                                       vl_CGraphLayout& layout, qel_CInterchangeClient& clipboard)
    : vl_CGraphBackgroundCommand(target, command, layout)
{
    mPicture = ClipboardPicture(clipboard);
    // The bitmap is tried only when there is no picture, so a new paste command never holds both.
    if (mPicture == nullptr)
        mBitmap = bdl_CPictureFrame::GetClipboardBitmap(clipboard);
}

vl_CGraphBackgroundCommand::~vl_CGraphBackgroundCommand() = default;

void vl_CGraphBackgroundCommand::NameCommand(int32_t command)
{
    // Any id other than Paste or Cut gets the Clear texts; Cut, for instance, gives items 84 and
    // 85.
    const int32_t undo = command == kCommandPaste ? kPasteUndoItem
                         : command == kCommandCut ? kCutUndoItem
                                                  : kClearUndoItem;
    SetUndoRedoNames(kTextList, undo, undo + 1);
}

// Both slots are swapped every time, even when one is empty. Pasting a picture over a bitmap puts
// the picture in and, in the same call, takes the bitmap out, so the two never end up in the
// layout together. A second call reverses the first.
void vl_CGraphBackgroundCommand::Exchange()
{
    mLayout.SwapBackgroundPicture(mPicture);
    mLayout.SwapBackgroundImage(mBitmap);
}

void vl_CGraphBackgroundCommand::DoIt()
{
    // The clipboard first: when it cannot take the picture the command throws with the
    // background still in place.
    if (GetIdentifier() == kCommandCut) {
        std::unique_ptr<qel_CPicture> copy;
        // A picture that holds nothing counts as none, and the bitmap is looked at instead. With
        // neither, the clipboard keeps what it had.
        if (const qel_CPicture* picture = mLayout.GetBackgroundPicture(); picture != nullptr && picture->HasPicture())
            copy = std::make_unique<qel_CPicture>(*picture);
        else if (const qel_COffscreenBitmap* bitmap = mLayout.GetBackgroundImage(); bitmap != nullptr)
            copy = bdl_MakePictureOfBitmap(*bitmap);
        if (copy != nullptr) {
            const qel_CPictureFormatData data(std::move(copy));
            qel_MClipboardService::Get().PutFormats({&data});
        }
    }
    Exchange();
    mLayout.SetLockBackground(false);
}

void vl_CGraphBackgroundCommand::UndoIt()
{
    Exchange();
    mLayout.SetLockBackground(mWasLocked);
    // Locking again takes the axes' bounds of now; the background goes back where it was.
    if (mWasLocked)
        mLayout.SetBackgroundBounds(mLockBounds);
}

void vl_CGraphBackgroundCommand::RedoIt()
{
    Exchange();
    mLayout.SetLockBackground(false);
}

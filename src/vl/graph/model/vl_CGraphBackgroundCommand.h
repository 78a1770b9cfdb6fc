// vl_CGraphBackgroundCommand: the undoable Cut, Paste and Clear of a graph's background
// picture.
#pragma once

#include "qel_CCommand.h"
#include "vl_CGraphLayout.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class qel_CInterchangeClient;
class qel_COffscreenBitmap;
class qel_CPicture;

// The command's id is the Edit command it does (qel_EEditCommand: 12 Cut, 14 Paste, 15
// Clear). Do, undo and redo exchange the layout's picture and bitmap with the command's:
// made empty (Cut, Clear) the exchange takes the background away and keeps it here; made
// with the clipboard's image (Paste) it puts that in and keeps the old background. Cut also
// puts the background on the clipboard as one 'Qpic' (a bitmap as a picture of its
// pixels); redo does not. Do and redo unlock the background; undo puts the lock and its
// bounds back as they were when the command was made. Texts from list 705 ("&Undo Paste
// Graph Background", "&Undo Cut ...", "&Undo Clear ..."). The layout is not owned and
// outlives the command; the command owns the image it holds. Main thread.
class vl_CGraphBackgroundCommand : public qel_CIDCommand {
public:
    static constexpr int16_t kTextList = vl_UResourceIDs::kGraphUndoList;

    // Cut or Clear of the layout's background.
    vl_CGraphBackgroundCommand(qel_MCommandOwner* target, int32_t command, vl_CGraphLayout& layout);
    // Paste of the clipboard's picture ('Qpic'), else of its bitmap ('Qbit', a packed DIB);
    // with neither (or bytes that do not decode), the command holds nothing and pasting it
    // clears the background.
    vl_CGraphBackgroundCommand(qel_MCommandOwner* target, int32_t command, vl_CGraphLayout& layout,
                               qel_CInterchangeClient& clipboard);
    ~vl_CGraphBackgroundCommand() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // Whether the command holds a picture or a bitmap to put in.
    bool HoldsImage() const { return mPicture != nullptr || mBitmap != nullptr; }

private:
    void Exchange();
    void NameCommand(int32_t command);

    vl_CGraphLayout& mLayout;
    std::unique_ptr<qel_CPicture> mPicture;
    std::unique_ptr<qel_COffscreenBitmap> mBitmap;
    bool mWasLocked;
    vl_SBackgroundBounds mLockBounds;
};

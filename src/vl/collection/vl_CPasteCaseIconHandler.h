// vl_CPasteCaseIconHandler: Paste as a picture of their own for the selected cases of a
// collection box, when the clipboard holds a picture or a bitmap.
#pragma once

#include "qel_CMenuHandler.h"
#include "qel_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>

class qel_CIcon;
class qel_CView;
class qel_MCommandOwner;
class vl_CCollection;
class vl_CCollectionAppearances;

// With cases selected in an unlocked collection and a picture ('Qpic') or bitmap ('Qbit',
// a packed DIB) on the clipboard, the Edit menu's Paste reads "&Paste As Case Icon" and
// turns the picture into a new 16- or 32-pixel icon that every selected case then shows.
// The icon is registered in the icon registry under the document's owner context, so it
// is saved with the document. The paste makes no command and cannot be undone; since the
// history's steps may depend on the icons they saw, it clears the undo history.
//
// The collection, its appearances and the command target are not owned and must outlive
// the handler, which the collection's menu handler installs, one per collection box.
// Main thread.
class vl_CPasteCaseIconHandler : public qel_CMenuHandler {
public:
    static constexpr int32_t kPasteCommand = qel_UCommands::kPaste;
    static constexpr int16_t kMenuTextsList = vl_UResourceIDs::kDocumentItemsList;
    static constexpr int32_t kPasteAsCaseIconItem = 7;

    // The container view is not used. iconOwner is the registry key of the document.
    vl_CPasteCaseIconHandler(qel_CView* containerView, qel_MCommandOwner* commandTarget, vl_CCollection& collection,
                             vl_CCollectionAppearances& appearances, uint32_t iconOwner);

    // Not for a collection with values locked (0x02) or without selected cases; else
    // whether the clipboard holds a picture or a bitmap.
    bool CanPaste() const;
    // When active and CanPaste: the Paste item reads "&Paste As Case Icon" and is enabled.
    // Always false, so the other handlers still update their items.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool active) override;
    // Paste, when CanPaste: PasteAsCaseIcon, handled.
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // Makes the icon from the clipboard's picture (else bitmap) and applies it; nothing
    // when neither is there or no icon can be made.
    void PasteAsCaseIcon();
    // Every selected case shows the icon (and takes its size), each announced with 'Ccvl'
    // (i, 1) inside one change batch; the target is marked changed and its undo history
    // cleared.
    void ApplyIcon(const qel_CIcon& icon);

private:
    qel_MCommandOwner* mTarget;
    vl_CCollection& mCollection;
    vl_CCollectionAppearances& mAppearances;
    uint32_t mIconOwner;
};

// qel_CMFSEditHandlers: the key handler and the menu handler of a styled math-text edit
// view, which turn keys and menu commands into session keys, typing and edit commands.
#pragma once

#include "qel_CEditMenuHandler.h"
#include "qel_MEventHandler.h"
#include "qel_UCommands.h"

#include <cstdint>

class qel_CMFSEditView;
class qel_MCommandOwner;

// Command numbers the menu handler serves.
enum qel_EMFSTextCommand : int32_t {
    kMFSCommandShowTextPalette = qel_UCommands::kShowTextPalette,
    kMFSCommandPlain = qel_UCommands::kTextPlain,
    kMFSCommandBold = qel_UCommands::kTextBold,
    kMFSCommandItalic = qel_UCommands::kTextItalic,
    kMFSCommandUnderline = qel_UCommands::kTextUnderline,
    kMFSCommandAlignLeft = qel_UCommands::kAlignLeft,
    kMFSCommandAlignCenter = qel_UCommands::kAlignCenter,
    kMFSCommandAlignRight = qel_UCommands::kAlignRight,
    // The items the Font, Size and Style submenus hang from.
    kMFSCommandFontMenu = qel_UCommands::kTextFontMenu,
    kMFSCommandSizeMenu = qel_UCommands::kTextSizeMenu,
    kMFSCommandStyleMenu = qel_UCommands::kTextStyleMenu,
};

// What a virtual key does in an edit view: a session key (with StartTyping for the keys
// that change text), nothing but being handled (Tab), ending the edit (Escape), or not
// handled. Modifier bits: 0x0100 command, 0x0200 shift, 0x0800 option.
struct qel_SMFSKeyAction {
    enum EKind { kNotHandled, kSessionKey, kHandledOnly, kEndEditing } kind = kNotHandled;
    int32_t code = 0;
    bool startsTyping = false;
    bool extend = false;
};
qel_SMFSKeyAction MapMFSVirtualKey(uint8_t keyCode, uint16_t modifiers);

// Installed by the text box's frame for its edit view, with the frame's command owner
// (neither owned; both outlive the handler). Nothing is handled while the view is not
// editing.
class qel_CMFSEditKeyHandler : public qel_MEventHandler {
public:
    qel_CMFSEditKeyHandler(qel_MCommandOwner* owner, qel_CMFSEditView* view);
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleCharKey(const qel_CCharKeyEvent& event) override;

private:
    qel_MCommandOwner* mOwner;
    qel_CMFSEditView* mView;
};

// The Edit menu, text styles, the fonts and sizes of the font menu map (qel_UFontMenus)
// and alignment for an edit view. Every command clears the
// view's typing run; a command it does not keep ends the editing (except Undo, Redo and
// the text palette) and goes on to other handlers.
class qel_CMFSEditMenuHandler : public qel_CEditMenuHandler {
public:
    qel_CMFSEditMenuHandler(qel_MCommandOwner* owner, qel_CMFSEditView* view);

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool CanCopy() override;
    bool CanPaste() override;
    bool CanSelectAll() override;
    bool HasPasteData() override;
    void GetItemName(int32_t command, qel_CString& name) override;
    void Copy() override;
    void SelectAll() override;
    std::unique_ptr<qel_CCommand> CreateRemoveCommand(qel_MCommandOwner* editTarget, int32_t command) override;
    std::unique_ptr<qel_CCommand> CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t command) override;

private:
    qel_CMFSEditView* mView;
};

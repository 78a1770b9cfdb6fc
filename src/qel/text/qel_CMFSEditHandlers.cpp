#include "qel_CMFSEditHandlers.h"

#include "qel_CMFSEditCommand.h"
#include "qel_CMFSView.h"
#include "qel_CMenuBar.h"
#include "qel_Exceptions.h"
#include "qel_CSystemEvent.h"
#include "qel_UFontMenus.h"
#include "qel_UMFSClipboard.h"
#include "qel_UStringLists.h"

qel_SMFSKeyAction MapMFSVirtualKey(uint8_t keyCode, uint16_t modifiers)
{
    const bool command = (modifiers & 0x0100) != 0;
    const bool shift = (modifiers & 0x0200) != 0;
    const bool option = (modifiers & 0x0800) != 0;
    qel_SMFSKeyAction action;
    action.extend = shift;
    auto key = [&](int32_t code, bool typing = false) {
        action.kind = qel_SMFSKeyAction::kSessionKey;
        action.code = code;
        action.startsTyping = typing;
    };
    switch (keyCode) {
    case kKeyReturn:
    case kKeyEnter: key(kMFSKeyNewLine, true); break;
    case kKeyBackspace:
        if (!command)
            key(kMFSKeyDeleteBackward, true);
        break;
    case kKeyForwardDelete:
        if (!command)
            key(kMFSKeyDeleteForward, true);
        break;
    case kKeyLeftArrow: key(option ? kMFSKeyWordLeft : kMFSKeyLeft); break;
    case kKeyRightArrow: key(option ? kMFSKeyWordRight : kMFSKeyRight); break;
    case kKeyUpArrow: key(kMFSKeyUp); break;
    case kKeyDownArrow: key(kMFSKeyDown); break;
    case kKeyHome: key(kMFSKeyHome); break;
    case kKeyEnd: key(kMFSKeyEnd); break;
    case kKeyTab: action.kind = qel_SMFSKeyAction::kHandledOnly; break;
    case kKeyEscape: action.kind = qel_SMFSKeyAction::kEndEditing; break;
    default: break;
    }
    return action;
}

qel_CMFSEditKeyHandler::qel_CMFSEditKeyHandler(qel_MCommandOwner* owner, qel_CMFSEditView* view)
    : qel_MEventHandler(nullptr, 0), mOwner(owner), mView(view)
{
}

bool qel_CMFSEditKeyHandler::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    if (!mView->IsEditing())
        return false;
    const qel_SMFSKeyAction action = MapMFSVirtualKey(event.GetKeyCode(), event.GetModifiers());
    switch (action.kind) {
    case qel_SMFSKeyAction::kNotHandled: return false;
    case qel_SMFSKeyAction::kHandledOnly: return true;
    case qel_SMFSKeyAction::kEndEditing:
        if (mView->IsTarget())
            mView->ResignTarget();
        return true;
    case qel_SMFSKeyAction::kSessionKey:
        if (action.startsTyping)
            StartMFSTyping(mOwner, *mView);
        mView->EditKey(action.code, action.extend);
        return true;
    }
    return false;
}

bool qel_CMFSEditKeyHandler::HandleCharKey(const qel_CCharKeyEvent& event)
{
    if (!mView->IsEditing())
        return false;
    const char32_t c = event.GetCharacter();
    if (c == 11 || c == 12 || c < 32)
        return false;
    StartMFSTyping(mOwner, *mView);
    mView->EditInsertChar(c);
    return true;
}

qel_CMFSEditMenuHandler::qel_CMFSEditMenuHandler(qel_MCommandOwner* owner, qel_CMFSEditView* view)
    : qel_CEditMenuHandler(owner, nullptr, 0), mView(view)
{
}

bool qel_CMFSEditMenuHandler::CanCopy() { return mView->IsEditing() && !mView->GetSession().IsSelectionEmpty(); }
bool qel_CMFSEditMenuHandler::HasPasteData()
{
    try {
        return qel_UMFSClipboard::ClipboardHasMFSData();
    } catch (const qel_XPlatformError&) {
        // No clipboard in this session: nothing to paste, and the menus still update.
        return false;
    }
}
bool qel_CMFSEditMenuHandler::CanPaste() { return mView->IsEditing() && HasPasteData(); }
bool qel_CMFSEditMenuHandler::CanSelectAll() { return mView->IsEditing() && !mView->GetSession().IsAllSelected(); }

void qel_CMFSEditMenuHandler::GetItemName(int32_t, qel_CString& name)
{
    LoadIndexedString(name, kEditMenuTextsList, 13);
}

void qel_CMFSEditMenuHandler::Copy()
{
    std::string encoded;
    std::string plain;
    mView->EditCopy(encoded, plain);
    qel_UMFSClipboard::WriteMFSClipboard(encoded, plain);
}

void qel_CMFSEditMenuHandler::SelectAll() { mView->EditSelectAll(); }

std::unique_ptr<qel_CCommand> qel_CMFSEditMenuHandler::CreateRemoveCommand(qel_MCommandOwner* editTarget,
                                                                          int32_t command)
{
    if (command == kCommandCut)
        return std::make_unique<qel_CMFSCutCommand>(editTarget, *mView);
    return std::make_unique<qel_CMFSClearCommand>(editTarget, *mView);
}

std::unique_ptr<qel_CCommand> qel_CMFSEditMenuHandler::CreatePasteCommand(qel_MCommandOwner* editTarget, int32_t)
{
    return std::make_unique<qel_CMFSPasteCommand>(editTarget, *mView);
}

bool qel_CMFSEditMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    qel_CEditMenuHandler::UpdateMenus(menuBar, update);
    if (!update || menuBar == nullptr)
        return false;
    const qel_SMFSStyle s = mView->GetSelectionStyle();
    const int32_t a = mView->GetAlignment();
    for (int32_t command : {kMFSCommandPlain, kMFSCommandBold, kMFSCommandItalic, kMFSCommandUnderline,
                            kMFSCommandAlignLeft, kMFSCommandAlignCenter, kMFSCommandAlignRight})
        menuBar->EnableCommand(command, true);
    const bool anyOn = s[qel_SMFSStyle::kBold] == 2 || s[qel_SMFSStyle::kItalic] == 2 || s[qel_SMFSStyle::kUnderline] == 2;
    menuBar->SetCommandMark(kMFSCommandPlain, !anyOn);
    menuBar->SetCommandMark(kMFSCommandBold, s[qel_SMFSStyle::kBold] == 2);
    menuBar->SetCommandMark(kMFSCommandItalic, s[qel_SMFSStyle::kItalic] == 2);
    menuBar->SetCommandMark(kMFSCommandUnderline, s[qel_SMFSStyle::kUnderline] == 2);
    menuBar->SetCommandMark(kMFSCommandAlignLeft, a == kMFSAlignLeft);
    menuBar->SetCommandMark(kMFSCommandAlignCenter, a == kMFSAlignCenter);
    menuBar->SetCommandMark(kMFSCommandAlignRight, a == kMFSAlignRight);
    // The font and size items (of the Font and Size menus and the text box's context
    // menu), the font of the selection and its size marked.
    for (int32_t command : {kMFSCommandFontMenu, kMFSCommandSizeMenu, kMFSCommandStyleMenu})
        menuBar->EnableCommand(command, true);
    for (const auto& [command, value] : qel_UFontMenus::GetFontMenuMap()) {
        const bool size = (value >> 16) == 1;
        const int32_t number = static_cast<int32_t>(value & 0xFFFF);
        menuBar->EnableCommand(command, true);
        menuBar->SetCommandMark(command, size ? s[qel_SMFSStyle::kSize] == number : s[qel_SMFSStyle::kFont] == number);
    }
    return false;
}

bool qel_CMFSEditMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    mView->SetTypingOpen(false);
    const int32_t command = event.GetCommand();
    const qel_SMFSStyle current = mView->GetSelectionStyle();
    qel_SMFSStyle style;
    bool isStyle = true;
    auto toggle = [&](int field) { style[field] = current[field] == 2 ? 1 : 2; };
    switch (command) {
    case kMFSCommandPlain:
        style[qel_SMFSStyle::kBold] = style[qel_SMFSStyle::kItalic] = style[qel_SMFSStyle::kUnderline] = 1;
        break;
    case kMFSCommandBold: toggle(qel_SMFSStyle::kBold); break;
    case kMFSCommandItalic: toggle(qel_SMFSStyle::kItalic); break;
    case kMFSCommandUnderline: toggle(qel_SMFSStyle::kUnderline); break;
    default: isStyle = false; break;
    }
    int32_t kind = -1;
    int32_t number = 0;
    if (!isStyle && qel_UFontMenus::LookupFontMenuCommand(command, kind, number)) {
        style[kind == 0 ? qel_SMFSStyle::kFont : qel_SMFSStyle::kSize] = static_cast<int16_t>(number);
        isStyle = true;
    }
    if (isStyle) {
        (new qel_CMFSStyleCommand(GetEditTarget(), *mView, style))->Do(true);
        return true;
    }
    if (command == kMFSCommandAlignLeft || command == kMFSCommandAlignCenter || command == kMFSCommandAlignRight) {
        const int32_t alignment = command == kMFSCommandAlignLeft   ? kMFSAlignLeft
                                  : command == kMFSCommandAlignCenter ? kMFSAlignCenter
                                                                      : kMFSAlignRight;
        (new qel_CMFSAlignmentCommand(GetEditTarget(), *mView, alignment))->Do(true);
        return true;
    }
    if (qel_CEditMenuHandler::ObeyCommand(event))
        return true;
    if (mView->IsEditing() && command != kCommandUndo && command != kCommandRedo &&
        command != kMFSCommandShowTextPalette && mView->IsTarget())
        mView->ResignTarget();
    return false;
}

// Menu handlers: the event handlers that enable, check and retitle the items of the
// commands they serve during the menu-update pass, and obey those commands.
#pragma once

#include "qel_CString.h"
#include "qel_MEventHandler.h"

#include <cstdint>

// A handler of menu commands; subclasses say what they serve in UpdateMenus and
// ObeyCommand. Main thread only.
class qel_CMenuHandler : public qel_MEventHandler {
public:
    explicit qel_CMenuHandler(qel_MEventHandler* nextHandler = nullptr, int32_t priority = 0)
        : qel_MEventHandler(nextHandler, priority)
    {
    }

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override = 0;
    bool ObeyCommand(const qel_CMenuEvent& event) override = 0;
};

// Serves one command number: the item is enabled or disabled by IsItemEnabled and may be
// retitled by GetItemText; the command is obeyed by DoCommand, only while the item is
// enabled, so a command that arrives for a disabled item is left to the rest of the chain.
class qel_CMenuItemHandler : public qel_CMenuHandler {
public:
    qel_CMenuItemHandler(int32_t command, qel_MEventHandler* nextHandler = nullptr, int32_t priority = 0)
        : qel_CMenuHandler(nextHandler, priority), mCommand(command)
    {
    }

    // With update set: the text when GetItemText gives one, then the item enabled or
    // disabled. Answers false, so that sub-handlers are still asked.
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    // DoCommand when the event carries this handler's command and the item is enabled.
    bool ObeyCommand(const qel_CMenuEvent& event) override;

    virtual bool IsItemEnabled() = 0;
    // Whether to set the item's text, and the text; false here.
    virtual bool GetItemText(bool enabled, qel_CString& text);
    virtual bool DoCommand(const qel_CMenuEvent& event) = 0;

    int32_t GetCommand() const { return mCommand; }

private:
    int32_t mCommand;
};

// An item whose text says what choosing it will do to some state: the off text while the
// state is off, the on text while it is on; choosing it flips the state. Both texts are
// empty until SetItemTexts. The item is always enabled.
class qel_CToggleItemHandler : public qel_CMenuItemHandler {
public:
    explicit qel_CToggleItemHandler(int32_t command) : qel_CMenuItemHandler(command, nullptr, 0) {}

    // Both texts from the string list (items from 0); a missing item throws
    // qel_XPlatformError -192 and leaves both texts as they were.
    void SetItemTexts(int16_t listId, int32_t offIndex, int32_t onIndex);
    const qel_CString& GetOffText() const { return mOffText; }
    const qel_CString& GetOnText() const { return mOnText; }

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override;
    bool IsItemEnabled() override { return true; }
    // SetState (not GetState); true.
    bool DoCommand(const qel_CMenuEvent& event) override;

    virtual bool GetState() = 0;
    virtual void SetState(bool state) = 0;

private:
    qel_CString mOffText;
    qel_CString mOnText;
};

// The framework's events: the platform event record and the small event objects that the
// event dispatcher builds from it for the handlers.
#pragma once

#include "qel_CPoint.h"

#include <cstdint>

class qel_CHostWindow;

// The platform event record, as the platform layer fills it for every event.
struct qel_SEventRecord {
    // The platform's own event code; the dispatcher does not read it.
    uint16_t what = 0;
    // Key events: the character code in bits 0-7 and the key code (qel_EKeyCode) in bits
    // 8-15; menu events: the command number.
    uint32_t message = 0;
    // Ticks (1/60 s).
    uint32_t when = 0;
    // The mouse location in global (screen) coordinates.
    int16_t whereV = 0;
    int16_t whereH = 0;
    // qel_EModifierKey bits; bit 0 is the activating flag of activate events.
    uint16_t modifiers = 0;
    // Key events: the whole character the key typed (bits 0-7 of the message hold only
    // characters below 256, and 0 for the others); 0 for keys that type none.
    char32_t character = 0;
};

// Event kinds passed with every dispatch.
enum qel_EEventKind : uint16_t {
    kEventNone = 0,
    kEventWindow1 = 1,
    kEventMouseMoved = 2,
    kEventWindow3 = 3,
    kEventMouseDown = 4,
    kEventMouseUp = 5,
    kEventAltMouseDown = 6,
    kEventVirtualKeyDown = 7,
    kEventVirtualKeyUp = 8,
    kEventCharKey = 9,
    kEventUpdateMenus = 10,
    kEventMenuCommand = 11,
    kEventContextClick = 12,
    kEventUnused13 = 13,
    kEventActivate = 14,
};

// Key codes of the framework's neutral key set: the platform layer maps its keys onto
// them. Letter and digit keys carry their character only.
enum qel_EKeyCode : uint8_t {
    kKeyReturn = 36,
    kKeyTab = 48,
    kKeySpace = 49,
    kKeyBackspace = 51,
    kKeyEscape = 53,
    kKeyEnter = 76,
    kKeyHome = 0x73,
    kKeyPageUp = 0x74,
    kKeyForwardDelete = 0x75,
    kKeyEnd = 0x77,
    kKeyPageDown = 0x79,
    kKeyLeftArrow = 123,
    kKeyRightArrow = 124,
    kKeyDownArrow = 125,
    kKeyUpArrow = 126,
};

// Home, Page Up, End and Page Down.
bool IsScrollKey(uint8_t keyCode);

// The record's where as one 32-bit value (v in the high half, h in the low half), its when,
// and its where converted to the window's local (canvas) coordinates; without a window the
// global point itself.
uint32_t GetRecordWhere(const qel_SEventRecord& record);
uint32_t GetRecordWhen(const qel_SEventRecord& record);
qel_CPoint GetLocalWhereFromEventRecord(const qel_SEventRecord& record, const qel_CHostWindow* window);

// Base of all framework events: the kind, a copy of the record, the window (not owned,
// may be none) and the record's modifiers. Built on the stack for one dispatch.
class qel_CSystemEvent {
public:
    qel_CSystemEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window);
    virtual ~qel_CSystemEvent() = default;

    uint16_t GetKind() const { return mKind; }
    const qel_SEventRecord& GetRecord() const { return mRecord; }
    qel_CHostWindow* GetWindow() const { return mWindow; }
    uint16_t GetModifiers() const { return mRecord.modifiers; }
    bool IsCommandKeyDown() const { return (mModifiers & 0x0100) != 0; }
    bool IsShiftKeyDown() const { return (mModifiers & 0x0200) != 0; }
    uint32_t GetWhen() const { return mRecord.when; }
    uint32_t GetWhere() const { return GetRecordWhere(mRecord); }
    qel_CPoint GetGlobalWhere() const;
    // In the event window's local (canvas) coordinates.
    qel_CPoint GetLocalWhere() const;
    // GetLocalWhere minus origin.
    qel_CPoint GetFrameWhere(const qel_CPoint& origin) const;
    virtual bool IsMouseDown() const { return true; }
    // A context click arrives as its own event kind.
    bool IsContextClick() const { return false; }

protected:
    void SetWindow(qel_CHostWindow* window) { mWindow = window; }

private:
    uint16_t mKind;
    qel_SEventRecord mRecord;
    qel_CHostWindow* mWindow;
    uint32_t mModifiers;
};

// Mouse-down, mouse-up, second mouse-down and context-click events. Released is true for
// the mouse-up and the context click.
class qel_CMouseEvent : public qel_CSystemEvent {
public:
    qel_CMouseEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window, uint16_t clickCount);

    bool IsReleased() const { return mReleased; }
    bool IsMouseDown() const override { return !mReleased; }
    uint16_t GetClickCount() const { return mClickCount; }

private:
    bool mReleased;
    uint16_t mClickCount;
};

// A menu command: the command number, the menu id and the zero-based item index.
class qel_CMenuEvent : public qel_CSystemEvent {
public:
    // From a record: command = message, menu id = where.h, item = where.v - 1 (the
    // platform's items count from 1).
    qel_CMenuEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window);
    // From its parts, as the platform layer turns a menu choice or a shortcut into an
    // event: kind 11, the record's message, where.h and where.v set to command, menu id and
    // item (unchanged), when to the tick count now and the modifiers to the keys held now.
    // Dispatching its record rebuilds the event, which makes the item zero-based.
    qel_CMenuEvent(int32_t command, int16_t menuId, int16_t item, qel_CHostWindow* window);

    int32_t GetCommand() const { return mCommand; }
    int16_t GetMenuID() const { return mMenuId; }
    int16_t GetItemIndex() const { return mItem; }

private:
    int32_t mCommand;
    int16_t mMenuId;
    int16_t mItem;
};

// The window became active (bit 0 of the modifiers set) or inactive. Its window is the
// window given to the dispatcher: a window handle does not fit the record's 32-bit message.
class qel_CActivateEvent : public qel_CSystemEvent {
public:
    qel_CActivateEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window);

    bool IsActivating() const { return mActivating; }

private:
    bool mActivating;
};

class qel_CKeyEvent : public qel_CSystemEvent {
public:
    using qel_CSystemEvent::qel_CSystemEvent;

    uint32_t GetMessage() const { return GetRecord().message; }
    // Bits 8-15 of the message; a message whose low 16 bits are 0x3403 (key 0x34 with
    // character 3, the Enter key of some keyboards) reports kKeyEnter.
    uint8_t GetKeyCode() const;
    // Bits 0-7 of the message.
    uint8_t GetCharCode() const { return static_cast<uint8_t>(GetRecord().message & 0xFF); }
    char32_t GetCharacter() const { return GetRecord().character; }
    // The key's translation: the first translated character in bits 8-15, the second in
    // bits 0-7. The platform layer translates each key with its modifiers when it makes
    // the record, and command and control do not change the character it stores, so the
    // translation is the record's character code whatever the mask.
    uint16_t TranslateKey(uint16_t modifierMask) const;
    // The command key with the period key.
    bool IsCommandPeriod() const;
};

// A key went down (kind 7) or up (kind 8).
class qel_CVirtualKeyEvent : public qel_CKeyEvent {
public:
    qel_CVirtualKeyEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window)
        : qel_CKeyEvent(kind, record, window), mKeyUp(kind == kEventVirtualKeyUp)
    {
    }

    bool IsKeyUp() const { return mKeyUp; }

private:
    bool mKeyUp;
};

// A typed character (kind 9).
class qel_CCharKeyEvent : public qel_CKeyEvent {
public:
    using qel_CKeyEvent::qel_CKeyEvent;
};

/*
 * Turns raw event records into typed event objects, with most answers computed from the copied
 * record on request. Mouse, menu and activate events decode their extra fields once, in the
 * constructor. A menu event can also be made from its parts; it then builds a record first, so
 * that the same choice can be dispatched as a record later.
 */
#include "qel_CSystemEvent.h"

#include "qel_CHostWindow.h"
#include "qel_UClock.h"
#include "qel_UEventServices.h"

bool IsScrollKey(uint8_t keyCode)
{
    return keyCode == kKeyHome || keyCode == kKeyPageUp || keyCode == kKeyEnd || keyCode == kKeyPageDown;
}

uint32_t GetRecordWhere(const qel_SEventRecord& record)
{
    // Each coordinate goes through uint16_t before widening; otherwise the sign bits of a negative
    // h would overwrite v. With v = -1 and h = 2 the result is 0xFFFF0002.
    return (static_cast<uint32_t>(static_cast<uint16_t>(record.whereV)) << 16) |
           static_cast<uint16_t>(record.whereH);
}

uint32_t GetRecordWhen(const qel_SEventRecord& record)
{
    return record.when;
}

qel_CPoint GetLocalWhereFromEventRecord(const qel_SEventRecord& record, const qel_CHostWindow* window)
{
    const qel_CPoint global(record.whereH, record.whereV);
    return window != nullptr ? window->GlobalToLocal(global) : global;
}

qel_CSystemEvent::qel_CSystemEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window)
    : mKind(kind), mRecord(record), mWindow(window), mModifiers(record.modifiers)
{
}

qel_CPoint qel_CSystemEvent::GetGlobalWhere() const
{
    return qel_CPoint(mRecord.whereH, mRecord.whereV);
}

qel_CPoint qel_CSystemEvent::GetLocalWhere() const
{
    return GetLocalWhereFromEventRecord(mRecord, mWindow);
}

qel_CPoint qel_CSystemEvent::GetFrameWhere(const qel_CPoint& origin) const
{
    const qel_CPoint local = GetLocalWhere();
    return qel_CPoint(local.x - origin.x, local.y - origin.y);
}

qel_CMouseEvent::qel_CMouseEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window,
                                 uint16_t clickCount)
    : qel_CSystemEvent(kind, record, window),
      mReleased(kind == kEventMouseUp || kind == kEventContextClick),
      mClickCount(clickCount)
{
}

qel_CMenuEvent::qel_CMenuEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window)
    : qel_CSystemEvent(kind, record, window),
      mCommand(static_cast<int32_t>(record.message)),
      mMenuId(record.whereH),
      mItem(static_cast<int16_t>(record.whereV - 1))
{
}

namespace {

qel_SEventRecord MakeMenuRecord(int32_t command, int16_t menuId, int16_t item)
{
    qel_SEventRecord record;
    record.message = static_cast<uint32_t>(command);
    record.whereH = menuId;
    // Stored as given, while the constructor that takes a record subtracts 1: item 3 stays 3 in
    // the event made here and becomes 2 in one rebuilt from its record.
    record.whereV = item;
    record.when = static_cast<uint32_t>(qel_UClock::GetTicks());
    // The modifiers are sampled when the record is made, not when it is dispatched.
    record.modifiers = qel_MEventServices::Get().GetCurrentModifiers();
    return record;
}

} // namespace

qel_CMenuEvent::qel_CMenuEvent(int32_t command, int16_t menuId, int16_t item, qel_CHostWindow* window)
    : qel_CSystemEvent(kEventMenuCommand, MakeMenuRecord(command, menuId, item), window),
      mCommand(command),
      mMenuId(menuId),
      mItem(item)
{
}

qel_CActivateEvent::qel_CActivateEvent(uint16_t kind, const qel_SEventRecord& record, qel_CHostWindow* window)
    : qel_CSystemEvent(kind, record, window), mActivating((record.modifiers & kActivateFlag) != 0)
{
}

uint8_t qel_CKeyEvent::GetKeyCode() const
{
    const uint32_t message = GetRecord().message;
    // Tested before the general decoding, which would report 0x34 for this message. The mask
    // ignores the upper 16 bits.
    if ((message & 0xFFFF) == 0x3403) {
        return kKeyEnter;
    }
    // For example, message 0x7300 gives 0x73, kKeyHome.
    return static_cast<uint8_t>((message >> 8) & 0xFF);
}

uint16_t qel_CKeyEvent::TranslateKey(uint16_t modifierMask) const
{
    (void)modifierMask;
    return GetCharCode();
}

bool qel_CKeyEvent::IsCommandPeriod() const
{
    // 0x2E is the ASCII period, so the test follows the character typed and not the position of
    // the key.
    return TranslateKey(0) == 0x2E && IsCommandKeyDown();
}

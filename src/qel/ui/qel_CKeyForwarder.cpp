/*
 * Compares key and character events with lists of codes and delivers the matches to another
 * handler. An event counts as handled only when its code is listed and the delivery returns true.
 */
#include "qel_CKeyForwarder.h"

#include "qel_CSystemEvent.h"

#include <algorithm>

qel_CKeyForwarder::qel_CKeyForwarder(qel_MEventHandler* forwardTo) : qel_MEventHandler(nullptr, 0), mForwardTo(forwardTo)
{
}

bool qel_CKeyForwarder::ListsKey(uint8_t keyCode) const
{
    return std::find(mKeyCodes.begin(), mKeyCodes.end(), keyCode) != mKeyCodes.end();
}

bool qel_CKeyForwarder::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    return ListsKey(event.GetKeyCode()) && DeliverVirtualKeyDown(mForwardTo, event);
}

bool qel_CKeyForwarder::HandleVirtualKeyUp(const qel_CVirtualKeyEvent& event)
{
    return ListsKey(event.GetKeyCode()) && DeliverVirtualKeyUp(mForwardTo, event);
}

bool qel_CKeyForwarder::HandleCharKey(const qel_CCharKeyEvent& event)
{
    // The list holds signed bytes, so the code is narrowed likewise: 0xE9 becomes -23.
    const auto code = static_cast<int8_t>(event.GetCharCode());
    return std::find(mCharCodes.begin(), mCharCodes.end(), code) != mCharCodes.end() &&
           DeliverCharKey(mForwardTo, event);
}

#include "qel_UKeys.h"

namespace {

qel_MKeyboardState* sState = nullptr;

bool IsDown(uint32_t bit)
{
    return (qel_UKeys::GetCurrentKeyModifiers() & bit) != 0;
}

} // namespace

qel_MKeyboardState* qel_UKeys::InstallKeyboardState(qel_MKeyboardState* state)
{
    qel_MKeyboardState* previous = sState;
    sState = state;
    return previous;
}

uint32_t qel_UKeys::GetCurrentKeyModifiers()
{
    return sState != nullptr ? sState->GetCurrentKeyModifiers() : 0;
}

bool qel_UKeys::IsShiftKeyDown() { return IsDown(kShiftKeyBit); }
bool qel_UKeys::IsCommandKeyDown() { return IsDown(kCommandKeyBit); }
bool qel_UKeys::IsOptionKeyDown() { return IsDown(kOptionKeyBit); }
bool qel_UKeys::IsControlKeyDown() { return IsDown(kControlKeyBit); }
bool qel_UKeys::IsAltKeyDown() { return IsDown(kOptionKeyBit); }

bool qel_UKeys::IsScrollKey(int32_t keyCode)
{
    return keyCode == kHomeKey || keyCode == kPageUpKey || keyCode == kEndKey || keyCode == kPageDownKey;
}

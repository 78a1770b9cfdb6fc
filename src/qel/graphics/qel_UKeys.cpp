/*
 * Answers modifier-key questions from a replaceable keyboard state, falling back to one that
 * reports no keys, and tells scrolling keys by their codes.
 */
#include "qel_UKeys.h"

#include <utility>

namespace {

class CNoKeysHeld : public qel_MKeyboardState {
public:
    uint32_t GetCurrentKeyModifiers() const override { return 0; }
};

CNoKeysHeld sNoKeysHeld;
qel_MKeyboardState* sState = nullptr;

bool IsDown(uint32_t bit)
{
    return (qel_UKeys::GetCurrentKeyModifiers() & bit) != 0;
}

} // namespace

qel_MKeyboardState& qel_MKeyboardState::Get()
{
    // Looked up on every query, so a newly installed state counts from the next call on.
    return sState != nullptr ? *sState : sNoKeysHeld;
}

qel_MKeyboardState* qel_MKeyboardState::Install(qel_MKeyboardState* state)
{
    // The state is not owned here: it must outlive its installation, and handing the returned
    // pointer back to Install restores the previous one.
    return std::exchange(sState, state);
}

uint32_t qel_UKeys::GetCurrentKeyModifiers()
{
    return qel_MKeyboardState::Get().GetCurrentKeyModifiers();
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

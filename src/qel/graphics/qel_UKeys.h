// qel_UKeys: whether the modifier keys are held, and which keys scroll.
#pragma once

#include <cstdint>

// The bits of the current key modifiers. On Linux Ctrl plays command, Alt plays option
// and Meta plays control.
enum qel_EKeyStateBit : uint32_t {
    kCommandKeyBit = 1U << 8,
    kShiftKeyBit = 1U << 9,
    kOptionKeyBit = 1U << 11,
    kControlKeyBit = 1U << 12,
};

// The framework's codes of the keys that scroll (the codes key events carry for them).
enum qel_EScrollKey : int32_t {
    kHomeKey = 0x73,
    kPageUpKey = 0x74,
    kEndKey = 0x77,
    kPageDownKey = 0x79,
};

// Where the state of the modifier keys comes from; a service (qel_UServices.h): the
// platform layer installs it (tests install theirs). Main thread only.
class qel_MKeyboardState {
public:
    virtual ~qel_MKeyboardState() = default;
    // The modifier bits (qel_EKeyStateBit) of the keys held now.
    virtual uint32_t GetCurrentKeyModifiers() const = 0;

    // The installed state; without one, a keyboard with no key held.
    static qel_MKeyboardState& Get();
    // Installs the state (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MKeyboardState* Install(qel_MKeyboardState* state);
};

namespace qel_UKeys {

// The current modifier bits; 0 without an installed state.
uint32_t GetCurrentKeyModifiers();

bool IsShiftKeyDown();
bool IsCommandKeyDown();
bool IsOptionKeyDown();
bool IsControlKeyDown();
// The same key as option.
bool IsAltKeyDown();
// Home, Page Up, End and Page Down.
bool IsScrollKey(int32_t keyCode);

} // namespace qel_UKeys

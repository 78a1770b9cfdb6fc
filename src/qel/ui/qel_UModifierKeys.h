// qel_UModifierKeys: the key codes of the modifier keys in the framework's neutral key
// set, which the platform layer sends as keys of their own when one goes down or up.
#pragma once

#include <cstdint>

// Command is the platform's command key (Ctrl on Linux), option its option key (Alt),
// control its control key (Meta).
enum qel_EModifierKeyCode : uint8_t {
    kKeyCommand = 0x37,
    kKeyShift = 0x38,
    kKeyOption = 0x3A,
    kKeyControl = 0x3B,
};

// Whether the key code is one of the four above.
inline bool qel_IsModifierKeyCode(uint8_t keyCode)
{
    return keyCode == kKeyCommand || keyCode == kKeyShift || keyCode == kKeyOption || keyCode == kKeyControl;
}

// The platform's event services that the framework asks for outside an event: the
// double-click interval, the modifier keys held now, and the cursor.
#pragma once

#include <cstdint>

// Modifier bits of event records and of GetCurrentModifiers. On Linux the platform layer
// maps Ctrl to command, Alt to option and Meta to control.
enum qel_EModifierKey : uint16_t {
    kActivateFlag = 0x0001,
    kCommandKey = 0x0100,
    kShiftKey = 0x0200,
    kOptionKey = 0x0800,
    kControlKey = 0x1000,
};

// Cursors the framework sets: the arrow, and the application cursors by number (130 to
// 133 the resize cursors of the frame border, 139 the move cursor).
inline constexpr int32_t kArrowCursor = 0;

// What the platform layer tells the framework; a service (qel_UServices.h), installed
// once at start-up (tests install fakes). Main thread only.
class qel_MEventServices {
public:
    virtual ~qel_MEventServices() = default;
    // The longest time between a mouse-up and the next mouse-down that still continues a
    // click series, in ticks of 1/60 s.
    virtual uint32_t GetDoubleClickTicks() const = 0;
    // The modifier keys held now, as kCommandKey | kShiftKey | ...
    virtual uint16_t GetCurrentModifiers() const = 0;
    // kArrowCursor or an application cursor number.
    virtual void SetCursor(int32_t cursor) = 0;

    // The installed services; without any, built-in ones answer a 30-tick double-click
    // interval, no modifiers, and ignore cursors.
    static qel_MEventServices& Get();
    // Installs services (borrowed; null restores the built-in ones) and answers the ones
    // they replace (null for the built-in ones).
    static qel_MEventServices* Install(qel_MEventServices* services);
};

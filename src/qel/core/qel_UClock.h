// The framework's millisecond clock, and the interface through which tests replace it.
#pragma once

#include <cstdint>

// A source of the current time in milliseconds; a service (qel_UServices.h). The
// installed clock is read on the main thread by tasks and the idle task list; the thread
// cores always read the system clock. Install and Get may be called on any thread.
class qel_MClock {
public:
    virtual ~qel_MClock() = default;
    virtual double GetMilliseconds() const = 0;

    // The installed clock; without one, the system clock. The program installs none: it runs on the system clock.
    static qel_MClock& Get();
    // Installs a clock (borrowed; null restores the system clock) and answers the one it
    // replaces (null for the system clock).
    static qel_MClock* Install(qel_MClock* clock);
};

namespace qel_UClock {

// Milliseconds from the installed clock: by default the system's monotonic microsecond
// clock times 0.001, counted from an arbitrary start. Cannot fail.
double GetMilliseconds();

// The same clock in ticks of 1/60 s, reduced modulo 2^31 and truncated, so that it wraps
// to 0 after 2^31 ticks (about 414 days). Any thread.
int32_t GetTicks();

// Milliseconds from the system's monotonic clock, whatever clock is installed. Any thread.
double GetSystemMilliseconds();

} // namespace qel_UClock

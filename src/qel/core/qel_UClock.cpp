/*
 * Reads time through one atomic pointer to the installed clock, falls back to the steady clock
 * while that pointer is null, and derives 1/60 s ticks from the result.
 */
#include "qel_UClock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace {

class CSystemClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return qel_UClock::GetSystemMilliseconds(); }
};

CSystemClock sSystemClock;
std::atomic<qel_MClock*> sInstalledClock{nullptr};

} // namespace

qel_MClock& qel_MClock::Get()
{
    qel_MClock* clock = sInstalledClock.load(std::memory_order_acquire);
    return clock != nullptr ? *clock : sSystemClock;
}

qel_MClock* qel_MClock::Install(qel_MClock* clock)
{
    return sInstalledClock.exchange(clock, std::memory_order_acq_rel);
}

double qel_UClock::GetSystemMilliseconds()
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<double>(micros.count()) * 0.001;
}

double qel_UClock::GetMilliseconds()
{
    return qel_MClock::Get().GetMilliseconds();
}

int32_t qel_UClock::GetTicks()
{
    // 1000 ms times 0.06 gives 60 ticks. The remainder's magnitude stays below 2^31, so the cast
    // fits int32_t; an infinite reading becomes NaN here.
    const double ticks = std::fmod(GetMilliseconds() * 0.06, 2147483648.0);
    // A NaN from an installed clock counts as tick 0 rather than an undefined conversion.
    return ticks == ticks ? static_cast<int32_t>(ticks) : 0;
}

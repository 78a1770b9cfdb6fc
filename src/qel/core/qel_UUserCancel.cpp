#include "qel_UUserCancel.h"

#include "qel_UClock.h"

#include <atomic>

namespace {

std::atomic<bool> sNoted{false};
// Main thread only.
bool sChecked = false;
int32_t sLastCheckTicks = 0;

} // namespace

void qel_UUserCancel::NoteUserCancel()
{
    sNoted.store(true, std::memory_order_release);
}

bool qel_UUserCancel::CheckUserCancel()
{
    const int32_t now = qel_UClock::GetTicks();
    // The tick count wraps to 0 after 2^31 ticks: a count that went backwards counts as
    // long enough ago.
    if (sChecked && now >= sLastCheckTicks && now - sLastCheckTicks < kCheckIntervalTicks)
        return false;
    sChecked = true;
    sLastCheckTicks = now;
    return sNoted.exchange(false, std::memory_order_acq_rel);
}

void qel_UUserCancel::ResetUserCancel()
{
    sNoted.store(false, std::memory_order_release);
    sChecked = false;
}

bool qel_UUserCancel::IsUserCancelNoted()
{
    return sNoted.load(std::memory_order_acquire);
}

// The user's cancel request (Escape or Ctrl+Period) for long work on the main thread.
#pragma once

#include <cstdint>

// Long work asks CheckUserCancel now and then; the platform layer notes each cancel key as
// the key arrives (NoteUserCancel). The note is a latch: it stays set until a check takes
// it, so no press is lost between checks, and the key itself is never taken out of the
// event stream (it still reaches the window that has it).
namespace qel_UUserCancel {

// The least time between two checks that consult the latch, in ticks of 1/60 s.
inline constexpr int32_t kCheckIntervalTicks = 6;

// Any thread: sets the latch. Cannot fail.
void NoteUserCancel();

// Main thread: at most once every kCheckIntervalTicks (qel_UClock::GetTicks) it takes the
// latch and answers whether it was set; a call sooner than that after the last consulting
// call answers false and leaves the latch as it is, for the next check.
bool CheckUserCancel();

// Main thread: clears the latch and forgets the time of the last check, so that a press
// noted before a long piece of work begins does not cancel it; the first check after it
// consults the latch.
void ResetUserCancel();

// Any thread: whether a press is noted and not yet taken; does not take it.
bool IsUserCancelNoted();

} // namespace qel_UUserCancel

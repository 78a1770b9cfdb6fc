// vl_UTextThreads: the threads a large text is read, scanned and converted on.
#pragma once

#include <cstddef>
#include <functional>

namespace vl_UTextThreads {

// The threads a text's work is spread over: the processors the process may run on (its
// affinity), at most eight.
size_t Count();

// The pieces a text's work is split into for ForEach: four a thread (one on one thread),
// so that a thread the machine holds back, busy with other programs, leaves the pieces it
// has not begun to the others instead of keeping them all waiting for its one piece.
size_t PieceCount();

// work(k) for every k in [0, count), once each, on up to Count() threads that take the
// items in turn as they come free (all ended on return); on this thread when one thread
// would do. work must not let an exception out.
void ForEach(size_t count, const std::function<void(size_t)>& work);

} // namespace vl_UTextThreads

#include "vl_UTextThreads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

size_t vl_UTextThreads::Count()
{
    // The processors this process may run on (a process held to one core by its affinity
    // gains nothing from more threads than that, only their switching), else the machine's.
    // The affinity is one system call; the machine's count reads files of the system, asked
    // for only when the affinity cannot be had.
    cpu_set_t set;
    CPU_ZERO(&set);
    const size_t available = sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<size_t>(CPU_COUNT(&set))
                                                                         : std::thread::hardware_concurrency();
    return std::clamp<size_t>(available, 1, 8);
}

size_t vl_UTextThreads::PieceCount()
{
    const size_t threads = Count();
    return threads == 1 ? 1 : 4 * threads;
}

void vl_UTextThreads::ForEach(size_t count, const std::function<void(size_t)>& work)
{
    const size_t used = std::min(count, Count());
    if (used <= 1) {
        for (size_t k = 0; k < count; ++k)
            work(k);
        return;
    }
    // Each thread takes the next item left, so that a thread the machine holds back (or an
    // item that takes longer) does not keep the others waiting at the end.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    workers.reserve(used);
    for (size_t t = 0; t < used; ++t)
        workers.emplace_back([&work, &next, count] {
            for (size_t k = next++; k < count; k = next++)
                work(k);
        });
    for (std::thread& worker : workers)
        worker.join();
}

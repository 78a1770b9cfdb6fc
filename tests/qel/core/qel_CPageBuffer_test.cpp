// The page buffer: whole pages before a place go back to the system and read as zeros,
// part pages and what lies after stay as written; the page allocator's large blocks are
// unmapped when freed.
#include "qel_CPageBuffer.h"
#include "qel_LPageAllocator.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Whether every byte of [from, to) holds its pattern byte (i % 251 + 1) or, released, zero.
std::string Contents(const qel_CPageBuffer& buffer, size_t from, size_t to)
{
    std::string kinds;
    char last = 0;
    for (size_t i = from; i < to; ++i) {
        const char c = buffer.Data()[i];
        const char kind = c == 0 ? '0' : c == static_cast<char>(i % 251 + 1) ? 'w' : '?';
        if (kind != last)
            kinds.push_back(kind);
        last = kind;
    }
    return kinds;
}

} // namespace

// Releases in turn, each with the whole buffer's bytes afterwards as runs: w written, 0
// released. Places in the middle of a page, on a page's border, before what is released
// already, and past the end (whose part page stays).
TEST(QelPageBuffer, ReleasesTheWholePagesBeforeAPlace)
{
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t size = 5 * page + page / 2;
    qel_CPageBuffer buffer(size);
    ASSERT_EQ(buffer.Size(), size);
    for (size_t i = 0; i < size; ++i)
        buffer.Data()[i] = static_cast<char>(i % 251 + 1);
    struct SStep {
        const char* name;
        size_t upTo;
        size_t released;
    };
    const std::vector<SStep> steps = {
        {"less than a page", page - 1, 0},
        {"two and a half pages", 2 * page + page / 2, 2 * page},
        {"before what is released", page, 2 * page},
        {"on a page border", 3 * page, 3 * page},
        {"past the end", size + 7, 5 * page},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        buffer.ReleaseBefore(step.upTo);
        EXPECT_EQ(buffer.ReleasedBytes(), step.released);
        EXPECT_EQ(Contents(buffer, 0, step.released), step.released == 0 ? "" : "0");
        EXPECT_EQ(Contents(buffer, step.released, size), "w");
    }
}

// A buffer of no bytes, and bytes that were never written, read as zeros.
TEST(QelPageBuffer, StartsAsZeros)
{
    const qel_CPageBuffer empty(0);
    EXPECT_EQ(empty.Size(), 0U);
    const qel_CPageBuffer buffer(100000);
    EXPECT_EQ(Contents(buffer, 0, buffer.Size()), "0");
}

// Whether the page at address is mapped in this process.
static bool IsMapped(const void* address)
{
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    return ::mincore(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(address) / page * page), 1, &resident) == 0;
}

// A large block of the page allocator is pages of its own, unmapped as soon as it is freed
// (a vector that grows gives back what it outgrows); a small one comes from the heap. The
// values stay through the growth.
TEST(QelPageBuffer, AllocatorGivesLargeBlocksBackWhenFreed)
{
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    qel_LPageVector<double> values;
    values.reserve(qel_LPageAllocator<double>::kPageBytes / sizeof(double));
    const double* first = values.data();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % page, 0U);
    const size_t room = values.capacity();
    for (size_t i = 0; i <= room; ++i)
        values.push_back(static_cast<double>(i) * 0.5);
    EXPECT_FALSE(IsMapped(first)) << "the block outgrown";
    EXPECT_EQ(values[room], static_cast<double>(room) * 0.5);
    EXPECT_EQ(values[1], 0.5);
    const double* last = values.data();
    ASSERT_TRUE(IsMapped(last));
    values = qel_LPageVector<double>();
    EXPECT_FALSE(IsMapped(last));

    qel_LPageVector<int32_t> small{1, 2, 3};
    EXPECT_EQ(small, (qel_LPageVector<int32_t>{1, 2, 3}));
}

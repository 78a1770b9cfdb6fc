/*
 * Maps anonymous private pages for a byte buffer and gives them back from the front. Sizes are
 * rounded to whole pages the same way for mapping and unmapping, and the released offset only
 * moves forward, so no stretch is released twice.
 */
#include "qel_CPageBuffer.h"

#include "qel_Exceptions.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

size_t PageSize()
{
    static const size_t size = [] {
        const long page = ::sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<size_t>(page) : size_t{4096};
    }();
    return size;
}

size_t MappedBytes(size_t bytes)
{
    const size_t page = PageSize();
    // With 4096-byte pages, 4097 bytes take 8192, and 0 bytes still take one page.
    return std::max<size_t>((bytes + page - 1) / page, 1) * page;
}

} // namespace

void* qel_CPageBuffer::TakePages(size_t bytes)
{
    void* pages = ::mmap(nullptr, MappedBytes(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw qel_XMemoryError("The system has no room for " + std::to_string(bytes) + " bytes.");
    return pages;
}

void qel_CPageBuffer::GivePages(void* pages, size_t bytes)
{
    ::munmap(pages, MappedBytes(bytes));
}

qel_CPageBuffer::qel_CPageBuffer(size_t size) : mData(static_cast<char*>(TakePages(size))), mSize(size) {}

qel_CPageBuffer::~qel_CPageBuffer()
{
    GivePages(mData, mSize);
}

void qel_CPageBuffer::ReleaseBefore(size_t upTo)
{
    // Rounded down to keep a page that is still partly needed: with 4096-byte pages, 10000 gives
    // 8192.
    const size_t end = std::min(upTo, mSize) / PageSize() * PageSize();
    if (end <= mReleased)
        return;
    // Anonymous private pages given back with MADV_DONTNEED cost nothing until touched
    // again, and then read as zeros.
    ::madvise(mData + mReleased, end - mReleased, MADV_DONTNEED);
    mReleased = end;
}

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

} // namespace

qel_CPageBuffer::qel_CPageBuffer(size_t size) : mSize(size)
{
    const size_t page = PageSize();
    mMapped = std::max<size_t>((size + page - 1) / page, 1) * page;
    void* pages = ::mmap(nullptr, mMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw qel_XMemoryError("The system has no room for " + std::to_string(size) + " bytes.");
    mData = static_cast<char*>(pages);
}

qel_CPageBuffer::~qel_CPageBuffer()
{
    ::munmap(mData, mMapped);
}

void qel_CPageBuffer::ReleaseBefore(size_t upTo)
{
    const size_t end = std::min(upTo, mSize) / PageSize() * PageSize();
    if (end <= mReleased)
        return;
    // Anonymous private pages given back with MADV_DONTNEED cost nothing until touched
    // again, and then read as zeros.
    ::madvise(mData + mReleased, end - mReleased, MADV_DONTNEED);
    mReleased = end;
}

// qel_LPageAllocator: an allocator for large passing arrays whose memory goes back to the
// system the moment they are freed.
#pragma once

#include "qel_CPageBuffer.h"

#include <cstddef>
#include <new>
#include <vector>

// Blocks of kPageBytes and more are whole pages of their own (qel_CPageBuffer::TakePages),
// smaller ones come from operator new. A large array that lives for a while among smaller
// allocations that stay (a parse's counters, lines and stretches) would otherwise leave the
// heap holding its memory, free but resident, once it is freed; with whole pages its
// memory is the system's again as soon as it goes, and a vector that grows gives back each
// block it outgrows. Stateless: every instance frees what any other allocated. Any thread.
template <class T>
class qel_LPageAllocator {
public:
    using value_type = T;
    static constexpr size_t kPageBytes = size_t{1} << 18;

    qel_LPageAllocator() = default;
    template <class U>
    qel_LPageAllocator(const qel_LPageAllocator<U>& /*other*/) noexcept
    {
    }

    T* allocate(size_t n)
    {
        if (n > static_cast<size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const size_t bytes = n * sizeof(T);
        if (bytes >= kPageBytes)
            return static_cast<T*>(qel_CPageBuffer::TakePages(bytes));
        return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kPageBytes)
            qel_CPageBuffer::GivePages(p, bytes);
        else
            ::operator delete(p, std::align_val_t{alignof(T)});
    }

    template <class U>
    bool operator==(const qel_LPageAllocator<U>& /*other*/) const noexcept
    {
        return true;
    }
};

// A vector whose large blocks are whole pages.
template <class T>
using qel_LPageVector = std::vector<T, qel_LPageAllocator<T>>;

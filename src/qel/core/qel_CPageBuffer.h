// qel_CPageBuffer: a large byte buffer taken from the system in whole pages, whose pages
// can be handed back one stretch at a time while the rest is still in use.
#pragma once

#include <cstddef>

// Bytes that are not filled with zeros first and cost no memory until written; Release
// gives the system back the whole pages of a stretch that will not be read again, so that
// a reader that works through the bytes from the start holds only what it has still to
// read. The buffer owns its pages and returns them all when destroyed. Throws
// qel_XMemoryError when the system has no room.
//
// Any one thread at a time; the bytes themselves may be read and written by several
// threads at once, each of its own stretch.
class qel_CPageBuffer {
public:
    explicit qel_CPageBuffer(size_t size);
    ~qel_CPageBuffer();
    qel_CPageBuffer(const qel_CPageBuffer&) = delete;
    qel_CPageBuffer& operator=(const qel_CPageBuffer&) = delete;

    char* Data() const { return mData; }
    size_t Size() const { return mSize; }
    // The whole pages that lie before offset upTo and after the last stretch released go
    // back to the system; the bytes there read as zeros afterwards. A part page at either
    // end stays, and an offset at or before what is released already changes nothing.
    void ReleaseBefore(size_t upTo);
    // Bytes before this offset are released (a multiple of the page size).
    size_t ReleasedBytes() const { return mReleased; }

    // Whole pages for at least bytes bytes (at least one page), zeros until written, and
    // their return to the system: Give takes what Take gave, with the same size. Take
    // throws qel_XMemoryError when the system has no room. Any thread.
    static void* TakePages(size_t bytes);
    static void GivePages(void* pages, size_t bytes);

private:
    char* mData = nullptr;
    size_t mSize = 0;
    size_t mReleased = 0;
};

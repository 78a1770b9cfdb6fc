/*
 * Stream reads and writes go straight through to a borrowed file, while byte counts cached from it
 * are adjusted after each transfer, so asking how much is left needs no system call.
 */
#include "qel_CFileSink.h"

#include "qel_CFile.h"

#include <algorithm>

qel_CFileSink::qel_CFileSink(qel_CBaseFile& file) : mFile(file)
{
    RefreshCounts();
}

void qel_CFileSink::RefreshCounts()
{
    mReadableCount = mFile.ReadableCount();
    mWritableCount = mFile.WritableCount();
}

int32_t qel_CFileSink::GetLength() const
{
    return mFile.GetLength();
}

void qel_CFileSink::SetLength(int32_t length)
{
    mFile.SetLength(length);
    RefreshCounts();
}

int32_t qel_CFileSink::GetPosition() const
{
    return mFile.GetPosition();
}

void qel_CFileSink::SetPosition(int32_t position)
{
    mFile.SetPosition(position);
    // Taking the counts anew also replaces the 0 that a failed transfer left behind.
    RefreshCounts();
}

void qel_CFileSink::Reset()
{
    SetPosition(0);
}

bool qel_CFileSink::ReadSome(void* dst, int32_t& n)
{
    bool all = false;
    try {
        all = mFile.Read(dst, n);
    } catch (...) {
        mReadableCount = 0;
        throw;
    }
    // The file may have grown since the count was taken: with 10 counted and 15 read, the result
    // is 0, not -5.
    mReadableCount = std::max(mReadableCount - n, int32_t{0});
    return all;
}

void qel_CFileSink::DoWrite(const void* src, int32_t n)
{
    try {
        mFile.Write(src, n);
    } catch (...) {
        mWritableCount = 0;
        throw;
    }
    if (mWritableCount != kUnknownCount)
        mWritableCount = std::max(mWritableCount - n, int32_t{0});
}

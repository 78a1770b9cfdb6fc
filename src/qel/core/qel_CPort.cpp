/*
 * Adds line reading, fixed-size block reading and draining to an owned platform port. ReadBlock,
 * ReadUntil and DrainInput all fetch through the virtual ReadPacket, while WriteString goes
 * straight to the platform port. Only ReadUntil fills the internal buffer, whose unread bytes lie
 * between mReadPos and mEnd; ReadBlock does not look there, so bytes left over from a line are not
 * part of a following block.
 */
#include "qel_CPort.h"

#include "qel_CPlatformPort.h"
#include "qel_Exceptions.h"
#include "qel_UClock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The whole milliseconds left until the deadline, rounded up, never below 0.
int32_t MillisecondsLeft(double deadline)
{
    const double left = deadline - qel_UClock::GetMilliseconds();
    if (!(left > 0))
        return 0;
    // Rounding up keeps a remaining 0.3 ms from becoming 0, which would mean not waiting at all;
    // the cap keeps the cast within int32.
    return left >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(std::ceil(left));
}

bool IsPast(double deadline)
{
    return !(qel_UClock::GetMilliseconds() < deadline);
}

} // namespace

qel_CPort::qel_CPort(std::unique_ptr<qel_CPlatformPort> port) : mPort(std::move(port)) {}

qel_CPort::~qel_CPort()
{
    Close();
}

bool qel_CPort::Open()
{
    if (mPort == nullptr)
        return false;
    mOpen = mPort->Open();
    return mOpen;
}

void qel_CPort::Close()
{
    // mOpen becomes true only through a non-null mPort, so this test also covers a missing port
    // and a second Close.
    if (mOpen)
        mPort->Close();
    mOpen = false;
    DiscardBuffered();
}

bool qel_CPort::IsOpen() const
{
    return mPort != nullptr && mPort->IsOpen();
}

bool qel_CPort::ReadPacket(uint8_t* buffer, size_t& size, int32_t timeoutMs)
{
    if (mPort == nullptr) {
        size = 0;
        return false;
    }
    return mPort->Read(buffer, size, timeoutMs);
}

void qel_CPort::ReadBlock(uint8_t* buffer, size_t count, int32_t timeoutMs)
{
    while (count > 0) {
        std::array<uint8_t, kPacketSize> packet;
        // Whole packets go straight to the caller; only the last part needs the copy.
        uint8_t* const target = count >= kPacketSize ? buffer : packet.data();
        // Set anew for each packet, because the read replaces it with the number of bytes
        // received. A count of 100 takes two packets: 64 bytes directly, then 36 copied out of the
        // second.
        size_t size = kPacketSize;
        if (!ReadPacket(target, size, timeoutMs) || size < kPacketSize)
            throw qel_XUnderflowError();
        const size_t taken = std::min(count, kPacketSize);
        if (target != buffer)
            std::memcpy(buffer, packet.data(), taken);
        buffer += taken;
        count -= taken;
    }
}

bool qel_CPort::ReadUntil(std::string& text, int32_t timeoutMs, char delimiter)
{
    text.clear();
    if (!IsOpen())
        return false;
    // One deadline covers all refills, each of which gets only the time left; a negative timeout
    // counts as 0.
    const double deadline = qel_UClock::GetMilliseconds() + std::max(timeoutMs, 0);
    try {
        for (;;) {
            if (mReadPos == mEnd) {
                size_t size = kBufferSize;
                // Emptied before the read, so a read that throws leaves no old bytes to be taken
                // for new ones.
                mReadPos = mEnd = 0;
                if (!ReadPacket(mBuffer.data(), size, MillisecondsLeft(deadline))) {
                    text.clear();
                    return false;
                }
                mEnd = std::min(size, kBufferSize);
            }
            const auto begin = mBuffer.begin() + static_cast<std::ptrdiff_t>(mReadPos);
            const auto end = mBuffer.begin() + static_cast<std::ptrdiff_t>(mEnd);
            const auto found = std::find(begin, end, static_cast<uint8_t>(delimiter));
            text.append(begin, found);
            // Tested before the delimiter is acted on: 65536 bytes pass, but 65537 throw even when
            // the delimiter has arrived.
            if (text.size() > kMaxTextLength)
                throw qel_XOverflowError("No delimiter came from the port within "
                                         + std::to_string(kMaxTextLength) + " bytes.");
            if (found != end) {
                // With "ab;cd" buffered and ';' as delimiter, text becomes "ab" and mReadPos 3, so
                // the next call starts at "cd".
                mReadPos = static_cast<size_t>(found - mBuffer.begin()) + 1;
                return true;
            }
            mReadPos = mEnd;
            // A device that keeps sending always has bytes ready, so the refills alone
            // would never time out.
            if (IsPast(deadline))
                throw qel_XCommTimeoutError(ETIMEDOUT);
        }
    } catch (...) {
        text.clear();
        throw;
    }
}

void qel_CPort::DiscardBuffered()
{
    mReadPos = mEnd = 0;
}

int32_t qel_CPort::WriteString(const std::string& text)
{
    if (mPort == nullptr)
        throw qel_XPlatformError(EBADF);
    return mPort->Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void qel_CPort::DrainInput()
{
    // What was buffered is as stale as what is still arriving.
    DiscardBuffered();
    if (mPort == nullptr)
        return;
    const double deadline = qel_UClock::GetMilliseconds() + kDrainLimitMs;
    std::array<uint8_t, kPacketSize> packet;
    for (;;) {
        size_t size = kPacketSize;
        try {
            if (!ReadPacket(packet.data(), size, kDrainPacketTimeoutMs))
                break;
        } catch (const qel_XCommTimeoutError&) {
            break;  // the device has gone quiet: drained
        }
        // Checked after each packet, so the last read may run past the limit by its own timeout.
        if (IsPast(deadline))
            break;
    }
    // Reached after a quiet, closed or still sending device alike; any exception other than a
    // time-out leaves the method before this.
    mPort->Purge();
}

// qel_CPlatformPort: the byte channel to one device that a qel_CPort reads and writes,
// and the time-out error of its transfers.
#pragma once

#include "qel_Exceptions.h"

#include <cstddef>
#include <cstdint>

// A transfer to or from a device did not complete in time. Carries the platform's code
// (ETIMEDOUT) and an empty message.
class qel_XCommTimeoutError : public qel_XPlatformError {
public:
    explicit qel_XCommTimeoutError(int32_t code) : qel_XPlatformError(code) {}
};

// A device channel with timed reads and writes: a serial line, a USB device's bulk pipes,
// or a fake in tests. Used by one thread at a time (its sensor interface's working
// thread); holds no lock. Transfers raise qel_XCommTimeoutError when they time out and
// qel_XPlatformError with the system's code for any other failure.
class qel_CPlatformPort {
public:
    virtual ~qel_CPlatformPort() = default;

    // Opens the channel if it is not open yet; true when it is open afterwards. Never
    // throws: a missing or unusable device leaves the port closed.
    virtual bool Open() { return IsOpen(); }
    virtual void Close() {}
    virtual bool IsOpen() const { return false; }

    // Reads what the device sends, at most size bytes, waiting at most timeoutMs for the
    // first of them (0 or less: only what has already arrived). size becomes the number
    // read. False, with size 0, when the port is not open.
    virtual bool Read(uint8_t* buffer, size_t& size, int32_t timeoutMs) = 0;
    // Sends all the bytes; returns 0. Throws when they cannot all be sent within the
    // port's write time-out or the port is not open.
    virtual int32_t Write(const uint8_t* bytes, size_t length) = 0;
    // Drops what the device has sent and not yet been read, and what is still to be sent.
    virtual void Purge() {}
};

// qel_linux_CUSBPort: a USB device's first interface as a platform port.
#pragma once

#include "qel_CPlatformPort.h"

#include <memory>

// The first USB device with the vendor and product id, opened on construction: its first
// configuration is selected, its first interface claimed (a kernel driver bound to it is
// detached while the port has it), and the interface's first in and first out endpoints
// carry the transfers, at most 64 bytes a read. One thread at a time.
class qel_linux_CUSBPort : public qel_CPlatformPort {
public:
    static constexpr size_t kMaxPacketSize = 64;
    static constexpr int32_t kWriteTimeoutMs = 1000;

    // Never throws for a missing or unusable device, nor when the system gives no access
    // to USB at all: the port is then not open, which callers check with IsOpen.
    qel_linux_CUSBPort(uint16_t vendorId, uint16_t productId);
    // Clears the endpoints, releases the interface and closes the device.
    ~qel_linux_CUSBPort() override;

    qel_linux_CUSBPort(const qel_linux_CUSBPort&) = delete;
    qel_linux_CUSBPort& operator=(const qel_linux_CUSBPort&) = delete;

    bool IsOpen() const override;
    // A time-out of 0 or less waits 1 ms (the USB library would read 0 as no time-out).
    // Bytes that arrived before the time-out are returned; none raise
    // qel_XCommTimeoutError (ETIMEDOUT); other failures raise qel_XPlatformError with the
    // USB library's code.
    bool Read(uint8_t* buffer, size_t& size, int32_t timeoutMs) override;
    int32_t Write(const uint8_t* bytes, size_t length) override;

    // The version of the USB library the program runs with (major, minor, micro).
    static void GetLibraryVersion(uint16_t& major, uint16_t& minor, uint16_t& micro);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

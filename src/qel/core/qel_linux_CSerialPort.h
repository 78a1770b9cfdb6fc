// qel_linux_CSerialPort: a serial line (or pseudo-terminal) as a platform port.
#pragma once

#include "qel_CPlatformPort.h"

#include <string>

// A serial device opened by path (/dev/ttyUSB0, /dev/ttyS0, a pseudo-terminal's slave),
// set to raw 8-N-1 at the given speed, without modem control. Reads and writes wait with
// poll, so a silent or stuck device times out instead of blocking its thread. One thread
// at a time.
class qel_linux_CSerialPort : public qel_CPlatformPort {
public:
    // Writes give up after this long without the device taking bytes.
    static constexpr int32_t kWriteTimeoutMs = 1000;

    // Nothing is opened yet. The speed is in bits per second; one the system cannot set
    // makes Open fail.
    qel_linux_CSerialPort(std::string path, int32_t bitsPerSecond);
    ~qel_linux_CSerialPort() override;

    qel_linux_CSerialPort(const qel_linux_CSerialPort&) = delete;
    qel_linux_CSerialPort& operator=(const qel_linux_CSerialPort&) = delete;

    // False (and closed) when the device is missing, is not a terminal, or refuses the
    // settings.
    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return mFd >= 0; }

    // Raises qel_XCommTimeoutError (ETIMEDOUT) when nothing arrives within the time-out,
    // and qel_XPlatformError (EIO or the read's errno) when the line has hung up.
    bool Read(uint8_t* buffer, size_t& size, int32_t timeoutMs) override;
    int32_t Write(const uint8_t* bytes, size_t length) override;
    void Purge() override;

private:
    std::string mPath;
    int32_t mBitsPerSecond;
    int mFd = -1;
};

// qel_CPort: a device port with buffered reading of lines and fixed-size blocks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class qel_CPlatformPort;

// The port that device code uses: it owns a platform port and adds reading up to a
// delimiter (through a 256-byte buffer), reading whole 64-byte packets, and draining. Used
// by one thread at a time (the working thread of the device's sensor interface); holds no
// lock.
//
// Reads that wait are bounded in time as a whole, not only per transfer: a device that
// keeps sending without ever sending the delimiter cannot keep ReadUntil or DrainInput
// going. Their deadlines follow qel_UClock::GetMilliseconds, so tests can pace them.
class qel_CPort {
public:
    static constexpr size_t kBufferSize = 256;
    static constexpr size_t kPacketSize = 64;
    // ReadUntil gives up on a line longer than this.
    static constexpr size_t kMaxTextLength = 65536;
    // DrainInput reads for at most this long.
    static constexpr double kDrainLimitMs = 2000;
    static constexpr int32_t kDrainPacketTimeoutMs = 200;

    // Takes ownership of the platform port (null for none: the port is then never open).
    // Does not open it.
    explicit qel_CPort(std::unique_ptr<qel_CPlatformPort> port);
    // Closes the platform port when this port opened it.
    virtual ~qel_CPort();

    qel_CPort(const qel_CPort&) = delete;
    qel_CPort& operator=(const qel_CPort&) = delete;

    // Opens the platform port; true when it is open.
    bool Open();
    // Closes the platform port when this port opened it; buffered bytes are dropped.
    void Close();
    // A platform port exists and it is open.
    virtual bool IsOpen() const;

    // One read of the platform port (see qel_CPlatformPort::Read).
    virtual bool ReadPacket(uint8_t* buffer, size_t& size, int32_t timeoutMs);

    // Reads count bytes as whole 64-byte packets, each waited for at most timeoutMs; the
    // part of the last packet beyond count is dropped. A packet shorter than 64 bytes (or
    // a closed port) raises qel_XUnderflowError with an empty message. Bypasses the
    // buffer of ReadUntil.
    virtual void ReadBlock(uint8_t* buffer, size_t count, int32_t timeoutMs);

    // Reads up to the delimiter and sets text to the bytes before it; the delimiter is
    // dropped and the bytes after it stay buffered for the next call. The whole call waits
    // at most timeoutMs: when the delimiter has not come by then it raises
    // qel_XCommTimeoutError; a text growing past kMaxTextLength raises
    // qel_XOverflowError. Either way the bytes read so far are dropped. False, with text
    // empty, when the port is not open.
    virtual bool ReadUntil(std::string& text, int32_t timeoutMs, char delimiter);

    // Drops the buffered bytes.
    virtual void DiscardBuffered();

    // Sends the text's bytes; returns the platform port's result (0).
    int32_t WriteString(const std::string& text);

    // Reads and drops 64-byte packets until one read times out (200 ms), the port is found
    // closed, or kDrainLimitMs have passed, then purges the platform port.
    void DrainInput();

private:
    std::unique_ptr<qel_CPlatformPort> mPort;
    bool mOpen = false;
    std::array<uint8_t, kBufferSize> mBuffer{};
    size_t mReadPos = 0;
    size_t mEnd = 0;
};

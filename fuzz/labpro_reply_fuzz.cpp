// Fuzz target: bytes a LabPro sends, through the worker's line and packet readers over a
// port that hands them out in pieces, then through the reply tokeniser, the number and
// sensor-list readers and the real-time packet decoder.
#include "pw_CLabProWorker.h"
#include "pw_ULabProProtocol.h"
#include "qel_CPlatformPort.h"
#include "qel_CPort.h"
#include "qel_Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Gives the bytes in pieces of 1 to 64 (the piece sizes come from the data too) and then
// times out, as a silent device does.
class CFuzzPort : public qel_CPlatformPort {
public:
    CFuzzPort(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Open() override { return true; }
    bool IsOpen() const override { return true; }
    bool Read(uint8_t* buffer, size_t& size, int32_t) override
    {
        if (mPos >= mSize)
            throw qel_XCommTimeoutError(ETIMEDOUT);
        const size_t piece = std::min<size_t>({size, mSize - mPos, static_cast<size_t>(mData[mPos] % 64) + 1});
        std::memcpy(buffer, mData + mPos, piece);
        mPos += piece;
        size = piece;
        return true;
    }
    int32_t Write(const uint8_t*, size_t) override { return 0; }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

void CheckReply(const pw_CLabProReply& reply)
{
    if (reply.CountTokens() > pw_CLabProReply::kMaxTokens || reply.GetText().size() > pw_CLabProReply::kMaxReplyLength)
        __builtin_trap();
    for (size_t i = 0; i <= reply.CountTokens(); ++i) {
        reply.GetNumber(i);
        if (const std::optional<int64_t> n = reply.GetInteger(i, -1000, 1000))
            if (*n < -1000 || *n > 1000)
                __builtin_trap();
    }
    reply.GetState();
    reply.HasSignature();
    for (const pw_ULabProProtocol::SSensorId& id : pw_ULabProProtocol::ParseSensorIds(reply))
        if (id.sensorNumber < 0 || id.sensorNumber > 65535)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int32_t rows = data[0] % 6;
    const int32_t channels = (data[0] / 6) % 8;
    CheckReply(pw_CLabProReply(std::string(reinterpret_cast<const char*>(data), size)));
    if (size >= pw_ULabProProtocol::kPacketSize) {
        const auto decoded = pw_ULabProProtocol::DecodeRealTimePacket(data, pw_ULabProProtocol::kPacketSize, rows, channels);
        for (const auto& row : decoded)
            if (row.counts.size() != static_cast<size_t>(channels))
                __builtin_trap();
    }

    qel_CPort port(std::make_unique<CFuzzPort>(data, size));
    port.Open();
    try {
        for (int i = 0; i < 64; ++i) {
            const std::string line = pw_CLabProWorker::ReadReplyLine(port, 0);
            if (line.size() > pw_CLabProReply::kMaxReplyLength)
                __builtin_trap();
            CheckReply(pw_CLabProReply(line));
            uint8_t packet[pw_ULabProProtocol::kPacketSize];
            pw_CLabProWorker::ReadWholePacket(port, packet, 1);
        }
    } catch (const qel_XPlatformError&) {
    } catch (const qel_XIOError&) {
    }
    return 0;
}

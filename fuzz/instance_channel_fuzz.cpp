// Reads arbitrary bytes as a message handed over by a new start of the program, as the
// listening side does with what a connection sent. A message taken whole must be exactly
// what its paths encode to: nothing read was dropped or changed on the way.
#include "CInstanceChannel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(CInstanceChannel::kMaxMessageBytes) + 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList paths;
    const CInstanceChannel::EDecoded decoded = CInstanceChannel::DecodeMessage(bytes, &paths);
    if (decoded == CInstanceChannel::EDecoded::kComplete && CInstanceChannel::EncodeMessage(paths) != bytes)
        std::abort();
    // Whatever is a beginning of a message stays one as it is cut back.
    if (decoded != CInstanceChannel::EDecoded::kMalformed && size > 0 &&
        CInstanceChannel::DecodeMessage(bytes.chopped(1), nullptr) != CInstanceChannel::EDecoded::kIncomplete)
        std::abort();
    return 0;
}

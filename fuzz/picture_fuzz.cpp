// Reads arbitrary bytes as streamed picture records, decodes each picture read, and
// checks that it writes back byte for byte, whether this build can draw it or not.
//
// Input: one byte of options, then the stream. Bit 0: big-endian stream; bit 1: a sink
// that cannot tell how many bytes are left (as a download).
#include "qel_TestSinks.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UPictureFormat.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x400000) {
        return 0;
    }
    const bool big = (data[0] & 1) != 0;
    const bool hidesSize = (data[0] & 2) != 0;
    const std::vector<unsigned char> input(data + 1, data + size);
    std::unique_ptr<qel_CSink> sink;
    if (hidesSize) {
        sink = std::make_unique<qel_CTestReadSink>(input);
    } else {
        sink = std::make_unique<qel_CMemorySink>(const_cast<unsigned char*>(input.data()),
                                                 static_cast<int32_t>(input.size()), static_cast<int32_t>(input.size()));
    }
    qel_CReadStream in(*sink, big);
    for (int records = 0; records < 64; ++records) {
        qel_CPicture picture;
        qel_SPictureReadTarget target{&picture};
        try {
            ReadPicture(target, in);
        } catch (const qel_XIOError&) {
            // Refused or cut short: the holder must be empty.
            if (picture.HasPicture()) {
                std::abort();
            }
            break;
        }
        if (!picture.HasPicture()) {
            continue;
        }
        const std::vector<uint8_t>& bytes = picture.GetHandle()->GetBytes();
        // Only pictures of this build's own kind are drawn; the metafiles of another
        // build are kept as their bytes whatever those bytes look like.
        const bool drawable = picture.GetHandle()->GetKind() == kPictureRecordType &&
                              qel_UPictureFormat::Decode(bytes).has_value();
        if (drawable != picture.GetHandle()->CanDraw()) {
            std::abort();
        }
        qel_CDequeSink out;
        qel_CWriteStream stream(out, big);
        WritePicture(picture, stream);
        const auto written = out.GetBytes();
        if (static_cast<int32_t>(written.size()) != GetPictureStreamedSize(picture) ||
            !std::equal(bytes.begin(), bytes.end(), written.begin() + 12, written.end())) {
            std::abort();
        }
    }
    return 0;
}

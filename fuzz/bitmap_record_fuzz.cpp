// Reads arbitrary bytes as the bitmap records that streams hold: ' DIB' records, 'BMP '
// background blocks, or any record taken whole as bytes. Each packed DIB read is decoded;
// what decodes must pack again at 32 bits and decode to the same pixels, and a record
// taken as bytes must write back as the bytes it was read from.
//
// Input: one byte of options, then the stream. Bit 0: big-endian stream; bit 1: a sink
// that cannot tell how many bytes are left (as a download); bits 2-3: the reader (0 DIB
// records, 1 background blocks, 2 records as bytes, 3 all three in turn).
#include "qel_TestSinks.h"

#include "bdl_UBitmapRecord.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UPackedDIB.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void CheckDecodes(const std::vector<uint8_t>& dib)
{
    if (dib.empty())
        return;
    qel_SDIBImage image;
    try {
        image = qel_UPackedDIB::DecodePackedDIB(dib);
    } catch (const qel_XFormatError&) {
        return; // refused
    }
    if (image.width < 1 || image.height < 1 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        std::abort();
    const std::vector<uint8_t> again =
        qel_UPackedDIB::MakePackedDIB({image.width, image.height, image.pixels.data(), image.width}, 32);
    if (qel_UPackedDIB::DecodePackedDIB(again).pixels != image.pixels)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x400000)
        return 0;
    const bool big = (data[0] & 1) != 0;
    const bool hidesSize = (data[0] & 2) != 0;
    const int reader = (data[0] >> 2) & 3;
    const std::vector<unsigned char> input(data + 1, data + size);
    std::unique_ptr<qel_CSink> sink;
    if (hidesSize)
        sink = std::make_unique<qel_CTestReadSink>(input);
    else
        sink = std::make_unique<qel_CMemorySink>(const_cast<unsigned char*>(input.data()),
                                                 static_cast<int32_t>(input.size()), static_cast<int32_t>(input.size()));
    qel_CReadStream in(*sink, big);
    for (int records = 0; records < 64; ++records) {
        const int kind = reader == 3 ? records % 3 : reader;
        const int32_t start = sink->GetPosition();
        try {
            if (kind == 0) {
                CheckDecodes(bdl_UBitmapRecord::ReadDIBRecord(in));
            } else if (kind == 1) {
                CheckDecodes(bdl_UBitmapRecord::ReadBackgroundBlock(in));
            } else {
                const std::vector<uint8_t> record = bdl_UBitmapRecord::ReadRecordBytes(in);
                if (record.size() != static_cast<size_t>(sink->GetPosition() - start) ||
                    !std::equal(record.begin(), record.end(), input.begin() + start))
                    std::abort();
                qel_CDequeSink out;
                qel_CWriteStream stream(out, big);
                bdl_UBitmapRecord::WriteRecordBytes(stream, record);
                if (!std::equal(record.begin(), record.end(), out.GetBytes().begin(), out.GetBytes().end()))
                    std::abort();
            }
        } catch (const qel_XIOError&) {
            break; // refused or cut short
        }
    }
    return 0;
}

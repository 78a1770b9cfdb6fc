// Golden bytes of the 'anfd' and 'annt' layers, older and damaged layers.

#include "vl_UDistributionLayers.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vl_UDistributionLayers;

// Big-endian, as documents store them (the stream swaps on this little-endian machine).
constexpr bool kSwap = std::endian::native == std::endian::little;

// Runs a writer against a buffer of 256 bytes and cuts the result to the position reached. The
// layers written here take at most 22 bytes.
template <class F>
std::vector<unsigned char> Write(F write)
{
    std::vector<unsigned char> buffer(256);
    qel_CMemorySink sink(buffer.data(), static_cast<int32_t>(buffer.size()), 0);
    qel_CWriteStream stream(sink, kSwap);
    write(stream);
    buffer.resize(static_cast<size_t>(sink.GetPosition()));
    return buffer;
}

// Holds the bytes, the sink over them and the stream together, so that the memory lives as long as
// the stream reading it. The sink is given a pointer into mBytes, so a copy of the reader would
// still refer to the bytes of the first one.
struct SReader {
    explicit SReader(std::vector<unsigned char> bytes)
        : mBytes(std::move(bytes)), mSink(mBytes.data(), static_cast<int32_t>(mBytes.size()), static_cast<int32_t>(mBytes.size())),
          mStream(mSink, kSwap)
    {
    }
    // The declaration order is the order of construction: mBytes has to come first because mSink
    // takes its data pointer and size, and mSink before mStream, which reads from it.
    std::vector<unsigned char> mBytes;
    qel_CMemorySink mSink;
    qel_CReadStream mStream;
};

// The fields start at bytes 0, 8, 16, 20 and 21, 22 bytes in all. 1.25 is 0x3FF4 followed by
// zeros: exponent 0x3FF for 2^0 and the fraction 4/16.
const std::vector<unsigned char> kFreqDistBytes{
    0x3F, 0xF4, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // alignment 1.25
    0x3F, 0xE0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // width 0.5
    0x00, 0x00, 0x00, 0x11,                         // 17 bins
    0x02,                                           // scale for older readers: 2 for 3
    0x03,                                           // relative percentage
};

TEST(VlUDistributionLayers, FreqDistLayerGoldenBytes)
{
    const SFreqDistLayer layer{1.25, 0.5, 17, 3};
    const std::vector<unsigned char> bytes = Write([&](qel_CWriteStream& s) { WriteFreqDistLayer(s, layer); });
    EXPECT_EQ(bytes, kFreqDistBytes);
    ASSERT_EQ(static_cast<int32_t>(bytes.size()), kFreqDistLayerSize);

    SReader reader(bytes);
    const SFreqDistLayer read = ReadFreqDistLayer(reader.mStream);
    EXPECT_EQ(read.mAlignment, 1.25);
    EXPECT_EQ(read.mWidth, 0.5);
    EXPECT_EQ(read.mBinCount, 17);
    EXPECT_EQ(read.mHeightScale, 3);
}

TEST(VlUDistributionLayers, FreqDistLayerOfOlderWritersEndsAfterTheFirstScale)
{
    // Cut after byte 20: the relative-percentage histogram reads as relative frequency.
    SReader reader(std::vector<unsigned char>(kFreqDistBytes.begin(), kFreqDistBytes.end() - 1));
    // With 21 bytes the second scale is absent and the reader falls back on the first, which holds
    // 2 where the layer had 3.
    EXPECT_EQ(ReadFreqDistLayer(reader.mStream).mHeightScale, 2);
    // Scales 0 to 2 write the same value twice.
    for (const int8_t scale : {0, 1, 2}) {
        const std::vector<unsigned char> bytes =
            Write([&](qel_CWriteStream& s) { WriteFreqDistLayer(s, SFreqDistLayer{0, 1, 10, scale}); });
        EXPECT_EQ(bytes[20], scale);
        EXPECT_EQ(bytes[21], scale);
    }
    // Eighteen bytes end in the middle of the bin count, after two of its four bytes. Only the
    // last byte of the layer may be absent; a cut before it is an error.
    SReader shorter(std::vector<unsigned char>(kFreqDistBytes.begin(), kFreqDistBytes.begin() + 18));
    QEL_EXPECT_THROW_MSG(ReadFreqDistLayer(shorter.mStream), qel_XUnderflowError, "");
}

TEST(VlUDistributionLayers, NtigramLayerGoldenBytes)
{
    const std::vector<int32_t> groupCounts{5, 3};
    const std::vector<unsigned char> bytes = Write([&](qel_CWriteStream& s) { WriteNtigramLayer(s, groupCounts); });
    const std::vector<unsigned char> expected{
        0x00, 0x00, 0x00, 0x02, // two cells
        0x00, 0x00, 0x00, 0x05, // k of cell 0
        0x00, 0x00, 0x00, 0x03, // k of cell 1
    };
    EXPECT_EQ(bytes, expected);
    // Four bytes for the count and four for each of the two cells.
    EXPECT_EQ(GetNtigramLayerSize(groupCounts), 12);
    SReader reader(bytes);
    EXPECT_EQ(ReadNtigramLayer(reader.mStream), groupCounts);

    // A document whose n-tigram has no cells stores a count of 0.
    const std::vector<unsigned char> empty = Write([](qel_CWriteStream& s) { WriteNtigramLayer(s, {}); });
    // Without cells the count is still written, so the layer is four bytes long and never empty.
    EXPECT_EQ(empty, (std::vector<unsigned char>{0, 0, 0, 0}));
    SReader emptyReader(empty);
    EXPECT_TRUE(ReadNtigramLayer(emptyReader.mStream).empty());
}

TEST(VlUDistributionLayers, NtigramLayerRefusesCountsBeyondItsBytes)
{
    // The bytes left are those after the four of the count. The size needed has to be computed in
    // 64 bits: 4 · 2147483647 is 8589934588, which would wrap to -4 in 32 bits. A count of -1
    // needs -4 bytes, which is not more than the 0 left, so comparing sizes alone would accept it.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* message;
    } rows[] = {
        {"three cells, two stored", {0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 5}, "n-tigram layer: 3 cells need 12 bytes, 8 left"},
        {"a negative count", {0xFF, 0xFF, 0xFF, 0xFF}, "n-tigram layer: -1 cells need -4 bytes, 0 left"},
        {"a huge count", {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1},
         "n-tigram layer: 2147483647 cells need 8589934588 bytes, 4 left"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SReader reader(row.bytes);
        QEL_EXPECT_THROW_MSG(ReadNtigramLayer(reader.mStream), qel_XFormatError, row.message);
    }
}

} // namespace

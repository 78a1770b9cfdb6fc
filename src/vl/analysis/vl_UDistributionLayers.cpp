/*
 * Writes and reads the binary layers of two engines. Fields are read in the order they are
 * written, so a change to a writer needs the same change in its reader and in the layer size.
 */
#include "vl_UDistributionLayers.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <string>

namespace vl_UDistributionLayers {

void WriteFreqDistLayer(qel_CWriteStream& stream, const SFreqDistLayer& layer)
{
    stream.WriteDouble(layer.mAlignment);
    stream.WriteDouble(layer.mWidth);
    stream.WriteInt32(layer.mBinCount);
    // Readers from before the relative percentage know scales 0 to 2 only.
    stream.WriteUInt8(static_cast<uint8_t>(layer.mHeightScale == 3 ? 2 : layer.mHeightScale));
    stream.WriteUInt8(static_cast<uint8_t>(layer.mHeightScale));
}

SFreqDistLayer ReadFreqDistLayer(qel_CReadStream& stream)
{
    SFreqDistLayer layer;
    layer.mAlignment = stream.ReadDouble();
    layer.mWidth = stream.ReadDouble();
    layer.mBinCount = stream.ReadInt32();
    layer.mHeightScale = stream.ReadSInt8();
    // The second byte, when present, replaces the first, which brings a stored 2, 3 back as 3.
    if (stream.GetBytesLeft() >= 1)
        layer.mHeightScale = stream.ReadSInt8();
    return layer;
}

int32_t GetNtigramLayerSize(const std::vector<int32_t>& groupCounts)
{
    // Three cells take 4 + 4 * 3 = 16 bytes.
    return 4 + 4 * static_cast<int32_t>(groupCounts.size());
}

void WriteNtigramLayer(qel_CWriteStream& stream, const std::vector<int32_t>& groupCounts)
{
    stream.WriteInt32(static_cast<int32_t>(groupCounts.size()));
    for (const int32_t k : groupCounts)
        stream.WriteInt32(k);
}

std::vector<int32_t> ReadNtigramLayer(qel_CReadStream& stream)
{
    const int32_t count = stream.ReadInt32();
    // Taken after the count is read, so it covers the cells alone. Dividing it by 4 avoids the
    // overflow that multiplying a huge count could cause: with 10 bytes left, 2 cells pass and 3
    // are refused.
    const int32_t left = stream.GetBytesLeft();
    if (count < 0 || count > left / 4)
        throw qel_XFormatError("n-tigram layer: " + std::to_string(count) + " cells need " +
                               std::to_string(4 * static_cast<int64_t>(count)) + " bytes, " + std::to_string(left) +
                               " left");
    std::vector<int32_t> groupCounts(static_cast<size_t>(count));
    for (int32_t& k : groupCounts)
        k = stream.ReadInt32();
    return groupCounts;
}

} // namespace vl_UDistributionLayers

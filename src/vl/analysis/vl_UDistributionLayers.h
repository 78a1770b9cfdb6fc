// vl_UDistributionLayers: the stream layers of the frequency-distribution ('anfd') and
// n-tigram ('annt') engines.
#pragma once

#include <cstdint>
#include <vector>

class qel_CReadStream;
class qel_CWriteStream;

namespace vl_UDistributionLayers {

// The 'anfd' layer, 22 bytes: alignment and width (doubles), the bin count (int32), the
// height scale for older readers (2 in place of 3, int8) and the height scale (int8).
struct SFreqDistLayer {
    double mAlignment = 0.0;
    double mWidth = 1.0;
    int32_t mBinCount = 10;
    int8_t mHeightScale = 0;
};
inline constexpr int32_t kFreqDistLayerSize = 22;
void WriteFreqDistLayer(qel_CWriteStream& stream, const SFreqDistLayer& layer);
// A layer of older writers ends after byte 20: the height scale is then that byte's. The
// numbers come as they were stored; the engine validates them as it applies them. A layer
// shorter than 21 bytes throws qel_XUnderflowError (which the layer reader absorbs).
SFreqDistLayer ReadFreqDistLayer(qel_CReadStream& stream);

// The 'annt' layer: the number of cells (int32) and each cell's group count (int32).
int32_t GetNtigramLayerSize(const std::vector<int32_t>& groupCounts);
void WriteNtigramLayer(qel_CWriteStream& stream, const std::vector<int32_t>& groupCounts);
// Throws qel_XFormatError when the cell count is negative or needs more bytes than the
// layer has left, before anything is allocated.
std::vector<int32_t> ReadNtigramLayer(qel_CReadStream& stream);

} // namespace vl_UDistributionLayers

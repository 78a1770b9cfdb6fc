// vl_UBinning: the equal-width bin grid of the frequency-distribution engine: choosing a
// grid for data, moving it by whole widths to cover changed data, and reshaping it when a
// boundary is dragged.
#pragma once

#include <cstdint>
#include <optional>

// Bin k of a grid is the half-open interval [alignment + k·width, alignment + (k+1)·width),
// k = 0 ... binCount - 1. A grid built here always has a finite width above 0, a finite
// alignment and 1 ... kMaxBinCount bins.
struct vl_SBinGrid {
    double mAlignment = 0.0;
    double mWidth = 1.0;
    int32_t mBinCount = 10;
};

// The data a grid must cover: the smallest and largest finite value and whether all of them
// are whole numbers. An empty set has minimum above maximum.
struct vl_SValueRange {
    double mMinimum;
    double mMaximum;
    bool mAllIntegers;
};

namespace vl_UBinning {

inline constexpr int32_t kMaxBinCount = 1000;

// 1 for 0; otherwise 1, 2 or 5 times 10^floor(log10 x), the largest of these not above x;
// never below 2^-52. NaN, a negative x and +infinity give values that are not finite or
// not usable as widths; callers check with IsUsableWidth.
double NiceNumber(double x);
// (floor(x / w) - 0.5)·w, the first boundary below x of a grid of width w centred on
// multiples of w; x - 1 for w = 0.
double LowerBound(double x, double w);
// A width a grid can use: finite and above 0.
bool IsUsableWidth(double w);
// A bin count a grid can have: 1 ... kMaxBinCount (NaN is not).
bool IsValidBinCount(double count);
// The bin of x: k = the integer part of (x - origin)/width, minus 1 when x lies below bin
// k's lower boundary, plus 1 when it lies on or above its upper one, so a value on a
// boundary belongs to the upper bin. Empty when the quotient is not finite or k does not
// fit an int32 (such a value lies outside every grid).
std::optional<int32_t> GetBinIndex(double origin, double width, double x);

// GetBinIndex for many values of one grid, with the same answer for every x, bit for bit.
// The quotient comes from a multiplication by the width's reciprocal; where its integer
// part already passes both boundary tests, it is the only index that does (the boundaries
// grow with k), and the division's integer part lies within 1 of it, which the correction
// turns into the same index. Every other value (a correction needed, a quotient near the
// 32-bit limits or not finite, a width or reciprocal that is not a normal number) takes
// GetBinIndex itself.
class CBinIndexer {
public:
    CBinIndexer(double origin, double width);
    std::optional<int32_t> operator()(double x) const
    {
        int32_t k = 0;
        if (Find(x, k))
            return k;
        return std::nullopt;
    }
    // The same as a flag and an out parameter (k is left when x lies outside every grid),
    // which keeps a counting loop in registers.
    bool Find(double x, int32_t& k) const
    {
        if (mFast) {
            const double q = (x - mOrigin) * mReciprocal;
            if (q > -kFastLimit && q < kFastLimit) { // false for NaN
                const auto fast = static_cast<int32_t>(q);
                const double kd = fast;
                if (x >= mOrigin + kd * mWidth && x < mOrigin + (kd + 1.0) * mWidth) {
                    k = fast;
                    return true;
                }
            }
        }
        const std::optional<int32_t> slow = GetBinIndex(mOrigin, mWidth, x);
        if (slow)
            k = *slow;
        return slow.has_value();
    }

private:
    // Far enough inside the int32 range that the division's quotient fits it too.
    static constexpr double kFastLimit = 0x1p30;
    double mOrigin;
    double mWidth;
    double mReciprocal;
    bool mFast;
};
// For data with one distinct value: a whole number widens by 0.5 each way, a positive
// value to 0.95 ... 1.05 of itself, any other value to 1.05 ... 0.95 of itself (0 stays 0).
void WidenSingleValue(double& minimum, double& maximum);

// The automatic grid for the data: width NiceNumber(spread / 10) (spread / 1 for a single
// value; floored first for whole numbers), the alignment one half width below a multiple of
// the width, clamped to 0 for non-negative data except for whole numbers of width 1, and
// the bins up to and past the maximum. Empty for an empty range (minimum above maximum).
// When rounding makes that grid unusable (a width within a few units in the last place of
// the values, a count outside 1 ... kMaxBinCount), the answer is two bins of the spread's
// width from the minimum, which hold every value; a spread that overflows gives no grid.
// The result never asks for binning again.
std::optional<vl_SBinGrid> AutoBin(const vl_SValueRange& range);

// The grid moved by whole widths so that it starts at or below the data's minimum, with
// the count that reaches past the maximum; one bin centred on a single value. Returns the
// unchanged grid when it already spans exactly minimum ... maximum. The count is a double
// because it can lie outside 1 ... kMaxBinCount (the caller then bins automatically).
// Empty for an empty range.
struct SRealignment {
    double mAlignment;
    double mBinCount;
    bool mCountOnly; // the grid already fits: only the counts are to be redone
};
std::optional<SRealignment> Realign(const vl_SBinGrid& grid, const vl_SValueRange& range);

// Dragging boundary edge (1 lower, 2 upper) of bin `bin` to x: the other boundary of the
// bin stays put as the anchor, the width becomes the distance to x, the grid keeps the
// anchor as a boundary and starts at or below the minimum, and the count covers the data
// (more than kMaxBinCount bins widen to (max - alignment) / 999 in 1000 bins). Empty when
// nothing changes: another edge, a width not above 0, the current width, a width beyond
// the spread + 1, an anchor more than 2^31 widths from the data, or an unusable result.
struct SDragResult {
    vl_SBinGrid mGrid;
    int32_t mBin; // the bin whose boundary the anchor is, limited to the last bin
};
std::optional<SDragResult> DragBoundary(const vl_SBinGrid& grid, const vl_SValueRange& range, int32_t bin,
                                        int32_t edge, double x);

} // namespace vl_UBinning

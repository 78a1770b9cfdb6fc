#include "vl_UBinning.h"

#include <algorithm>
#include <cmath>

namespace vl_UBinning {

namespace {

constexpr double kSmallestNiceNumber = 0x1p-52;
// Quotients at or beyond these do not fit a 32-bit bin or anchor index.
constexpr double kInt32Limit = 2147483647.0;
constexpr double kInt32Floor = -2147483648.0;
// The narrowest width, relative to the values, that bins them apart: four units in the
// last place.
constexpr double kWidthResolution = 0x1p-50;

bool FitsInt32(double x)
{
    return x < kInt32Limit && x > kInt32Floor;
}

// The grid when the automatic one is unusable because rounding ate the data's spread: two
// bins of the spread's width from the minimum, so that the maximum, which lies on the
// first bin's upper boundary, has a bin.
std::optional<vl_SBinGrid> CoveringGrid(double minimum, double maximum)
{
    const double width = maximum - minimum;
    if (!IsUsableWidth(width) || !std::isfinite(minimum))
        return std::nullopt;
    return vl_SBinGrid{minimum, width, 2};
}

} // namespace

double NiceNumber(double x)
{
    if (x == 0)
        return 1.0;
    double exponent = std::floor(std::log10(x));
    if (!std::isfinite(exponent))
        return x > 0 ? x : std::nan(""); // +inf stays +inf; NaN and negative x give NaN
    // log10 may land a hair below an exact power of ten; settle the exponent on the power.
    double power = std::pow(10.0, exponent);
    if (power > x) {
        exponent -= 1;
        power = std::pow(10.0, exponent);
    } else if (power * 10.0 <= x) {
        exponent += 1;
        power = std::pow(10.0, exponent);
    }
    const double mantissa = x / power;
    double nice = 5.0 * power;
    if (mantissa < 2.0)
        nice = power;
    else if (mantissa < 5.0)
        nice = 2.0 * power;
    return std::max(nice, kSmallestNiceNumber);
}

double LowerBound(double x, double w)
{
    if (w == 0)
        return x - 1.0;
    return (std::floor(x / w) - 0.5) * w;
}

bool IsUsableWidth(double w)
{
    return std::isfinite(w) && w > 0;
}

bool IsValidBinCount(double count)
{
    return count >= 1 && count <= kMaxBinCount;
}

std::optional<int32_t> GetBinIndex(double origin, double width, double x)
{
    const double quotient = std::trunc((x - origin) / width);
    if (!std::isfinite(quotient) || !FitsInt32(quotient))
        return std::nullopt;
    int64_t k = static_cast<int64_t>(quotient);
    if (x < origin + static_cast<double>(k) * width)
        k -= 1;
    else if (x >= origin + static_cast<double>(k + 1) * width)
        k += 1;
    if (k > INT32_MAX || k < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(k);
}

CBinIndexer::CBinIndexer(double origin, double width)
    : mOrigin(origin), mWidth(width), mReciprocal(width > 0 ? 1.0 / width : 0.0),
      mFast(width > 0 && std::isnormal(width) && std::isnormal(mReciprocal))
{
}

void WidenSingleValue(double& minimum, double& maximum)
{
    if (std::trunc(minimum) == minimum) {
        minimum -= 0.5;
        maximum += 0.5;
    } else if (minimum > 0) {
        minimum *= 0.95;
        maximum *= 1.05;
    } else {
        minimum *= 1.05;
        maximum *= 0.95;
    }
}

std::optional<vl_SBinGrid> AutoBin(const vl_SValueRange& range)
{
    double minimum = range.mMinimum;
    double maximum = range.mMaximum;
    const bool single = minimum == maximum;
    if (single)
        WidenSingleValue(minimum, maximum);
    if (!(minimum <= maximum))
        return std::nullopt;

    double w = (maximum - minimum) / (single ? 1.0 : 10.0);
    if (range.mAllIntegers)
        w = std::floor(w);
    vl_SBinGrid grid;
    grid.mWidth = NiceNumber(w);
    // A width within a few units in the last place of the values cannot separate them: the
    // boundaries alignment + k·width round onto the values' own grid of doubles, and the
    // maximum may land past the last boundary.
    const double magnitude = std::max(std::abs(minimum), std::abs(maximum));
    if (!IsUsableWidth(grid.mWidth) || grid.mWidth <= magnitude * kWidthResolution)
        return CoveringGrid(minimum, maximum);
    grid.mAlignment = LowerBound(minimum, grid.mWidth);
    if (minimum >= 0 && grid.mAlignment < 0 && !(range.mAllIntegers && grid.mWidth == 1.0))
        grid.mAlignment = 0.0;
    const double count = std::ceil((maximum - grid.mAlignment) / grid.mWidth) + 1.0;
    if (!std::isfinite(grid.mAlignment) || !IsValidBinCount(count))
        return CoveringGrid(minimum, maximum);
    grid.mBinCount = static_cast<int32_t>(count);
    return grid;
}

std::optional<SRealignment> Realign(const vl_SBinGrid& grid, const vl_SValueRange& range)
{
    double minimum = range.mMinimum;
    double maximum = range.mMaximum;
    if (!(minimum <= maximum))
        return std::nullopt;
    const bool single = minimum == maximum;
    if (single)
        WidenSingleValue(minimum, maximum);
    const double a = grid.mAlignment;
    const double w = grid.mWidth;
    if (!IsUsableWidth(w))
        return SRealignment{a, std::nan(""), false};
    if (a + static_cast<double>(grid.mBinCount) * w == maximum && a == minimum)
        return SRealignment{a, static_cast<double>(grid.mBinCount), true};
    if (single)
        return SRealignment{(minimum + maximum) / 2.0 - w / 2.0, 1.0, false};
    const double shift = std::ceil((a - minimum) / w);
    const double alignment = a - shift * w;
    return SRealignment{alignment, std::ceil((maximum - alignment) / w) + 1.0, false};
}

std::optional<SDragResult> DragBoundary(const vl_SBinGrid& grid, const vl_SValueRange& range, int32_t bin,
                                        int32_t edge, double x)
{
    const double w0 = grid.mWidth;
    const double a0 = grid.mAlignment;
    double newWidth = 0;
    double anchor = 0;
    if (edge == 1) {
        newWidth = a0 + (static_cast<double>(bin) + 1.0) * w0 - x;
        anchor = x;
    } else if (edge == 2) {
        newWidth = x - (a0 + static_cast<double>(bin) * w0);
        anchor = x - newWidth;
    } else {
        return std::nullopt;
    }
    const double minimum = range.mMinimum;
    const double maximum = range.mMaximum;
    const double spread = maximum - minimum;
    if (!IsUsableWidth(newWidth) || newWidth == w0 || (spread != 0 && newWidth > spread + 1.0))
        return std::nullopt;
    const double q = (anchor - minimum) / newWidth;
    if (std::isnan(q) || !FitsInt32(q))
        return std::nullopt;

    SDragResult result;
    result.mGrid.mWidth = newWidth;
    result.mGrid.mAlignment = anchor - std::ceil(q) * newWidth;
    const double count = std::ceil((maximum - result.mGrid.mAlignment) / newWidth) + 1.0;
    if (count > kMaxBinCount) {
        result.mGrid.mWidth = (maximum - result.mGrid.mAlignment) / (kMaxBinCount - 1);
        result.mGrid.mBinCount = kMaxBinCount;
    } else if (count <= 0 || std::isnan(count)) {
        result.mGrid.mWidth = maximum - result.mGrid.mAlignment;
        result.mGrid.mBinCount = 1;
    } else {
        result.mGrid.mBinCount = static_cast<int32_t>(count);
    }
    if (!IsUsableWidth(result.mGrid.mWidth) || !std::isfinite(result.mGrid.mAlignment))
        return std::nullopt;
    const double anchorBin = std::trunc((anchor - result.mGrid.mAlignment) / result.mGrid.mWidth);
    if (!FitsInt32(anchorBin))
        return std::nullopt;
    result.mBin = std::min(static_cast<int32_t>(anchorBin), result.mGrid.mBinCount - 1);
    return result;
}

} // namespace vl_UBinning

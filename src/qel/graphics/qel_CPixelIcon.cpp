/*
 * Holds size-checked pixel art and scales it by copying one source pixel for each target pixel,
 * without blending.
 */
#include "qel_CPixelIcon.h"

#include "qel_Exceptions.h"

#include <string>
#include <utility>

qel_CPixelIcon::qel_CPixelIcon(int32_t width, int32_t height, std::vector<uint32_t> pixels)
    : mWidth(width), mHeight(height), mPixels(std::move(pixels))
{
    // The sides are tested first, so the product is only formed from values in range and a
    // negative side is never cast to size_t.
    if (width < 1 || height < 1 || width > kMaxIconRenderSide || height > kMaxIconRenderSide ||
        mPixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw qel_XFormatError("icon of " + std::to_string(width) + " x " + std::to_string(height) + " pixels with " +
                               std::to_string(mPixels.size()) + " pixels given");
}

std::vector<uint32_t> qel_CPixelIcon::Render(int32_t width, int32_t height) const
{
    if (width < 1 || height < 1 || width > kMaxIconRenderSide || height > kMaxIconRenderSide)
        return {};
    if (width == mWidth && height == mHeight)
        return mPixels;
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Working in half pixels keeps the arithmetic in integers and the index below the source side.
    // From 2 columns to 4, x = 0, 1, 2, 3 takes columns 0, 0, 1, 1; from 4 to 2 it takes 1 and 3.
    for (int32_t y = 0; y < height; ++y) {
        // The source pixel whose centre is nearest the target pixel's centre.
        const size_t sy = static_cast<size_t>((int64_t{y} * 2 + 1) * mHeight / (int64_t{height} * 2));
        for (int32_t x = 0; x < width; ++x) {
            const size_t sx = static_cast<size_t>((int64_t{x} * 2 + 1) * mWidth / (int64_t{width} * 2));
            out.push_back(mPixels[sy * static_cast<size_t>(mWidth) + sx]);
        }
    }
    return out;
}

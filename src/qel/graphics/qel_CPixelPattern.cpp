/*
 * Holds a tile of colours and looks them up with wrapped coordinates, so that the tile repeats in
 * every direction.
 */
#include "qel_CPixelPattern.h"

#include <stdexcept>
#include <utility>

qel_CPixelPattern::qel_CPixelPattern(int32_t width, int32_t height, std::vector<qel_CColor> colours)
    : mWidth(width), mHeight(height), mColours(std::move(colours))
{
    if (width < 0 || height < 0 || mColours.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        throw std::invalid_argument("a pixel pattern needs width x height colours");
    }
}

const qel_CColor& qel_CPixelPattern::GetColorAt(int32_t x, int32_t y) const
{
    // The tile must have pixels, as its sides are divisors here. The remainder keeps the sign of
    // x: at width 8, x = -3 gives -3, corrected below to column 5.
    int32_t column = x % mWidth;
    int32_t row = y % mHeight;
    if (column < 0) {
        column += mWidth;
    }
    if (row < 0) {
        row += mHeight;
    }
    return mColours[static_cast<size_t>(row) * static_cast<size_t>(mWidth) + static_cast<size_t>(column)];
}

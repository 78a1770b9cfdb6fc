// qel_CPixelPattern: a colour tile that fills repeat.
#pragma once

#include "qel_CColor.h"

#include <cstdint>
#include <vector>

// A width x height tile of colours, rows top to bottom. A fill with it gives pixel (x, y)
// of the port's local plane the colour at (x mod width, y mod height), so the tile's
// top-left sits on the local origin. A tile with no pixels paints nothing. Whoever makes
// a pattern keeps it alive while pens refer to it. A plain value.
class qel_CPixelPattern {
public:
    qel_CPixelPattern() = default;
    // Throws std::invalid_argument when colours does not hold width x height entries.
    qel_CPixelPattern(int32_t width, int32_t height, std::vector<qel_CColor> colours);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    bool IsEmpty() const { return mColours.empty(); }
    // The colour for local pixel (x, y); x and y may be negative.
    const qel_CColor& GetColorAt(int32_t x, int32_t y) const;

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<qel_CColor> mColours;
};

// qel_CPenColors and qel_CPen: the colours a drawing call paints with and the pen that
// strokes frames, lines and fills.
#pragma once

#include "qel_CColor.h"
#include "qel_CPoint.h"

#include <array>
#include <cstdint>

// Transfer modes of qel_CPenColors.
enum qel_ETransferMode : int32_t {
    kTransferCopy = 0,
    kTransferOr = 1,
    kTransferXor = 2,
    kTransferBitClear = 3,
};

// Foreground, background and transfer mode (0 copy, 1 or, 2 exclusive-or, 3 bit-clear).
// A plain value.
struct qel_CPenColors {
    qel_CColor foreground;
    qel_CColor background;
    int32_t mode = kTransferCopy;

    bool operator==(const qel_CPenColors&) const = default;
};

void InitPenColors(qel_CPenColors& pen, const qel_CColor& foreground, const qel_CColor& background, int32_t mode);
void CopyPenColors(qel_CPenColors& destination, const qel_CPenColors& source);

// A colour fill pattern made by the image services. A pen only refers to one; whoever
// made the pattern keeps it alive while pens use it.
class qel_CPixelPattern;

// The pen style that draws, whatever the pen and colours say, with the stripe pattern
// below in exclusive-or mode (selection outlines and drag feedback).
inline constexpr int32_t kOutlinePenStyle = 2;
// The 8 x 8 stripe pattern of the outline style, one byte a row, high bit leftmost.
inline constexpr std::array<uint8_t, 8> OutlinePenPattern = {0xF8, 0xF1, 0xE3, 0xC7, 0x8F, 0x1F, 0x3E, 0x7C};

// How frames, lines and fills are stroked. A plain value; the pixel pattern is only
// referred to (see qel_CPixelPattern).
class qel_CPen {
public:
    double width = 1.0;
    int32_t style = 0;
    // Fills without a pixel pattern use entry (index mod 8) + 1 of the system patterns.
    int32_t patternIndex = 0;
    const qel_CPixelPattern* pixelPattern = nullptr;
    // The point the pixel pattern is aligned to.
    qel_CPoint patternOrigin;
    // The frame colour of a call that both fills and frames.
    qel_CColor colour;

    // The side of the square pen: width rounded to the nearest integer, halves away from
    // zero (0.5 gives 1, 2.5 gives 3). A NaN width gives 0.
    int32_t GetPenSide() const;
    bool IsOutlineStyle() const { return style == kOutlinePenStyle; }
    // The 1-based entry of the system pattern list a fill uses: (index mod 8) + 1, with the
    // modulus taken non-negative so that a negative index still names an entry 1 to 8.
    int32_t GetSystemPatternEntry() const;
};

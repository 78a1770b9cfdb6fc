// qel_CFontMetrics: a font's vertical metrics and character widths, in 16.16 fixed point.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

// 16.16 fixed-point numbers, as the metrics are measured.
using qel_Fixed = int32_t;
inline constexpr double kFixedOne = 65536.0;

// The widths of the characters 0 to 255, 16.16 fixed point.
using qel_FontWidthTable = std::array<qel_Fixed, 256>;

// Ascent, descent, leading and widest character of a font, and optionally its width
// table, which copies share. A record whose ascent + descent is not above 0 has not been
// measured. A plain value; whoever measures fills it.
class qel_CFontMetrics {
public:
    qel_Fixed ascent = 0;
    qel_Fixed descent = 0;
    qel_Fixed leading = 0;
    qel_Fixed widMax = 0;
    std::shared_ptr<const qel_FontWidthTable> widths;

    double GetAscent() const { return ascent / kFixedOne; }
    double GetDescent() const { return descent / kFixedOne; }
    // Ascent + descent, summed in fixed point before the conversion.
    double GetHeight() const;
    // Ascent + descent + leading.
    double GetLineHeight() const;
    // A quick width: the number of characters (UTF-8 sequences, not bytes) times the width
    // of 'x'. 0 without a width table.
    double EstimateWidth(std::string_view text) const;
    bool IsValid() const;
};

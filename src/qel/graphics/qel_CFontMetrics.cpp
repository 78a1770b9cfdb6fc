#include "qel_CFontMetrics.h"

#include <cstddef>

// The sums are formed in 64 bits: a garbage record must not overflow.
double qel_CFontMetrics::GetHeight() const
{
    return static_cast<double>(int64_t{ascent} + descent) / kFixedOne;
}

double qel_CFontMetrics::GetLineHeight() const
{
    return static_cast<double>(int64_t{ascent} + descent + leading) / kFixedOne;
}

double qel_CFontMetrics::EstimateWidth(std::string_view text) const
{
    if (!widths) {
        return 0.0;
    }
    // Text is UTF-8: count the bytes that start a character, skipping continuation bytes.
    size_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return static_cast<double>(characters) * ((*widths)['x'] / kFixedOne);
}

bool qel_CFontMetrics::IsValid() const
{
    return int64_t{ascent} + descent > 0;
}

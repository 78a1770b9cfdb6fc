/*
 * Computes lightness and lighter or darker shades from the high bytes alone, so Lighten and Darken
 * discard the low bytes.
 */
#include "qel_CColor.h"

double qel_CColor::GetLightness() const
{
    return (0.24 * GetRed8() + 0.65 * GetGreen8() + 0.11 * GetBlue8()) / 255.0;
}

qel_CColor qel_CColor::Lighten() const
{
    // The halved distance truncates: 100 and 101 both give 178, and 254 gives 255.
    auto lighten = [](uint8_t c) { return static_cast<uint8_t>(255 - (255 - c) / 2); };
    return From8Bit(lighten(GetRed8()), lighten(GetGreen8()), lighten(GetBlue8()));
}

qel_CColor qel_CColor::Darken() const
{
    auto darken = [](uint8_t c) { return static_cast<uint8_t>(c / 2); };
    return From8Bit(darken(GetRed8()), darken(GetGreen8()), darken(GetBlue8()));
}

void SetColor8Bit(qel_CColor& colour, uint8_t r, uint8_t g, uint8_t b)
{
    colour = qel_CColor::From8Bit(r, g, b);
}

#include "qel_CPen.h"

#include <cmath>

void InitPenColors(qel_CPenColors& pen, const qel_CColor& foreground, const qel_CColor& background, int32_t mode)
{
    pen.foreground = foreground;
    pen.background = background;
    pen.mode = mode;
}

void CopyPenColors(qel_CPenColors& destination, const qel_CPenColors& source)
{
    destination = source;
}

int32_t qel_CPen::GetPenSide() const
{
    // The 16-bit rule keeps an absurd width in range and turns NaN into 0.
    return ToPixelCoordinate(std::round(width));
}

int32_t qel_CPen::GetSystemPatternEntry() const
{
    const int32_t remainder = patternIndex % 8;
    return (remainder < 0 ? remainder + 8 : remainder) + 1;
}

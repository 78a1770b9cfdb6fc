// The framework's standard colours, pen colours, pen and geometry constants: process-wide
// values that views and shapes copy instead of building their own. All are compile-time
// constants, so nothing depends on the order of start-up.
#pragma once

#include "qel_CColor.h"
#include "qel_CPen.h"

#include <array>

// The 22 standard colours, in their fixed order.
inline constexpr std::array<qel_CColor, 22> StandardColors = {
    qel_CColor::From8Bit(0, 0, 0),       qel_CColor::From8Bit(128, 0, 0),     qel_CColor::From8Bit(0, 128, 0),
    qel_CColor::From8Bit(85, 107, 47),   qel_CColor::From8Bit(128, 128, 0),   qel_CColor::From8Bit(0, 0, 128),
    qel_CColor::From8Bit(128, 0, 128),   qel_CColor::From8Bit(0, 128, 128),   qel_CColor::From8Bit(192, 192, 192),
    qel_CColor::From8Bit(192, 220, 192), qel_CColor::From8Bit(166, 202, 240), qel_CColor::From8Bit(51, 102, 153),
    qel_CColor::From8Bit(255, 251, 240), qel_CColor::From8Bit(160, 160, 164), qel_CColor::From8Bit(128, 128, 128),
    qel_CColor::From8Bit(255, 0, 0),     qel_CColor::From8Bit(0, 255, 0),     qel_CColor::From8Bit(255, 255, 0),
    qel_CColor::From8Bit(0, 0, 255),     qel_CColor::From8Bit(255, 0, 255),   qel_CColor::From8Bit(0, 255, 255),
    qel_CColor::From8Bit(255, 255, 255),
};

inline constexpr const qel_CColor& BlackColor = StandardColors[0];
inline constexpr const qel_CColor& DarkRedColor = StandardColors[1];
inline constexpr const qel_CColor& DarkGreenColor = StandardColors[2];
inline constexpr const qel_CColor& DarkOliveGreenColor = StandardColors[3];
inline constexpr const qel_CColor& OliveColor = StandardColors[4];
inline constexpr const qel_CColor& NavyColor = StandardColors[5];
inline constexpr const qel_CColor& PurpleColor = StandardColors[6];
inline constexpr const qel_CColor& TealColor = StandardColors[7];
inline constexpr const qel_CColor& SilverColor = StandardColors[8];
inline constexpr const qel_CColor& PaleGreenColor = StandardColors[9];
inline constexpr const qel_CColor& SkyBlueColor = StandardColors[10];
inline constexpr const qel_CColor& SteelBlueColor = StandardColors[11];
inline constexpr const qel_CColor& CreamColor = StandardColors[12];
inline constexpr const qel_CColor& MediumGreyColor = StandardColors[13];
inline constexpr const qel_CColor& GreyColor = StandardColors[14];
inline constexpr const qel_CColor& RedColor = StandardColors[15];
inline constexpr const qel_CColor& GreenColor = StandardColors[16];
inline constexpr const qel_CColor& YellowColor = StandardColors[17];
inline constexpr const qel_CColor& BlueColor = StandardColors[18];
inline constexpr const qel_CColor& MagentaColor = StandardColors[19];
inline constexpr const qel_CColor& CyanColor = StandardColors[20];
inline constexpr const qel_CColor& StdWhiteColor = StandardColors[21];

// The background of the selected-but-computed text pen.
inline constexpr qel_CColor LightGreyColor = qel_CColor::From8Bit(229, 229, 229);

// The standard pen colours, in their fixed order. The highlight pen paints the colour
// scheme's black on its white in or-mode; both scheme entries are fixed copies of the
// standard colours, so the pen is a constant too.
inline constexpr std::array<qel_CPenColors, 10> StandardPenColors = {{
    {BlackColor, WhiteColor, kTransferCopy},
    {BlackColor, StdWhiteColor, kTransferOr},
    {WhiteColor, WhiteColor, kTransferBitClear},
    {BlackColor, WhiteColor, kTransferXor},
    {BlueColor, WhiteColor, kTransferCopy},
    {RedColor, WhiteColor, kTransferCopy},
    {YellowColor, WhiteColor, kTransferCopy},
    {qel_CColor::From8Bit(146, 146, 146), WhiteColor, kTransferCopy},
    {qel_CColor::From8Bit(153, 153, 153), WhiteColor, kTransferCopy},
    {qel_CColor::From8Bit(126, 126, 126), WhiteColor, kTransferCopy},
}};

// Black on white, copying: the default of shapes and most drawing calls.
inline constexpr const qel_CPenColors& PlainPenColors = StandardPenColors[0];
inline constexpr const qel_CPenColors& HighlightPenColors = StandardPenColors[1];
// White on white, bit-clear: painting with it leaves white (erasing).
inline constexpr const qel_CPenColors& ErasePenColors = StandardPenColors[2];
inline constexpr const qel_CPenColors& XorPenColors = StandardPenColors[3];
inline constexpr const qel_CPenColors& BluePenColors = StandardPenColors[4];
inline constexpr const qel_CPenColors& RedPenColors = StandardPenColors[5];
inline constexpr const qel_CPenColors& YellowPenColors = StandardPenColors[6];
inline constexpr const qel_CPenColors& Grey146PenColors = StandardPenColors[7];
inline constexpr const qel_CPenColors& Grey153PenColors = StandardPenColors[8];
inline constexpr const qel_CPenColors& Grey126PenColors = StandardPenColors[9];

// Width 1, normal style, pattern index 0, no pixel pattern, origin (0, 0), black.
inline constexpr qel_CPen StandardPen{};

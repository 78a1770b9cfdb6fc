/*
 * Hands out shared colours by reference, each held in a static inside its own accessor. The
 * accessors are independent of one another and may be called in any order. Because the statics
 * last until the program ends, callers may keep the references.
 */
#include "vl_UStdColors.h"

#include "qel_StandardColors.h"

namespace vl_UStdColors {

const qel_CColor& GetAttributeColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(153, 0, 102);
    return colour;
}

const qel_CColor& GetThingAttributeColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(163, 0, 209);
    return colour;
}

const qel_CColor& GetNamedIconColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(204, 102, 51);
    return colour;
}

const qel_CColor& GetGlobalValueColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(153, 102, 102);
    return colour;
}

const qel_CColor& GetConstantColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(204, 51, 51);
    return colour;
}

const qel_CColor& GetUnitsColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(0, 128, 0);
    return colour;
}

const qel_CColor& GetFunctionNameColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(0, 0, 178);
    return colour;
}

const qel_CColor& GetFormulaAccentColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(255, 102, 102);
    return colour;
}

const qel_CColor& GetFormulaPromptColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(205, 205, 205);
    return colour;
}

const qel_CColor& GetMarkedCellColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(255, 255, 228);
    return colour;
}

const qel_CColor& GetPanelBackgroundColor()
{
    static const qel_CColor colour = qel_CColor::From8Bit(242, 230, 191);
    return colour;
}

const qel_CColor& GetRedColor()
{
    // The caller gets a reference to this copy, not to the framework's RedColor, so comparing
    // addresses with RedColor tells nothing; compare values.
    static const qel_CColor colour = RedColor;
    return colour;
}

const qel_CColor& GetTextBlackColor()
{
    static const qel_CColor colour = BlackColor;
    return colour;
}

const qel_CColor& GetHeaderShadeColor(bool green, bool dark, bool half)
{
    // Indexed by green, dark, half.
    static const qel_CColor shades[2][2][2] = {
        {{qel_CColor::From8Bit(205, 221, 232), qel_CColor::From8Bit(205, 221, 232).Darken()},
         {qel_CColor::From8Bit(152, 176, 191), qel_CColor::From8Bit(152, 176, 191).Darken()}},
        {{qel_CColor::From8Bit(221, 232, 205), qel_CColor::From8Bit(221, 232, 205).Darken()},
         {qel_CColor::From8Bit(198, 211, 178), qel_CColor::From8Bit(198, 211, 178).Darken()}},
    };
    // The first call builds all eight shades, whichever one is asked for; later calls only index.
    // For example, green false, dark true and half false pick shades[0][1][0], which is (152, 176,
    // 191); with half true the same entry's darkened twin is picked.
    return shades[green ? 1 : 0][dark ? 1 : 0][half ? 1 : 0];
}

} // namespace vl_UStdColors

// vl_UStdColors: the fixed colours the program gives kinds of names and regions.
#pragma once

#include "qel_CColor.h"

// Each accessor builds its colour on first use (a function-local static, so any thread may
// be the first) and answers the same object for the rest of the run; nothing changes the
// colours. They take no account of the colour preference: callers that draw names in
// black while colour is off ask the preferences first.
namespace vl_UStdColors {

// (153, 0, 102): case attributes in formulas, table and legend titles, axis labels.
const qel_CColor& GetAttributeColor();
// (163, 0, 209): attributes of case icons.
const qel_CColor& GetThingAttributeColor();
// (204, 102, 51): named icons in formulas.
const qel_CColor& GetNamedIconColor();
// (153, 102, 102): global values.
const qel_CColor& GetGlobalValueColor();
// (204, 51, 51): constants in formulas.
const qel_CColor& GetConstantColor();
// (0, 128, 0): units.
const qel_CColor& GetUnitsColor();
// (0, 0, 178): function names in formulas.
const qel_CColor& GetFunctionNameColor();
// (255, 102, 102): the formula editor's accent.
const qel_CColor& GetFormulaAccentColor();
// (205, 205, 205): the formula edit frame and prompt.
const qel_CColor& GetFormulaPromptColor();
// (255, 255, 228): the background of marked table cells.
const qel_CColor& GetMarkedCellColor();
// (242, 230, 191): the background of origin, stack, relate and import panels.
const qel_CColor& GetPanelBackgroundColor();
// The framework's red and black, copied on first use.
const qel_CColor& GetRedColor();
const qel_CColor& GetTextBlackColor();
// The shades of table headers: the green set or the blue one, its dark colour or its
// light one, and with half each 8-bit component halved (rounded down). Blue: light
// (205, 221, 232), dark (152, 176, 191); green: light (221, 232, 205), dark (198, 211, 178).
const qel_CColor& GetHeaderShadeColor(bool green, bool dark, bool half);

} // namespace vl_UStdColors

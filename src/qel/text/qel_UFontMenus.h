// The Font and Size menus: the map from their command numbers to fonts and sizes, how they
// are filled and numbered, the three standard text sizes and cached style metrics.
#pragma once

#include "qel_CFontMetrics.h"
#include "qel_UCommands.h"

#include <cstdint>
#include <map>

class qel_CMenu;
class qel_CTextStyle;
struct qel_STextDrawingStyle;

// Font items use the commands 2920 to 3943 (1024 fonts at most), size items the commands
// from 2792 upward, in menu order.
inline constexpr int32_t kFirstFontCommand = qel_UCommands::kFirstFont;
inline constexpr int32_t kLastFontCommand = qel_UCommands::kLastFont;
inline constexpr int32_t kFirstSizeCommand = qel_UCommands::kFirstFontSize;

// Command -> value: a font number (high half 0) or 0x10000 + a point size (high half 1).
using qel_CFontMenuMap = std::map<int32_t, uint32_t>;

namespace qel_UFontMenus {

// The process-wide map, made on first use. Main thread only.
qel_CFontMenuMap& GetFontMenuMap();
// Replaces the menu's items with the installed families in alphabetical order, then
// NumberFontMenu.
void BuildFontMenu(qel_CMenu& menu);
// Item i gets the command 2920 + i and maps it to the font of its text, while the command
// does not pass 3943; an item whose text names no installed family keeps its command
// number unused.
void NumberFontMenu(qel_CMenu& menu);
// Every item whose text starts with a number whose whole part is not 0 gets the next
// command from 2792, mapped to 0x10000 + that whole part; other items are passed over.
void NumberSizeMenu(qel_CMenu& menu);
// When the command is mapped: kind (0 font, 1 size) and number, and true; otherwise false
// with both left as they were.
bool LookupFontMenuCommand(int32_t command, int32_t& kind, int32_t& number);

constexpr double GetDefaultTextSize() { return 11; }
constexpr double GetLargeTextSize() { return 14; }
constexpr double GetLargestTextSize() { return 18; }
// Sets the size of the standard proportional and fixed-width styles and of the drawing
// style, and forgets the drawing style's measured metrics.
void SetDefaultTextSize(qel_STextDrawingStyle& style, double size);
// The style's metrics, measured on an offscreen surface the first time they are asked for.
const qel_CFontMetrics& GetCachedTextMetrics(qel_STextDrawingStyle& style);
// The metrics of the standard fonts' default text style (the proportional style), measured
// as GetCachedTextMetrics does and kept until SetDefaultTextSize or another change of that
// style.
const qel_CFontMetrics& GetDefaultFontMetrics();
// The text style the drawing style draws in.
const qel_CTextStyle& GetTextFont(const qel_STextDrawingStyle& style);

} // namespace qel_UFontMenus

/*
 * Fills and numbers the font and size menus and records what each command stands for in one shared
 * map, which LookupFontMenuCommand reads back. A map value holds the kind in its high 16 bits and
 * the font number or point size in its low 16. Text metrics are measured on demand and cached,
 * once in each drawing style and once for the default style; SetDefaultTextSize drops both caches.
 */
#include "qel_UFontMenus.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CGraphicsPort.h"
#include "qel_CMenu.h"
#include "qel_CStdFonts.h"
#include "qel_UNumberText.h"

#include <algorithm>
#include <cmath>

namespace qel_UFontMenus {

qel_CFontMenuMap& GetFontMenuMap()
{
    static qel_CFontMenuMap map;
    return map;
}

void BuildFontMenu(qel_CMenu& menu)
{
    // Going from the end keeps the indexes of the items still to be removed valid.
    for (int32_t i = menu.CountItems() - 1; i >= 0; --i)
        menu.RemoveItem(i);
    std::vector<qel_CString> families = GetFontFamilyRegistry().GetInstalledFamilies();
    std::sort(families.begin(), families.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    for (const qel_CString& family : families)
        menu.AppendItem(family, 0);
    NumberFontMenu(menu);
}

void NumberFontMenu(qel_CMenu& menu)
{
    const qel_CFontFamilyRegistry& registry = GetFontFamilyRegistry();
    // The command follows the item's position, so an unknown family leaves a gap: if item 1 is not
    // found, items 0 and 2 still get the first command and the first plus 2.
    for (int32_t i = 0; i < menu.CountItems() && kFirstFontCommand + i <= kLastFontCommand; ++i) {
        qel_CString name;
        menu.GetItemText(i, name);
        const qel_FontFamily font = registry.FindFontByName(name);
        if (font == kNoFontFamily)
            continue;
        menu.SetItemCommand(i, kFirstFontCommand + i);
        GetFontMenuMap()[kFirstFontCommand + i] = static_cast<uint16_t>(font);
    }
}

void NumberSizeMenu(qel_CMenu& menu)
{
    int32_t command = kFirstSizeCommand;
    for (int32_t i = 0; i < menu.CountItems(); ++i) {
        qel_CString text;
        menu.GetItemText(i, text);
        size_t position = 0;
        double size = 0;
        if (!qel_UNumberText::ParseRealAt(text, position, size) || !std::isfinite(size))
            continue;
        // The fraction is cut off, not rounded: "10.5" maps to size 10, and "0.5" becomes 0 and is
        // passed over.
        const double whole = std::trunc(size);
        // A size above 0xFFFF would spill into the high half and change the kind that is read
        // back.
        if (whole == 0 || whole < 0 || whole > 0xFFFF)
            continue;
        menu.SetItemCommand(i, command);
        GetFontMenuMap()[command] = 0x10000u + static_cast<uint32_t>(whole);
        // Only accepted items use up a command, so size commands run without gaps, unlike the font
        // commands.
        ++command;
    }
}

bool LookupFontMenuCommand(int32_t command, int32_t& kind, int32_t& number)
{
    const auto it = GetFontMenuMap().find(command);
    if (it == GetFontMenuMap().end())
        return false;
    // For example 0x1000C splits into kind 1 and number 12.
    kind = static_cast<int32_t>(it->second >> 16);
    number = static_cast<int32_t>(it->second & 0xFFFF);
    return true;
}

namespace {

// The default text style's metrics and the style they were measured for.
struct SDefaultMetrics {
    qel_CTextStyle measuredFor;
    qel_CFontMetrics metrics;
    bool measured = false;
};

SDefaultMetrics& DefaultMetrics()
{
    static SDefaultMetrics cache;
    return cache;
}

qel_CFontMetrics MeasureStyle(const qel_CTextStyle& style)
{
    // One pixel is enough, because the port is only asked for font metrics and nothing is drawn on
    // it.
    const std::unique_ptr<qel_CGraphicsPort> port = qel_MPortFactory::Get().MakeOffscreenPort(1, 1, 32);
    port->GetState().text = qel_CDrawingStateSaver::TextStateFor(style, 1);
    return port->GetFontMetrics();
}

} // namespace

void SetDefaultTextSize(qel_STextDrawingStyle& style, double size)
{
    GetStandardFonts().SetSize(size);
    DefaultMetrics().measured = false;
    style.textStyle.SetSize(size);
    style.metrics = qel_CFontMetrics();
}

const qel_CFontMetrics& GetCachedTextMetrics(qel_STextDrawingStyle& style)
{
    // A height of 0 or less stands for not yet measured; SetDefaultTextSize puts fresh metrics in
    // the style for this test to find.
    if (style.metrics.GetHeight() <= 0)
        style.metrics = MeasureStyle(style.textStyle);
    return style.metrics;
}

const qel_CTextStyle& GetTextFont(const qel_STextDrawingStyle& style)
{
    return style.textStyle;
}

const qel_CFontMetrics& GetDefaultFontMetrics()
{
    SDefaultMetrics& cache = DefaultMetrics();
    const qel_CTextStyle& style = GetStandardFonts().GetProportionalStyle();
    // The standard sizes can also change without SetDefaultTextSize; metrics of another
    // size would misplace every line measured with them.
    if (!cache.measured || !(cache.measuredFor == style)) {
        cache.metrics = MeasureStyle(style);
        cache.measuredFor = style;
        cache.measured = true;
    }
    // The reference leads into the static cache, so its values change when a later call measures
    // again.
    return cache.metrics;
}

} // namespace qel_UFontMenus

// vl_CPlotSpec: the drawing choices all plots share (point size, line width, category
// colours, fill patterns, point symbols) and the bar formatters.
#pragma once

#include "qel_CColor.h"
#include "qel_CPen.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CShape;
class qel_CSystemEvent;
class qel_CTextStyle;

// A fill: a foreground colour over a background colour with a pattern number (0 solid).
struct vl_SPaint {
    qel_CColor foreground;
    qel_CColor background;
    int32_t pattern = 0;

    bool operator==(const vl_SPaint&) const = default;
};

// Gives each bar of a bar chart its fill and outline, by the bar's cell and row.
class vl_CPlotBarFormatter {
public:
    virtual ~vl_CPlotBarFormatter() = default;
    virtual vl_SPaint GetBarPaint(int32_t cellIndex, int32_t rowIndex) const = 0;
    virtual qel_CPen GetBarPen(int32_t cellIndex, int32_t rowIndex) const = 0;
};

// The one set of drawing choices, made on first use by GetShared and kept until exit.
// Category colours follow the application's colour preference ('Colr'): off, every
// category is black. Main thread only.
class vl_CPlotSpec {
public:
    // Colours bars by their cell.
    class CBarCellFormatter : public vl_CPlotBarFormatter {
    public:
        vl_SPaint GetBarPaint(int32_t cellIndex, int32_t rowIndex) const override;
        qel_CPen GetBarPen(int32_t cellIndex, int32_t rowIndex) const override;
    };
    // Colours bars by their row (the bar chart's default).
    class CBarRowFormatter : public vl_CPlotBarFormatter {
    public:
        vl_SPaint GetBarPaint(int32_t cellIndex, int32_t rowIndex) const override;
        qel_CPen GetBarPen(int32_t cellIndex, int32_t rowIndex) const override;
    };

    static constexpr int32_t kSymbolCount = 21;
    static constexpr double kDefaultPointSize = 5.0;

    static vl_CPlotSpec& GetShared();

    vl_CPlotSpec() = default;
    virtual ~vl_CPlotSpec() = default;

    double GetDefaultPointSize() const { return mDefaultPointSize; }
    double GetLineWidth() const { return mLineWidth; }
    bool HasThickLines() const { return mThickLines; }
    // Lines 3 wide while set, 1 otherwise; the application sets it when the text size is
    // above the default.
    void SetThickLines(bool thick);

    // The application's standard text style, in which legends write: the framework's
    // default text font, whose size follows the user's text-size preference.
    const qel_CTextStyle& GetTextStyle() const;

    // Entry index mod 7 of the palette (a negative index counts from the end), or black
    // while the colour preference is off.
    qel_CColor GetCategoryColour(int32_t index);
    // The pattern number of an index: 0 7 1 6 3 2 4 5 by index mod 8; 0 for a negative
    // index.
    static int32_t GetPatternNumber(int32_t index);
    // Width 1, black, the index's pattern.
    static qel_CPen GetFillPattern(int32_t index);
    // The bar paint of an index: (160,160,164) for 0, else the category colour; over white,
    // solid.
    vl_SPaint GetBarPaint(int32_t index);
    // Symbol index mod 21 (a negative index counts from the end) at the size: 0 a circle,
    // 1 a square, 2 to 20 polygons on a 5 x 5 grid. Filled and framed; red in its selected
    // form. Centred on its anchor. The caller owns it.
    std::unique_ptr<qel_CShape> MakePointSymbol(int32_t index, double size, bool selected);

    // Shift or command held: add to a selection rather than replace it.
    static bool IsExtendingSelection(uint16_t modifiers);
    static bool IsExtendingSelection(const qel_CSystemEvent& event);

private:
    std::vector<qel_CColor> mPalette;
    double mDefaultPointSize = kDefaultPointSize;
    double mLineWidth = 1.0;
    bool mThickLines = false;
};

// qel_CStdFonts: the framework's standard text styles, and the default drawing style that
// views write their text in.
#pragma once

#include "qel_CFontMetrics.h"
#include "qel_CPen.h"
#include "qel_CTextStyle.h"

#include <array>
#include <cstddef>

class qel_CFontFamilyRegistry;
class qel_CStdColors;

// Seven plain text styles (face 0), in this order:
//   0 the installed family found for "Geneva", 9 points
//   1 the installed family found for "Arial", 11 points: the standard proportional style
//   2 "Arial", 14 points
//   3 the installed family found for "Courier New", 11 points: the standard fixed-width style
//   4 "Courier New", 14 points
//   5 "Geneva", 10 points
//   6 "Arial", 11 points
// "Found" means the font registry's FindFont, taking the name it reports (empty when no
// family is installed); the other entries keep the name as written, which drawing maps
// to an installed family. Main thread only.
class qel_CStdFonts {
public:
    static constexpr size_t kStyleCount = 7;
    static constexpr size_t kProportionalStyle = 1;
    static constexpr size_t kFixedWidthStyle = 3;

    // Builds the table, finding families in registry.
    explicit qel_CStdFonts(const qel_CFontFamilyRegistry& registry);

    // Throws std::out_of_range for an index of 7 or more.
    const qel_CTextStyle& GetStyle(size_t index) const { return mStyles.at(index); }
    const qel_CTextStyle& GetProportionalStyle() const { return mStyles[kProportionalStyle]; }
    const qel_CTextStyle& GetFixedWidthStyle() const { return mStyles[kFixedWidthStyle]; }

    static constexpr double GetSmallSize() { return 11.0; }
    static constexpr double GetMediumSize() { return 14.0; }
    static constexpr double GetLargeSize() { return 18.0; }
    // The proportional style's size over 11.
    double GetScaleFactor() const;
    // Sets the size of the proportional and the fixed-width styles.
    void SetSize(double size);

private:
    std::array<qel_CTextStyle, kStyleCount> mStyles;
};

// The process-wide table, built on first use from GetFontFamilyRegistry and kept until exit.
qel_CStdFonts& GetStandardFonts();
// Standard style 1 (the best installed match for "Arial", 11 points).
const qel_CTextStyle& GetDefaultTextFont();

// A text style with the four pens text is drawn with: normal, highlighted, and two
// variants; and its font metrics once measured (not measured when made).
struct qel_STextDrawingStyle {
    qel_CTextStyle textStyle;
    qel_CFontMetrics metrics;
    std::array<qel_CPenColors, 4> pens;
};

// The process-wide default drawing style, built on first use: standard style 1 as it is
// (plain), and as pens the highlight pen; the highlight pen with the scheme's text colour on the
// highlight (GetHiliteTextColor) as foreground; the highlight pen on light grey
// (229, 229, 229); and the highlight pen with magenta as foreground. Main thread only.
qel_STextDrawingStyle& GetDefaultTextStyle();
// The default drawing style as built from a given table and colour scheme (which gets its
// entry 4 set by GetHiliteTextColor).
qel_STextDrawingStyle MakeDefaultTextStyle(const qel_CStdFonts& fonts, qel_CStdColors& scheme);

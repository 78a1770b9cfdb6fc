#include "qel_qt_CHiliteColorSource.h"

#include "qel_StandardColors.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// A palette whose active highlight is the colour, with another colour in the inactive and
// disabled groups, which the source must not take.
QPalette PaletteWithHighlight(const QColor& colour)
{
    QPalette palette;
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Highlight, colour);
    return palette;
}

// Sets the application's palette for a test and puts the previous one back.
class CApplicationPalette {
public:
    explicit CApplicationPalette(const QPalette& palette) : mPrevious(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~CApplicationPalette() { QApplication::setPalette(mPrevious); }

private:
    QPalette mPrevious;
};

} // namespace

// The active highlight of a given palette, in the framework's colours, and the scheme built
// from it: text on a dark highlight turns white, on a light one it stays black.
TEST(QelQtHiliteColorSource, AnswersTheActiveHighlightOfThePalette)
{
    struct SRow {
        const char* name;
        QColor highlight;
        qel_CColor expected;
        qel_CColor textOnIt;
    };
    const SRow rows[] = {
        {"dark blue", QColor(48, 140, 198), qel_CColor::From8Bit(48, 140, 198), WhiteColor},
        {"sky blue", QColor(166, 202, 240), qel_CColor::From8Bit(166, 202, 240), BlackColor},
        {"black", QColor(0, 0, 0), BlackColor, WhiteColor},
        {"sixteen bits kept", QColor::fromRgba64(0x1234, 0x5678, 0xFEDC), qel_CColor(0x1234, 0x5678, 0xFEDC),
         WhiteColor},
        {"from another colour model", QColor::fromHsv(0, 255, 255), qel_CColor::From8Bit(255, 0, 0), WhiteColor},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_qt_CHiliteColorSource source(PaletteWithHighlight(row.highlight));
        const qel_CColor colour = source.GetSystemHiliteColor();
        EXPECT_EQ(colour, row.expected);
        qel_CStdColors scheme(colour);
        EXPECT_EQ(scheme.GetHiliteColor(), row.expected);
        EXPECT_EQ(GetHiliteTextColor(scheme), row.textOnIt);
    }
}

// Without a palette of its own it asks the application's palette each time, so it follows
// a palette set after it was made.
TEST(QelQtHiliteColorSource, FollowsTheApplicationPalette)
{
    EnsureDrawingPlatform();
    const qel_qt_CHiliteColorSource source;
    {
        CApplicationPalette palette(PaletteWithHighlight(QColor(200, 30, 60)));
        EXPECT_EQ(source.GetSystemHiliteColor(), qel_CColor::From8Bit(200, 30, 60));
    }
    const QColor platform = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(source.GetSystemHiliteColor(), qel_CColor::From8Bit(static_cast<uint8_t>(platform.red()),
                                                                  static_cast<uint8_t>(platform.green()),
                                                                  static_cast<uint8_t>(platform.blue())));
}

#include "qel_qt_CMFSPort.h"

#include "qel_CMFSExpression.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

int Ink(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

class QelQtMFSPort : public CDrawingTest {
protected:
    QelQtMFSPort() : image(300, 120, QImage::Format_RGB32) { image.fill(Qt::white); }
    SMFSEnvironment Environment(qel_MMFSPort& port)
    {
        SMFSEnvironment environment;
        environment.port = &port;
        environment.style[SMFSStyle::kFont] = 0;
        environment.style[SMFSStyle::kSize] = 20;
        environment.originH = 10;
        environment.originV = 60;
        return environment;
    }
    QImage image;
};

TEST_F(QelQtMFSPort, DrawsMathWithRealFonts)
{
    qel_CMFSExpression squared;
    ASSERT_EQ(squared.SetEncodedText("<H<+<T1xx><T1x2>><T1x+></<T1x1><T1x2>><(</<T1xa><T1xb>>>>", nullptr), 0);
    {
        qel_qt_CMFSPort port(image);
        const SMFSEnvironment environment = Environment(port);
        squared.DrawInEnvironment(environment);
        const SMFSNode* power = squared.GetRoot()->firstChild;
        // The script is drawn smaller and higher than the base.
        EXPECT_LT(power->firstChild->next->ascent, power->firstChild->ascent);
        EXPECT_LT(power->firstChild->next->v, 0);
        // Brackets around a fraction stretch: taller than the font.
        const SMFSNode* parens = LastChild(squared.GetRoot());
        EXPECT_EQ(parens->drawMode, 2);
        int32_t ascent = 0;
        int32_t descent = 0;
        port.GetFontInfo(ascent, descent);
        EXPECT_GT(parens->ascent + parens->descent, ascent + descent);
    }
    EXPECT_GT(Ink(image, QRect(10, 20, 280, 80)), 50);
    EXPECT_EQ(Ink(image, QRect(0, 0, 300, 5)), 0);
}

TEST_F(QelQtMFSPort, TheCaretVanishesWhenDrawnTwice)
{
    qel_qt_CMFSPort port(image);
    port.XorLine(SMFSPoint{20, 10}, SMFSPoint{20, 40});
    EXPECT_EQ(qGray(image.pixel(20, 25)), 0);
    port.XorLine(SMFSPoint{20, 10}, SMFSPoint{20, 40});
    EXPECT_EQ(qGray(image.pixel(20, 25)), 255);
}

TEST_F(QelQtMFSPort, MeasuresSymbolsThroughTheUnicodeMapping)
{
    qel_qt_CMFSPort port(image);
    SMFSPortStyle style;
    style.size = 20;
    port.SetStyle(style);
    EXPECT_EQ(port.SymbolWidth(0x61, 15), port.TextWidth("\xCE\xB1")); // alpha
    EXPECT_EQ(port.SymbolWidth(256, 15), 15);
    EXPECT_EQ(port.SymbolWidth(257, 16), 14);
    bool trailing = false;
    const int32_t w = port.TextWidth("ab");
    EXPECT_EQ(port.PixelToChar("abc", w + 1, trailing), 2u);
    EXPECT_EQ(port.PixelToChar("abc", -5, trailing), 0u);
}

} // namespace

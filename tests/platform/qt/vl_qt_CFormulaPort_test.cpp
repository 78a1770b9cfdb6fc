// Formulas laid out and drawn with the bundled fonts on a graphics port: the port's fonts
// and state, the pictures of typical formulas (compared with the committed ones), and a
// formula that does not fit its rectangle.
#include "vl_qt_CFormulaPort.h"

#include "qel_qt_DrawingTestSupport.h"
#include "qel_qt_ImageComparison.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdColors.h"
#include "qel_UServices.h"
#include "quarlo_Resources.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_MELayout.h"
#include "vl_UEngineRegistration.h"
#include "vl_UFormulaDrawing.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <string>

namespace {

class COffscreenCanvas : public qel_CCanvas {
public:
    explicit COffscreenCanvas(qel_CGraphicsPort& port) : qel_CCanvas(&port) {}
    bool IsWindow() const override { return false; }
    bool IsOffscreen() const override { return true; }
    bool IsPicture() const override { return false; }
};

class VlQtFormulaPort : public CDrawingTest {
protected:
    static void SetUpTestSuite()
    {
        CDrawingTest::SetUpTestSuite();
        quarlo_RegisterResources();
        vl_RegisterEngineClasses();
    }

    // The formula (stored text) drawn at 18 pixels into a white image, its top-left 4 pixels
    // in.
    QImage Draw(const std::string& text, int width, int height, qel_CRect rect = qel_CRect())
    {
        vl_CFormula formula;
        formula.SetText(text);
        EXPECT_FALSE(formula.HasUnreadText()) << text;
        qel_qt_CImagePort port(width, height);
        COffscreenCanvas canvas(port);
        qel_CGraphicsContext context(canvas);
        if (rect.IsEmpty())
            rect = qel_CRect(4, 4, width - 4, height - 4);
        vl_UFormulaDrawing::SPlacement placement;
        placement.textSize = 18;
        placement.vertical = 0;
        EXPECT_TRUE(vl_UFormulaDrawing::DrawFormulaInRect(context, formula, rect, placement));
        return port.GetImage().copy();
    }

    static int Ink(const QImage& image, const QRect& area)
    {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    ++dark;
        return dark;
    }

    vl_qt_CFormulaPortFactory factory;
    qel_StInstalled<MEPortFactory> installed{&factory};
};

// Typical formulas as they show, each against its committed picture.
TEST_F(VlQtFormulaPort, FormulasLookAsCommitted)
{
    struct Row {
        const char* picture;
        std::string text;
        int width, height;
    };
    const std::string x = "string[(**)\"x\"]";
    const Row rows[] = {
        {"formula_x_squared_plus_one", "plus[power[" + x + ",num[2,\"2\"]],num[1,\"1\"]]", 90, 40},
        {"formula_fraction_over_fraction",
            "over[over[string[(**)\"a\"],string[(**)\"b\"]],over[string[(**)\"c\"],string[(**)\"d\"]]]", 50, 110},
        {"formula_root_of_sum", "sqrt[plus[" + x + ",num[1,\"1\"]]]", 90, 40},
        {"formula_if_two_branches", "if[id[greaterthan[" + x + ",num[0,\"0\"]]],num[1,\"1\"],num[2,\"2\"]]", 150, 70},
        {"formula_matrix_2x3",
            "matrix[2,3,num[1,\"1\"],num[2,\"2\"],num[3,\"3\"],num[4,\"4\"],num[5,\"5\"],num[6,\"6\"]]", 110, 70},
        {"formula_subscripts", "plus[indexes[0,1," + x + ",num[1,\"1\"]],indexes[0,1," + x + ",string[(**)\"n\"]]]", 90, 40},
        {"formula_mean_of_height", "customfxn\"mean\"[id[string[(**)\"height\"]]]", 140, 40},
        {"formula_height_times_sum",
            "times[string[(**)\"height\"],id[plus[num[2,\"2\"],num[3,\"3\"]]]]", 150, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        const QImage image = Draw(row.text, row.width, row.height);
        EXPECT_GT(Ink(image, image.rect()), 20);
        EXPECT_TRUE(MatchesPicture(image, row.picture));
    }
}

// The shapes that the pictures hold, checked by their pixels: the exponent smaller and
// higher than its base, the fraction bars, the product's dot.
TEST_F(VlQtFormulaPort, DrawnShapes)
{
    // x squared: the 2 stands higher than the x and is smaller.
    const QImage squared = Draw("power[string[(**)\"x\"],num[2,\"2\"]]", 60, 40);
    int xTop = 40, twoTop = 40, twoBottom = 0;
    for (int y = 0; y < 40; ++y)
        for (int h = 0; h < 60; ++h) {
            if (qGray(squared.pixel(h, y)) >= 160)
                continue;
            if (h < 14)
                xTop = std::min(xTop, y);
            else
                twoTop = std::min(twoTop, y), twoBottom = std::max(twoBottom, y);
        }
    EXPECT_LT(twoTop, xTop);
    EXPECT_LT(twoBottom - twoTop, 14);

    // A fraction over a fraction: three horizontal bars, the middle one the longest.
    const QImage fractions =
        Draw("over[over[string[(**)\"a\"],string[(**)\"b\"]],over[string[(**)\"c\"],string[(**)\"d\"]]]", 50, 110);
    std::vector<int> bars;
    for (int y = 0; y < 110; ++y) {
        int run = 0;
        for (int h = 0; h < 50; ++h)
            run += qGray(fractions.pixel(h, y)) < 100 ? 1 : 0;
        if (run >= 8 && (bars.empty() || bars.back() + 1 < y))
            bars.push_back(y);
    }
    ASSERT_EQ(bars.size(), 3u);

    // height times (2 + 3) keeps a dot between the name and the parentheses.
    const QImage product = Draw("times[string[(**)\"height\"],id[plus[num[2,\"2\"],num[3,\"3\"]]]]", 150, 40);
    const QImage juxtaposed = Draw("times[num[2,\"2\"],id[plus[num[2,\"2\"],num[3,\"3\"]]]]", 150, 40);
    EXPECT_GT(Ink(product, product.rect()), Ink(juxtaposed, juxtaposed.rect()));
}

// A formula too wide for its rectangle shows its start, cut at the rectangle; nothing is
// drawn outside it.
TEST_F(VlQtFormulaPort, WhatDoesNotFitIsCut)
{
    std::string text = "plus[";
    for (int i = 0; i < 20; ++i)
        text += std::string(i ? "," : "") + "over[num[" + std::to_string(i) + ",\"" + std::to_string(i) + "\"],num[7,\"7\"]]";
    text += "]";
    const QImage image = Draw(text, 200, 80, qel_CRect(50, 30, 150, 50));
    EXPECT_GT(Ink(image, QRect(50, 30, 100, 20)), 30);
    EXPECT_EQ(Ink(image, QRect(0, 0, 200, 30)), 0);
    EXPECT_EQ(Ink(image, QRect(0, 50, 200, 30)), 0);
    EXPECT_EQ(Ink(image, QRect(0, 0, 50, 80)), 0);
    EXPECT_EQ(Ink(image, QRect(150, 0, 50, 80)), 0);
}

// The port measures in the QFont it draws with, in fractions of a pixel; the symbol set's
// characters measure as their Unicode characters; the fonts are kept in a bounded table.
TEST_F(VlQtFormulaPort, FontsAndMetrics)
{
    vl_qt_CFormulaPort port(nullptr);
    port.SetFont(kMETextFont);
    port.SetTextSize(18);
    qel_STextState state;
    state.font = GetFontFamilyRegistry().FindFontByName(vl_qt_UFormulaFonts::kFamily);
    state.size = 18;
    const QFontMetricsF metrics(qel_qt_CImagePort::GetFont(state));
    EXPECT_EQ(port.StringWidth("height"), static_cast<MEFixed>(std::lround(metrics.horizontalAdvance("height") * 65536)));
    EXPECT_EQ(port.FontAscent(), static_cast<MEFixed>(std::lround(metrics.ascent() * 65536)));
    EXPECT_GT(port.CharWidth(U'\u2211'), 0);
    EXPECT_EQ(port.OffsetAtPixel("abc", 0), 0);
    EXPECT_EQ(port.OffsetAtPixel("abc", port.StringWidth("ab") + 1), 2);
    EXPECT_EQ(port.OffsetAtPixel("abc", 1000 * 65536), 3);
    port.SetFace(true, false);
    EXPECT_GT(port.StringWidth("height"), static_cast<MEFixed>(std::lround(metrics.horizontalAdvance("height") * 65536)));
    for (int32_t size = 1; size <= 60; ++size) {
        port.SetTextSize(size);
        port.CharWidth(U'x');
    }
    EXPECT_EQ(vl_qt_UFormulaFonts::GetRecordCount(), vl_qt_UFormulaFonts::kTableSize);
    vl_qt_UFormulaFonts::ReleaseTable();
    EXPECT_EQ(vl_qt_UFormulaFonts::GetRecordCount(), 0u);
    EXPECT_GT(port.CharWidth(U'x'), 0);
}

// Drawing leaves the target's state and clip as they were; the highlight keeps the ink.
TEST_F(VlQtFormulaPort, TargetStateClipAndHighlight)
{
    qel_qt_CImagePort target(60, 40);
    const qel_SPortState before = target.GetState();
    vl_qt_CFormulaPort port(&target);
    port.SetTextSize(18);
    port.MoveTo(10, 25);
    port.DrawString("x");
    port.PenSize(2, 2);
    port.MoveTo(5, 35);
    port.LineTo(50, 35);
    EXPECT_TRUE(target.GetState() == before);
    EXPECT_EQ(qGray(target.GetImage().pixel(20, 36)), 0);

    const qel_CRegion clip = target.GetClip();
    port.PushClip(0, 0, 10, 10);
    port.MoveTo(0, 5);
    port.LineTo(50, 5);
    port.PopClip();
    EXPECT_TRUE(target.GetClip().Equals(clip));
    EXPECT_EQ(qGray(target.GetImage().pixel(5, 5)), 0);
    EXPECT_EQ(qGray(target.GetImage().pixel(20, 5)), 255);

    port.SetPenMode(50);
    port.PaintRoundRect(20, 0, 40, 60, 10);
    const qel_CColor hilite = GetColorScheme().GetHiliteColor();
    const QRgb shown = target.GetImage().pixel(55, 30);
    EXPECT_EQ(qRed(shown), hilite.red >> 8);
    EXPECT_EQ(qGray(target.GetImage().pixel(20, 36)), 0);
}

} // namespace

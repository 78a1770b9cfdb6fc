// The Qt edit helper's style runs in a real window: each run drawn in its own font and
// colour, clicks placing the caret by the runs' widths, edits keeping the runs, and a
// one-run text drawn as a plain string of its font.
#include "qel_qt_CEditHelper.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CDrawingStateSaver.h"
#include "qel_CEditView.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_StandardColors.h"
#include "qel_UServices.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

bool IsBlue(const qel_CColor& c)
{
    const int r = c.red >> 8, g = c.green >> 8, b = c.blue >> 8;
    return b > r + 80 && b > g + 80;
}

bool IsGreyInk(const qel_CColor& c)
{
    const int r = c.red >> 8, g = c.green >> 8, b = c.blue >> 8;
    return r < 160 && std::abs(r - b) < 24 && std::abs(g - b) < 24;
}

// The pixel columns where ink of a kind is, as [first, last]; first > last when none.
struct SInkSpan {
    int first = 1 << 20;
    int last = -1;
    int top = 1 << 20;
    int bottom = -1;
    int count = 0;
};

// A text field of the proportional font in a window, its text "n = 12345" with "12345"
// as the second run (blue, bold, 18 points) when styled.
class QelQtEditHelper : public CControlWindowTest {
protected:
    static constexpr const char* kText = "n = 12345";

    QelQtEditHelper()
    {
        field = new qel_CSimpleEditView(Root(), qel_CRect(10, 20, 150, 60), kText, Base(), 0, qel_FourChar("edit"),
                                        kEditMaxLength, 0);
        Redraw();
    }
    ~QelQtEditHelper() override { Root()->DeleteAllSubviews(); }

    static qel_CTextStyle Base() { return GetStandardFonts().GetProportionalStyle(); }
    static qel_CTextStyle Value()
    {
        qel_CTextStyle style = Base();
        style.SetSize(18);
        style.SetFace(kFaceBold);
        return style;
    }
    static QFontMetricsF Metrics(const qel_CTextStyle& style)
    {
        return QFontMetricsF(qel_qt_CImagePort::GetFont(qel_CDrawingStateSaver::TextStateFor(style, 1)));
    }

    qel_CEditViewHelper& Helper() { return field->GetHelper(); }

    void StyleValue()
    {
        Helper().SetSelection(4, 9);
        Helper().SetRunFont(Value().GetFontName(), Value().GetSize());
        Helper().SetRunFace(Value().GetFace(), BlueColor);
        Helper().SetSelection(0, 0);
        Redraw();
    }

    // Where the window shows ink that passes the test, inside the field.
    SInkSpan Ink(bool (*test)(const qel_CColor&)) const
    {
        SInkSpan span;
        for (int y = 20; y < 60; ++y) {
            for (int x = 10; x < 150; ++x) {
                if (test(At(x, y))) {
                    span.first = std::min(span.first, x);
                    span.last = std::max(span.last, x);
                    span.top = std::min(span.top, y);
                    span.bottom = std::max(span.bottom, y);
                    ++span.count;
                }
            }
        }
        return span;
    }

    // The x of the caret before character k: the prefix measured run by run.
    static double CaretX(int k)
    {
        const std::string text = kText;
        const int first = std::min(k, 4);
        double x = 10.0 + Metrics(Base()).horizontalAdvance(QString::fromStdString(text.substr(0, first)));
        if (k > 4) {
            x += Metrics(Value()).horizontalAdvance(QString::fromStdString(text.substr(4, static_cast<size_t>(k - 4))));
        }
        return x;
    }

    void Click(const qel_CPoint& point)
    {
        CScriptedMouse mouse({});
        Press(point, mWhen += 100);
        window.DispatchEvent(kEventMouseUp, Record(point, ++mWhen));
    }

    // Two clicks in quick succession at the point: the second is the double click.
    void DoubleClick(const qel_CPoint& point)
    {
        CScriptedMouse mouse({});
        Press(point, mWhen += 100);
        window.DispatchEvent(kEventMouseUp, Record(point, ++mWhen));
        Press(point, ++mWhen);
        window.DispatchEvent(kEventMouseUp, Record(point, ++mWhen));
    }

    qel_CSimpleEditView* field = nullptr;

private:
    qel_qt_CEditHelperFactory mFactory;
    qel_StInstalled<qel_MEditHelperFactory> mInstalledFactory{&mFactory};
    uint32_t mWhen = 0;
};

} // namespace

// A text of one run draws exactly what drawing its string in its font at the line's
// baseline draws.
TEST_F(QelQtEditHelper, OneRunTextDrawsAsAPlainString)
{
    qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 160, 100), 32);
    qel_CDeviceBitmapCanvas canvas(bitmap);
    qel_CGraphicsContext context(canvas);
    context.DrawRect(qel_CRect(0, 0, 160, 100), 2, ErasePenColors);
    qel_CPenColors ink;
    InitPenColors(ink, BlackColor, WhiteColor, kTransferOr);
    context.DrawString(kText, qel_CPoint(10, 20 + Metrics(Base()).ascent()), Base(),
                       qel_CTextAlignment(kAlignLeft, kAlignBaseline), 1, ink);

    int inked = 0;
    int differing = 0;
    for (int y = 20; y < 60; ++y) {
        for (int x = 10; x < 150; ++x) {
            inked += bitmap.GetPort().GetPixel(x, y) == WhiteColor ? 0 : 1;
            differing += bitmap.GetPort().GetPixel(x, y) == At(x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Ink(IsBlue).count, 0);
}

// The blue bold run shows blue from where the layout puts it, in its larger size, and the
// first run stays black; nothing blue left of the value.
TEST_F(QelQtEditHelper, EachRunDrawsInItsOwnFontAndColour)
{
    const SInkSpan plainGrey = Ink(IsGreyInk);
    StyleValue();
    const SInkSpan blue = Ink(IsBlue);
    const SInkSpan grey = Ink(IsGreyInk);
    ASSERT_GT(blue.count, 40);
    EXPECT_GE(blue.first, std::floor(CaretX(4)) - 1);
    EXPECT_LE(blue.last, std::ceil(CaretX(9)) + 1);
    EXPECT_GT(blue.last, plainGrey.last + 10); // wider than the plain value was
    // The black run is "n =" alone now, all of it left of the value.
    ASSERT_GT(grey.count, 10);
    EXPECT_LT(grey.last, blue.first);
    EXPECT_GT(blue.bottom - blue.top, grey.bottom - grey.top + 3);
    EXPECT_GT(Helper().GetLineHeight(0), Metrics(Base()).height() + 3);
}

// Clicks land on the character under the mouse in both runs: just right of a caret
// position the caret goes there (the runs are 4 and 5 characters; the plain font would put
// the value's characters far left of where they show).
TEST_F(QelQtEditHelper, ClicksPlaceTheCaretByTheRunsWidths)
{
    StyleValue();
    struct SRow {
        const char* name;
        int offset;
    };
    // Inside the first run, the run boundary, inside the value, its last character, past
    // the end.
    const std::vector<SRow> rows = {{"in n", 1}, {"boundary", 4}, {"inside value", 6}, {"last char", 8}, {"end", 9}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Click(qel_CPoint(CaretX(row.offset) + 1.5, 35));
        int32_t start = -1;
        int32_t end = -1;
        Helper().GetSelection(start, end);
        EXPECT_EQ(start, row.offset);
        EXPECT_EQ(end, row.offset);
        EXPECT_NEAR(Helper().PointAtOffset(row.offset).x, CaretX(row.offset), 1.0);
    }
}

// A double click selects the word under the point, whichever run it is in: the name, the
// sign, the spaces, the styled number, and the last word for a click past the end.
TEST_F(QelQtEditHelper, DoubleClickSelectsTheWordUnderThePoint)
{
    StyleValue();
    struct SRow {
        const char* name;
        double x;
        int32_t start, end;
    };
    const std::vector<SRow> rows = {
        {"the name", CaretX(0) + 1.5, 0, 1},  {"a space", CaretX(1) + 1.0, 1, 2},
        {"the sign", CaretX(2) + 1.5, 2, 3},  {"the number's first digit", CaretX(4) + 1.5, 4, 9},
        {"inside the number", CaretX(7) + 1.5, 4, 9}, {"past the end", CaretX(9) + 20, 4, 9},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        DoubleClick(qel_CPoint(row.x, 35));
        int32_t start = -1;
        int32_t end = -1;
        Helper().GetSelection(start, end);
        EXPECT_EQ(start, row.start);
        EXPECT_EQ(end, row.end);
    }
    // A single click afterwards places the caret again.
    Click(qel_CPoint(CaretX(6) + 1.5, 35));
    int32_t start = -1;
    int32_t end = -1;
    Helper().GetSelection(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 6);
}

// Typing at the end of the value takes the value's style; a new text is one plain run.
TEST_F(QelQtEditHelper, EditsKeepTheRunsAndNewTextIsPlain)
{
    StyleValue();
    const SInkSpan before = Ink(IsBlue);
    Helper().SetSelection(9, 9);
    Helper().TypeChar(U'7');
    Helper().SetSelection(0, 1);
    Helper().TypeChar(U'm');
    Redraw();
    EXPECT_EQ(std::string(Helper().GetText()), "m = 123457");
    const SInkSpan after = Ink(IsBlue);
    EXPECT_GT(after.last, before.last + Metrics(Value()).horizontalAdvance(QStringLiteral("7")) - 2);
    EXPECT_LT(Ink(IsGreyInk).last, after.first);

    Helper().SetText("n = 1");
    Redraw();
    EXPECT_EQ(Ink(IsBlue).count, 0);
    EXPECT_NEAR(Helper().GetLineHeight(0), Metrics(Base()).height(), 1.0);
}

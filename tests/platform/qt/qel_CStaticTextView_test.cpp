#include "qel_CStaticTextView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CMFSTextMeasurer.h"
#include "qel_CPen.h"
#include "qel_CStdFonts.h"
#include "qel_ExpectThrow.h"
#include "qel_StandardColors.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class QelStaticTextView : public CControlWindowTest {
protected:
    QelStaticTextView()
    {
        qel_CPenColors pen;
        InitPenColors(pen, BlackColor, qel_CColor::From8Bit(255, 255, 200), kTransferCopy);
        text = new qel_CStaticTextView(Root(), qel_CRect(10, 10, 110, 40), "Mean", GetStandardFonts().GetProportionalStyle(),
                                       qel_FourChar("stxt"), qel_CTextAlignment(kAlignLeft, kAlignTop), pen);
        Redraw();
    }

    qel_CStaticTextView* text = nullptr;
};

bool IsDark(const qel_CColor& c)
{
    return c.red < 0x8000 && c.green < 0x8000 && c.blue < 0x8000;
}

} // namespace

// Border width 1 and margin 2: the text wraps from (4, 3) to (width - 4, height - 4).
TEST_F(QelStaticTextView, LaysTheTextInsideBorderAndMargin)
{
    EXPECT_EQ(Text(text->GetTextRect()), "0 0 100 30");
    text->SetBorderWidth(1);
    text->SetMargin(2);
    EXPECT_EQ(Text(text->GetTextRect()), "4 3 96 26");
    text->SetSize(qel_CPoint(80, 50));
    EXPECT_EQ(Text(text->GetTextRect()), "4 3 76 46");
}

// With fit height the view is as high as its text, twice as high with a second line.
TEST_F(QelStaticTextView, FollowsTheTextsHeight)
{
    text->SetFitHeight(true);
    text->SetText("Mean");
    const double oneLine = text->GetSize().y;
    EXPECT_EQ(oneLine, text->GetTextSize().y);
    text->SetText("Mean\rMedian");
    EXPECT_EQ(text->GetSize().y, 2 * oneLine);
    EXPECT_EQ(text->GetSize().x, 100);
}

// The text is drawn, and with a margin the inside is filled with the text's background.
TEST_F(QelStaticTextView, DrawsTheTextOnItsBackground)
{
    bool ink = false;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x)
            ink = ink || IsDark(At(x, y));
    EXPECT_TRUE(ink);
    text->SetMargin(2);
    Redraw();
    EXPECT_EQ(At(105, 35), qel_CColor::From8Bit(255, 255, 200));
}

// Laid out as styled math text: one line for a short text at the view's width, more lines
// within a narrow width for a long text and one line again at a wide one, and a clear error while the
// styled text layer has installed no measurer.
TEST_F(QelStaticTextView, MeasuresItsTextAsStyledText)
{
    QEL_EXPECT_THROW_MSG(text->GetStyledTextSize(), std::logic_error,
                         "no styled text measurer: the styled text layer's measurer is not installed");

    const qel_CMFSTextMeasurer measurer;
    const qel_StInstalled<qel_MStyledTextMeasurer> installed(&measurer);
    const qel_CPoint one = text->GetStyledTextSize();
    EXPECT_GT(one.x, 10);
    EXPECT_LE(one.x, 100);
    EXPECT_GT(one.y, 8);

    text->SetText("The mean of the sample is shown beside its interval");
    const qel_CPoint narrow = text->MeasureAsStyledText(60);
    EXPECT_LE(narrow.x, 60);
    EXPECT_GE(narrow.y, 3 * one.y);
    const qel_CPoint wide = text->MeasureAsStyledText(2000);
    EXPECT_EQ(wide.y, one.y);
}

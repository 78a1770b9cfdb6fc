#include "qel_CGroupBoxView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CStdColors.h"
#include "qel_StandardColors.h"

#include <gtest/gtest.h>

namespace {

class QelGroupBoxView : public CControlWindowTest {
protected:
    QelGroupBoxView()
    {
        box = new qel_CGroupBoxView(Root(), qel_CRect(10, 10, 150, 90), qel_FourChar("grp "));
        Redraw();
    }

    qel_CColor Dark() const { return GetColorScheme().GetEntry(11); }

    qel_CGroupBoxView* box = nullptr;
};

} // namespace

// Without a title the etched frame runs along the very top of the bounds: a dark outer
// line, a light top-left and a silver bottom-right line inside it, the fill within.
TEST_F(QelGroupBoxView, FramesItsBoundsWithoutATitle)
{
    EXPECT_EQ(box->GetFrameRect().top, 0);
    EXPECT_TRUE(box->GetTitleRect().IsEmpty());
    EXPECT_EQ(At(80, 10), Dark());
    EXPECT_EQ(At(80, 11), WhiteColor);
    EXPECT_EQ(At(10, 50), Dark());
    EXPECT_EQ(At(149, 50), Dark());
    EXPECT_EQ(At(80, 89), Dark());
    EXPECT_EQ(At(148, 50), GetColorScheme().GetEntry(12));
    EXPECT_EQ(At(80, 88), GetColorScheme().GetEntry(12));
    EXPECT_EQ(At(80, 50), GetSchemeColor2(GetColorScheme()));
}

// With a title the top line comes down to the middle of the title and the title's tab
// hides it behind the text; without the frame nothing dark is drawn.
TEST_F(QelGroupBoxView, RunsTheTopLineThroughTheTitle)
{
    box->SetTitle("Options");
    box->SetFillColor(qel_CColor::From8Bit(230, 230, 250));
    Redraw();
    const qel_CRect frame = box->GetFrameRect();
    const qel_CRect tab = box->GetTitleRect();
    EXPECT_GT(frame.top, 3);
    const int lineY = int(10 + frame.top);
    EXPECT_EQ(At(15, lineY), Dark());
    EXPECT_EQ(At(145, lineY), Dark());
    // The tab is centred and the line does not run through it.
    EXPECT_NEAR((tab.left + tab.right) / 2, 70, 0.5);
    EXPECT_NE(At(int(10 + tab.left + 2), lineY), Dark());
    EXPECT_EQ(At(int(10 + tab.left), int(10 + tab.top + 2)), Dark());

    box->SetFrameShown(false);
    Redraw();
    EXPECT_NE(At(15, lineY), Dark());
    EXPECT_EQ(At(15, lineY), qel_CColor::From8Bit(230, 230, 250));
}

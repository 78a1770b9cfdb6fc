#include "CVelmoraView.h"

#include "CQuarloAppFixture.h"
#include "qel_UClock.h"
#include "qel_UServices.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class CFakeClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return mNow; }
    double mNow = 5000;
};

// The page of a 400 by 300 document window with a text box at (800, 800), scrolled by the tracker's points near the
// visible part's edges with the clock driven by the test.
class CVelmoraViewAutoScrollTest : public CQuarloAppFixture {
protected:
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        CChildFrame* frame = mApp->GetMainFrame().GetActiveChild();
        frame->showNormal();
        frame->resize(400, 300);
        // A text box far down and right gives the page room to scroll.
        ASSERT_TRUE(Content().CreateComponent(qel_FourChar("text"), 800, 800));
        QApplication::processEvents();
        View().UpdateScrollSizes();
    }
    CVelmoraView& View() const { return mApp->GetMainFrame().GetActiveChild()->GetView(); }
    // Offers a point at the visible part's (x, y) after ms.
    bool At(double ms, double x, double y)
    {
        mClock.mNow += ms;
        const double left = View().horizontalScrollBar()->value();
        const double top = View().verticalScrollBar()->value();
        return Page().AutoScroll(qel_CPoint(left + x, top + y));
    }

    CFakeClock mClock;
    qel_StInstalled<qel_MClock> mInstalled{&mClock};
};

TEST_F(CVelmoraViewAutoScrollTest, ScrollsALineAfterTheWaitThenRepeats)
{
    QScrollBar& vertical = *View().verticalScrollBar();
    QScrollBar& horizontal = *View().horizontalScrollBar();
    ASSERT_GT(vertical.maximum(), 45);
    const double bottom = View().viewport()->height() - 3;
    EXPECT_TRUE(At(0, 100, bottom));
    EXPECT_TRUE(At(650, 100, bottom));
    EXPECT_EQ(vertical.value(), 0);
    EXPECT_TRUE(At(1, 100, bottom));
    EXPECT_EQ(vertical.value(), CVelmoraView::kLineStep);
    EXPECT_TRUE(At(76, 100, bottom));
    EXPECT_EQ(vertical.value(), 2 * CVelmoraView::kLineStep);
    EXPECT_EQ(horizontal.value(), 0);
    // Into the bottom-right corner: a new wait, then both ways at once.
    const double right = View().viewport()->width() - 3;
    EXPECT_TRUE(At(100, right, bottom));
    EXPECT_TRUE(At(651, right, bottom));
    EXPECT_EQ(vertical.value(), 3 * CVelmoraView::kLineStep);
    EXPECT_EQ(horizontal.value(), CVelmoraView::kLineStep);
}

TEST_F(CVelmoraViewAutoScrollTest, DoesNotScrollPastTheTopOrFromTheMiddle)
{
    EXPECT_FALSE(At(0, 100, 3)) << "nothing above the top to scroll to";
    EXPECT_FALSE(At(1000, 100, 3));
    EXPECT_FALSE(At(1000, 100, 100));
    EXPECT_EQ(View().verticalScrollBar()->value(), 0);
    EXPECT_EQ(View().horizontalScrollBar()->value(), 0);
}

} // namespace

#include "qel_CScroller.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CViewContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

// Content 40 high in a view 10 high: a red band at local rows 10 to 12.
class CBandView : public qel_CView, public qel_MScrollable {
public:
    CBandView(qel_CSuperView* super, const qel_CRect& frame) : qel_CView(super, frame, qel_FourChar("band"))
    {
        SetPreferredSize(qel_CPoint(frame.GetWidth(), 40));
    }
    void Draw(qel_CCanvas& canvas) override
    {
        qel_CViewContext context(canvas, *this);
        qel_CPenColors pen;
        InitPenColors(pen, kRed, WhiteColor, kTransferCopy);
        context.DrawRect(qel_CRect(0, 10, 4, 12), 2, pen);
    }
    void WillScroll() override { ++willScroll; }
    void DidScroll(qel_CView&, const qel_CPoint& delta) override { lastDelta = delta; }

    int willScroll = 0;
    qel_CPoint lastDelta;
};

class QelScroller : public ::testing::Test {
protected:
    QelScroller()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 20, 20)));
        view = new CBandView(window.GetFrameView(), qel_CRect(2, 3, 6, 13));
        scroller.AttachView(view, 3);
        window.UpdateNow();
    }

    std::string Rows() { return Picture(window.Port(), 2, 3, 3, 13); }

    CTestWindow window{20, 20};
    CBandView* view = nullptr;
    qel_CScroller scroller{std::make_unique<qel_CFixedScrollInfo>(kScrollHorizontal, 1),
                           std::make_unique<qel_CFixedScrollInfo>(kScrollVertical, 2)};
};

std::string Column(std::initializer_list<int> redRows)
{
    std::string text(20, '.');
    for (int i = 0; i < 10; ++i) {
        text[2 * i + 1] = '\n';
    }
    for (const int row : redRows) {
        text[2 * row] = 'r';
    }
    return text;
}

} // namespace

// The scroll keys, seen in the backing store: Page Down by a page less a line, End to the
// last page, Home back to the start; other keys are not the scroller's.
TEST_F(QelScroller, ScrollsTheViewsByTheScrollKeys)
{
    EXPECT_EQ(Rows(), Column({}));
    const auto key = [](uint8_t code) { return qel_CKeyEvent(kEventVirtualKeyDown, KeyRecord(code, 0), nullptr); };
    EXPECT_TRUE(scroller.HandleScrollKey(key(kKeyPageDown)));
    EXPECT_EQ(scroller.GetPosition(kScrollVertical), 8);
    EXPECT_EQ(Rows(), Column({2, 3}));
    EXPECT_EQ(view->willScroll, 1);
    EXPECT_EQ(view->lastDelta.y, 8);
    EXPECT_TRUE(scroller.HandleScrollKey(key(kKeyEnd)));
    EXPECT_EQ(scroller.GetPosition(kScrollVertical), 30);
    EXPECT_EQ(Rows(), Column({}));
    EXPECT_TRUE(scroller.HandleScrollKey(key(kKeyPageUp)));
    EXPECT_EQ(scroller.GetPosition(kScrollVertical), 22);
    scroller.ScrollTo(qel_CPoint(0, 5));
    EXPECT_EQ(Rows(), Column({5, 6}));
    EXPECT_TRUE(scroller.HandleScrollKey(key(kKeyHome)));
    EXPECT_EQ(Rows(), Column({}));
    EXPECT_EQ(scroller.GetPosition(kScrollVertical), 0);
    // At the top already: still the scroller's key.
    EXPECT_TRUE(scroller.HandleScrollKey(key(kKeyHome)));
    EXPECT_FALSE(scroller.HandleScrollKey(key(kKeyLeftArrow)));
    qel_CScroller horizontalOnly(std::make_unique<qel_CFixedScrollInfo>(kScrollHorizontal, 1), nullptr);
    EXPECT_FALSE(horizontalOnly.HandleScrollKey(key(kKeyPageDown)));
}

// Clamped amounts for content 1000 long in a view 300 long: scrolling to and by, showing a
// range, and pinning after the content shrank under a scrolled view.
TEST(QelScrollInfo, ComputesClampedAmounts)
{
    qel_CView view(nullptr, qel_CRect(0, 0, 50, 300), 0);
    view.SetPreferredSize(qel_CPoint(50, 1000));
    qel_CFixedScrollInfo info(kScrollVertical, 12);
    EXPECT_EQ(info.ScrollBy(10), 0);
    info.AddView(&view);
    EXPECT_EQ(info.ScrollTo(900), 700);
    EXPECT_EQ(info.ScrollBy(-50), 0);
    EXPECT_EQ(info.GetPageStep(kScrollForward), 288);
    EXPECT_EQ(info.ScrollToShow(350, 400), 100);
    info.ScrollViewsBy(100);
    EXPECT_EQ(info.GetPosition(), 100);
    EXPECT_EQ(info.ScrollToShow(50, 80), -50);
    EXPECT_EQ(info.ScrollToShow(120, 380), 0);
    info.ScrollViewsBy(700);
    EXPECT_EQ(info.GetPosition(), 700);
    info.ScrollView(view, 100);
    view.SetPreferredSize(qel_CPoint(50, 500));
    EXPECT_EQ(info.Pin(850), 800);
    EXPECT_EQ(info.Pin(100), 100);
    info.RemoveView(&view);
    EXPECT_EQ(info.GetPosition(), 0);
    EXPECT_EQ(info.GetFirstView(), nullptr);
}

TEST_F(QelScroller, ScrollsEachViewOnceAndSkipsHiddenViews)
{
    // The view is on both axes: a diagonal scroll moves it once, by both, truncated.
    view->SetPreferredSize(qel_CPoint(40, 40));
    scroller.ScrollBy(qel_CPoint(2.7, 5));
    EXPECT_EQ(scroller.GetPositions().x, 2);
    EXPECT_EQ(scroller.GetPositions().y, 5);
    EXPECT_EQ(view->willScroll, 1);
    scroller.ScrollBy(qel_CPoint(-2.7, 0));
    EXPECT_EQ(scroller.GetPositions().x, 0);
    view->SetShown(false);
    scroller.ScrollBy(qel_CPoint(0, 5));
    EXPECT_EQ(scroller.GetPositions().y, 5);
    // A view shown again scrolls again; one outside both lists is not touched.
    view->SetShown(true);
    scroller.ScrollToShow(qel_CRect(0, 30, 2, 40), view);
    EXPECT_EQ(scroller.GetPositions().y, 30);
    qel_CView other(nullptr, qel_CRect(0, 0, 5, 5), 0);
    scroller.ScrollToShow(qel_CRect(0, 0, 2, 2), &other);
    EXPECT_EQ(scroller.GetPositions().y, 30);
}

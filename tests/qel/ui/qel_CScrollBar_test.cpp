#include "qel_CScrollBar.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CIdleTaskList.h"
#include "qel_CSystemEvent.h"
#include "qel_CTask.h"
#include "qel_UClock.h"
#include "qel_UKeys.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A clock the test moves.
class CManualClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 1000.0;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

// Holds the button at each point in turn, each sample `stepMs` later on the clock; then
// releases at the last point.
class CTimedMouse : public qel_MMouseSource {
public:
    CTimedMouse(CManualClock& clock, std::vector<qel_CPoint> points, double stepMs)
        : mClock(clock), mPoints(std::move(points)), mStepMs(stepMs)
    {
    }
    bool StillDown() override
    {
        if (mNext >= mPoints.size())
            return false;
        mClock.now += mStepMs;
        mWhere = mPoints[mNext++];
        return true;
    }
    qel_CPoint GetMouseInWindow(const qel_CHostWindow&) override { return mWhere; }
    bool WaitMouseMoved(const qel_CPoint&) override { return true; }

private:
    CManualClock& mClock;
    std::vector<qel_CPoint> mPoints;
    double mStepMs;
    size_t mNext = 0;
    qel_CPoint mWhere;
    qel_StInstalled<qel_MMouseSource> mInstalled{this};
};

// Records the scroll notifications of a bar.
class CScrollLog : public qel_MReceiver {
public:
    explicit CScrollLog(qel_CScrollBar& bar) { ListenTo(&bar, kNotifyScroll); }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        const auto& scroll = dynamic_cast<const qel_CScrollNotification&>(notification);
        parts.push_back(scroll.GetPart());
        values.push_back(scroll.GetValue());
        positions.push_back(scroll.GetPosition());
        axes.push_back(scroll.GetAxis());
    }

    std::vector<int32_t> parts;
    std::vector<int32_t> values;
    std::vector<double> positions;
    std::vector<int32_t> axes;
};

// Counts its steps: an idle task that must keep running while a bar is tracked.
class CCountingTask : public qel_CTask {
public:
    CCountingTask() : qel_CTask(0, false) {}
    void Step() override { ++steps; }
    int steps = 0;
};

std::string Text(const qel_CRect& r)
{
    return std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + "," + std::to_string(int(r.right)) + "," +
           std::to_string(int(r.bottom));
}

} // namespace

// Positions to values and back at both ends and in the middle of narrow, wide, negative
// and tiny ranges; outside the range; an empty and a reversed range; NaN.
TEST(QelScrollMapping, MapsPositionsToValuesAndBack)
{
    struct SRow {
        const char* name;
        double minimum;
        double maximum;
        double position;
        int32_t value;
    };
    const SRow rows[] = {
        {"start", 0, 100, 0, 0},
        {"end", 0, 100, 100, 32767},
        {"middle", 0, 100, 50, 16384},
        {"below", 0, 100, -5, 0},
        {"above", 0, 100, 105, 32767},
        {"wide start", 0, 1e12, 0, 0},
        {"wide middle", 0, 1e12, 5e11, 16384},
        {"wide end", 0, 1e12, 1e12, 32767},
        {"wide one step", 0, 1e12, 1e12 / 32767, 1},
        {"negative middle", -2e9, 2e9, 0, 16384},
        {"negative quarter", -2e9, 2e9, -1e9, 8192},
        {"offset", 1e9, 1e9 + 32767, 1e9 + 12345, 12345},
        {"tiny", 0, 1e-9, 0.25e-9, 8192},
        {"empty at", 5, 5, 5, 32767},
        {"empty below", 5, 5, 4, 32767},
        {"reversed", 10, 0, 5, 32767},
        {"nan", 0, 100, std::nan(""), 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_UScrollMapping::PositionToValue(row.position, row.minimum, row.maximum), row.value);
    }
    // Back: exact at both ends, one value step = range / 32767, within a rounding step in
    // the middle.
    struct SBack {
        const char* name;
        double minimum;
        double maximum;
        int32_t value;
        double position;
    };
    const SBack back[] = {
        {"start", 0, 1e12, 0, 0},
        {"end", 0, 1e12, 32767, 1e12},
        {"one step", 0, 32767, 1, 1},
        {"middle", -2e9, 2e9, 16384, -2e9 + 16384 * (4e9 / 32767)},
        {"offset end", 1e9, 1e9 + 10, 32767, 1e9 + 10},
        {"empty", 5, 5, 123, 5},
    };
    for (const SBack& row : back) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(qel_UScrollMapping::ValueToPosition(row.value, row.minimum, row.maximum), row.position);
    }
    // A round trip moves a position by at most half a value step.
    for (double p = -2e9; p <= 2e9; p += 1.37e8) {
        const double step = 4e9 / 32767;
        const double again = qel_UScrollMapping::ValueToPosition(qel_UScrollMapping::PositionToValue(p, -2e9, 2e9), -2e9, 2e9);
        EXPECT_LE(std::fabs(again - p), step / 2 + 1e-3) << p;
    }
}

// The thumb: the page's share of 32767; the whole bar for a page as large as the range or
// an empty range.
TEST(QelScrollMapping, SizesTheThumbByThePage)
{
    EXPECT_EQ(qel_UScrollMapping::ThumbSize(25, 0, 100), 8192);
    EXPECT_EQ(qel_UScrollMapping::ThumbSize(100, 0, 100), 32767);
    EXPECT_EQ(qel_UScrollMapping::ThumbSize(150, 0, 100), 32767);
    EXPECT_EQ(qel_UScrollMapping::ThumbSize(1, 5, 5), 32767);
    EXPECT_EQ(qel_UScrollMapping::ThumbSize(0, 0, 100), 0);
    EXPECT_EQ(qel_UScrollMapping::ThumbSize(1e3, 0, 1e12), 0);
}

namespace {

class QelScrollBar : public ::testing::Test {
protected:
    QelScrollBar()
    {
        window.position = qel_CPoint(0, 0);
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 60, 120)));
        bar = new qel_CScrollBar(window.GetFrameView(), qel_CRect(40, 0, 51, 100), qel_FourChar("vbar"),
                                 kScrollVertical, true);
        window.UpdateNow();
    }

    qel_CMouseEvent DownAt(double x, double y)
    {
        return qel_CMouseEvent(kEventMouseDown, MouseRecord(int16_t(x), int16_t(y)), &window, 1);
    }

    CTestWindow window{60, 120};
    qel_CScrollBar* bar = nullptr;
    CManualClock clock;
};

} // namespace

TEST_F(QelScrollBar, WidensItsRangeToTakeThePositionAndPage)
{
    bar->SetRange(10, 100, 5, 20);
    EXPECT_EQ(bar->GetMinimum(), 5);
    EXPECT_EQ(bar->GetMaximum(), 100);
    EXPECT_EQ(bar->GetValue(), 0);

    bar->SetRange(0, 100, 90, 20);
    EXPECT_EQ(bar->GetMaximum(), 110);
    EXPECT_EQ(bar->GetValue(), qel_UScrollMapping::PositionToValue(90, 0, 110));
    EXPECT_NEAR(bar->GetPosition(), 90, 110.0 / 32767);

    // A new range keeps the position.
    bar->SetMinMax(0, 1000);
    EXPECT_NEAR(bar->GetPosition(), 90, 1000.0 / 32767);

    // An empty range: the thumb fills the bar and the value can only be 0.
    bar->SetRange(0, 0, 0, 0);
    EXPECT_EQ(bar->GetThumbSize(), 32767);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_TRUE(bar->GetThumbRect().IsEmpty());
}

TEST_F(QelScrollBar, TellsItsPartsApart)
{
    // Range 0..400 with a page of 100: the thumb is a quarter of the 78-pixel track.
    bar->SetRange(0, 400, 0, 100);
    EXPECT_EQ(Text(bar->GetThumbRect()), "0,11,11,31");
    struct SRow {
        const char* name;
        double y;
        int32_t part;
    };
    // Each part and the edges between them; a point outside the bar.
    const SRow rows[] = {
        {"up arrow", 0, kScrollPartLineBack},  {"up arrow end", 10.5, kScrollPartLineBack},
        {"thumb", 11, kScrollPartThumb},       {"thumb end", 30.9, kScrollPartThumb},
        {"page down", 31, kScrollPartPageForward}, {"page down end", 88.9, kScrollPartPageForward},
        {"down arrow", 89, kScrollPartLineForward}, {"outside", 100, kScrollPartNone},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bar->FindPart(qel_CPoint(5, row.y)), row.part);
    }
    bar->SetScrollPosition(300);
    EXPECT_EQ(bar->GetValue(), bar->GetMaxValue());
    EXPECT_EQ(Text(bar->GetThumbRect()), "0,69,11,89");
    EXPECT_EQ(bar->FindPart(qel_CPoint(5, 40)), kScrollPartPageBack);

    // Too short a bar has no parts.
    bar->SetSize(qel_CPoint(11, 32));
    EXPECT_FALSE(bar->HasParts());
    EXPECT_EQ(bar->FindPart(qel_CPoint(5, 5)), kScrollPartNone);
}

// A press on an arrow scrolls at once, repeats after the delay while held in the arrow,
// and stops repeating when the mouse leaves it; idle tasks run meanwhile.
TEST_F(QelScrollBar, RepeatsAnArrowWhileHeldInIt)
{
    bar->SetRange(0, 400, 100, 100);
    CScrollLog log(*bar);
    CCountingTask task;
    qel_CIdleTaskList::Instance().AddTask(&task);
    // Samples 100 ms apart at the down arrow: 100, 200 (before the delay), 300 (first
    // repeat), 400, 500, then two samples outside the arrow.
    const qel_CPoint inArrow(45, 95);
    const qel_CPoint outside(45, 50);
    CTimedMouse mouse(clock, {inArrow, inArrow, inArrow, inArrow, inArrow, outside, outside}, 100);
    EXPECT_TRUE(bar->HandleMouseDown(DownAt(45, 95)));
    qel_CIdleTaskList::Instance().RemoveTask(&task);

    EXPECT_EQ(log.parts, (std::vector<int32_t>(4, kScrollPartLineForward)));
    EXPECT_EQ(log.axes, (std::vector<int32_t>(4, kScrollVertical)));
    EXPECT_GT(task.steps, 0);
}

// Dragging the thumb reports the values and positions it passes; with no scroller the bar
// follows the thumb itself.
TEST_F(QelScrollBar, DragsTheThumb)
{
    bar->SetRange(0, 400, 0, 100);
    CScrollLog log(*bar);
    // Grab the thumb 5 pixels below its top and move it to the bottom of the track and
    // beyond.
    CTimedMouse mouse(clock, {qel_CPoint(45, 16), qel_CPoint(45, 45), qel_CPoint(45, 200)}, 10);
    EXPECT_TRUE(bar->HandleMouseDown(DownAt(45, 16)));
    ASSERT_EQ(log.parts.size(), 2u);
    EXPECT_EQ(log.parts[0], kScrollPartThumb);
    // (45 - 5 - 11) of a 58-pixel travel: half way.
    EXPECT_EQ(log.values[0], 12288);
    EXPECT_NEAR(log.positions[0], 150, 0.02);
    EXPECT_EQ(log.values[1], bar->GetMaxValue());
    EXPECT_NEAR(log.positions[1], 300, 0.02);
    EXPECT_EQ(bar->GetValue(), bar->GetMaxValue());
}

TEST_F(QelScrollBar, IgnoresClicksWhenDisabledAndReportsResizing)
{
    bar->SetRange(0, 400, 0, 100);
    CScrollLog log(*bar);
    bar->Disable();
    CTimedMouse mouse(clock, {qel_CPoint(45, 95)}, 10);
    EXPECT_FALSE(bar->HandleMouseDown(DownAt(45, 95)));
    EXPECT_TRUE(log.parts.empty());

    bar->SetSize(qel_CPoint(11, 80));
    EXPECT_EQ(log.parts, (std::vector<int32_t>{kScrollPartResized}));
    EXPECT_EQ(log.values, (std::vector<int32_t>{0}));
}

namespace {

// Content 400 high in a view 100 high, scrolled by a scroller with a vertical bar.
class CContentView : public qel_CView, public qel_MScrollable {
public:
    CContentView(qel_CSuperView* super, const qel_CRect& frame) : qel_CView(super, frame, qel_FourChar("cont"))
    {
        SetPreferredSize(qel_CPoint(frame.GetWidth(), 400));
    }
};

class QelScrollBarScroller : public QelScrollBar {
protected:
    QelScrollBarScroller()
    {
        content = new CContentView(window.GetFrameView(), qel_CRect(0, 0, 40, 100));
        scroller.AttachView(content, 2);
        scroller.SetVerticalBar(bar);
    }

    double Position() const { return scroller.GetVertical()->GetPosition(); }

    CContentView* content = nullptr;
    qel_CScrollBarScroller scroller{nullptr, std::make_unique<qel_CFixedScrollInfo>(kScrollVertical, 10)};
};

} // namespace

TEST_F(QelScrollBarScroller, SynchronisesTheBarWithItsInfo)
{
    EXPECT_EQ(bar->GetMinimum(), 0);
    EXPECT_EQ(bar->GetMaximum(), 400);
    EXPECT_EQ(bar->GetPageSize(), 100);
    EXPECT_EQ(bar->GetValue(), 0);
    scroller.ScrollBy(qel_CPoint(0, 150));
    EXPECT_EQ(Position(), 150);
    EXPECT_EQ(bar->GetValue(), qel_UScrollMapping::PositionToValue(150, 0, 400));
    // A changed range reaches the bar.
    content->SetPreferredSize(qel_CPoint(40, 800));
    scroller.GetVertical()->NotifyScrollChanged();
    EXPECT_EQ(bar->GetMaximum(), 800);
}

// Each part scrolls by its step: a line, a page (the visible extent minus a line), the
// thumb to its position.
TEST_F(QelScrollBarScroller, ScrollsByTheBarsParts)
{
    struct SRow {
        const char* name;
        int32_t part;
        double from;
        double to;
    };
    const SRow rows[] = {
        {"line forward", kScrollPartLineForward, 100, 110},
        {"line back", kScrollPartLineBack, 100, 90},
        {"page forward", kScrollPartPageForward, 100, 190},
        {"page back", kScrollPartPageBack, 100, 10},
        {"line back at the start", kScrollPartLineBack, 0, 0},
        {"page forward near the end", kScrollPartPageForward, 250, 300},
        {"unknown part", 99, 100, 100},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        scroller.ScrollTo(qel_CPoint(0, row.from));
        bar->Scrolled(row.part, bar->GetValue());
        EXPECT_EQ(Position(), row.to);
    }
    scroller.ScrollTo(qel_CPoint(0, 0));
    bar->Scrolled(kScrollPartThumb, qel_UScrollMapping::PositionToValue(200, 0, 400));
    EXPECT_NEAR(Position(), 200, 0.02);
}

// A click in the page-down area of the bar moves the content by a page.
TEST_F(QelScrollBarScroller, PagesOnAClickInTheTrack)
{
    CTimedMouse mouse(clock, {qel_CPoint(45, 60)}, 10);
    EXPECT_TRUE(bar->HandleMouseDown(DownAt(45, 60)));
    EXPECT_EQ(Position(), 90);
    EXPECT_EQ(bar->GetValue(), qel_UScrollMapping::PositionToValue(90, 0, 400));
}

// Enlarging a view scrolled to the end brings the end back to the bottom edge; when all
// of the content fits, back to the start.
TEST_F(QelScrollBarScroller, KeepsTheEndAtTheEdgeWhenTheBarGrows)
{
    scroller.ScrollTo(qel_CPoint(0, 300));
    content->SetSize(qel_CPoint(40, 150));
    bar->SetSize(qel_CPoint(11, 150));
    EXPECT_EQ(Position(), 250);
    EXPECT_EQ(bar->GetPageSize(), 150);

    content->SetSize(qel_CPoint(40, 500));
    bar->SetSize(qel_CPoint(11, 110));
    EXPECT_EQ(Position(), 0);
}

TEST_F(QelScrollBarScroller, LeavesScrollKeysAloneWhenEverythingShows)
{
    const qel_CVirtualKeyEvent pageDown(kEventVirtualKeyDown, KeyRecord(kKeyPageDown, 0), &window);
    EXPECT_TRUE(scroller.HandleScrollKey(pageDown));
    EXPECT_EQ(Position(), 90);
    content->SetPreferredSize(qel_CPoint(40, 50));
    EXPECT_FALSE(scroller.HandleScrollKey(pageDown));
}

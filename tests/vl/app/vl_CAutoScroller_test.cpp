/*
 * Drives the auto scroller with a clock that moves only when told and a target that notes its
 * scrolls, so the timing is checked to the millisecond. A point in an edge zone starts a wait;
 * later calls in that zone scroll once more than 650 ms have passed, then repeat after more than
 * 75 ms. The scroller keeps its state between calls, so the calls of a test build on one another.
 */
#include "vl_CAutoScroller.h"

#include "qel_UClock.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CFakeClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return mNow; }
    double mNow = 1000;
};

// A 200 by 100 visible area at (0, 0) that records its line scrolls ("h+", "v-" ...) and
// can refuse a direction.
class CFakeTarget : public vl_MScrollTarget {
public:
    qel_CRect GetClientRect() const override { return qel_CRect(0, 0, 200, 100); }
    // Refuses the whole step if either requested direction is blocked. With perform false it only
    // answers whether the step is possible and records nothing.
    bool Scroll(EStep horizontal, EStep vertical, bool perform) override
    {
        if ((horizontal != kNone && !mHorizontal) || (vertical != kNone && !mVertical))
            return false;
        if (perform) {
            std::string step;
            if (horizontal != kNone)
                step += horizontal == kLineUp ? "h-" : "h+";
            if (vertical != kNone)
                step += vertical == kLineUp ? "v-" : "v+";
            mSteps.push_back(step);
        }
        return true;
    }
    bool mHorizontal = true;
    bool mVertical = true;
    std::vector<std::string> mSteps;
};

class VlAutoScroller : public testing::Test {
protected:
    // Moves the clock on by ms and offers the point.
    bool At(double ms, double x, double y)
    {
        // Here ms counts from the previous call, not from the start of the test.
        mClock.mNow += ms;
        return mScroller.AutoScroll(mTarget, qel_CPoint(x, y));
    }

    CFakeClock mClock;
    qel_StInstalled<qel_MClock> mInstalled{&mClock};
    CFakeTarget mTarget;
    vl_CAutoScroller mScroller;
};

// Zones of the 200 by 100 area: each edge and corner, both sides of every inner edge, the
// outside, and fractions truncated toward zero.
TEST_F(VlAutoScroller, FindsTheZoneOfAPoint)
{
    struct SRow {
        const char* name;
        double x;
        double y;
        // High byte vertical, low byte horizontal: 00 is top or left, 01 bottom or right, FF
        // neither. Zones are 11 pixels deep: x 0 to 10 and 189 to 199.
        uint16_t code;
    };
    const qel_CRect client(0, 0, 200, 100);
    const std::vector<SRow> rows{
        {"centre", 100, 50, 0xFFFF},
        {"left edge", 0, 50, 0xFF00},
        {"last left zone pixel", 10, 50, 0xFF00},
        {"first inner pixel", 11, 50, 0xFFFF},
        {"last inner pixel at right", 188, 50, 0xFFFF},
        {"on the inner right edge", 189, 50, 0xFF01},
        {"top", 100, 0, 0x00FF},
        {"bottom", 100, 89, 0x01FF},
        {"bottom right corner", 195, 95, 0x0101},
        {"top left corner", 3, 3, 0x0000},
        {"outside right", 200, 50, 0xFFFF},
        {"outside above", 100, -1, 0xFFFF},
        {"fraction truncated", 188.9, 50, 0xFFFF},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_CAutoScroller::ZoneCode(client, static_cast<int32_t>(row.x), static_cast<int32_t>(row.y)),
                  row.code);
        // A new scroller for each row, so no wait carries over. It gets the untruncated point:
        // 188.9 must become 188, as rounding to 189 would land in the right zone.
        mScroller = vl_CAutoScroller();
        EXPECT_EQ(mScroller.AutoScroll(mTarget, qel_CPoint(row.x, row.y)), row.code != 0xFFFF);
    }
}

TEST_F(VlAutoScroller, WaitsThenRepeatsWhileInAZone)
{
    EXPECT_TRUE(At(0, 100, 95));
    EXPECT_TRUE(At(650, 100, 95));
    EXPECT_TRUE(mTarget.mSteps.empty()) << "scrolled before the wait was over";
    EXPECT_TRUE(At(1, 100, 95));
    EXPECT_EQ(mTarget.mSteps, std::vector<std::string>({"v+"}));
    EXPECT_TRUE(At(75, 100, 96));
    EXPECT_EQ(mTarget.mSteps.size(), 1U) << "repeated before 75 ms had passed";
    // Now 76 ms after the last scroll; moving from y 95 to 96 stays in the zone and restarts
    // nothing.
    EXPECT_TRUE(At(1, 100, 96));
    EXPECT_TRUE(At(76, 100, 96));
    EXPECT_EQ(mTarget.mSteps, std::vector<std::string>({"v+", "v+", "v+"}));
}

TEST_F(VlAutoScroller, ANewZoneRestartsTheWait)
{
    At(0, 100, 95);
    At(700, 100, 95);
    ASSERT_EQ(mTarget.mSteps.size(), 1U);
    // Into the corner: both ways at once, but only after a full wait.
    EXPECT_TRUE(At(100, 195, 95));
    EXPECT_TRUE(At(600, 195, 95));
    // The corner was entered 100 ms after the last scroll, enough for a repeat had the old zone's
    // timing carried on.
    EXPECT_EQ(mTarget.mSteps.size(), 1U);
    EXPECT_TRUE(At(51, 195, 95));
    EXPECT_EQ(mTarget.mSteps.back(), "h+v+");
}

TEST_F(VlAutoScroller, LeavingTheWindowResetsTheWait)
{
    At(0, 100, 95);
    At(600, 100, 95);
    EXPECT_FALSE(At(10, 100, 150));
    EXPECT_TRUE(At(10, 100, 95));
    EXPECT_FALSE(At(0, 100, 50)) << "the centre is no zone";
    EXPECT_TRUE(At(0, 100, 95));
    // Counted from the re-entry at 620 ms; the 1270 ms since the first call would be past the
    // wait.
    EXPECT_TRUE(At(650, 100, 95));
    EXPECT_TRUE(mTarget.mSteps.empty());
    EXPECT_TRUE(At(1, 100, 95));
    EXPECT_EQ(mTarget.mSteps.size(), 1U);
}

TEST_F(VlAutoScroller, ADirectionThatCannotScrollIsNoZone)
{
    mTarget.mVertical = false;
    EXPECT_FALSE(At(0, 100, 95));
    EXPECT_FALSE(At(1000, 100, 95));
    EXPECT_FALSE(At(0, 195, 95)) << "a corner needs both directions";
    // The right edge at mid height needs horizontal scrolling only.
    EXPECT_TRUE(At(0, 195, 50));
    EXPECT_TRUE(mTarget.mSteps.empty());
}

TEST_F(VlAutoScroller, KeepsScrollingWhenTheClockWraps)
{
    // Starts 100 ms below the largest 32-bit unsigned value, so the second call's time no longer
    // fits 32 bits, yet the 700 ms between the calls must still exceed the wait.
    mClock.mNow = 4294967295.0 - 100;
    At(0, 5, 50);
    At(700, 5, 50);
    EXPECT_EQ(mTarget.mSteps, std::vector<std::string>({"h-"}));
}

} // namespace

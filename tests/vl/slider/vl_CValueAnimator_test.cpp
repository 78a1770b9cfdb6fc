// The animator's tick alone: where a value goes next between two bounds, and how often.
#include "vl_CValueAnimator.h"

#include "vl_COperand.h"
#include "vl_FormulaTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_TestCells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using vl_TestSupport::Real;
using vl_TestSupport::Text;

// Requested intervals: below, at and above the floor, none and NaN.
TEST(VlValueAnimator, NeverTicksMoreOftenThanEveryFiftyMilliseconds)
{
    vl_COperand value("", "V1", 5.0);
    vl_CValueAnimator animator(value);
    EXPECT_EQ(animator.GetInterval(), 50);
    // One animator serves every row, so each request must replace the last: 0 comes after 100 and
    // gives 50. NaN has its own row because it compares false with any number, so a bare
    // "requested < 50" check would let it through.
    const struct {
        double requested, expected;
    } rows[] = {{20, 50}, {50, 50}, {51, 51}, {100, 100}, {0, 50}, {std::numeric_limits<double>::quiet_NaN(), 50}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.requested);
        animator.SetInterval(row.requested);
        EXPECT_EQ(animator.GetInterval(), row.expected);
    }
    EXPECT_TRUE(animator.CanCancel());
}

// One tick from (value, step) on the bounds 0..10: inside, turning before a bound, outside
// the bounds, no step, and values that hold no number.
TEST(VlValueAnimator, StepTurnsBeforeTheBoundAndClampsOutsideValues)
{
    // A target equal to a bound already turns: 9 + 1 = 10 is not taken, the step flips to -1 and
    // the value goes to 8. A start outside lands on the bound it passed, 12 on 10, with the step
    // pointing inward. Without a number the value becomes 5, the middle of 0..10, and the step
    // stays.
    const struct {
        const char* name;
        vl_CDataElement start;
        double step;
        double next, stepAfter;
    } rows[] = {
        {"up inside", Real(5.0), 1, 6, 1},
        {"down inside", Real(5.0), -1, 4, -1},
        {"turns before the upper bound", Real(9.5), 1, 8.5, -1},
        {"turns at the upper bound", Real(9.0), 1, 8, -1},
        {"turns before the lower bound", Real(0.5), -1, 1.5, 1},
        {"above, clamped", Real(12.0), 1, 10, -1},
        {"below, clamped", Real(-3.0), -1, 0, 1},
        {"no step", Real(7.0), 0, 7, 0},
        {"empty", vl_CDataElement(), 1, 5, 1},
        {"text", Text("high"), 1, 5, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vl_COperand value("", "V1", row.start);
        vl_CValueAnimator animator(value);
        animator.SetStep(row.step);
        // Attached once the value and step are set, so the log holds only what the tick sends.
        vl_CNotificationRecorder heard(&value, {"NVvc"});
        animator.DoStep();
        EXPECT_DOUBLE_EQ(value.GetNumericValue(), row.next);
        EXPECT_EQ(animator.GetStep(), row.stepAfter);
        EXPECT_EQ(heard.log.size(), row.step == 0 && row.start.IsNumeric() ? 0u : 1u);
    }
}

TEST(VlValueAnimator, RunsBackAndForthWithoutMeetingTheBounds)
{
    vl_COperand value("", "V1", 5.0);
    vl_CValueAnimator animator(value);
    std::vector<double> seen;
    for (int i = 0; i < 14; ++i) {
        animator.DoStep();
        seen.push_back(value.GetNumericValue());
    }
    // Bounds and step are the animator's defaults here. The run turns at 9 and at 1, so neither 0
    // nor 10 appears.
    EXPECT_EQ(seen, (std::vector<double>{6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 2, 3}));
}

TEST(VlValueAnimator, KeepsTheUnitOfTheValue)
{
    const uint16_t metres = vl_FormulaTest::Units().m;
    vl_COperand value("", "V1", Real(2, metres));
    vl_CValueAnimator animator(value);
    // Bounds and step are bare numbers on the value's own scale: 2 m and 0.5 give 2.5 m, inside
    // 0..4, so no turn interferes.
    animator.SetLowerBound(0);
    animator.SetUpperBound(4);
    animator.SetStep(0.5);
    animator.DoStep();
    EXPECT_DOUBLE_EQ(value.GetNumericValue(), 2.5);
    EXPECT_EQ(value.GetUnit(), metres);
}

} // namespace

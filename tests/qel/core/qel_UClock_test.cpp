#include "qel_UClock.h"

#include "qel_TaskTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

// Ticks are sixtieths of a second of the installed clock, truncated, reduced modulo 2^31:
// the start, one tick each side of a boundary, and the wrap to 0 after 2^31 ticks.
TEST(QelClock, TicksAreSixtiethsOfASecondWrappingAt2To31)
{
    struct SRow {
        const char* name;
        double ms;
        int32_t ticks;
    };
    // 2^31 ticks are 2147483648 / 0.06 ms.
    const double wrap = 2147483648.0 / 0.06;
    const SRow rows[] = {
        {"start", 0, 0},
        {"just under one tick", 16.6, 0},
        {"one second", 1000, 60},
        {"last tick before the wrap", wrap - 20, 2147483646},
        {"wrap", wrap, 0},
        {"one second after the wrap", wrap + 1000, 60},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CFakeClock clock(row.ms);
        EXPECT_EQ(qel_UClock::GetTicks(), row.ticks);
    }
}

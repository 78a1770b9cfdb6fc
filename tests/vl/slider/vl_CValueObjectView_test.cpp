// The value-object view's rules that stand without a window: the digits a pixel of the axis
// asks for.
#include "vl_CValueObjectView.h"

#include <gtest/gtest.h>

#include <utility>

// The value shows as many decimals as make one pixel of the axis a change of the last digit.
TEST(VlValueObjectView, DigitsFollowWhatAPixelIsWorth)
{
    // Rows: what one pixel is worth (whole numbers and more, each power of ten, its sign,
    // below the last power counted, nothing), and the digits shown.
    const std::pair<double, int32_t> rows[] = {
        {5.0, 0},    {1.0, 0},     {-2.0, 0},     {0.5, 1},     {0.1, 1},   {0.05, 2},
        {-0.05, 2},  {0.0099, 3},  {0.001, 3},    {1e-12, 12},  {1e-15, 12}, {0.0, 12},
    };
    for (const auto& [value, digits] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(vl_CValueObjectView::DigitsForPixelValue(value), digits);
    }
}

#include "qel_CPixelIcon.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <vector>

// Rendering at another size takes the source pixel nearest each target pixel's centre:
// doubling repeats each pixel, halving takes every second one, and the art's own size
// answers the pixels unchanged.
TEST(QelPixelIcon, RendersByTheNearestPixel)
{
    const qel_CPixelIcon icon(2, 2, {1, 2, 3, 4});
    EXPECT_EQ(icon.Render(2, 2), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(icon.Render(4, 2), (std::vector<uint32_t>{1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(icon.Render(1, 1), (std::vector<uint32_t>{4}));
    const qel_CPixelIcon wide(4, 1, {1, 2, 3, 4});
    EXPECT_EQ(wide.Render(2, 1), (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(wide.Render(3, 2), (std::vector<uint32_t>{1, 3, 4, 1, 3, 4})) << "the middle centre falls on 2.0: pixel 2";
    EXPECT_TRUE(icon.Render(0, 5).empty());
    EXPECT_TRUE(icon.Render(kMaxIconRenderSide + 1, 1).empty());
}

TEST(QelPixelIcon, RefusesPixelsThatDoNotFit)
{
    QEL_EXPECT_THROW_MSG(qel_CPixelIcon(2, 2, {1, 2, 3}), qel_XFormatError, "icon of 2 x 2 pixels with 3 pixels given");
    QEL_EXPECT_THROW_MSG(qel_CPixelIcon(0, 0, {}), qel_XFormatError, "icon of 0 x 0 pixels with 0 pixels given");
}

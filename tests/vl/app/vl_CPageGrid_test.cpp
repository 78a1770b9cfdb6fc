#include "vl_CPageGrid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A letter page at 600 dpi with half-inch margins: 7.5 by 10 inches printable, which is
// 720 by 960 page units.
constexpr double kDpi = 600;

// Rectangles compare by their text, which also shows a mismatch readably.
std::string Text(const qel_CRect& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}
constexpr double kPageWidth = 4500;
constexpr double kPageHeight = 6000;

TEST(VlPageGrid, MeasuresPrintableLengthInPageUnits)
{
    EXPECT_DOUBLE_EQ(vl_CPageGrid::PixelsToUnits(4800, 600), 768);
    EXPECT_DOUBLE_EQ(vl_CPageGrid::PixelsToUnits(4800, 300), 1536);
    EXPECT_DOUBLE_EQ(vl_CPageGrid::PixelsToUnits(4800, 0), 0);
}

// Counts: content within one page, exactly one page, one unit past it, several pages, an
// empty page (at least one page), an unknown resolution and an empty printable area.
TEST(VlPageGrid, CountsColumnsAndRows)
{
    struct SRow {
        const char* name;
        double width;
        double height;
        double pageWidth;
        double pageHeight;
        double dpi;
        int32_t columns;
        int32_t rows;
    };
    const std::vector<SRow> rows{
        {"fits one page", 500, 400, kPageWidth, kPageHeight, kDpi, 1, 1},
        {"exactly one page", 720, 960, kPageWidth, kPageHeight, kDpi, 1, 1},
        {"just past the width", 721, 960, kPageWidth, kPageHeight, kDpi, 2, 1},
        {"just past both", 721, 961, kPageWidth, kPageHeight, kDpi, 2, 2},
        {"four by four", 4 * 720, 4 * 960, kPageWidth, kPageHeight, kDpi, 4, 4},
        {"empty content", 0, 0, kPageWidth, kPageHeight, kDpi, 1, 1},
        {"unknown resolution", 5000, 5000, kPageWidth, kPageHeight, 0, 1, 1},
        {"empty printable area", 5000, 5000, 0, 0, kDpi, 1, 1},
        {"4800 pixels are 768 units", 769, 100, 4800, kPageHeight, kDpi, 2, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CPageGrid grid(row.width, row.height, row.pageWidth, row.pageHeight, row.dpi, row.dpi);
        EXPECT_EQ(grid.GetColumns(), row.columns);
        EXPECT_EQ(grid.GetRows(), row.rows);
        EXPECT_EQ(grid.GetPageCount(), row.columns * row.rows);
    }
}

// Two columns and two rows: pages run along the first row, so page 2 is the top right.
TEST(VlPageGrid, RunsPagesAlongRowsFirst)
{
    const vl_CPageGrid grid(721, 961, kPageWidth, kPageHeight, kDpi, kDpi);
    ASSERT_EQ(grid.GetPageCount(), 4);
    struct SRow {
        int32_t page;
        qel_CRect pixels;
        qel_CRect units;
        int32_t originX;
        int32_t originY;
    };
    const std::vector<SRow> rows{
        {1, {0, 0, 4500, 6000}, {0, 0, 720, 960}, 0, 0},
        {2, {4500, 0, 9000, 6000}, {720, 0, 1440, 960}, -4500, 0},
        {3, {0, 6000, 4500, 12000}, {0, 960, 720, 1920}, 0, -6000},
        {4, {4500, 6000, 9000, 12000}, {720, 960, 1440, 1920}, -4500, -6000},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.page);
        EXPECT_EQ(Text(grid.GetPageRectPixels(row.page)), Text(row.pixels));
        EXPECT_EQ(Text(grid.GetPageRectUnits(row.page)), Text(row.units));
        int32_t x = 1;
        int32_t y = 1;
        grid.GetPrintOrigin(row.page, x, y);
        EXPECT_EQ(x, row.originX);
        EXPECT_EQ(y, row.originY);
    }
}

TEST(VlPageGrid, TruncatesFractionalOriginsTowardZero)
{
    const vl_CPageGrid grid(300, 100, 100.75, 50, 96, 96);
    int32_t x = 0;
    int32_t y = 0;
    grid.GetPrintOrigin(3, x, y);
    EXPECT_EQ(x, -201);
    EXPECT_EQ(y, 0);
}

TEST(VlPageGrid, RejectsPagesOutsideTheGrid)
{
    const vl_CPageGrid grid(721, 100, kPageWidth, kPageHeight, kDpi, kDpi);
    for (const int32_t page : {0, 3, -1}) {
        SCOPED_TRACE(page);
        try {
            grid.GetPageRectPixels(page);
            FAIL() << "no exception";
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(std::string(error.what()), "page " + std::to_string(page) + " is not among the 2 pages");
        }
    }
}

// The content starts at the origin whatever the frames: a frame at negative coordinates
// widens it, no frames give 1 by 1.
TEST(VlPageGrid, MeasuresContentFromTheOrigin)
{
    struct SRow {
        const char* name;
        std::vector<qel_CRect> frames;
        qel_CRect bounds;
    };
    const std::vector<SRow> rows{
        {"no frames", {}, {0, 0, 1, 1}},
        {"one frame", {{10, 20, 110, 220}}, {0, 0, 110, 220}},
        {"two frames", {{10, 20, 110, 220}, {500, 5, 600, 50}}, {0, 0, 600, 220}},
        {"negative left", {{-20, 10, 30, 40}}, {0, 0, 50, 40}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(vl_CPageGrid::ContentBounds(row.frames)), Text(row.bounds));
    }
}

TEST(VlPageGrid, BoundsAHugeContentInsteadOfOverflowing)
{
    const vl_CPageGrid grid(1e15, 1e15, 100, 100, 96, 96);
    EXPECT_GT(grid.GetPageCount(), 0);
    EXPECT_EQ(grid.GetColumns(), grid.GetRows());
}

} // namespace

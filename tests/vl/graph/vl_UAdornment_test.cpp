// What lines and readouts share: equation texts, hit zones of a line, the readout of case
// values; and the dot geometry and drag texts of dot plots.
#include "vl_UAdornment.h"

#include "qel_PinnedLocale.h"
#include "vl_CDotPlotView.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

class VlAdornment : public vl_CPlotTest {
protected:
    qel_CPinnedLocale mLocale;
};

} // namespace

// The program's form of a line: the slope term first unless the constant comes first,
// names with blanks in parentheses, zero terms left out, 1 and -1 without a number, signs
// between terms, units after their numbers.
TEST_F(VlAdornment, LineEquationTexts)
{
    struct SRow {
        const char* name;
        const char* y;
        const char* x;
        double slope, intercept;
        bool interceptFirst;
        const char* slopeUnit;
        const char* expected;
    };
    const SRow rows[] = {
        {"slope first", "Height", "Age", 0.472, 12.3, false, "", "Height = 0.472Age + 12.3"},
        {"constant first", "Height", "Age", 0.472, 12.3, true, "", "Height = 12.3 + 0.472Age"},
        {"name with a blank", "Height", "Arm span", 0.47, 12, false, "", "Height = 0.47(Arm span) + 12"},
        {"negative intercept", "y", "x", 2, -3, false, "", "y = 2x - 3"},
        {"negative slope", "y", "x", -0.5, 4, false, "", "y = -0.5x + 4"},
        {"slope one", "y", "x", 1, 4, false, "", "y = x + 4"},
        {"slope minus one", "y", "x", -1, 4, true, "", "y = 4 - x"},
        {"no intercept", "y", "x", 3, 0, false, "", "y = 3x"},
        {"zero constant first gives way", "y", "x", 3, 0, true, "", "y = 3x"},
        {"flat line", "y", "x", 0, 5, false, "", "y = 5"},
        {"nothing at all", "y", "x", 0, 0, false, "", "y = 0"},
        {"slope with a unit", "d", "t", 1.5, 2, false, "m/s", "d = (1.5 m/s)t + 2"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(vl_UAdornment::MakeLineEquationText(row.y, row.x, row.slope, row.intercept, 3, 3,
                                                                  row.interceptFirst, row.slopeUnit)),
                  row.expected);
    }
}

// A point within 3 pixels of the line between two handles falls in the third of the span
// it lies over; a point exactly on a third's end belongs to the next; a vertical line
// uses its height.
TEST_F(VlAdornment, HitZonesOfALine)
{
    const qel_CPoint a(0, 0);
    const qel_CPoint b(90, 0);
    struct SRow {
        const char* name;
        qel_CPoint point;
        int32_t zone;
    };
    const SRow rows[] = {
        {"first third", {10, 1}, 1},       {"middle third 2 px off", {45, 2}, 2},
        {"middle third 3 px off", {45, 3}, 0}, {"last third", {80, -2.5}, 3},
        {"on the first end of a third", {30, 0}, 2}, {"beyond the handles", {95, 0}, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_UAdornment::HitTestLinePixels(row.point, a, b), row.zone);
        EXPECT_EQ(vl_UAdornment::HitTestLinePixels(row.point, b, a), row.zone) << "handles in either order";
    }
    EXPECT_EQ(vl_UAdornment::HitTestLinePixels(qel_CPoint(2, 50), qel_CPoint(0, 0), qel_CPoint(0, 90)), 2);
    EXPECT_EQ(vl_UAdornment::HitTestLinePixels(qel_CPoint(3, 50), qel_CPoint(0, 0), qel_CPoint(0, 90)), 0);
}

// A line clipped to the value rectangle: flat lines across its width, steep ones between
// its bottom and top, each end moved onto the edge it would cross.
TEST_F(VlAdornment, LinesClipToTheAxes)
{
    const qel_CRect values(0, 0, 10, 10);
    qel_CPoint first;
    qel_CPoint second;
    vl_UAdornment::ClipLineToAxes(0.5, 1, values, first, second);
    EXPECT_TRUE(first.x == 0 && first.y == 1) << first.x << "," << first.y;
    EXPECT_TRUE(second.x == 10 && second.y == 6) << second.x << "," << second.y;
    vl_UAdornment::ClipLineToAxes(1, 5, values, first, second);
    EXPECT_TRUE(first.x == 0 && first.y == 5) << first.x << "," << first.y;
    EXPECT_TRUE(second.x == 5 && second.y == 10) << second.x << "," << second.y;
    vl_UAdornment::ClipLineToAxes(-4, 20, values, first, second);
    EXPECT_TRUE(first.x == 2.5 && first.y == 10) << first.x << "," << first.y;
    EXPECT_TRUE(second.x == 5 && second.y == 0) << second.x << "," << second.y;
    EXPECT_TRUE(vl_UAdornment::LineCrossesAxes(1, 5, values));
    EXPECT_FALSE(vl_UAdornment::LineCrossesAxes(1, 15, values));
}

// The readout: values with 5 significant digits and their units, the error after " ± ",
// no blank left where a unit is missing.
TEST_F(VlAdornment, CaseValuesReadout)
{
    using V = vl_UAdornment::SReadoutValue;
    EXPECT_EQ(std::string(vl_UAdornment::MakeCaseValuesText(-1, V::Of(3.14159265, "cm"), V(), V(), nullptr)),
              " (3.1416 cm)");
    EXPECT_EQ(std::string(vl_UAdornment::MakeCaseValuesText(-1, V::Of(2, ""), V::Of(12.5, "kg"), V(), nullptr)),
              " (2, 12.5 kg)");
    EXPECT_EQ(std::string(vl_UAdornment::MakeCaseValuesText(-1, V::Of(2, "s", 0.25), V(), V(), nullptr)),
              " (2 ± 0.25 s)");
}

// Dots by point size: radius half the size but never below 0.1; gap 0 up to 3 pixels
// across, 1 up to 6, 2 above.
TEST_F(VlAdornment, DotGeometryByPointSize)
{
    struct SRow {
        double size, radius, gap;
    };
    const SRow rows[] = {{2, 1, 0}, {3, 1.5, 0}, {4, 2, 1}, {6, 3, 1}, {7, 3.5, 2}, {0.1, 0.1, 0}, {0.2, 0.1, 0}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.size);
        const auto geometry = vl_CSimpleDotPlotView::GetGeometry(row.size);
        EXPECT_DOUBLE_EQ(geometry.radius, row.radius);
        EXPECT_DOUBLE_EQ(geometry.gap, row.gap);
    }
}

namespace {

using vl_UAdornment::SRect;

void ExpectRect(const SRect& r, double left, double top, double right, double bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

// Squares of residuals: above the line (smaller row) to the left, below to the right, on
// the line nothing to draw, and nothing for a value that is not finite.
TEST(VlUAdornment, ResidualSquares)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SRow {
        const char* name;
        double px, py, pp;
        bool drawn;
        SRect square;
    };
    const SRow rows[] = {
        {"10 pixels above the line", 50, 30, 40, true, {40, 30, 50, 40}},
        {"10 pixels below the line", 50, 40, 30, true, {50, 30, 60, 40}},
        {"on the line", 50, 40, 40, true, {50, 40, 50, 40}},
        {"missing y", 50, nan, 40, false, {}},
        {"prediction not finite", 50, 40, std::numeric_limits<double>::infinity(), false, {}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        SRect square{-1, -1, -1, -1};
        EXPECT_EQ(vl_UAdornment::ResidualSquare(row.px, row.py, row.pp, square), row.drawn);
        if (row.drawn)
            ExpectRect(square, row.square.left, row.square.top, row.square.right, row.square.bottom);
        else
            ExpectRect(square, -1, -1, -1, -1);
    }
    EXPECT_TRUE((SRect{50, 40, 50, 40}.IsEmpty()));
}

TEST(VlUAdornment, TraceDotIsSevenPixelsAroundThePoint)
{
    ExpectRect(vl_UAdornment::TraceDot(10, 20), 7, 17, 14, 24);
}

// A 40 x 10 label in a view of 0..200 by 0..100.
TEST(VlUAdornment, TraceLabelStaysInTheView)
{
    const SRect bounds{0, 0, 200, 100};
    struct SRow {
        const char* name;
        double x, y;
        SRect label;
    };
    const SRow rows[] = {
        {"middle", 100, 50, {107, 45, 147, 55}},
        {"near the top: down by half", 100, 2, {107, 2, 147, 12}},
        {"near the bottom: up by half", 100, 98, {107, 88, 147, 98}},
        {"near the right edge: to the left", 180, 50, {133, 45, 173, 55}},
        {"on the right edge", 200, 50, {153, 45, 193, 55}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const SRect label = vl_UAdornment::PlaceTraceLabel(bounds, row.x, row.y, 40, 10);
        ExpectRect(label, row.label.left, row.label.top, row.label.right, row.label.bottom);
    }
    // Too narrow to flip: the label stays right of the point.
    const SRect narrow{0, 0, 50, 100};
    ExpectRect(vl_UAdornment::PlaceTraceLabel(narrow, 30, 50, 40, 10), 37, 45, 77, 55);
    EXPECT_TRUE(vl_UAdornment::PlaceTraceLabel(bounds, 201, 50, 40, 10).IsEmpty()) << "outside";
    EXPECT_TRUE(vl_UAdornment::PlaceTraceLabel(bounds, 100, -1, 40, 10).IsEmpty());
}

} // namespace

// The tick rules of numeric axes: which ticks carry labels, how labels read, how many minor
// ticks a step gets, and the units of date-time axes.
#include "vl_CLinearAxisViewHelper.h"

#include "qel_PinnedLocale.h"
#include "qel_UDateTime.h"
#include "vl_GraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LabelledTexts(double lower, double upper, double interval, int32_t step, int32_t exponent)
{
    std::vector<std::string> texts;
    for (const auto& tick : vl_CNumericAxisViewHelper::Ticks(lower, upper, interval, step))
        if (tick.labelled)
            texts.push_back(vl_CNumericAxisViewHelper::FormatLabel(tick.value, interval, exponent));
    return texts;
}

double Date(uint16_t year, uint16_t month, uint16_t day)
{
    double value = NAN;
    EXPECT_TRUE(qel_UDateTime::MakeDateValue(year, month, day, value));
    return value;
}

class VlNumericAxisViewHelper : public vl_CPlotTest {
protected:
    qel_CPinnedLocale mLocale;
};

} // namespace

// Which ticks are labelled and how they read. Rows: a step of one (every tick), a range
// holding 0 (0 labelled), a range without 0 and an interval below 1 (whole numbers
// labelled, one decimal), an exponent (values in thousands), a reversed sign range.
TEST_F(VlNumericAxisViewHelper, LabelsTicksByStepAndPhase)
{
    struct SRow {
        const char* name;
        double lower, upper, interval;
        int32_t step, exponent;
        std::vector<std::string> labels;
    };
    const SRow rows[] = {
        {"every tick of 0..10", 0, 10, 2, 1, 0, {"0", "2", "4", "6", "8", "10"}},
        {"every second tick keeps 0", -3, 10, 1, 2, 0, {"-2", "0", "2", "4", "6", "8", "10"}},
        {"every third tick keeps 0", -5, 5, 1, 3, 0, {"-3", "0", "3"}},
        {"whole numbers of 0.25..3.75", 0.25, 3.75, 0.5, 2, 0, {"1.0", "2.0", "3.0"}},
        {"thousands", 0, 2000, 500, 1, 3, {"0.0", "0.5", "1.0", "1.5", "2.0"}},
        {"5000 in thousands", 0, 10000, 5000, 1, 3, {"0", "5", "10"}},
        {"negative range", -10, -2, 2, 2, 0, {"-10", "-6", "-2"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LabelledTexts(row.lower, row.upper, row.interval, row.step, row.exponent), row.labels);
    }
}

// The first tick drawn lies one interval before the range (it only carries minor ticks);
// the last one at or below the upper bound.
TEST_F(VlNumericAxisViewHelper, TicksCoverTheRange)
{
    const auto ticks = vl_CNumericAxisViewHelper::Ticks(0.25, 3.75, 0.5, 1);
    ASSERT_EQ(ticks.size(), 8u);
    EXPECT_DOUBLE_EQ(ticks.front().value, 0.0);
    EXPECT_FALSE(ticks.front().labelled);
    EXPECT_DOUBLE_EQ(ticks[1].value, 0.5);
    EXPECT_DOUBLE_EQ(ticks.back().value, 3.5);
    EXPECT_TRUE(vl_CNumericAxisViewHelper::Ticks(0, 10, 0, 1).empty());
    EXPECT_TRUE(vl_CNumericAxisViewHelper::Ticks(0, 1e9, 1e-3, 1).empty()) << "too many ticks to draw";
}

// Decimals follow the interval as the labels show it (divided by 10 to the exponent).
TEST_F(VlNumericAxisViewHelper, LabelDecimalsFollowTheInterval)
{
    EXPECT_EQ(vl_CNumericAxisViewHelper::LabelDecimals(2, 0), 0);
    EXPECT_EQ(vl_CNumericAxisViewHelper::LabelDecimals(0.5, 0), 1);
    EXPECT_EQ(vl_CNumericAxisViewHelper::LabelDecimals(0.02, 0), 2);
    EXPECT_EQ(vl_CNumericAxisViewHelper::LabelDecimals(0.02, -1), 1);
    EXPECT_EQ(vl_CNumericAxisViewHelper::LabelDecimals(500, 3), 1) << "half a thousand shows as 0.5";
    EXPECT_EQ(vl_CNumericAxisViewHelper::LabelDecimals(NAN, 0), 0);
    EXPECT_EQ(std::string(vl_CNumericAxisViewHelper::FormatLabel(5000, 1000, 3)), "5");
    EXPECT_EQ(std::string(vl_CNumericAxisViewHelper::FormatLabel(0.0004, 0.0002, -3)), "0.4");
}

// Minor subdivisions of a labelled step by its pixel length: 10, 4 or 2 for a step of
// mantissa 2 (never 5), 5 for mantissa 1 or 5 steps, none below 24 pixels; whole-number
// axes only split into whole numbers.
TEST_F(VlNumericAxisViewHelper, MinorTicksByRoomAndMantissa)
{
    struct SRow {
        const char* name;
        double step, pixels;
        bool whole;
        int32_t count;
    };
    const SRow rows[] = {
        {"2 over 121 px", 2, 121, false, 10},  {"2 over 120 px", 2, 120, false, 4},
        {"2 over 61 px", 2, 61, false, 4},     {"2 over 49 px", 2, 49, false, 4},
        {"2 over 48 px", 2, 48, false, 2},     {"2 over 25 px", 2, 25, false, 2},
        {"2 over 24 px", 2, 24, false, 1},     {"1 over 100 px", 1, 100, false, 5},
        {"5 over 100 px", 5, 100, false, 5},   {"10 over 130 px", 10, 130, false, 10},
        {"whole 5 over 130 px", 5, 130, true, 5}, {"whole 2 over 130 px", 2, 130, true, 2},
        {"whole 1 over 130 px", 1, 130, true, 1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_CNumericAxisViewHelper::MinorTickCount(row.step, row.pixels, row.whole), row.count);
    }
}

// Labels 6 pixels a character on 0..20: neighbours on a horizontal axis need 0.625 of both
// their widths between their centres (15 pixels for two-digit labels), on a vertical axis
// half of both heights (12 pixels); the step grows until every labelled pair has that.
TEST_F(VlNumericAxisViewHelper, LabelStepKeepsLabelsApart)
{
    auto width = [](double v) {
        return qel_CPoint(6.0 * std::string(vl_CNumericAxisViewHelper::FormatLabel(v, 1, 0)).size(), 12.0);
    };
    struct SRow {
        const char* name;
        double pixelsPerUnit;
        bool vertical;
        int32_t step;
    };
    const SRow rows[] = {
        {"wide horizontal", 20, false, 1},
        {"narrow horizontal", 6, false, 3},
        {"very narrow horizontal", 2.5, false, 7},
        {"vertical with room", 13, true, 1},
        {"tight vertical", 5, true, 3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto pixel = [&](double v) { return row.vertical ? 200.0 - v * row.pixelsPerUnit : v * row.pixelsPerUnit; };
        EXPECT_EQ(vl_CNumericAxisViewHelper::LabelStep(0, 20, 1, row.vertical, false, pixel, width), row.step);
    }
}

// The unit of a date-time axis by its span in days, at each boundary.
TEST_F(VlNumericAxisViewHelper, DateUnitsBySpan)
{
    using H = vl_CDateTimeAxisViewHelper;
    struct SRow {
        double span;
        int32_t level;
    };
    const SRow rows[] = {{0.002, H::kSeconds}, {0.0020833333333333333, H::kMinutes}, {0.1, H::kMinutes},
                         {0.125, H::kHours},   {2.9, H::kHours},   {3, H::kDays},      {89, H::kDays},
                         {90, H::kMonths},     {1094, H::kMonths}, {1095, H::kYears},  {3650, H::kYears}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.span);
        EXPECT_EQ(H::UnitLevel(row.span), row.level);
    }
}

// Unit boundaries: the first at or after a value, then one unit after another, with their
// labels; months and years carry into the next year; outside the calendar the walk stops.
TEST_F(VlNumericAxisViewHelper, DateBoundariesAndLabels)
{
    using H = vl_CDateTimeAxisViewHelper;
    const double newYear = Date(2024, 1, 1);
    qel_CString label;
    EXPECT_DOUBLE_EQ(H::FirstTick(H::kDays, newYear + 0.3, &label), newYear + 1);
    EXPECT_EQ(std::string(label), "2");
    EXPECT_DOUBLE_EQ(H::FirstTick(H::kDays, newYear, &label), newYear);

    EXPECT_DOUBLE_EQ(H::FirstTick(H::kMonths, Date(2024, 11, 15), &label), Date(2024, 12, 1));
    EXPECT_EQ(std::string(label), "Dec");
    EXPECT_DOUBLE_EQ(H::Advance(H::kMonths, Date(2024, 12, 1), 1, &label), Date(2025, 1, 1));
    EXPECT_EQ(std::string(label), "Jan");

    EXPECT_DOUBLE_EQ(H::FirstTick(H::kYears, Date(2019, 6, 1), &label), Date(2020, 1, 1));
    EXPECT_EQ(std::string(label), "2020");
    EXPECT_DOUBLE_EQ(H::Advance(H::kYears, Date(2020, 1, 1), 5, &label), Date(2025, 1, 1));

    const double hour = H::FirstTick(H::kHours, newYear + 0.51, &label);
    EXPECT_NEAR(hour, newYear + 13.0 / 24.0, 1e-6);
    EXPECT_EQ(std::string(label), "13:00");
    EXPECT_EQ(std::string([&] {
                  qel_CString minutes;
                  H::Advance(H::kMinutes, H::FirstTick(H::kMinutes, newYear + 0.5, nullptr), 15, &minutes);
                  return minutes;
              }()),
              "15");

    EXPECT_TRUE(std::isnan(H::FirstTick(H::kYears, Date(9999, 6, 1), &label))) << "past the calendar";
    EXPECT_TRUE(std::isnan(H::FirstTick(H::kDays, NAN, &label)));
}

// The second row names the larger unit: the year of months, the month and year of days.
TEST_F(VlNumericAxisViewHelper, DateContextRowNamesTheLargerUnit)
{
    using H = vl_CDateTimeAxisViewHelper;
    qel_CString label;
    EXPECT_DOUBLE_EQ(H::ContextLabel(H::kYears, Date(2024, 5, 5), label), Date(2024, 1, 1));
    EXPECT_EQ(std::string(label), "2024");
    EXPECT_DOUBLE_EQ(H::ContextLabel(H::kMonths, Date(2024, 5, 5), label), Date(2024, 5, 1));
    EXPECT_EQ(std::string(label), "May, 2024");
    EXPECT_DOUBLE_EQ(H::NextContextUnit(H::kMonths, Date(2024, 12, 1), label), Date(2025, 1, 1));
    EXPECT_EQ(std::string(label), "Jan, 2025");
    const double start = H::ContextLabel(H::kHours, Date(2024, 5, 5) + 0.5 + 0.01, label);
    EXPECT_NEAR(start, Date(2024, 5, 5) + 0.5, 1e-9);
    EXPECT_NE(std::string(label).find(", 12:00"), std::string::npos) << std::string(label);
}

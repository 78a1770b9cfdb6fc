#include "qel_UDateTime.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_PinnedLocale.h"
#include "qel_UTextUtilities.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace qel_UDateTime;

// What the field reader throws for a field that is no number.
constexpr const char* kNoNumber = "bad lexical cast: source type value could not be interpreted as target";

double Day(uint16_t year, uint16_t month, uint16_t day)
{
    double value = 0;
    EXPECT_TRUE(MakeDateValue(year, month, day, value));
    return value;
}

double At(double day, int hours, int minutes, int seconds = 0)
{
    return day + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

const double kMarch7 = Day(2006, 3, 7);

struct SParseRow {
    const char* text;
    bool ok;
    double value; // when ok
};

// Every text is read under a decimal point and a decimal comma: the reading must not follow
// the user's number punctuation.
void CheckParseRows(const SParseRow* begin, const SParseRow* end)
{
    for (const char32_t decimalPoint : {U'.', U','}) {
        const qel_CPinnedLocale locale(decimalPoint, decimalPoint == U'.' ? U',' : U'.');
        for (const SParseRow* row = begin; row != end; ++row) {
            SCOPED_TRACE(std::string("\"") + row->text + "\", decimal point " +
                         static_cast<char>(decimalPoint));
            double value = -1;
            EXPECT_EQ(ParseDateValue(row->text, value), row->ok);
            if (row->ok)
                EXPECT_EQ(value, row->value);
            else
                EXPECT_TRUE(std::isnan(value)) << value;
        }
    }
}

TEST(QelUDateTimeParse, ReadsDatesInTheFirstOrderThatFits)
{
    // Numeric dates in each order and punctuation, names, weekdays, two-digit years, and
    // the failures: mixed punctuation, a wrong weekday, years and days the calendar lacks.
    const SParseRow rows[] = {
        {"3/7/2006", true, kMarch7},
        {"13/7/2006", true, Day(2006, 7, 13)},  // month-day-year fails, day-month-year fits
        {"2006-03-07", true, kMarch7},          // only year-month-day fits
        {"7.3.2006", true, Day(2006, 7, 3)},    // month-day-year fits first
        {"03-07-2006", true, kMarch7},
        {"3 7 2006", true, kMarch7},
        {"March 7, 2006", true, kMarch7},
        {"7 March 2006", true, kMarch7},
        {"mar 7 2006", true, kMarch7},
        {"7-MAR-2006", true, kMarch7},
        {"2006.March.7", true, kMarch7},
        {"Tuesday, March 7, 2006", true, kMarch7},
        {"TUE 7 March 2006", true, kMarch7},
        {"Tuesday, March 7, 2006,", true, kMarch7}, // two commas only after a weekday
        {"March 7, 2006,", false, 0},
        {"Monday, March 7, 2006", false, 0},        // not a Monday
        {"Tuesdays March 7 2006", false, 0},        // a weekday is a whole word
        {"3/7-2006", false, 0},
        {"3/7/2006.", false, 0},
        {"3/7/06", true, kMarch7},
        {"3/7/50", true, Day(2050, 3, 7)},
        {"3/7/51", true, Day(1951, 3, 7)},
        {"3/7/0", true, Day(2000, 3, 7)},
        {"3/7/150", false, 0},
        {"3/7/1400", true, Day(1400, 3, 7)},
        {"12/31/9999", true, 5373484},
        {"1/1/10000", false, 0},
        {"3/7/70000", false, 0},
        {"3/7", false, 0},
        {"3/7/2006/1", false, 0},
        {"2/29/2008", true, Day(2008, 2, 29)},
        {"2/29/2009", false, 0},
        {"3rd March 2006", false, 0},
        {"Smarch 7, 2006", false, 0},
        {"  3/7/2006", true, kMarch7},
    };
    CheckParseRows(std::begin(rows), std::end(rows));
}

TEST(QelUDateTimeParse, ReadsATimeBeforeOrAfterTheDate)
{
    const double afternoon = At(kMarch7, 13, 30);
    // The same moment in each shape, then the hour rules of AM and PM, durations that add
    // up, and times that are neither first nor last.
    const SParseRow rows[] = {
        {"1:30 PM on 3/7/2006", true, afternoon},
        {"3/7/2006 at 1:30 PM", true, afternoon},
        {"3/7/2006 1:30 PM", true, afternoon},
        {"3/7/2006 13:30", true, afternoon},
        {"3/7/2006 1:30 p.m.", true, afternoon},
        {"3/7/2006 1:30pm", true, afternoon},
        {"3/7/2006 1:30 P", true, afternoon},
        {"1:30 PM, March 7, 2006", true, afternoon},
        {"13:30 Tuesday, March 7, 2006", true, afternoon},
        {"Tuesday, March 7, 2006 AT 1:30 pm", true, afternoon},
        {"3/7/2006   1:30\t\tPM", false, 0}, // a tab is left where the marker's space goes
        {"3/7/2006    1:30   PM", true, afternoon},
        {"3/7/2006 5 pm", true, At(kMarch7, 17, 0)},
        {"3/7/2006 12 am", true, kMarch7},
        {"3/7/2006 0:30 PM", false, 0},
        {"3/7/2006 0:30 AM", true, At(kMarch7, 0, 30)},
        {"3/7/2006 13:30 PM", true, afternoon},
        {"3/7/2006 13:30 AM", false, 0},
        {"3/7/2006 12:15 AM", true, At(kMarch7, 0, 15)},
        {"3/7/2006 12:15 PM", true, At(kMarch7, 12, 15)},
        {"3/7/2006 11:59 PM", true, At(kMarch7, 23, 59)},
        {"3/7/2006 1:30:15", true, At(kMarch7, 1, 30, 15)},
        {"3/7/2006 1:30:15.99", true, At(kMarch7, 1, 30, 15)}, // the fraction is dropped
        {"3/7/2006 1:75", true, At(kMarch7, 2, 15)},
        {"3/7/2006 1:30:75", true, At(kMarch7, 1, 31, 15)},
        {"3/7/2006 1:30 extra", false, 0},
        {"1:30 3/7/2006 extra", false, 0},
        {"3/7/2006 1:", false, 0},
        {":30 3/7/2006", false, 0},
        {"3/7/2006 1:30:", false, 0},
        {"3/7/2006 1:30:15.", false, 0},
        {"3/7/2006 99999999999:30", false, 0},
        {"13:30", false, 0}, // no date and no marker
        {"3/7/2006 1:30 PM on 3/8/2006", false, 0},
    };
    CheckParseRows(std::begin(rows), std::end(rows));
}

TEST(QelUDateTimeParse, ReadsWhatTheDisplayWrites)
{
    // Each order, with each date style, as FormatDateValue writes them. A comma between a
    // date and the time after it is skipped like the comma after a time before its date.
    const double afternoon = At(kMarch7, 13, 31);
    const SParseRow rows[] = {
        {"01:31 PM on 03/07/2006", true, afternoon},
        {"March 07, 2006 at 13:31", true, afternoon},
        {"13:31, 03/07/06", true, afternoon},
        {"03/07/06, 01:31 PM", true, afternoon},
        {"Mar 07, 2006, 13:31", true, afternoon},
        {"Tuesday, March 07, 2006, 01:31 PM", true, afternoon},
        {"Tuesday, March 07, 2006", true, kMarch7},
        // A month that begins like a marker is a month, not AM or PM.
        {"1:30 April 7, 2006", true, At(Day(2006, 4, 7), 1, 30)},
        {"1:30 PM August 7, 2006", true, At(Day(2006, 8, 7), 13, 30)},
    };
    CheckParseRows(std::begin(rows), std::end(rows));
}

TEST(QelUDateTimeParse, ATimeWithAMarkerAloneIsToday)
{
    const SParseRow rows[] = {
        {"5pm", true, 17},  {"5 PM", true, 17},   {"12 pm", true, 12}, {"12 am", true, 0},
        {"11a.m.", true, 11}, {"1:30 PM", true, 13.5}, {"0:30 am", true, 0.5},
        {"13 pm", false, 0}, {"0 am", false, 0},  {"5p", false, 0},   {"05pm", false, 0},
    };
    for (const SParseRow& row : rows) {
        SCOPED_TRACE(row.text);
        const double before = Today();
        double value = -1;
        ASSERT_EQ(ParseDateValue(row.text, value), row.ok);
        if (!row.ok) {
            EXPECT_TRUE(std::isnan(value));
            continue;
        }
        // Today may turn into tomorrow while the text is read.
        const double after = Today();
        const double hours = row.value / 24;
        EXPECT_TRUE(value == before + hours || value == after + hours) << value - before;
    }
}

TEST(QelUDateTimeParse, TextsWithoutADigitAreNotRead)
{
    for (const char* text : {"", "Tuesday", "March", "noon", "  "}) {
        SCOPED_TRACE(text);
        double value = -1;
        EXPECT_FALSE(ParseDateValue(text, value));
        EXPECT_EQ(value, -1);
    }
}

TEST(QelUDateTimeParse, EachShapeAlone)
{
    double value = -1;
    EXPECT_FALSE(ParseDateOnly("3/7/2006 1:30 PM", value));
    EXPECT_FALSE(ParseDateTime("3/7/2006", value));
    EXPECT_FALSE(ParseDateTime("13:30", value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(ParseDateOnly("Tuesday, March 7, 2006", value));
    EXPECT_EQ(value, kMarch7);
    EXPECT_TRUE(ParseDateTime("3/7/2006 13:30", value));
    EXPECT_EQ(value, At(kMarch7, 13, 30));
}

TEST(QelUDateTimeParse, FieldReaderRaisesForEachFailure)
{
    EXPECT_EQ(priv_parse_date("3/7/2006", "mdy"), boost::gregorian::date(2006, 3, 7));
    EXPECT_EQ(priv_parse_date("7 march 06", "dmy"), boost::gregorian::date(2006, 3, 7));
    EXPECT_EQ(priv_parse_date("2006,,3,,7", "ymd"), boost::gregorian::date(2006, 3, 7));

    // The calendar's range errors, each field in turn.
    const struct {
        const char* text;
        const char* order;
        const char* message;
    } rangeRows[] = {
        {"32/1/2006", "dmy", "Day of month value is out of range 1..31"},
        {"0/1/2006", "dmy", "Day of month value is out of range 1..31"},
        {"2006-3", "ymd", "Day of month value is out of range 1..31"},
        {"2006-13-01", "ymd", "Month number is out of range 1..12"},
        {"Foo 7 2006", "mdy", "Month number is out of range 1..12"},
        {"3/7/150", "mdy", "Year is out of valid range: 1400..10000"},
        {"3/7/1399", "mdy", "Year is out of valid range: 1400..10000"},
        {"1/1/10000", "mdy", "Year is out of valid range: 1400..10000"},
        {"2/29/2009", "mdy", "Day of month is not valid for year"},
        {"4/31/2006", "mdy", "Day of month is not valid for year"},
    };
    for (const auto& row : rangeRows) {
        SCOPED_TRACE(row.text);
        QEL_EXPECT_THROW_MSG(priv_parse_date(row.text, row.order), std::out_of_range, row.message);
    }

    // Fields that are no numbers, and the wrong number of fields.
    QEL_EXPECT_THROW_MSG(priv_parse_date("3rd/7/2006", "dmy"), boost::bad_lexical_cast, kNoNumber);
    QEL_EXPECT_THROW_MSG(priv_parse_date("3/7/70000", "mdy"), boost::bad_lexical_cast, kNoNumber);
    QEL_EXPECT_THROW_MSG(priv_parse_date("3/7/2006x", "mdy"), boost::bad_lexical_cast, kNoNumber);
    const struct {
        const char* text;
        const char* message;
    } formatRows[] = {
        {"3/7", "The date \"3/7\" has no year"},
        {"", "The date \"\" has no year"},
        {"3/7/2006/1", "The date \"3/7/2006/1\" has more than three fields"},
    };
    for (const auto& row : formatRows) {
        SCOPED_TRACE(row.text);
        QEL_EXPECT_THROW_MSG(priv_parse_date(row.text, "mdy"), qel_XFormatError, row.message);
    }
}

TEST(QelUDateTimeParse, FieldsWithOtherCharactersAreNoNumbers)
{
    // Found by fuzzing: a character five or more places before a field's end once reached
    // the number reader, which overflowed working out its digit value.
    QEL_EXPECT_THROW_MSG(priv_parse_date("1:3*02402--102-007/7/2006", "mdy"), boost::bad_lexical_cast, kNoNumber);
    QEL_EXPECT_THROW_MSG(priv_parse_date("3/x12345/2006", "mdy"), boost::bad_lexical_cast, kNoNumber);
    QEL_EXPECT_THROW_MSG(priv_parse_date("3/7/+", "mdy"), boost::bad_lexical_cast, kNoNumber);
    EXPECT_EQ(priv_parse_date("3/+7/+2006", "mdy"), boost::gregorian::date(2006, 3, 7));
    double value = 0;
    EXPECT_FALSE(ParseDateValue("1:3*02402--102-007/7/2006", value));
    EXPECT_TRUE(std::isnan(value));
}

// The full reading of a text, without the shape check that ParseDateValue makes first.
bool FullParse(std::string_view text, double& value)
{
    std::string collapsed(text);
    qel_UTextUtilities::CollapseWhitespace(collapsed);
    return ParseDateTime(collapsed, value) || ParseDateOnly(collapsed, value);
}

TEST(QelUDateTimeParse, ShapeCheckPassesEveryDateAndStopsPlainTexts)
{
    // Dates in every form the readers take (orders, names, weekdays alone and glued to the
    // date, times before and after, bare hours, runs of white space), which must pass the
    // check and read as the full reading reads them; then numbers, words and codes with
    // digits, which the check turns away, and near misses that pass it but read as no date.
    const struct {
        const char* text;
        bool mayBeDate;
    } rows[] = {
        {"3/7/2006", true},
        {"2006-03-07", true},
        {"7.3.2006", true},
        {"3 7 2006", true},
        {"March 7, 2006", true},
        {"7-MAR-2006", true},
        {"Tuesday, March 7, 2006", true},
        {"Tuesday, March 7, 2006,", true},
        {"Tue3/7/2006", true},
        {"TUE,3/7/2006", true},
        {"  3/7/2006", true},
        {"3/7/06", true},
        {"1:30 PM on 3/7/2006", true},
        {"3/7/2006 at 1:30 PM", true},
        {"3/7/2006    1:30   PM", true},
        {"3/7/2006 5 pm", true},
        {"Tuesday, March 07, 2006, 01:31 PM", true},
        {"1:30 April 7, 2006", true},
        {"5pm", true},
        {"5 PM", true},
        {"11a.m.", true},
        {"0:30 am", true},
        {"13:30", true},
        {"1:3*02402--102-007/7/2006", true},
        {"3/7/2006/1", true},
        {"3/7", false},
        {"name01234", false},
        {"x12345", false},
        {"12", false},
        {"-3.25e4", false},
        {"1.5 m", true}, // three fields: read in full, and no date
        {"1.5", false},
        {"Ann 2", false},
        {"Route 66 West Side Road 9", false},
        {"a1b2c3d4", false},
        {"2006", false},
        {"1,000", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        std::string collapsed(row.text);
        qel_UTextUtilities::CollapseWhitespace(collapsed);
        EXPECT_EQ(MayBeDate(collapsed), row.mayBeDate);
        double full = -1;
        const bool fullOk = FullParse(row.text, full);
        EXPECT_TRUE(!fullOk || MayBeDate(collapsed)) << "a date that the check turns away";
        double value = -1;
        EXPECT_EQ(ParseDateValue(row.text, value), fullOk);
        if (fullOk) {
            EXPECT_EQ(value, full);
        } else {
            EXPECT_TRUE(std::isnan(value)) << value;
        }
    }
}

TEST(QelUDateTimeParse, ShapeCheckPassesEveryShortDate)
{
    // Every text of up to five characters over digits, the delimiters, a space, a tab, the
    // colon and the letters of markers and short names: each one the full reading accepts
    // passes the check (ParseDateValue then reads it in full).
    const std::string alphabet = "12 /.-:pM\t";
    std::string text;
    int64_t dates = 0;
    const auto visit = [&](const auto& self, size_t length) -> void {
        double value = -1;
        if (FullParse(text, value)) {
            ++dates;
            std::string collapsed(text);
            qel_UTextUtilities::CollapseWhitespace(collapsed);
            EXPECT_TRUE(MayBeDate(collapsed)) << '"' << text << '"';
        }
        if (length == 5)
            return;
        for (const char c : alphabet) {
            text.push_back(c);
            self(self, length + 1);
            text.pop_back();
        }
    };
    visit(visit, 0);
    // "1/1/1", "12/1/2", "1pm", "1 pM" among them.
    EXPECT_GT(dates, 100);
}

TEST(QelUDateTimeParse, DateDelimitersAreTheFourPunctuationMarks)
{
    for (int c = -128; c < 128; ++c) {
        const char ch = static_cast<char>(c);
        const bool delimiter = ch == ',' || ch == '-' || ch == '.' || ch == '/';
        EXPECT_EQ(IsNotDateDelimiter(ch), !delimiter) << c;
    }
}

} // namespace

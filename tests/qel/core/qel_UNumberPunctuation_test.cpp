#include "qel_UNumberPunctuation.h"

#include "qel_PinnedLocale.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

using namespace qel_UNumberPunctuation;

// A service whose punctuation a test can change without installing it again, as when the
// user changes the system settings while the program runs.
class CChangingLocaleService : public qel_CBasicLocaleService {
public:
    CChangingLocaleService(char32_t* decimalPoint) : mDecimalPoint(decimalPoint) {}
    char32_t GetDecimalPoint() const override { return *mDecimalPoint; }

private:
    char32_t* mDecimalPoint;
};

std::string WriteFixed(const std::locale& locale, double value, int decimals)
{
    std::ostringstream out;
    out.imbue(locale);
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

} // namespace

// What the service reports, and what the framework makes of it: the ordinary point and
// comma locales, no-break spaces, nothing readable, characters that cannot serve as number
// punctuation, and a separator equal to the decimal point.
TEST(QelNumberPunctuation, SystemPunctuationFromTheService)
{
    struct SRow {
        const char* name;
        char32_t reportedPoint;
        char32_t reportedSeparator;
        char decimalPoint;
        char thousandsSeparator;
        char listSeparator;
    };
    const SRow rows[] = {
        {"C locale", U'.', U',', '.', ',', ','},
        {"decimal comma", U',', U'.', ',', '.', ';'},
        {"no-break space", U',', 0x00A0, ',', ' ', ';'},
        {"narrow no-break space", U',', 0x202F, ',', ' ', ';'},
        {"apostrophe groups", U'.', U'\'', '.', '\'', ','},
        {"nothing readable", 0, 0, '.', ',', ','},
        {"non-ASCII decimal point", 0x066B, 0x066C, '.', ',', ','},
        {"digit and letter", U'5', U'x', '.', ',', ','},
        {"separator equals point", U',', U',', ',', '.', ';'},
        {"separator equals point", U'.', U'.', '.', ',', ','},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CPinnedLocale pinned(row.reportedPoint, row.reportedSeparator);
        EXPECT_EQ(GetSystemDecimalPoint(), row.decimalPoint);
        EXPECT_EQ(GetSystemThousandsSeparator(), row.thousandsSeparator);
        EXPECT_EQ(GetListSeparatorChar(), row.listSeparator);

        const qel_SNumberPunctuation writing = GetPunctuation(GetSystemDecimalPointLocale());
        EXPECT_EQ(writing.decimalPoint, row.decimalPoint);
        EXPECT_EQ(writing.thousandsSeparator, ',');
        EXPECT_EQ(writing.grouping, "");
        const qel_SNumberPunctuation reading = GetPunctuation(GetSystemGroupingLocale());
        EXPECT_EQ(reading.decimalPoint, row.decimalPoint);
        EXPECT_EQ(reading.thousandsSeparator, row.thousandsSeparator);
        EXPECT_EQ(reading.grouping, "\3");
        EXPECT_EQ(GetSystemGroupingPunctuation(), reading);
        EXPECT_EQ(GetSystemDecimalPointPunctuation(), writing);
    }
}

TEST(QelNumberPunctuation, DefaultGroupingLocaleIsClassicWithGroupsOfThree)
{
    qel_CPinnedLocale pinned(U',', U'.');
    const qel_SNumberPunctuation expected{'.', ',', "\3"};
    EXPECT_EQ(GetPunctuation(GetDefaultGroupingLocale()), expected);
    EXPECT_EQ(GetDefaultGroupingPunctuation(), expected);

    std::istringstream in("1,234,567.5");
    in.imbue(GetDefaultGroupingLocale());
    double value = 0;
    in >> value;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(value, 1234567.5);
}

TEST(QelNumberPunctuation, StreamsThroughTheLocalesUseTheirPunctuation)
{
    {
        qel_CPinnedLocale pinned(U',', 0x00A0);
        std::ostringstream grouped;
        grouped.imbue(GetSystemGroupingLocale());
        grouped << 1234567;
        EXPECT_EQ(grouped.str(), "1 234 567");
        // Writing goes through the decimal-point locale, which never groups digits.
        EXPECT_EQ(WriteFixed(GetSystemDecimalPointLocale(), 1234567.5, 1), "1234567,5");
    }
    qel_CPinnedLocale pinned(0, 0);
    EXPECT_EQ(WriteFixed(GetSystemDecimalPointLocale(), 1234567.5, 1), "1234567.5");
    std::ostringstream grouped;
    grouped.imbue(GetSystemGroupingLocale());
    grouped << 1234567;
    EXPECT_EQ(grouped.str(), "1,234,567");
}

// A change of the user's settings shows only after a refresh, and then also in streams that
// are imbued with the shared locale afterwards (the standard streams cache punctuation per
// locale object, so the shared object has to be replaced, not only its facet changed).
TEST(QelNumberPunctuation, RefreshPicksUpChangedSettings)
{
    char32_t decimalPoint = U'.';
    qel_CPinnedLocale pinned(std::make_unique<CChangingLocaleService>(&decimalPoint));
    EXPECT_EQ(WriteFixed(GetSystemDecimalPointLocale(), 1.5, 1), "1.5");
    EXPECT_EQ(WriteFixed(GetSystemGroupingLocale(), 1.5, 1), "1.5");

    decimalPoint = U',';
    EXPECT_EQ(GetSystemDecimalPoint(), ',');
    EXPECT_EQ(GetSystemDecimalPointPunctuation().decimalPoint, '.');
    EXPECT_EQ(WriteFixed(GetSystemDecimalPointLocale(true), 1.5, 1), "1,5");
    EXPECT_EQ(GetSystemDecimalPointPunctuation().decimalPoint, ',');
    EXPECT_EQ(WriteFixed(GetSystemGroupingLocale(true), 1.5, 1), "1,5");
    EXPECT_EQ(GetSystemGroupingPunctuation().thousandsSeparator, '.');
}

TEST(QelNumberPunctuation, SameNumberPunctuationComparesAllThreeFields)
{
    {
        qel_CPinnedLocale pinned;
        EXPECT_TRUE(SameNumberPunctuation(GetSystemGroupingLocale(), GetDefaultGroupingLocale()));
        EXPECT_TRUE(SameNumberPunctuation(GetSystemDecimalPointLocale(), std::locale::classic()));
        // Only the grouping differs.
        EXPECT_FALSE(SameNumberPunctuation(GetSystemDecimalPointLocale(), GetDefaultGroupingLocale()));
    }
    {
        qel_CPinnedLocale pinned(U'.', U' ');
        // Only the thousands separator differs.
        EXPECT_FALSE(SameNumberPunctuation(GetSystemGroupingLocale(), GetDefaultGroupingLocale()));
    }
    qel_CPinnedLocale pinned(U',', U'.');
    EXPECT_FALSE(SameNumberPunctuation(GetSystemGroupingLocale(), GetDefaultGroupingLocale()));
    EXPECT_TRUE(SameNumberPunctuation(GetSystemGroupingLocale(), GetSystemGroupingLocale()));
}

// The separator of formula arguments: the user's list separator, unless it is the decimal
// point (then ';' for a decimal comma, else ','); an unusable or unknown one reads as ','.
TEST(QelNumberPunctuation, ArgumentSeparatorFromListSeparatorAndDecimalPoint)
{
    struct SRow {
        const char* name;
        char32_t point;
        char32_t list;
        char expected;
    };
    const SRow rows[] = {
        {"decimal comma, comma list", U',', U',', ';'},
        {"decimal comma, semicolon list", U',', U';', ';'},
        {"decimal point, comma list", U'.', U',', ','},
        {"decimal point, semicolon list", U'.', U';', ';'},
        {"decimal point, point list", U'.', U'.', ','},
        {"unknown list, decimal comma", U',', 0, ';'},
        {"unknown list, decimal point", U'.', 0, ','},
        {"list a letter", U'.', U'x', ','},
        {"list not ASCII", U',', 0x060C, ';'},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CPinnedLocale pinned(std::make_unique<qel_CBasicLocaleService>(row.point, U' ', row.list));
        EXPECT_EQ(GetListSeparatorChar(), row.expected);
    }
    EXPECT_EQ(GetArgumentSeparator(',', ','), ';');
    EXPECT_EQ(GetArgumentSeparator('.', '.'), ',');
    EXPECT_EQ(GetArgumentSeparator('|', ','), '|');
}

// Grouping texts: digits 1 to 9 are group sizes, everything else is passed over; the
// user's grouping is what typed numbers are read with.
TEST(QelNumberPunctuation, DigitGroupingFromTheService)
{
    struct SRow {
        const char* text;
        std::string expected;
    };
    const SRow rows[] = {
        {"3;0", "\3"}, {"3;2;0", std::string("\3\2")}, {"0", ""}, {"", ""}, {"3", "\3"},
        {"4;x;1", std::string("\4\1")}, {"12;0", std::string("\1\2")},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseDigitGrouping(row.text), row.expected);
        qel_CPinnedLocale pinned(std::make_unique<qel_CBasicLocaleService>(U'.', U',', 0, row.text));
        EXPECT_EQ(GetSystemDigitGrouping(), row.expected);
        EXPECT_EQ(GetPunctuation(GetSystemGroupingLocale()).grouping, row.expected);
    }
    qel_CPinnedLocale indian(std::make_unique<qel_CBasicLocaleService>(U'.', U',', 0, "3;2;0"));
    long value = 0;
    std::istringstream in("12,34,567");
    in.imbue(GetSystemGroupingLocale());
    in >> value;
    EXPECT_EQ(value, 1234567);
}

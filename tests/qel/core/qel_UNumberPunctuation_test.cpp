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

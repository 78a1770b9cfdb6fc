#include "vl_CStdUnitRegistryHelper.h"

#include "qel_CDateTimeFormat.h"
#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_UClassRegistry.h"
#include "qel_UDateTime.h"
#include "qel_UXmlReader.h"
#include "vl_CDataElement.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::filesystem::path kFixture = std::filesystem::path(QUARLO_TEST_DATA_DIR) / "units_loading.xml";
const std::filesystem::path kStandardFile =
    vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR);

struct SLoaded {
    vl_CStdUnitRegistryHelper helper;
    vl_CUnitRegistry::StOwnedRegistry owned;
    vl_CUnitRegistry reg;
    explicit SLoaded(const std::filesystem::path& file) : helper(file), owned(&helper), reg(owned.Get()) {}

    uint16_t Id(const char* identifier) const { return reg.LookUpUnitID(identifier); }
    // The unit the text names, 0 when none.
    uint16_t Named(const char* text) const
    {
        double value = 0;
        uint16_t unit = 0;
        reg.LookUpSimpleUnitName(text, value, unit);
        return unit;
    }
};

TEST(VlStdUnitRegistryHelper, LoadsTheFixtureInOrder)
{
    SLoaded u(kFixture);
    const uint16_t m = u.Id("t:length:m");
    ASSERT_NE(m, 0);
    const vl_SUnitRecord& meter = u.reg.GetUnitRecord(m);
    EXPECT_EQ(meter.symbol, "m"); // trimmed
    EXPECT_EQ(meter.singular, "meter");
    EXPECT_EQ(meter.flags, vl_SUnitRecord::kStandardUnit);
    EXPECT_EQ(meter.base, 0);

    // A base named before its definition is left out: a root unit.
    const uint16_t yd = u.Id("t:length:yd");
    ASSERT_NE(yd, 0);
    EXPECT_EQ(u.reg.GetUnitRecord(yd).base, 0);
    EXPECT_NE(u.Id("t:length:later"), 0);

    // The duplicate changed nothing but added its alias to the first definition.
    EXPECT_EQ(u.Named("M2"), 0);
    EXPECT_EQ(u.Named("other"), 0);
    EXPECT_EQ(u.Named("meter-again"), m);
    // Aliases: both elements, singular and plural, in any case.
    for (const char* name : {"metre", "METRES", "mtr", "Meters"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(u.Named(name), m);
    }

    const uint16_t km = u.Id("t:length:km");
    EXPECT_EQ(u.reg.GetUnitRecord(km).base, m);
    EXPECT_EQ(u.reg.GetUnitRecord(km).factor, 1000);
    // An empty factor is 1; an empty power is 1.
    EXPECT_EQ(u.reg.GetUnitRecord(u.Id("t:mass:kg")).factor, 1);
    EXPECT_EQ(u.reg.GetUnitRecord(u.Id("t:temperature:C")).base, u.Id("t:temperature:K"));
    // Text that is not UTF-8 is read as Windows-1252.
    EXPECT_EQ(u.reg.GetUnitRecord(u.Id("t:micro:um")).symbol, "µm");
    // The element without attributes is no unit; the empty element is a root unit.
    EXPECT_EQ(u.Named("none"), 0);
    const uint16_t empty = u.Id("t:empty:unit");
    ASSERT_NE(empty, 0);
    EXPECT_TRUE(u.reg.GetUnitRecord(empty).symbol.empty());
    EXPECT_EQ(u.reg.GetUnitRecord(empty).base, 0);
    // A power of 0 leaves its base out.
    EXPECT_EQ(u.reg.GetUnitRecord(u.Id("t:zero:power")).base, 0);
}

TEST(VlStdUnitRegistryHelper, SkipsUnitsWhoseNumbersAreNoNumbers)
{
    SLoaded u(kFixture);
    for (const char* identifier : {"t:bad:factor", "t:bad:divisor", "t:bad:zero-divisor", "t:bad:offset", "t:bad:power"}) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(u.Id(identifier), 0);
    }
    for (const char* symbol : {"bf", "bd", "bz", "bo", "bp"}) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(u.Named(symbol), 0);
    }
    // No id was handed out for them: the units after them follow without a gap.
    EXPECT_EQ(u.Id("t:empty:unit"), u.Id("t:zero:power") + 1);
}

TEST(VlStdUnitRegistryHelper, ConvertsWithFactorsDivisorsOffsetsAndProducts)
{
    SLoaded u(kFixture);
    const uint16_t C = u.Id("t:temperature:C");
    const uint16_t F = u.Id("t:temperature:F");
    const uint16_t K = u.Id("t:temperature:K");
    EXPECT_NEAR(u.reg.GetUnitRecord(F).factor, 5.0 / 9, 1e-15);
    EXPECT_NEAR(u.reg.ConvertValue(F, C, 212), 100, 1e-12);
    EXPECT_NEAR(u.reg.ConvertValue(C, K, 0), 273.15, 1e-12);
    EXPECT_NEAR(u.reg.ConvertValue(K, F, 0), -459.67, 1e-9);

    // N is built on the automatic unit kg m / s^2 with its own factor.
    const uint16_t N = u.Id("t:force:N");
    const vl_SUnitRecord& newton = u.reg.GetUnitRecord(N);
    EXPECT_EQ(newton.factor, 2);
    EXPECT_EQ(u.reg.GetUnitRecord(newton.base).symbol, "kg m / s^2");
    EXPECT_TRUE(u.reg.GetUnitRecord(newton.base).IsAutomatic());
}

TEST(VlStdUnitRegistryHelper, LeavesTheRegistryEmptyWithoutAFile)
{
    SLoaded u(std::filesystem::path(QUARLO_TEST_DATA_DIR) / "no_such_file.xml");
    EXPECT_FALSE(u.reg.IsValidUnitID(1));
    SLoaded folder{std::filesystem::path(QUARLO_TEST_DATA_DIR)};
    EXPECT_FALSE(folder.reg.IsValidUnitID(1));
}

TEST(VlStdUnitRegistryHelper, ReadsUnitExpressions)
{
    SLoaded u(kStandardFile);
    // Products, quotients and powers; blanks between symbols read as products, and a "/"
    // set off by blanks divides by all that follows, as product symbols are written.
    struct Row {
        const char* text;
        const char* symbol;
        double value;
    } rows[] = {
        {"m/s", "m/s", 1},
        {"kg m / s^2", "kg m / s^2", 1},
        {"kg*m/s^2", "kg m / s^2", 1},
        {"s^-1", "s^-1", 1},
        {"1/s", "", 0},
        {"km/h", "km/h", 1},
        {"km m", "m^2", 1000},
        {"(m/s)^2", "m^2/s^2", 1},
        {"m^(0.5)", "m^0.50", 1},
        {"m / kg s", "m / kg s", 1},
        {"°C", "°C", 1},
        {"meters per second", "", 0},
        {"fl oz", "fl oz", 1},
        {"square feet", "ft²", 1},
        {"miles/gallon", "mi/gal", 1},
        {"m/m", "", 0},
        {"m/0", "", 0},
        {"m^1e999", "", 0},
        {"sin(1)", "", 0},
        {"m + s", "", 0},
        {"(((m)", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        double value = 7;
        uint16_t unit = 7;
        const bool found = u.reg.LookUpUnitName(row.text, value, unit);
        EXPECT_EQ(found, row.value != 0);
        if (found) {
            EXPECT_EQ(u.reg.GetUnitRecord(unit).symbol, row.symbol);
            EXPECT_DOUBLE_EQ(value, row.value);
        } else {
            EXPECT_EQ(unit, 0);
            EXPECT_EQ(value, 1);
        }
    }
}

TEST(VlStdUnitRegistryHelper, RefusesTextThatCannotBeginAUnitWithoutTouchingIt)
{
    SLoaded u(kStandardFile);
    // A digit, a blank or "/" first, or a byte unit text never holds.
    for (const char* text : {"", "2m", " m", "/s", "m;s", "m=s", "m\"", "m\ts", "#m"}) {
        SCOPED_TRACE(text);
        double value = 7;
        uint16_t unit = 9;
        EXPECT_FALSE(u.helper.ParseUnitText(u.reg, text, value, unit));
        EXPECT_EQ(value, 7);
        EXPECT_EQ(unit, 9);
    }
}

TEST(VlStdUnitRegistryHelper, BoundsTheNestingOfUnitText)
{
    SLoaded u(kStandardFile);
    const std::string deep = std::string(100000, '(') + "m" + std::string(100000, ')');
    double value = 0;
    uint16_t unit = 5;
    EXPECT_FALSE(u.helper.ParseUnitText(u.reg, deep, value, unit));
    EXPECT_EQ(unit, 0);
    std::string chain = "m";
    for (int i = 0; i < 50000; ++i)
        chain += " / s";
    EXPECT_FALSE(u.reg.LookUpUnitName(chain, value, unit));
    const std::string shallow = std::string(vl_CStdUnitRegistryHelper::kMaxNesting, '(') + "m" +
                                std::string(vl_CStdUnitRegistryHelper::kMaxNesting, ')');
    EXPECT_TRUE(u.reg.LookUpUnitName(shallow, value, unit));
    EXPECT_EQ(unit, u.Id("si:length:m"));
}

// --- The standard units file

TEST(VlStdUnitRegistryHelper, DefinesEveryUnitOfTheStandardFile)
{
    // Each unit builds on units above it and every number is a number: all are defined.
    std::ifstream in(kStandardFile, std::ios::binary);
    ASSERT_TRUE(in) << kStandardFile;
    SLoaded u(kStandardFile);
    std::string tag, content;
    int count = 0;
    while (qel_UXmlReader::XmlReadElement(in, "unit", tag, content) != qel_UXmlReader::kNoTag) {
        const std::string identifier = qel_UXmlReader::XmlGetAttribute(tag, "id");
        SCOPED_TRACE(identifier);
        const uint16_t id = u.Id(identifier.c_str());
        ASSERT_NE(id, 0);
        size_t position = 0;
        std::string baseTag;
        while (position < content.size()) {
            const std::string base = qel_UXmlReader::XmlExtractElement(content, "base", baseTag, &position);
            if (baseTag.empty())
                break;
            EXPECT_NE(u.Id(base.c_str()), 0) << "base " << base;
            EXPECT_LT(u.Id(base.c_str()), id) << "base " << base << " is defined after the unit";
        }
        ++count;
    }
    EXPECT_GT(count, 60);
    EXPECT_NE(u.reg.GetRadianUnitID(), 0);
    EXPECT_NE(u.reg.GetSecondUnitID(), 0);
    EXPECT_NE(u.reg.GetDayUnitID(), 0);
    EXPECT_NE(u.reg.GetDateTimeUnitID(), 0);
}

TEST(VlStdUnitRegistryHelper, ConvertsTheStandardUnits)
{
    SLoaded u(kStandardFile);
    // Exact definitions (the international yard and pound, the US gallon of 231 cubic
    // inches) and the scales with offsets.
    struct Row {
        const char* from;
        const char* to;
        double x, expected;
    } rows[] = {
        {"mi", "m", 1, 1609.344},
        {"ft", "in", 1, 12},
        {"yd", "cm", 1, 91.44},
        {"nmi", "km", 1, 1.852},
        {"ac", "ft²", 1, 43560},
        {"ha", "ac", 1, 2.471053814671653},
        {"mi²", "km²", 1, 2.589988110336},
        {"gal", "L", 1, 3.785411784},
        {"tsp", "mL", 1, 4.92892159375},
        {"cup", "fl oz", 1, 8},
        {"cm³", "mL", 1, 1},
        {"lb", "kg", 1, 0.45359237},
        {"oz", "g", 1, 28.349523125},
        {"ton", "t", 1, 0.90718474},
        {"d", "s", 1, 86400},
        {"wk", "h", 1, 168},
        {"yr", "d", 1, 365.25},
        {"mo", "d", 1, 30.4375},
        {"ms", "min", 60000, 1},
        {"°C", "K", 0, 273.15},
        {"K", "°C", 0, -273.15},
        {"°F", "°C", 212, 100},
        {"°C", "°F", 37, 98.6},
        {"°F", "K", -459.67, 0},
        {"rev", "°", 1, 360},
        {"°", "arcsec", 1, 3600},
        {"rad", "°", 3.141592653589793, 180},
        {"mph", "km/h", 1, 1.609344},
        {"kn", "m/s", 1, 1852.0 / 3600},
        {"km/h", "m/s", 36, 10},
        {"ft/s", "mph", 22, 15},
        {"N", "kg m / s^2", 1, 1},
        {"lbf", "N", 1, 4.4482216152605},
        {"kWh", "J", 1, 3.6e6},
        {"kcal", "kJ", 1, 4.184},
        {"atm", "kPa", 1, 101.325},
        {"psi", "Pa", 1, 6894.757293168361},
        {"W", "J/s", 5, 5},
        {"V", "W/A", 1, 1},
        {"Hz", "s^-1", 50, 50},
        {"mA", "A", 250, 0.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + " to " + row.to);
        double fromValue = 0, toValue = 0;
        uint16_t from = 0, to = 0;
        ASSERT_TRUE(u.reg.LookUpUnitName(row.from, fromValue, from));
        ASSERT_TRUE(u.reg.LookUpUnitName(row.to, toValue, to));
        ASSERT_EQ(fromValue, 1);
        ASSERT_EQ(toValue, 1);
        EXPECT_NEAR(u.reg.ConvertValue(from, to, row.x), row.expected, 1e-9 * std::max(1.0, std::fabs(row.expected)));
    }
}

TEST(VlStdUnitRegistryHelper, FindsTheNamesUsersType)
{
    SLoaded u(kStandardFile);
    struct Row {
        const char* text;
        const char* identifier;
    } rows[] = {
        {"meters", "si:length:m"},     {"metres", "si:length:m"},   {"Feet", "us:length:ft"},
        {"inches", "us:length:in"},    {"lbs", "us:mass:lb"},       {"hrs", "si:time:h"},
        {"min", "si:time:min"},        {"degrees", "si:angle:deg"}, {"degrees Celsius", "si:temperature:degC"},
        {"Fahrenheit", "us:temperature:degF"}, {"tonnes", "si:mass:t"}, {"liters", "si:volume:L"},
        {"litre", "si:volume:L"},      {"days", "calendar:time:day"}, {"DateTime", "calendar:datetime:DateTime"},
        {"knots", "nautical:speed:kn"}, {"µm", "si:length:um"},    {"square meters", "si:area:m2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        double value = 0;
        uint16_t unit = 0;
        ASSERT_TRUE(u.reg.LookUpUnitName(row.text, value, unit));
        EXPECT_EQ(u.reg.GetUnitRecord(unit).identifier, row.identifier);
    }
}

} // namespace

namespace {

TEST(VlStdUnitRegistryHelper, FillsTheProgramsRegistryThroughTheInstalledHelper)
{
    vl_CUnitRegistry reg = vl_ProgramRegistryWithStandardUnits();
    EXPECT_TRUE(reg == vl_CUnitRegistry::Instance());
    EXPECT_NE(reg.GetSecondUnitID(), 0);
    const uint16_t dateTime = reg.GetDateTimeUnitID();
    EXPECT_TRUE(reg.IsDateTimeUnit(dateTime));
    // Values of the date-time unit go to the date-time format of the program's format
    // registry, with the date codes of the list, whatever its 'frID' says; other values
    // keep the general format. (Dates at midnight in numeric styles need none of the
    // program's texts, which this test does not install.)
    qel_RegisterCoreClasses();
    constexpr double kNewYear2000 = 2451545;
    qel_CSimplePropertyList settings;
    std::string asDate, asNumber;
    GetFormatRegistry().FormatNumberForUnit(dateTime, settings, kNewYear2000, asDate);
    GetFormatRegistry().FormatNumberForUnit(0, settings, kNewYear2000 + 0.5, asNumber);
    EXPECT_EQ(asDate, "01/01/2000");
    EXPECT_EQ(asNumber, "2.45155e+06");
    SetDateFormatCode(settings, qel_UDateTime::kDateVeryShort);
    GetFormatRegistry().FormatNumberForUnit(dateTime, settings, kNewYear2000, asDate);
    EXPECT_EQ(asDate, "01/01/00");
    // So a cell holding a date shows it as one.
    vl_CDataElement cell;
    cell.SetReal(kNewYear2000);
    qel_CString text;
    cell.GetText(text);
    EXPECT_EQ(text, "2451545");
    cell.SetUnit(dateTime);
    cell.GetText(text);
    EXPECT_EQ(text, "01/01/2000");
    // Unit text goes through the installed helper.
    double value = 0;
    uint16_t unit = 0;
    ASSERT_TRUE(reg.LookUpUnitName("km/h", value, unit));
    EXPECT_EQ(reg.GetUnitRecord(unit).symbol, "km/h");
}

} // namespace

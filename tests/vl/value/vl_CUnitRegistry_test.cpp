/*
 * Checks a registry of units: converting values, finding units by identifier, symbol or name, and
 * the life of units by use counts. Units form chains, where a record's factor and offset lead to
 * its base and a root unit has base 0; two units convert into each other if their chains meet.
 * Named units stay once added, whereas automatic units, made on demand by FindCompoundUnit, go
 * when neither a use nor a dependent unit holds them. Id 0 stands for no unit and is also the
 * answer to a failed lookup.
 */
#include "vl_CUnitRegistry.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(VlUnitRegistry, ConvertsAlongBaseChains)
{
    vl_SSampleUnits u;
    // Up a chain, down a chain, across to a sibling, offsets on shifted scales, and values
    // that pass through unchanged (same unit).
    struct Row {
        // Across siblings the result is that of going through the shared base: 1 km is 1000 m,
        // which is 100000 cm. Fahrenheit to kelvin spans two steps: 32 is 0 on the Celsius scale,
        // which is 273.15 kelvin.
        const char* name;
        uint16_t from, to;
        double x, expected;
    } rows[] = {
        {"same unit", u.km, u.km, 2.5, 2.5},
        {"up one step", u.km, u.m, 2.5, 2500},
        {"down one step", u.m, u.km, 2500, 2.5},
        {"across siblings", u.km, u.cm, 1, 100000},
        {"hours to minutes", u.h, u.min, 1.5, 90},
        {"0 on a scale with offset 273.15 to its base", u.degC, u.kelvin, 0, 273.15},
        {"and back", u.kelvin, u.degC, 273.15, 0},
        {"boiling water in Fahrenheit to Celsius", u.degF, u.degC, 212, 100},
        {"Fahrenheit down to kelvin", u.degF, u.kelvin, 32, 273.15},
        {"kelvin up to Fahrenheit", u.kelvin, u.degF, 0, -459.67},
        {"Celsius to Fahrenheit", u.degC, u.degF, -40, -40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(u.reg.ConvertValue(row.from, row.to, row.x), row.expected, 1e-9);
        double x = row.x;
        EXPECT_TRUE(u.reg.ConvertValueInPlace(row.from, row.to, x));
        EXPECT_NEAR(x, row.expected, 1e-9);
    }
}

TEST(VlUnitRegistry, PassesNaNThroughUnchanged)
{
    vl_SSampleUnits u;
    // A quiet NaN with a mark in its low bits, different from the NaN that a failed conversion
    // makes, so a replaced value would show.
    const double payload = std::bit_cast<double>(0x7FF8000000000123ULL);
    // The last pair has no common unit, yet the NaN put in still comes out: an earlier error is
    // not covered by a new one.
    for (auto [from, to] : {std::pair{u.m, u.m}, std::pair{u.km, u.m}, std::pair{u.m, u.s}}) {
        const double y = u.reg.ConvertValue(from, to, payload);
        EXPECT_EQ(std::bit_cast<uint64_t>(y), 0x7FF8000000000123ULL);
    }
}

TEST(VlUnitRegistry, NoCommonUnitGivesTheInvalidArgumentNaN)
{
    vl_SSampleUnits u;
    struct Row {
        const char* name;
        uint16_t from, to;
    } rows[] = {
        {"length to time", u.m, u.s},
        {"prefixed length to time", u.km, u.h},
        {"unit to no unit", u.m, 0},
        {"no unit to unit", 0, u.km},
        {"unregistered id", 999, u.m},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double y = u.reg.ConvertValue(row.from, row.to, 1.0);
        EXPECT_TRUE(std::isnan(y));
        EXPECT_EQ(std::bit_cast<uint64_t>(y), 0x7FF800000000000AULL);
        double x = 1;
        // On failure x does not keep its old value 1 but receives the NaN, so a caller who ignores
        // the result cannot take x for a converted number.
        EXPECT_FALSE(u.reg.ConvertValueInPlace(row.from, row.to, x));
        EXPECT_TRUE(vl_CUnitRegistry::IsIncompatibleUnitsNaN(x));
        EXPECT_FALSE(u.reg.AreUnitsCompatible(row.from, row.to));
        EXPECT_EQ(u.reg.FindCommonUnit(row.from, row.to), 0);
    }
}

TEST(VlUnitRegistry, FindsTheFirstCommonUnitOnTheChains)
{
    vl_SSampleUnits u;
    EXPECT_EQ(u.reg.FindCommonUnit(u.km, u.cm), u.m);
    EXPECT_EQ(u.reg.FindCommonUnit(u.km, u.m), u.m);
    EXPECT_EQ(u.reg.FindCommonUnit(u.m, u.km), u.m);
    EXPECT_EQ(u.reg.FindCommonUnit(u.degF, u.degC), u.degC);
    EXPECT_EQ(u.reg.FindCommonUnit(u.degF, u.kelvin), u.kelvin);
    EXPECT_EQ(u.reg.FindCommonUnit(u.h, u.h), u.h);
    // For 0 and 0 the answer 0 is also the one for no common unit, so it cannot decide
    // compatibility alone; AreUnitsCompatible still says yes for two values without a unit.
    EXPECT_EQ(u.reg.FindCommonUnit(0, 0), 0);
    EXPECT_TRUE(u.reg.AreUnitsCompatible(0, 0));
    EXPECT_TRUE(u.reg.AreUnitsCompatible(u.min, u.h));
}

TEST(VlUnitRegistry, StartsWithTheEmptyUnitOnly)
{
    vl_CUnitRegistry::StOwnedRegistry owned;
    // Registry objects act as handles: a copy works on the same units as the one it came from.
    vl_CUnitRegistry reg = owned.Get();
    EXPECT_TRUE(reg.IsValidUnitID(0));
    EXPECT_FALSE(reg.IsValidUnitID(1));
    EXPECT_EQ(reg.LookUpUnitID(""), 0);
    EXPECT_TRUE(reg.GetUnitRecord(0).symbol.empty());
    EXPECT_TRUE(reg.GetDimensions(0).empty());
    EXPECT_EQ(reg.GetRadianUnitID(), 0);
    EXPECT_EQ(reg.GetDateTimeUnitID(), 0);
    // An unregistered id gives the empty record.
    EXPECT_EQ(reg.GetUnitRecord(77).factor, 0);
    EXPECT_TRUE(reg.GetUnitRecord(77).identifier.empty());
}

TEST(VlUnitRegistry, FirstDefinitionOfAnIdentifierWins)
{
    vl_SSampleUnits u;
    // Symbol, names, base and factor all differ from the known km. The call returns the old id and
    // drops the rest, so the new names do not become aliases either.
    const uint16_t again = u.Add("si:length:km", "KM", "klick", "klicks", u.cm, 5);
    EXPECT_EQ(again, u.km);
    const vl_SUnitRecord& record = u.reg.GetUnitRecord(u.km);
    EXPECT_EQ(record.symbol, "km");
    EXPECT_EQ(record.factor, 1000);
    EXPECT_EQ(record.base, u.m);
    double value = 0;
    uint16_t unit = 0;
    EXPECT_FALSE(u.reg.LookUpSimpleUnitName("klick", value, unit));
    EXPECT_FALSE(u.reg.LookUpSimpleUnitName("KM", value, unit));
}

TEST(VlUnitRegistry, LooksUpSymbolsExactlyAndNamesIgnoringCase)
{
    vl_SSampleUnits u;
    // The symbol m is already taken, so this unit can be found by its names but not by its symbol.
    const uint16_t second = u.Add("test:length:mile", "m", "mile", "miles", u.m, 1609.344);
    ASSERT_NE(second, 0);
    ASSERT_NE(second, u.m);
    struct Row {
        const char* text;
        bool found;
        uint16_t unit;
    } rows[] = {
        {"m", true, u.m},           // the first unit to take a symbol keeps it
        {"M", false, 0},            // symbols are case-sensitive
        {"Meters", true, u.m},      // names are not
        {"KILOMETER", true, u.km},
        {"miles", true, second},
        {"°C", true, u.degC},
        {"degrees celsius", true, u.degC},
        {"furlong", false, 0},
        {"", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Starting values that no row expects, to show that both outputs are set even on failure:
        // unit to 0 and value to 1.
        double value = 7;
        uint16_t unit = 99;
        EXPECT_EQ(u.reg.LookUpSimpleUnitName(row.text, value, unit), row.found);
        EXPECT_EQ(unit, row.unit);
        EXPECT_EQ(value, 1);
        // Without a helper the full lookup reads the same names.
        EXPECT_EQ(u.reg.LookUpUnitName(row.text, value, unit), row.found);
        EXPECT_EQ(unit, row.unit);
    }
}

TEST(VlUnitRegistry, AddsAliasNamesUnlessTaken)
{
    vl_SSampleUnits u;
    // The first name is new and is added; the second already belongs to m and stays there, without
    // an error.
    u.reg.AddUnitNames(u.km, "klick", "meter");
    double value = 0;
    uint16_t unit = 0;
    EXPECT_TRUE(u.reg.LookUpSimpleUnitName("Klick", value, unit));
    EXPECT_EQ(unit, u.km);
    EXPECT_TRUE(u.reg.LookUpSimpleUnitName("meter", value, unit));
    EXPECT_EQ(unit, u.m);
    u.reg.AddUnitNames(999, "ghost", "");
    EXPECT_FALSE(u.reg.LookUpSimpleUnitName("ghost", value, unit));
}

TEST(VlUnitRegistry, RefusesUnitsThatCannotConvert)
{
    vl_SSampleUnits u;
    // A factor of 0 or a non-finite factor or offset on a base would turn every value
    // into 0 or infinity: such records get no id.
    EXPECT_EQ(u.Add("bad:zero", "z", "", "", u.m, 0), 0);
    EXPECT_EQ(u.Add("bad:inf", "i", "", "", u.m, INFINITY), 0);
    EXPECT_EQ(u.Add("bad:nan", "n", "", "", u.m, kNaN), 0);
    EXPECT_EQ(u.Add("bad:offset", "o", "", "", u.m, 1, kNaN), 0);
    EXPECT_EQ(u.reg.LookUpUnitID("bad:zero"), 0);
    // A root unit's factor is never used.
    EXPECT_NE(u.Add("ok:root", "r", "", "", 0, 0), 0);
    // An unregistered base makes a root unit; the automatic flag is not taken.
    const uint16_t orphan = u.Add("ok:orphan", "q", "", "", 999, 2, 0, vl_SUnitRecord::kAutomaticUnit);
    ASSERT_NE(orphan, 0);
    EXPECT_EQ(u.reg.GetUnitRecord(orphan).base, 0);
    // Were the flag kept, this named unit would count as automatic, and those go with their last
    // use.
    EXPECT_FALSE(u.reg.GetUnitRecord(orphan).IsAutomatic());
    EXPECT_EQ(u.reg.GetDimensions(orphan).size(), 1U);
}

TEST(VlUnitRegistry, KnowsTheUnitsTheProgramAsksFor)
{
    vl_SSampleUnits u;
    EXPECT_EQ(u.reg.GetSecondUnitID(), u.s);
    const uint16_t rad = u.Add("si:angle:rad", "rad", "radian", "radians", 0, 1);
    const uint16_t day = u.Add("calendar:time:day", "d", "day", "days", u.s, 86400);
    const uint16_t date = u.Add("calendar:datetime:DateTime", "DateTime", "", "", 0, 1);
    EXPECT_EQ(u.reg.GetRadianUnitID(), rad);
    EXPECT_EQ(u.reg.GetDayUnitID(), day);
    EXPECT_EQ(u.reg.GetDateTimeUnitID(), date);
    EXPECT_TRUE(u.reg.IsDateTimeUnit(date));
    EXPECT_FALSE(u.reg.IsNotDateTimeUnit(date));
    EXPECT_FALSE(u.reg.IsDateTimeUnit(day));
    EXPECT_TRUE(u.reg.IsNotDateTimeUnit(day));
    EXPECT_FALSE(u.reg.IsDateTimeUnit(0));
    EXPECT_TRUE(u.reg.IsNotDateTimeUnit(0));
}

TEST(VlUnitRegistry, WithoutADateTimeUnitZeroIsNoDate)
{
    vl_CUnitRegistry::StOwnedRegistry owned;
    // GetDateTimeUnitID gives 0 while no such unit is defined, so comparing ids alone would take
    // no unit for a date.
    EXPECT_FALSE(owned.Get().IsDateTimeUnit(0));
    EXPECT_TRUE(owned.Get().IsNotDateTimeUnit(0));
}

TEST(VlUnitRegistry, NamesARecordForAValue)
{
    const vl_SUnitRecord both{"x", "ft", "foot", "feet", 0, 1, 0, 0};
    const vl_SUnitRecord singularOnly{"x", "ft", "foot", "", 0, 1, 0, 0};
    const vl_SUnitRecord pluralOnly{"x", "ft", "", "feet", 0, 1, 0, 0};
    const vl_SUnitRecord symbolOnly{"x", "ft", "", "", 0, 1, 0, 0};
    const vl_SUnitRecord nameless{"x", "", "foot", "feet", 0, 1, 0, 0};
    // GetName takes the singular for exactly 1 and the plural for other values, -1 and 1.5
    // included; if the wanted name is empty it takes the other one, then the symbol. GetLabel
    // takes the symbol first and falls back on the name.
    struct Row {
        const char* name;
        const vl_SUnitRecord& record;
        double value;
        const char* expectedName;
        const char* expectedLabel;
    } rows[] = {
        {"one", both, 1, "foot", "ft"},
        {"two", both, 2, "feet", "ft"},
        {"zero", both, 0, "feet", "ft"},
        {"minus one", both, -1, "feet", "ft"},
        {"one and a half", both, 1.5, "feet", "ft"},
        {"singular only, two", singularOnly, 2, "foot", "ft"},
        {"plural only, one", pluralOnly, 1, "feet", "ft"},
        {"no names", symbolOnly, 1, "ft", "ft"},
        {"no symbol, one", nameless, 1, "foot", "foot"},
        {"no symbol, two", nameless, 2, "feet", "feet"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.record.GetName(row.value), row.expectedName);
        EXPECT_EQ(row.record.GetLabel(row.value), row.expectedLabel);
    }
}

TEST(VlUnitRegistry, NormalizesBlanksBetweenOperands)
{
    // A blank turns into * between two operands, but not beside an operator, just inside a
    // parenthesis or at either end. The text keeps its length: of the two blanks in "kg  m" the
    // first becomes the * and the second stays.
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"kg m", "kg*m"},
        {"kg m / s^2", "kg*m / s^2"},
        {"m/s", "m/s"},
        {"m ^ 2", "m ^ 2"},
        {"m * s", "m * s"},
        {"m - s + kg", "m - s + kg"},
        {"kg  m", "kg* m"},
        {"s^2 m", "s^2*m"},
        {"(m/s) kg", "(m/s)*kg"},
        {"( m )", "( m )"},
        {" m ", " m "},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string text = row.text;
        vl_CUnitRegistry::NormalizeUnitText(text);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(VlUnitRegistry, CountsUsesAndIgnoresUnknownIds)
{
    vl_SSampleUnits u;
    u.reg.AddUnitRef(u.km);
    u.reg.AddUnitRef(u.km);
    EXPECT_EQ(u.reg.GetUseCount(u.km), 2U);
    u.reg.ReleaseUnitRef(u.km);
    u.reg.ReleaseUnitRef(u.km);
    u.reg.ReleaseUnitRef(u.km);
    // Named units stay whatever their count; an extra release does not wrap the count.
    EXPECT_TRUE(u.reg.IsValidUnitID(u.km));
    EXPECT_EQ(u.reg.GetUseCount(u.km), 0U);
    u.reg.AddUnitRef(500);
    u.reg.ReleaseUnitRef(500);
    EXPECT_FALSE(u.reg.IsValidUnitID(500));
}

TEST(VlUnitRegistry, ReleasesAutomaticUnitsWithTheirLastUseAndDependent)
{
    vl_SSampleUnits u;
    double factor = 0;
    // Making km/h also makes m/s as its base. The call adds no use for the caller, so the test
    // takes its own below.
    const uint16_t kmPerHour = u.reg.FindCompoundUnit(1, -1, u.km, u.h, factor);
    const uint16_t metersPerSecond = u.reg.GetUnitRecord(kmPerHour).base;
    ASSERT_TRUE(u.reg.GetUnitRecord(metersPerSecond).IsAutomatic());

    u.reg.AddUnitRef(metersPerSecond);
    u.reg.AddUnitRef(kmPerHour);
    // m/s is the base of km/h: its last use goes, but it stays.
    u.reg.ReleaseUnitRef(metersPerSecond);
    EXPECT_TRUE(u.reg.IsValidUnitID(metersPerSecond));
    // The dependent's last use takes both.
    u.reg.ReleaseUnitRef(kmPerHour);
    EXPECT_FALSE(u.reg.IsValidUnitID(kmPerHour));
    EXPECT_FALSE(u.reg.IsValidUnitID(metersPerSecond));
    EXPECT_EQ(u.reg.GetUnitRecord(kmPerHour).symbol, "");
    // Freed ids are reused last-in first-out: m/s went last.
    const uint16_t next = u.Add("user:furlong", "fur", "", "", u.m, 201.168);
    EXPECT_EQ(next, metersPerSecond);
    EXPECT_EQ(u.Add("user:chain", "ch", "", "", u.m, 20.1168), kmPerHour);
}

TEST(VlUnitRegistry, CollectsUsedUnitsWithWhatTheyAreBuiltFrom)
{
    vl_SSampleUnits u;
    double factor = 0;
    const uint16_t kmPerHour = u.reg.FindCompoundUnit(1, -1, u.km, u.h, factor);
    const uint16_t metersPerSecond = u.reg.GetUnitRecord(kmPerHour).base;
    // These two uses pull in all the rest: km/h needs km, h and its base m/s, which lead to m and
    // s; degF leads to degC and kelvin. cm and min are not needed and stay out.
    u.reg.AddUnitRef(kmPerHour);
    u.reg.AddUnitRef(u.degF);
    std::vector<uint16_t> ids;
    u.reg.CollectUsedUnits(ids);
    // Creation order, every unit after those it refers to; no unit (0) is the base of the
    // root units.
    const std::vector<uint16_t> expected{0, u.m, u.s, u.km, u.h, u.kelvin, u.degC, u.degF, metersPerSecond,
                                         kmPerHour};
    EXPECT_EQ(ids, expected);
    u.reg.ReleaseUnitRef(kmPerHour);
    u.reg.ReleaseUnitRef(u.degF);
    // The same vector is passed again: its ten old entries must go, and without any used unit not
    // even 0 is listed.
    u.reg.CollectUsedUnits(ids);
    EXPECT_TRUE(ids.empty());
}

TEST(VlUnitRegistry, RunsOutOfIdsWithAnError)
{
    vl_CUnitRegistry::StOwnedRegistry owned;
    vl_CUnitRegistry reg = owned.Get();
    // Id 0 is taken by the empty unit and the others come out as 1, 2, 3 in order, so the loop
    // ends with the last id given out.
    for (int32_t i = 1; i < vl_CUnitRegistry::kMaxUnitCount; ++i) {
        const std::string identifier = "user:u" + std::to_string(i);
        ASSERT_EQ(reg.AddUnit(vl_SUnitRecord{identifier, "", "", "", 0, 1, 0, 0}), i);
    }
    QEL_EXPECT_THROW_MSG(reg.AddUnit(vl_SUnitRecord{"user:one-too-many", "", "", "", 0, 1, 0, 0}), qel_XMemoryError,
                         "No unit id is left: all 65,535 units are in use.");
    // The failed call must not leave the identifier behind, leading to a unit that was never made.
    EXPECT_EQ(reg.LookUpUnitID("user:one-too-many"), 0);
}

} // namespace

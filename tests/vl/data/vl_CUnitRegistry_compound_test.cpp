/*
 * Checks how a registry turns products of unit powers into unit ids. FindCompoundUnit combines two
 * units with exponents, FindUnitForProduct takes a whole list, and both return an id plus a factor
 * for the numbers; id 0 means no unit. Like units are merged and what remains is matched to a
 * known unit or made into an automatic one, which is cached by its product. Each test builds its
 * own sample registry, so ids and cache entries do not carry over.
 */
#include "vl_CUnitRegistry.h"

#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(VlUnitRegistryCompound, KeepsAUnitTimesNoUnit)
{
    vl_SSampleUnits u;
    struct Row {
        const char* name;
        double exponentA, exponentB;
        uint16_t unitA, unitB, expected;
    } rows[] = {
        {"unit times number", 1, 1, u.km, 0, u.km},
        {"unit over number", 1, -1, u.km, 0, u.km},
        {"number times unit", 1, 1, 0, u.h, u.h},
        {"number to the power -1 times unit", -1, 1, 0, u.h, u.h},
        {"two numbers", 1, 1, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts at 0 so that a factor of 1 shows that the call has set it, even when no unit
        // results.
        double factor = 0;
        EXPECT_EQ(u.reg.FindCompoundUnit(row.exponentA, row.exponentB, row.unitA, row.unitB, factor), row.expected);
        EXPECT_EQ(factor, 1);
    }
}

TEST(VlUnitRegistryCompound, MakesAndCachesAutomaticUnits)
{
    vl_SSampleUnits u;
    double factor = 0;
    const uint16_t squareMeters = u.reg.FindCompoundUnit(1, 1, u.m, u.m, factor);
    EXPECT_EQ(factor, 1);
    const vl_SUnitRecord& record = u.reg.GetUnitRecord(squareMeters);
    EXPECT_EQ(record.symbol, "m^2");
    EXPECT_EQ(record.identifier, "auto");
    EXPECT_EQ(record.base, 0);
    EXPECT_TRUE(record.IsAutomatic());
    EXPECT_EQ(u.reg.GetDimensions(squareMeters), (vl_CUnitRegistry::UnitProduct{{u.m, 2.0}}));
    // Automatic units are found through their product only, never by symbol.
    double value = 0;
    uint16_t unit = 0;
    EXPECT_FALSE(u.reg.LookUpSimpleUnitName("m^2", value, unit));
    EXPECT_EQ(u.reg.FindCompoundUnit(1, 1, u.m, u.m, factor), squareMeters);
    // m^2 asked for as one unit squared is the same product as m times m, so it has the same id.
    EXPECT_EQ(u.reg.FindCompoundUnit(2, 0, u.m, 0, factor), squareMeters);
}

TEST(VlUnitRegistryCompound, CombinesLikeUnits)
{
    vl_SSampleUnits u;
    double squareFactor = 0;
    const uint16_t squareMeters = u.reg.FindCompoundUnit(1, 1, u.m, u.m, squareFactor);
    struct Row {
        const char* name;
        double exponentA, exponentB;
        uint16_t unitA, unitB, expected;
        double factor;
    } rows[] = {
        {"km times m is m^2 times 1000", 1, 1, u.km, u.m, squareMeters, 1000},
        {"km times cm meets at m", 1, 1, u.km, u.cm, squareMeters, 10},
        {"m over km has no unit", 1, -1, u.m, u.km, 0, 0.001},
        {"min over h has no unit", 1, -1, u.min, u.h, 0, 1.0 / 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double factor = 0;
        EXPECT_EQ(u.reg.FindCompoundUnit(row.exponentA, row.exponentB, row.unitA, row.unitB, factor), row.expected);
        EXPECT_NEAR(factor, row.factor, 1e-12);
    }
}

TEST(VlUnitRegistryCompound, BuildsKilometersPerHourOnMetersPerSecond)
{
    vl_SSampleUnits u;
    double factor = 0;
    const uint16_t kmPerHour = u.reg.FindCompoundUnit(1, -1, u.km, u.h, factor);
    // km and h have different dimensions and nothing merges, so numbers need no scaling; the
    // 1000/3600 sits in the new unit's record, relative to m/s.
    EXPECT_EQ(factor, 1);
    const vl_SUnitRecord& record = u.reg.GetUnitRecord(kmPerHour);
    EXPECT_EQ(record.symbol, "km/h");
    EXPECT_TRUE(record.IsAutomatic());
    EXPECT_NEAR(record.factor, 1000.0 / 3600, 1e-12);
    const vl_SUnitRecord& base = u.reg.GetUnitRecord(record.base);
    EXPECT_TRUE(base.IsAutomatic());
    EXPECT_EQ(base.symbol, "m/s");
    EXPECT_EQ(base.base, 0);

    EXPECT_EQ(u.reg.FindCompoundUnit(1, -1, u.km, u.h, factor), kmPerHour);
    double mps = 0;
    // Making km/h has already made its base m/s, so asking for m/s finds that unit instead of
    // adding a second one.
    EXPECT_EQ(u.reg.FindCompoundUnit(1, -1, u.m, u.s, mps), record.base);
    // 36 km/h is 36 * 1000 / 3600 = 10 m/s.
    EXPECT_NEAR(u.reg.ConvertValue(kmPerHour, record.base, 36), 10, 1e-12);
    EXPECT_NEAR(u.reg.ConvertValue(record.base, kmPerHour, 10), 36, 1e-12);
    // Two automatic units of the same dimensions meet at their common base.
    EXPECT_TRUE(u.reg.AreUnitsCompatible(kmPerHour, record.base));
}

TEST(VlUnitRegistryCompound, CancelsToANamedUnit)
{
    vl_SSampleUnits u;
    double factor = 0;
    const uint16_t metersPerSecond = u.reg.FindCompoundUnit(1, -1, u.m, u.s, factor);
    // m/s times s is taken apart into m, s^-1 and s. The seconds cancel, and the m left over is
    // the named unit, not an automatic copy of it.
    EXPECT_EQ(u.reg.FindCompoundUnit(1, 1, metersPerSecond, u.s, factor), u.m);
    EXPECT_EQ(factor, 1);
    // km/h times min: the hours and minutes cancel to km with factor 1/60.
    const uint16_t kmPerHour = u.reg.FindCompoundUnit(1, -1, u.km, u.h, factor);
    EXPECT_EQ(u.reg.FindCompoundUnit(1, 1, kmPerHour, u.min, factor), u.km);
    EXPECT_NEAR(factor, 1.0 / 60, 1e-15);
}

TEST(VlUnitRegistryCompound, WritesSymbolsOfProducts)
{
    vl_SSampleUnits u;
    using P = vl_CUnitRegistry::UnitProduct;
    struct Row {
        const char* name;
        P product;
        const char* symbol;
    } rows[] = {
        {"a quotient of two units is compact", P{{u.m, 1}, {u.s, -1}}, "m/s"},
        {"three factors have blanks around the slash", P{{u.kg, 1}, {u.m, 1}, {u.s, -2}}, "kg m / s^2"},
        {"a negative power alone keeps its sign", P{{u.s, -1}}, "s^-1"},
        {"two positive factors", P{{u.kg, 1}, {u.s, 1}}, "kg s"},
        {"one over two", P{{u.m, 1}, {u.kg, -1}, {u.s, -1}}, "m / kg s"},
        {"two negative factors", P{{u.kg, -1}, {u.s, -2}}, "kg^-1 s^-2"},
        {"a fractional power", P{{u.m, 0.5}}, "m^0.50"},
        {"a power of a prefixed unit over time", P{{u.km, 2}, {u.h, -1}}, "km^2/h"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double factor = 0;
        const uint16_t id = u.reg.FindUnitForProduct(row.product, factor);
        EXPECT_EQ(u.reg.GetUnitRecord(id).symbol, row.symbol);
        // The dimensions list the units as given, not their bases: km^2/h keeps km and h.
        EXPECT_EQ(u.reg.GetDimensions(id), row.product);
    }
}

TEST(VlUnitRegistryCompound, ParenthesizesSymbolsWithOperators)
{
    vl_SSampleUnits u;
    const uint16_t sqft = u.Add("test:area:sqm", "sq m", "", "", 0, 1);
    double factor = 0;
    // The blank in "sq m" would read as a product, so the symbol is put in parentheses.
    const uint16_t id = u.reg.FindCompoundUnit(1, -1, sqft, u.s, factor);
    EXPECT_EQ(u.reg.GetUnitRecord(id).symbol, "(sq m)/s");
    const uint16_t perId = u.reg.FindCompoundUnit(1, -1, u.m, id, factor);
    // A symbol made of others is not reused inside them: products always list named
    // units, so m over (sq m)/s is m s / (sq m).
    EXPECT_EQ(u.reg.GetUnitRecord(perId).symbol, "m s / (sq m)");
}

TEST(VlUnitRegistryCompound, DropsCacheEntriesWhenTheUnitGoes)
{
    vl_SSampleUnits u;
    double factor = 0;
    const uint16_t cubic = u.reg.FindCompoundUnit(3, 0, u.m, 0, factor);
    u.reg.AddUnitRef(cubic);
    // Making a unit takes no reference by itself, so this release drops the last one and the unit
    // goes.
    u.reg.ReleaseUnitRef(cubic);
    ASSERT_FALSE(u.reg.IsValidUnitID(cubic));
    // Another automatic unit may take the freed id; the cache must not answer it for m^3.
    const uint16_t other = u.reg.FindCompoundUnit(1, -1, u.kg, u.s, factor);
    EXPECT_EQ(u.reg.GetUnitRecord(other).symbol, "kg/s");
    // Both units exist now and must have different ids, whichever of them got the freed one.
    const uint16_t again = u.reg.FindCompoundUnit(3, 0, u.m, 0, factor);
    EXPECT_NE(again, other);
    EXPECT_EQ(u.reg.GetUnitRecord(again).symbol, "m^3");
    EXPECT_EQ(factor, 1);
}

TEST(VlUnitRegistryCompound, PowersThatAreNotFiniteHaveNoUnit)
{
    vl_SSampleUnits u;
    double factor = 0;
    // A NaN or infinite exponent gives no unit at all, even though the other factor is valid.
    EXPECT_EQ(u.reg.FindCompoundUnit(NAN, 1, u.m, u.s, factor), 0);
    EXPECT_EQ(u.reg.FindCompoundUnit(1, INFINITY, u.m, u.s, factor), 0);
    EXPECT_EQ(u.reg.FindUnitForProduct({{u.m, NAN}}, factor), 0);
    // The pair with id 777 adds nothing to the product, which leaves m to the power 1.
    EXPECT_EQ(u.reg.FindUnitForProduct({{u.m, 1}, {777, 2}}, factor), u.m);
}

TEST(VlUnitRegistryCompound, NamedUnitsOnProductsReduceToTheirDimensions)
{
    vl_SSampleUnits u;
    // A force unit defined on kg m / s^2, as the standard units file does it.
    double g = 0;
    const uint16_t base = u.reg.FindUnitForProduct({{u.kg, 1}, {u.m, 1}, {u.s, -2}}, g);
    // The factor g goes into the definition, so that 1 N equals 1 kg m / s^2 even if the product
    // came back scaled.
    const uint16_t newton = u.Add("si:force:N", "N", "newton", "newtons", base, 1 * g);
    double factor = 0;
    // N times m over (kg m^2 / s^2) cancels completely.
    const uint16_t joulesLike = u.reg.FindCompoundUnit(1, 1, newton, u.m, factor);
    // N stays in the symbol and is not expanded into kg, m and s.
    EXPECT_EQ(u.reg.GetUnitRecord(joulesLike).symbol, "N m");
    const uint16_t over = u.reg.FindCompoundUnit(1, -1, joulesLike, u.km, factor);
    // N m / km combines m and km into no unit, leaving N with factor 1/1000.
    EXPECT_EQ(over, newton);
    EXPECT_NEAR(factor, 0.001, 1e-15);
    // Here N is reduced to its base: both sides have the same dimensions and size, so no unit is
    // left and the factor is 1.
    EXPECT_EQ(u.reg.FindCompoundUnit(1, -1, newton, base, factor), 0);
    EXPECT_EQ(factor, 1);
}

} // namespace

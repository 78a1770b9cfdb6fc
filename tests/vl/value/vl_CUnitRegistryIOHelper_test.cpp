/*
 * Checks how a unit registry writes its used units as a big-endian table, reads such a table back
 * and translates between registry ids and table numbers. SBytes builds the bytes by hand, so a
 * mistake shared by writer and reader still shows. On the way out, NumberUsedUnits fills a helper,
 * a StIOHelper scope installs it in the registry, and WriteTable produces the bytes. On the way
 * in, ReadTable feeds bytes to the registry, which enters the numbers and their units in the
 * installed helper. A unit needs a use before numbering, because unused ones are not collected.
 */
#include "vl_CUnitRegistryIOHelper.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Big-endian bytes of a unit table, written out field by field.
struct SBytes {
    Bytes b;
    SBytes& U8(uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    // High byte first: 40 becomes 0 and 40, and 0x0102 becomes 1 and 2.
    SBytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
    SBytes& Double(double v)
    {
        // The bit pattern goes out unchanged, so a factor comes back exactly; 1.0 becomes 3F F0
        // and six zero bytes.
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        for (int shift = 56; shift >= 0; shift -= 8)
            U8(static_cast<uint8_t>(bits >> shift));
        return *this;
    }
    SBytes& Str(const char* s)
    {
        // The length takes one byte and no closing zero follows, so a text here may have at most
        // 255 bytes. "km" gives 2, 'k', 'm'.
        U8(static_cast<uint8_t>(std::strlen(s)));
        for (const char* p = s; *p; ++p)
            U8(static_cast<uint8_t>(*p));
        return *this;
    }
    // A named-unit record: kind 0, size, flags, identifier, symbol, base, factor.
    SBytes& Named(uint16_t flags, const char* identifier, const char* symbol, uint16_t base, double factor)
    {
        // The size leaves out the four bytes of kind and size. It counts two length bytes, both
        // texts and 12 bytes for flags (2), base (2) and factor (8): "si:length:m" with "m" gives
        // 1 + 11 + 1 + 1 + 12 = 26.
        U16(0).U16(static_cast<uint16_t>(1 + std::strlen(identifier) + 1 + std::strlen(symbol) + 12));
        return U16(flags).Str(identifier).Str(symbol).U16(base).Double(factor);
    }
};

// What the document writer does: number every used unit but 0 in collected order.
void NumberUsedUnits(vl_CUnitRegistry reg, vl_CUnitRegistryIOHelper& helper)
{
    std::vector<uint16_t> ids;
    reg.CollectUsedUnits(ids);
    uint16_t number = 0;
    for (uint16_t id : ids) {
        // A record's number is its position in the table counted from 1, and no unit (0) has no
        // record. Counting 0 too would shift all later numbers by one.
        if (id != 0)
            helper.AddMapping(id, ++number);
    }
}

Bytes WriteTable(vl_CUnitRegistry reg)
{
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    reg.WriteUnitTable(out);
    const Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), reg.GetUnitTableSize());
    return bytes;
}

void ReadTable(vl_CUnitRegistry reg, const Bytes& bytes)
{
    qel_CMemorySink sink(const_cast<unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                         static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(sink, true);
    reg.ReadUnitTable(in);
    EXPECT_EQ(sink.ReadableCount(), 0);
}

TEST(VlUnitRegistryIOHelper, WritesAnEmptyTableForNoUnits)
{
    vl_SSampleUnits u;
    vl_CUnitRegistryIOHelper helper(u.reg);
    NumberUsedUnits(u.reg, helper);
    // Declared after the helper, so it is destroyed first and the registry does not keep a pointer
    // to a helper that is gone.
    vl_CUnitRegistry::StIOHelper scope(u.reg, &helper);
    EXPECT_EQ(WriteTable(u.reg), (Bytes{0, 0}));
}

TEST(VlUnitRegistryIOHelper, WritesRootUnitsBeforeTheAutomaticUnitOnThem)
{
    vl_SSampleUnits u;
    double factor = 0;
    const uint16_t metersPerSecond = u.reg.FindCompoundUnit(1, -1, u.m, u.s, factor);
    // The use makes CollectUsedUnits list the unit. m and s have no use of their own and come
    // along because m/s is built from them.
    u.reg.AddUnitRef(metersPerSecond);
    vl_CUnitRegistryIOHelper helper(u.reg);
    NumberUsedUnits(u.reg, helper);
    vl_CUnitRegistry::StIOHelper scope(u.reg, &helper);
    EXPECT_EQ(u.reg.MapUnitForWrite(u.m), 1);
    EXPECT_EQ(u.reg.MapUnitForWrite(metersPerSecond), 3);

    const Bytes expected = SBytes{}
                               .U16(3)
                               .Named(0, "si:length:m", "m", 0, 1)
                               .Named(0, "si:time:s", "s", 0, 1)
                               .U16(1)          // kind: automatic unit
                               .U16(2 + 3 + 3)  // size
                               .U16(2)          // entries
                               .U16(1).U8(1)    // m^1
                               .U16(2).U8(0xFF) // s^-1
                               .b;
    EXPECT_EQ(WriteTable(u.reg), expected);
    u.reg.ReleaseUnitRef(metersPerSecond);
}

TEST(VlUnitRegistryIOHelper, WritesExponentsAsBytesOrDoubles)
{
    // Whole exponents from -127 to 127 take one byte; anything else is 0x80 and a double.
    struct Row {
        double exponent;
        Bytes bytes;
    } rows[] = {
        {2, SBytes{}.U8(2).b},
        {-127, SBytes{}.U8(0x81).b},
        {127, SBytes{}.U8(0x7F).b},
        {0.5, SBytes{}.U8(0x80).Double(0.5).b},
        {-128, SBytes{}.U8(0x80).Double(-128).b},
        {128, SBytes{}.U8(0x80).Double(128).b},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exponent);
        vl_SSampleUnits u;
        double factor = 0;
        const uint16_t power = u.reg.FindUnitForProduct({{u.m, row.exponent}}, factor);
        u.reg.AddUnitRef(power);
        vl_CUnitRegistryIOHelper helper(u.reg);
        NumberUsedUnits(u.reg, helper);
        vl_CUnitRegistry::StIOHelper scope(u.reg, &helper);
        // The table up to the exponent, which the row supplies. The body has two bytes of entry
        // count, two of unit number and 1 or 9 of exponent, so its size is 5 or 13.
        const Bytes expected = SBytes{}
                                   .U16(2)
                                   .Named(0, "si:length:m", "m", 0, 1)
                                   .U16(1)
                                   .U16(static_cast<uint16_t>(2 + 2 + row.bytes.size()))
                                   .U16(1)
                                   .U16(1)
                                   .b;
        Bytes withExponent = expected;
        withExponent.insert(withExponent.end(), row.bytes.begin(), row.bytes.end());
        EXPECT_EQ(WriteTable(u.reg), withExponent);

        // And back: the same unit comes out of the table.
        vl_CUnitRegistryIOHelper readHelper(u.reg);
        vl_CUnitRegistry::StIOHelper readScope(u.reg, &readHelper);
        ReadTable(u.reg, withExponent);
        EXPECT_EQ(readHelper.StreamToRegistry(2), power);
        u.reg.ReleaseUnitRef(power);
    }
}

TEST(VlUnitRegistryIOHelper, ReadsADocumentsUnitsIntoAnotherRegistry)
{
    // Written by one run: a standard unit with a factor this run defines differently, a
    // user unit this run does not know, and an automatic unit over both.
    const Bytes table = SBytes{}
                            .U16(4)
                            .Named(1, "si:length:km", "km", 0, 999)
                            .Named(0, "user:furlong", "fur", 1, 201.168)
                            .Named(1, "si:time:h", "h", 0, 3600)
                            .U16(1).U16(2 + 3 + 3).U16(2).U16(2).U8(1).U16(3).U8(0xFF)
                            .b;
    vl_SSampleUnits u;
    vl_CUnitRegistryIOHelper helper(u.reg);
    vl_CUnitRegistry::StIOHelper scope(u.reg, &helper);
    ReadTable(u.reg, table);

    EXPECT_EQ(helper.GetCount(), 4);
    // A known identifier keeps this run's definition, names and all.
    EXPECT_EQ(u.reg.MapUnitForRead(1), u.km);
    EXPECT_EQ(u.reg.GetUnitRecord(u.km).factor, 1000);
    // An unknown one is made again, without names, on its mapped base.
    const uint16_t furlong = u.reg.MapUnitForRead(2);
    const vl_SUnitRecord& record = u.reg.GetUnitRecord(furlong);
    EXPECT_EQ(record.identifier, "user:furlong");
    EXPECT_EQ(record.symbol, "fur");
    EXPECT_EQ(record.base, u.km);
    EXPECT_EQ(record.factor, 201.168);
    EXPECT_EQ(record.flags, 0);
    EXPECT_TRUE(record.singular.empty());
    // The record's base is km, so 1 fur is 201.168 km here, and 201.168 * 1000 gives 201168 m.
    EXPECT_NEAR(u.reg.ConvertValue(furlong, u.m, 1), 201168, 1e-6);
    // The automatic unit is rebuilt from its entries.
    const uint16_t perHour = u.reg.MapUnitForRead(4);
    EXPECT_EQ(u.reg.GetUnitRecord(perHour).symbol, "fur/h");
    EXPECT_EQ(u.reg.GetDimensions(perHour), (vl_CUnitRegistry::UnitProduct{{furlong, 1.0}, {u.h, -1.0}}));
    // A number the table did not define is no unit.
    EXPECT_EQ(u.reg.MapUnitForRead(5), 0);
    // The helper holds a use of what it maps.
    EXPECT_GT(u.reg.GetUseCount(perHour), 0U);
}

TEST(VlUnitRegistryIOHelper, ReadsProductRecordsAndSkipsUnknownKinds)
{
    // A product record has no entry count: its exponents come first, one byte each, then the unit
    // numbers. 0xFE is -2 as a signed byte. The record size lets the reader step over the spare
    // byte at the end.
    const Bytes table = SBytes{}
                            .U16(4)
                            .Named(0, "si:length:m", "m", 0, 1)
                            .Named(0, "si:time:s", "s", 0, 1)
                            .U16(9).U16(3).U8(1).U8(2).U8(3)  // unknown kind, skipped whole
                            .U16(2).U16(2 + 4 + 1)            // product: m^1 * s^-2, one spare byte
                            .U8(1).U8(0xFE).U16(1).U16(2).U8(0xAA)
                            .b;
    vl_SSampleUnits u;
    vl_CUnitRegistryIOHelper helper(u.reg);
    vl_CUnitRegistry::StIOHelper scope(u.reg, &helper);
    ReadTable(u.reg, table);
    // The skipped record still uses up number 3, so the record after it stays number 4 as its
    // writer meant.
    EXPECT_EQ(u.reg.MapUnitForRead(3), 0);
    const uint16_t acceleration = u.reg.MapUnitForRead(4);
    EXPECT_EQ(u.reg.GetUnitRecord(acceleration).symbol, "m/s^2");
}

TEST(VlUnitRegistryIOHelper, RejectsTablesThatClaimMoreThanTheyHold)
{
    // Positions in the messages count from the table's start: 2 bytes of count, 2 of kind and 2 of
    // size put the first body at byte 6. An automatic unit's entries start at byte 8, and 9 of 3
    // bytes would need 27 where 3 remain.
    struct Row {
        const char* name;
        Bytes bytes;
        const char* message; // null: an underflow with the sink's empty message
    } rows[] = {
        {"count beyond the bytes", SBytes{}.U16(2).U16(0).U16(0).b,
         "unit table: 2 items of 4 bytes claimed at byte 2, but only 4 bytes remain"},
        {"record size beyond the bytes", SBytes{}.U16(1).U16(0).U16(40).U16(0).b,
         "unit table record 1: 40 bytes claimed at byte 6, but only 2 bytes remain"},
        {"body shorter than its fields", SBytes{}.U16(1).U16(0).U16(3).U16(0).U8(0).b, nullptr},
        {"entry count beyond the body", SBytes{}.U16(1).U16(1).U16(5).U16(9).U16(1).U8(1).b,
         "automatic unit 1: 9 items of 3 bytes claimed at byte 8, but only 3 bytes remain"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_SSampleUnits u;
        vl_CUnitRegistryIOHelper helper(u.reg);
        vl_CUnitRegistry::StIOHelper scope(u.reg, &helper);
        qel_CMemorySink sink(const_cast<unsigned char*>(row.bytes.data()), static_cast<int32_t>(row.bytes.size()),
                             static_cast<int32_t>(row.bytes.size()));
        qel_CReadStream in(sink, true);
        if (row.message) {
            QEL_EXPECT_THROW_MSG(u.reg.ReadUnitTable(in), qel_XFormatError, row.message);
        } else {
            // The body of 3 bytes holds the flags and an empty identifier, then ends where the
            // symbol's length should be. The size itself fits, so no claim is refused and the read
            // runs dry instead.
            QEL_EXPECT_THROW_MSG(u.reg.ReadUnitTable(in), qel_XUnderflowError, "");
        }
    }
}

TEST(VlUnitRegistryIOHelper, MapsThroughTheInstalledHelperOnly)
{
    vl_SSampleUnits u;
    EXPECT_EQ(u.reg.GetIOHelper(), nullptr);
    EXPECT_EQ(u.reg.MapUnitForWrite(u.km), u.km);
    EXPECT_EQ(u.reg.MapUnitForRead(7), 7);
    vl_CUnitRegistryIOHelper helper(u.reg);
    helper.AddMapping(u.km, 1);
    try {
        vl_CUnitRegistry::StIOHelper scope(u.reg, &helper);
        EXPECT_EQ(u.reg.GetIOHelper(), &helper);
        EXPECT_EQ(u.reg.MapUnitForWrite(u.km), 1);
        // The two directions treat a missing entry differently: on writing, a unit keeps its own
        // id; on reading, an unmapped number becomes no unit (0).
        EXPECT_EQ(u.reg.MapUnitForWrite(u.m), u.m);
        EXPECT_EQ(u.reg.MapUnitForRead(1), u.km);
        EXPECT_EQ(u.reg.MapUnitForRead(7), 0);
        // Leaves by an exception to show that the scope's destructor takes the helper out again
        // during unwinding.
        throw std::runtime_error("leaving the scope");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(u.reg.GetIOHelper(), nullptr);
}

TEST(VlUnitRegistryIOHelper, HoldsAUseOfEveryMappedUnit)
{
    vl_SSampleUnits u;
    double factor = 0;
    const uint16_t perHour = u.reg.FindCompoundUnit(1, -1, u.km, u.h, factor);
    {
        vl_CUnitRegistryIOHelper helper(u.reg);
        helper.AddMapping(perHour, 1);
        // Repeating a pair must not add a second use; the use count of 1 below would otherwise be
        // 2.
        helper.AddMapping(perHour, 1);
        // Number 1 moves to another unit; km/h keeps its number, so it stays held.
        helper.AddMapping(u.km, 1);
        EXPECT_EQ(helper.StreamToRegistry(1), u.km);
        EXPECT_EQ(helper.RegistryToStream(perHour), 1);
        // Both units have number 1, so the count goes by units held and not by distinct numbers.
        EXPECT_EQ(helper.GetCount(), 2);
        EXPECT_EQ(u.reg.GetUseCount(perHour), 1U);
    }
    // The helper's uses were the only ones: released with it, the unit goes.
    EXPECT_EQ(u.reg.GetUseCount(u.km), 0U);
    EXPECT_FALSE(u.reg.IsValidUnitID(perHour));
}

TEST(VlUnitRegistryIOHelper, ReadsWithoutAHelperIntoAScratchTable)
{
    // Base numbers still refer to the records just read, not to ids of this run.
    const Bytes table = SBytes{}.U16(2).Named(0, "user:a", "a", 0, 1).Named(0, "user:b", "b", 1, 2).b;
    vl_SSampleUnits u;
    ReadTable(u.reg, table);
    const uint16_t a = u.reg.LookUpUnitID("user:a");
    const uint16_t b = u.reg.LookUpUnitID("user:b");
    // Stops here if the unit was not made: two failed lookups would give 0 for both ids, and the
    // comparison below could pass on the empty unit.
    ASSERT_NE(b, 0);
    EXPECT_EQ(u.reg.GetUnitRecord(b).base, a);
    EXPECT_EQ(u.reg.GetIOHelper(), nullptr);
}

} // namespace

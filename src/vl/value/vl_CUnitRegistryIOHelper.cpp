/*
 * Numbers a document's units and moves them through the unit table, so that a 16-bit unit id valid
 * for one run only becomes a number that another run can resolve. AddMapping fills two maps, id to
 * number and number to id, and the MapUnit functions consult them through the installed helper.
 * GetUnitTableSize and WriteUnitTable walk the numbers 1 to the helper's count and must agree with
 * ReadUnitTable byte for byte. Reading resolves references through the numbers mapped so far, so a
 * unit has to come after the units it is built from.
 */
#include "vl_CUnitRegistryIOHelper.h"

#include "qel_CReadStream.h"
#include "qel_CSinkAdapter.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// Kinds of unit-table records.
constexpr uint16_t kNamedUnitRecord = 0;
constexpr uint16_t kAutomaticUnitRecord = 1;
constexpr uint16_t kProductRecord = 2;

// An exponent is one signed byte when it is a whole number from -127 to 127; otherwise
// the byte 0x80 (-128) and the exponent as a double.
constexpr int8_t kExponentFollows = -128;

// The range test comes first, so the later cast to int8_t is always defined. NaN fails the
// comparisons and -128 is the marker, so both take the long form.
bool IsByteExponent(double exponent) { return exponent >= -127 && exponent <= 127 && exponent == std::trunc(exponent); }

// Must match WriteExponent: -2 takes 1 byte, 0.5 takes the marker and a double, 9 bytes.
int32_t ExponentSize(double exponent) { return IsByteExponent(exponent) ? 1 : 9; }

void WriteExponent(qel_CWriteStream& stream, double exponent)
{
    if (IsByteExponent(exponent)) {
        stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(exponent)));
    } else {
        stream.WriteUInt8(static_cast<uint8_t>(kExponentFollows));
        stream.WriteDouble(exponent);
    }
}

double ReadExponent(qel_CReadStream& stream)
{
    const int8_t small = stream.ReadSInt8();
    return small == kExponentFollows ? stream.ReadDouble() : small;
}

// The body size of the record of id, checked against the 16-bit size field.
int32_t RecordBodySize(vl_CUnitRegistry registry, uint16_t id)
{
    // An automatic unit needs 2 bytes for the entry count, then a 2-byte unit number and an
    // exponent for each dimension: km/h built from km^1 and h^-1 gives 2 + 3 + 3 = 8.
    const vl_SUnitRecord& record = registry.GetUnitRecord(id);
    int32_t size = 2;
    if (record.IsAutomatic()) {
        for (const auto& item : registry.GetDimensions(id))
            size += 2 + ExponentSize(item.second);
    } else {
        // The 12 bytes are the flags (2), the base number (2) and the factor (8).
        size = record.identifier.GetStreamedSize() + record.symbol.GetStreamedSize() + 12;
    }
    if (size > std::numeric_limits<uint16_t>::max()) {
        throw qel_XOverflowError("The unit \"" + record.symbol + "\" takes " + std::to_string(size) +
                                 " bytes, more than a unit-table record holds (65,535).");
    }
    return size;
}

} // namespace

vl_CUnitRegistryIOHelper::vl_CUnitRegistryIOHelper(vl_CUnitRegistry registry) : mRegistry(registry) {}

// Gives back one use for each entry of each map, the counterpart of what AddMapping took. The
// registry must still exist here.
vl_CUnitRegistryIOHelper::~vl_CUnitRegistryIOHelper()
{
    for (const auto& item : mToStream)
        mRegistry.ReleaseUnitRef(item.first);
    for (const auto& item : mToRegistry)
        mRegistry.ReleaseUnitRef(item.second);
}

void vl_CUnitRegistryIOHelper::AddMapping(uint16_t id, uint16_t number)
{
    // Each map holds its own use of the ids it names; the new use is taken before an old
    // one is given up, so that replacing a unit by itself never removes it.
    if (mToStream.try_emplace(id, number).second)
        mRegistry.AddUnitRef(id);
    else
        mToStream[id] = number;
    // This use belongs to mToRegistry, apart from the one taken for mToStream, so a newly mapped
    // pair holds two uses of id.
    mRegistry.AddUnitRef(id);
    auto [it, added] = mToRegistry.try_emplace(number, id);
    if (!added) {
        const uint16_t old = std::exchange(it->second, id);
        mRegistry.ReleaseUnitRef(old);
    }
}

uint16_t vl_CUnitRegistryIOHelper::RegistryToStream(uint16_t id) const
{
    // An id is noted even when it has no number yet, so a recording pass can find out which units
    // need one.
    if (mRecording)
        mRecorded.insert(id);
    return NumberOf(id);
}

uint16_t vl_CUnitRegistryIOHelper::NumberOf(uint16_t id) const
{
    auto it = mToStream.find(id);
    return it == mToStream.end() ? id : it->second;
}

uint16_t vl_CUnitRegistryIOHelper::StreamToRegistry(uint16_t number) const
{
    auto it = mToRegistry.find(number);
    return it == mToRegistry.end() ? 0 : it->second;
}

uint16_t vl_CUnitRegistry::MapUnitForWrite(uint16_t id) const
{
    const vl_CUnitRegistryIOHelper* helper = GetIOHelper();
    return helper ? helper->RegistryToStream(id) : id;
}

uint16_t vl_CUnitRegistry::MapUnitForRead(uint16_t number) const
{
    const vl_CUnitRegistryIOHelper* helper = GetIOHelper();
    return helper ? helper->StreamToRegistry(number) : number;
}

int32_t vl_CUnitRegistry::GetUnitTableSize() const
{
    // The 2 bytes are the unit count, which is written even for an empty table; each record adds 4
    // bytes of kind and size before its body.
    int32_t size = 2;
    if (const vl_CUnitRegistryIOHelper* helper = GetIOHelper()) {
        for (int32_t i = 1; i <= helper->GetCount(); ++i)
            size += 4 + RecordBodySize(*this, helper->StreamToRegistry(static_cast<uint16_t>(i)));
    }
    return size;
}

void vl_CUnitRegistry::WriteUnitTable(qel_CWriteStream& stream) const
{
    const vl_CUnitRegistryIOHelper* helper = GetIOHelper();
    const int32_t count = helper ? helper->GetCount() : 0;
    // Checked before anything is written, because the cast to the 16-bit count field would turn
    // 65,536 into 0.
    if (count > std::numeric_limits<uint16_t>::max())
        throw qel_XOverflowError("A unit table holds at most 65,535 units; " + std::to_string(count) + " were numbered.");
    stream.WriteUInt16(static_cast<uint16_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        const uint16_t id = helper->StreamToRegistry(static_cast<uint16_t>(i));
        const vl_SUnitRecord& record = GetUnitRecord(id);
        stream.WriteUInt16(record.IsAutomatic() ? kAutomaticUnitRecord : kNamedUnitRecord);
        // The size precedes the body, so it is computed rather than measured; a change to the
        // fields written below needs the same change in RecordBodySize.
        stream.WriteUInt16(static_cast<uint16_t>(RecordBodySize(*this, id)));
        if (record.IsAutomatic()) {
            const UnitProduct& dimensions = GetDimensions(id);
            stream.WriteUInt16(static_cast<uint16_t>(dimensions.size()));
            for (const auto& [unit, exponent] : dimensions) {
                stream.WriteUInt16(helper->NumberOf(unit));
                WriteExponent(stream, exponent);
            }
        } else {
            stream.WriteUInt16(record.flags);
            record.identifier.WriteToStream(stream);
            record.symbol.WriteToStream(stream);
            stream.WriteUInt16(helper->NumberOf(record.base));
            stream.WriteDouble(record.factor);
        }
    }
}

void vl_CUnitRegistry::ReadUnitTable(qel_CReadStream& stream)
{
    // Without an installed helper the numbers go into a scratch table, so that the base
    // numbers of the records still map to the units just read, not to unrelated ids.
    std::unique_ptr<vl_CUnitRegistryIOHelper> scratch;
    // Declared after scratch so that it is destroyed first: the previous helper is back in place
    // before the scratch table dies, also when an exception leaves the function.
    std::unique_ptr<StIOHelper> scope;
    if (!GetIOHelper()) {
        scratch = std::make_unique<vl_CUnitRegistryIOHelper>(*this);
        scope = std::make_unique<StIOHelper>(*this, scratch.get());
    }
    vl_CUnitRegistryIOHelper& helper = *GetIOHelper();

    const uint16_t count = stream.ReadUInt16();
    // Each record has at least its 4 bytes of kind and size, which bounds a plausible count.
    stream.CheckCount(count, 4, "unit table");
    // The counter is wider than count: a 16-bit one would wrap from 65,535 to 0 and the loop would
    // never end.
    for (uint32_t number = 1; number <= count; ++number) {
        const uint16_t kind = stream.ReadUInt16();
        const uint16_t size = stream.ReadUInt16();
        stream.CheckCount(size, 1, "unit table record " + std::to_string(number));
        qel_CLimitingReadSink limit(stream.GetSink(), size);
        qel_CReadStream body(limit, stream.SwapsBytes());
        uint16_t id = 0;
        if (kind == kNamedUnitRecord) {
            vl_SUnitRecord record;
            // Only the standard flag is taken from the stream; an automatic flag set there is
            // dropped.
            record.flags = body.ReadUInt16() & vl_SUnitRecord::kStandardUnit;
            record.identifier.ReadFromStream(body);
            record.symbol.ReadFromStream(body);
            record.base = MapUnitForRead(body.ReadUInt16());
            record.factor = body.ReadDouble();
            id = AddUnit(record);
        } else if (kind == kAutomaticUnitRecord) {
            const uint16_t entries = body.ReadUInt16();
            // An entry is at least 3 bytes: a 2-byte unit number and a 1-byte exponent.
            body.CheckCount(entries, 3, "automatic unit " + std::to_string(number));
            UnitProduct product;
            for (uint16_t i = 0; i < entries; ++i) {
                const uint16_t unit = MapUnitForRead(body.ReadUInt16());
                product[unit] = ReadExponent(body);
            }
            double factor = 1;
            // Only the unit matters here, so the factor is dropped. The unit found may be a new
            // automatic one that nothing uses yet; AddMapping below takes the uses that keep it.
            id = FindUnitForProduct(product, factor);
        } else if (kind == kProductRecord) {
            vl_SUnitProduct product;
            product.exponentA = ReadExponent(body);
            product.exponentB = ReadExponent(body);
            product.unitA = MapUnitForRead(body.ReadUInt16());
            product.unitB = MapUnitForRead(body.ReadUInt16());
            double factor = 1;
            id = FindCompoundUnit(product, factor);
        }
        // What the body did not use is skipped here, where an error still reaches the
        // reader (the limiting sink's own skip at its end would swallow it).
        body.SkipBytes(limit.GetRemainder());
        // A record of an unknown kind reaches this with id 0 and still occupies its number, so the
        // records after it keep theirs.
        helper.AddMapping(id, static_cast<uint16_t>(number));
    }
}

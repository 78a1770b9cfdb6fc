// pw_UMeterDescriptionReader: the reader of the meter folder's meter descriptions
// ("MeterDescriptions.xml"), which tie sensor families to meter sources.
#pragma once

#include "qel_FourCharCode.h"

#include <istream>
#include <memory>
#include <string_view>

class pw_CSensorDatabase;
class vl_CMeterSource;
class vl_CMeterSourceRegistry;

namespace pw_UMeterDescriptionReader {

// The interface keys of the LabPro and GoIO device families.
inline constexpr qel_FourCC kLabProKey = qel_FourChar("VLPr");
inline constexpr qel_FourCC kGoIOKey = qel_FourChar("VrGo");

// After the "string-table" element (sources before it, or a file without one, are not
// read), each "source" element naming a source of the registry sets the source of its
// interface id, its default sensor (the first one given for a source stays) with that
// sensor's LabPro operation, its value strings, and registers the LabPro and GoIO variants
// its sensor family can serve (unless the registry has one of that key already). Elements
// naming no registered source, or without an interface id, are passed over. Reads the
// stream once, forward, whatever its bytes. Main thread; run after the sensor map.
void ReadMeterDescriptions(pw_CSensorDatabase& database, vl_CMeterSourceRegistry& registry,
                           std::istream& stream);

// The "value-strings" element of a source's content: its entries' texts for the sensor
// it names (sensorID in the analog or other table); entries without a number or a text are
// passed over, a later one for an equal value replaces the earlier.
void ReadValueStrings(pw_CSensorDatabase& database, std::string_view content, bool analog);

// The LabPro and GoIO variants of base for the sensors of the family (numbered above 0)
// that support each device; either may come back null.
struct SInterfaceSources {
    std::unique_ptr<vl_CMeterSource> labPro;
    std::unique_ptr<vl_CMeterSource> goIO;
};
SInterfaceSources MakeInterfaceSources(const pw_CSensorDatabase& database, std::string_view interfaceId,
                                       const vl_CMeterSource& base, std::string_view units);

} // namespace pw_UMeterDescriptionReader

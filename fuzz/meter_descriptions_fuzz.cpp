// Fuzz target: the meter descriptions over arbitrary bytes, read after a small fixed sensor
// map into a database and a source registry of their own; every variant must name a
// generic source's label and every label entry a registered source.
#include "pw_CSensorDatabase.h"
#include "pw_UMeterDescriptionReader.h"
#include "pw_USensorMapReader.h"
#include "vl_CMeterSource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pw_CSensorDatabase database;
    std::istringstream map(R"(<Sensor ID_Name="T" BaseID="10" CHType="analog-in"><SensorFamily>temperature</SensorFamily>
<LabProSourceSupported>1</LabProSourceSupported><CyclopsSourceSupported>1</CyclopsSourceSupported></Sensor>
<Sensor ID_Name="G" BaseID="4"><LocalName>gate</LocalName><LabProSourceSupported>1</LabProSourceSupported></Sensor>)");
    pw_USensorMapReader::ReadSensorMap(database, map);
    vl_CMeterSourceRegistry registry;
    for (const char* name : {"Sensor.Temperature", "Sensor.Photogate"}) {
        std::unique_ptr<vl_CMeterSource> source = std::make_unique<vl_CMeterSource>(name, name, name, false);
        registry.AddSource(source);
    }
    std::istringstream descriptions{std::string(reinterpret_cast<const char*>(data), size)};
    pw_UMeterDescriptionReader::ReadMeterDescriptions(database, registry, descriptions);
    if (registry.CountSources() > 4)
        __builtin_trap();
    for (const auto& [label, entry] : registry.GetLabelMap())
        if (entry.source == nullptr || registry.FindSource(entry.source->GetName(), entry.source->GetInterfaceKey()) !=
                                           entry.source)
            __builtin_trap();
    for (const char* name : {"Sensor.Temperature", "Sensor.Photogate"})
        database.FindDefaultSensor(name);
    return 0;
}

/*
 * Reads a meter description stream from front to back and ties its sources to sensors the database
 * already holds. For each source element whose ID is found in the registry, ReadMeterDescriptions
 * records the interface link, the default sensor and the value texts, then derives LabPro and
 * Go!IO variants of that source and registers those not yet there. Sensors and base sources must
 * therefore be loaded first; elements that match none add nothing to them.
 */
#include "pw_UMeterDescriptionReader.h"

#include "pw_CSensorDatabase.h"
#include "pw_UDescriptionText.h"
#include "qel_UXmlReader.h"
#include "vl_CMeterSource.h"

#include <cmath>
#include <string>

namespace {

using namespace qel_UXmlReader;

std::unique_ptr<vl_CMeterSource> MakeDerivedMeterSource(const vl_CMeterSource& base, qel_FourCC key,
                                                        std::string_view family, std::string_view units)
{
    return std::make_unique<vl_CMeterSource>(base, key, family, units);
}

// Hands the variant to the registry unless it has a source of that name and key already.
void AddVariant(vl_CMeterSourceRegistry& registry, std::unique_ptr<vl_CMeterSource>& variant, qel_FourCC key)
{
    if (variant != nullptr && registry.FindSource(variant->GetName(), key) == nullptr)
        registry.AddSource(variant);
    // Leaves the caller's pointer empty whether or not the variant was registered, so a duplicate
    // is destroyed here.
    variant.reset();
}

} // namespace

void pw_UMeterDescriptionReader::ReadValueStrings(pw_CSensorDatabase& database, std::string_view content,
                                                   bool analog)
{
    std::string tag;
    const std::string strings = XmlExtractElement(content, "value-strings", tag);
    if (strings.empty())
        return;
    int32_t number = 0;
    // Number and analog flag together pick the sensor; without a whole number or a known sensor
    // the texts are dropped.
    if (!pw_UDescriptionText::ReadWholeInteger(XmlGetAttribute(tag, "sensorID"), number))
        return;
    pw_SSensor* sensor = database.FindSensor(number, analog);
    if (sensor == nullptr)
        return;
    size_t position = 0;
    while (position < strings.size()) {
        std::string entry;
        XmlExtractElement(strings, "entry", entry, &position);
        if (entry.empty())
            return;
        const double value = pw_UDescriptionText::RealOrNaN(XmlGetAttribute(entry, "value"));
        // NaN does not equal even itself and so cannot serve as a key. Only this entry is skipped,
        // while a missing entry ends the loop.
        if (std::isnan(value))
            continue;
        const std::string text = XmlGetAttribute(entry, "string");
        if (text.empty())
            continue;
        sensor->valueStrings[value] = text;
    }
}

pw_UMeterDescriptionReader::SInterfaceSources
pw_UMeterDescriptionReader::MakeInterfaceSources(const pw_CSensorDatabase& database,
                                                 std::string_view interfaceId, const vl_CMeterSource& base,
                                                 std::string_view units)
{
    SInterfaceSources made;
    // One matching sensor is enough for a variant. Further matches build it again from the same
    // arguments, so at most one of each kind is returned.
    for (const auto& [name, sensor] : database.GetSensors()) {
        if (sensor.number <= 0 || sensor.FamilyKey() != interfaceId)
            continue;
        if (sensor.labProSourceSupported != 0)
            made.labPro = MakeDerivedMeterSource(base, kLabProKey, interfaceId, units);
        if (sensor.IsGoIOSource())
            made.goIO = MakeDerivedMeterSource(base, kGoIOKey, interfaceId, units);
    }
    return made;
}

void pw_UMeterDescriptionReader::ReadMeterDescriptions(pw_CSensorDatabase& database,
                                                       vl_CMeterSourceRegistry& registry, std::istream& stream)
{
    std::string tag;
    std::string content;
    const ETagKind table = XmlFindStartTag(stream, "string-table", tag);
    // Without a string-table ahead of the sources, nothing in the stream is used.
    if (table == kNoTag)
        return;
    // Its strings are read past; nothing of the program uses them.
    if (table == kStartTag)
        XmlReadElementContent(stream, "string-table", content);
    for (;;) {
        const ETagKind kind = XmlFindStartTag(stream, "source", tag);
        if (kind == kNoTag)
            return;
        // An element without content would otherwise keep the previous element's text and take
        // over its units and value strings.
        content.clear();
        if (kind == kStartTag)
            XmlReadElementContent(stream, "source", content);
        const std::string id = XmlGetAttribute(tag, "ID");
        const std::string interfaceId = XmlGetAttribute(tag, "interface-ID");
        int32_t analogValue = 0;
        // Analog is the default: an empty or unreadable attribute counts as analog, and only a
        // value of 0 makes the source digital.
        const bool analog =
            !pw_UDescriptionText::ReadWholeInteger(XmlGetAttribute(tag, "analog"), analogValue) || analogValue != 0;
        const std::string units = XmlExtractElementText(content, "units");
        vl_CMeterSource* source = id.empty() ? nullptr : registry.FindSource(id, 0);
        // The element's content has been read by now, so the next search starts behind it.
        if (source == nullptr || interfaceId.empty())
            continue;
        database.SetSourceForInterface(interfaceId, id);
        int32_t defaultSensor = 0;
        // The LabProOp attribute is looked at only when there is a default sensor number to attach
        // it to.
        if (pw_UDescriptionText::ReadWholeInteger(XmlGetAttribute(tag, "defaultSensorID"), defaultSensor)) {
            database.AddDefaultSensor(id, {defaultSensor, analog});
            const std::string operation = XmlGetAttribute(tag, "LabProOp");
            if (!operation.empty())
                database.SetSensorLabProOp(defaultSensor, analog, operation);
        }
        ReadValueStrings(database, content, analog);
        SInterfaceSources variants = MakeInterfaceSources(database, interfaceId, *source, units);
        // The key must be the one MakeInterfaceSources gave the variant, since the duplicate check
        // searches by name and key.
        AddVariant(registry, variants.labPro, kLabProKey);
        AddVariant(registry, variants.goIO, kGoIOKey);
    }
}

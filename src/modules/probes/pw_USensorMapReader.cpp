/*
 * Turns a stream of sensor elements into database entries. ReadSensorMap takes one element at a
 * time, fills a pattern sensor from its attributes and children, then copies that pattern once for
 * each sensor number the element covers. ReadCalibrations runs on each copy over the same list
 * text and keeps the calibrations whose number matches, so the copy's number must be set before
 * the call. Values pass through small converters that turn missing or unreadable text into zero or
 * NaN.
 */
#include "pw_USensorMapReader.h"

#include "pw_CSensorDatabase.h"
#include "pw_UDescriptionText.h"
#include "qel_UXmlReader.h"
#include "vl_CUnitRegistry.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace qel_UXmlReader;
using pw_UDescriptionText::FlagOrZero;
using pw_UDescriptionText::RealOrNaN;
using pw_UDescriptionText::WholeIntegerOrZero;

// Gives the registry's unit number, with 0 standing for no unit, which ReadCalibrations uses to
// decide whether to try the next text. The scale factor the registry also returns is not kept.
uint16_t LookUpUnit(std::string_view text)
{
    if (text.empty())
        return 0;
    double factor = 1;
    uint16_t unit = 0;
    return vl_CUnitRegistry::Instance().LookUpSimpleUnitName(text, factor, unit) ? unit : 0;
}

double RealOrZero(std::string_view text)
{
    const double value = RealOrNaN(text);
    return std::isnan(value) ? 0.0 : value;
}

} // namespace

void pw_USensorMapReader::ReadCalibrations(pw_SSensor& sensor, std::string_view list)
{
    const int32_t kind = pw_SSensorCalibration::KindOfType(sensor.type);
    size_t position = 0;
    while (position < list.size()) {
        std::string tag;
        // The search position is handed over by address and moves past the element found, so the
        // skip below for another sensor's number still goes forward through the list.
        const std::string content = XmlExtractElement(list, "Calibration", tag, &position);
        if (tag.empty() || content.empty())
            return;
        if (WholeIntegerOrZero(XmlGetAttribute(tag, "IDValue")) != sensor.number)
            continue;
        pw_SSensorCalibration calibration;
        calibration.kind = kind;
        calibration.name = XmlGetAttribute(tag, "IDName");
        calibration.units = XmlGetAttribute(tag, "Units");
        calibration.prettyUnits = XmlGetAttribute(tag, "PrettyUnits");
        calibration.decimalPlaces = WholeIntegerOrZero(XmlGetAttribute(tag, "DecimalPlaces"));
        // The pretty form names the unit when it decodes; otherwise the plain units text.
        const bool decoded = pw_UDescriptionText::DecodeEntities(calibration.prettyUnits);
        if (decoded)
            calibration.unit = LookUpUnit(calibration.prettyUnits);
        // This runs when the pretty text did not decode and also when it decoded to a name the
        // registry does not know.
        if (calibration.unit == 0)
            calibration.unit = LookUpUnit(calibration.units);

        std::string equation;
        XmlExtractElement(content, "Equation", equation);
        calibration.equation = WholeIntegerOrZero(XmlGetAttribute(equation, "Type"));
        calibration.labProOperation = XmlGetAttribute(equation, "LabProOp");
        calibration.k0 = RealOrNaN(XmlGetAttribute(equation, "K0"));
        calibration.k1 = RealOrNaN(XmlGetAttribute(equation, "K1"));
        calibration.k2 = RealOrNaN(XmlGetAttribute(equation, "K2"));
        calibration.k3 = RealOrNaN(XmlGetAttribute(equation, "K3"));
        // Type 1 is inverted as the line k0 + k1 * x. With K0 = 2 and K1 = 4 the offset is -0.5
        // and the slope 0.25, so a value of 10 goes back to -0.5 + 2.5 = 2.
        if (calibration.equation == 1) {
            calibration.inverseOffset = -calibration.k0 / calibration.k1;
            calibration.inverseSlope = 1.0 / calibration.k1;
        }

        std::string range;
        XmlExtractElement(content, "DisplayRange", range);
        const double low = RealOrNaN(XmlGetAttribute(range, "YMin"));
        // The range is taken as a pair: when either limit is missing or not a number, both display
        // limits keep their defaults.
        if (!std::isnan(low)) {
            const double high = RealOrNaN(XmlGetAttribute(range, "YMax"));
            if (!std::isnan(high)) {
                calibration.displayMinimum = low;
                calibration.displayMaximum = high;
            }
        }
        sensor.calibrations.push_back(std::move(calibration));
    }
}

void pw_USensorMapReader::ReadSensorMap(pw_CSensorDatabase& database, std::istream& stream)
{
    for (;;) {
        std::string tag;
        const ETagKind kind = XmlFindStartTag(stream, "Sensor", tag);
        if (kind == kNoTag)
            return;
        pw_SSensor sensor;
        sensor.name = XmlGetAttribute(tag, "ID_Name");
        sensor.baseNumber = WholeIntegerOrZero(XmlGetAttribute(tag, "BaseID"));
        sensor.number = sensor.baseNumber;
        const int32_t autoIds = WholeIntegerOrZero(XmlGetAttribute(tag, "NumAutoIDs"));
        sensor.dds = FlagOrZero(XmlGetAttribute(tag, "DDS"));
        sensor.obnoxious = FlagOrZero(XmlGetAttribute(tag, "Obnoxious"));
        sensor.type = XmlGetAttribute(tag, "Type");
        sensor.channelType = XmlGetAttribute(tag, "CHType");

        // A sensor written as an empty-element tag describes the number without children.
        std::string content;
        // Content is read only after a real start tag. For an empty-element tag there is no end
        // tag to stop at, and the reading would run on into the sensors that follow.
        if (kind == kStartTag)
            XmlReadElementContent(stream, "Sensor", content);

        sensor.localName = XmlExtractElementText(content, "LocalName");
        sensor.nameBase = XmlExtractElementText(content, "lname_base");
        sensor.family = XmlExtractElementText(content, "SensorFamily");
        sensor.reverseSupported = FlagOrZero(XmlExtractElementText(content, "ReverseSupported"));
        sensor.zeroSupported = FlagOrZero(XmlExtractElementText(content, "ZeroSupported"));
        sensor.showZeroButton = FlagOrZero(XmlExtractElementText(content, "ShowZeroButton"));
        sensor.voltageDecimalPlaces = WholeIntegerOrZero(XmlExtractElementText(content, "VoltageDecimalPlaces"));
        sensor.labProSourceSupported = FlagOrZero(XmlExtractElementText(content, "LabProSourceSupported"));
        sensor.skipSourceSupported = FlagOrZero(XmlExtractElementText(content, "SkipSourceSupported"));
        sensor.usbDirectTempSourceSupported =
            FlagOrZero(XmlExtractElementText(content, "USBDirectTempSourceSupported"));
        sensor.cyclopsSourceSupported = FlagOrZero(XmlExtractElementText(content, "CyclopsSourceSupported"));
        sensor.delta = RealOrZero(XmlExtractElementText(content, "Delta"));
        sensor.maximumDelta = RealOrZero(XmlExtractElementText(content, "MaxDelta"));
        sensor.sampleCount = RealOrZero(XmlExtractElementText(content, "NumSamples"));
        sensor.columnName = XmlExtractElementText(content, "ColumnName");
        const std::string calibrations = XmlExtractElementText(content, "CalibrationList");

        // BaseID 20 with NumAutoIDs 5 gives the numbers 20 to 24. A missing, zero, negative or
        // single count gives the base number alone, and 1000 is cut to 256.
        int32_t count = autoIds >= 2 ? autoIds : 1;
        if (count > kMaxNumbersPerFamily)
            count = kMaxNumbersPerFamily;
        for (int32_t i = 0; i < count; ++i) {
            // Numbers stop at the largest one a 32-bit count can give.
            if (sensor.baseNumber > std::numeric_limits<int32_t>::max() - i)
                break;
            // Each number starts from the pattern, which has no calibrations yet, so those
            // appended for one number do not carry over to the next.
            pw_SSensor entry = sensor;
            entry.number = sensor.baseNumber + i;
            ReadCalibrations(entry, calibrations);
            database.AddSensor(entry);
        }
    }
}

// pw_CSensorDatabase: the sensors a LabPro or GoIO device can report, with their
// calibrations, the meter sources they stand for and the texts of their discrete readings.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

class vl_CMeterSourceRegistry;

// One calibration of a sensor: how a raw count becomes volts (by the kind) and volts a
// value in the sensor's units (by the equation). Plain arithmetic: NaN and infinities pass
// through, a NaN coefficient gives NaN. Any thread once the database is loaded.
struct pw_SSensorCalibration {
    // Kinds of count-to-volts conversion, from the sensor's type text.
    enum EKind : int32_t { kKindRaw = 0, kKindAnalog5V = 2, kKindAnalog10V = 3, kKindMotion = 6 };

    int32_t kind = kKindRaw;
    qel_CString name;
    qel_CString units;
    qel_CString prettyUnits;
    int32_t decimalPlaces = 0;
    qel_CString labProOperation;
    uint16_t unit = 0;
    int32_t equation = 0;
    double k0 = 0;
    double k1 = 0;
    double k2 = 0;
    double k3 = 0;
    double displayMinimum = 0;
    double displayMaximum = 0;
    // -K0/K1 and 1/K1 for equation 1, 0 otherwise (set by the reader).
    double inverseOffset = 0;
    double inverseSlope = 0;

    // The kind of a sensor type text: "Analog5V" 2, "Analog10V" 3, "MD" 6, anything else 0.
    static int32_t KindOfType(std::string_view type);

    // Kind 2: count × 5 / 65520; kind 3: count × 20 / 65520 − 10; others the count.
    double CountsToVolts(int32_t count) const;
    // The equation at the voltage (an unknown equation number gives the voltage).
    double Apply(double volts) const;
    // The inverse of Apply for equations 1 and 13; the value itself for the others.
    double ToVolts(double value) const;
};

// One sensor number of the database. Entries made from one description share everything
// but the number and the calibrations picked for it.
struct pw_SSensor {
    qel_CString name;
    int32_t number = 0;
    int32_t baseNumber = 0;
    qel_CString type;
    qel_CString channelType;
    qel_CString localName;
    qel_CString nameBase;
    qel_CString family;
    qel_CString labProOperation;
    std::vector<pw_SSensorCalibration> calibrations;
    std::map<double, qel_CString> valueStrings;
    double delta = 0;
    double maximumDelta = 0;
    double sampleCount = 0;
    int32_t voltageDecimalPlaces = 0;
    qel_CString columnName;
    uint8_t dds = 0;
    uint8_t reverseSupported = 0;
    uint8_t zeroSupported = 0;
    uint8_t showZeroButton = 0;
    uint8_t labProSourceSupported = 0;
    uint8_t skipSourceSupported = 0;
    uint8_t usbDirectTempSourceSupported = 0;
    uint8_t cyclopsSourceSupported = 0;
    uint8_t obnoxious = 0;

    // The first calibration, or null.
    const pw_SSensorCalibration* FirstCalibration() const
    {
        return calibrations.empty() ? nullptr : &calibrations.front();
    }
    // The text that ties the sensor to a meter source: its family, else its local name.
    const qel_CString& FamilyKey() const { return family.empty() ? localName : family; }
    // Whether some GoIO device can offer it as a meter source.
    bool IsGoIOSource() const
    {
        return skipSourceSupported != 0 || usbDirectTempSourceSupported != 0 || cyclopsSourceSupported != 0;
    }
};

// The sensor map and meter descriptions of the meter folder: every sensor by name (equal
// names in the order added), analog and other sensors by number, the meter source of each
// sensor family and the default sensor of each meter source. Entries are never removed,
// so pointers to them stay valid while the database lives. The program's one database
// (GetSensorDatabase) is filled once on the main thread before any device works and only
// read afterwards, from any thread, without a lock.
class pw_CSensorDatabase {
public:
    static constexpr const char* kSensorMapFile = "sensormap.xml";
    static constexpr const char* kMeterDescriptionFile = "MeterDescriptions.xml";
    static constexpr size_t kAnalogSlots = 72;
    static constexpr size_t kOtherSlots = 8;
    // Numbers past this are kept by name only: a table slot per number up to it is all a
    // device can report (a byte of auto-ID), with room to spare.
    static constexpr int32_t kLargestTableNumber = 65535;

    struct SDefaultSensor {
        int32_t number = 0;
        bool analog = true;
    };

    static pw_CSensorDatabase& GetSensorDatabase();

    pw_CSensorDatabase();
    pw_CSensorDatabase(const pw_CSensorDatabase&) = delete;
    pw_CSensorDatabase& operator=(const pw_CSensorDatabase&) = delete;

    // Reads the folder's sensor map, then its meter descriptions into this database and
    // the meter source registry (the program's by default). An empty path reads nothing;
    // a missing file adds nothing. Shows no message.
    void Load(const std::filesystem::path& folder, vl_CMeterSourceRegistry* sources = nullptr);

    // Adds a sensor under its name, after others of that name; a number above 0 (and not
    // past kLargestTableNumber) also takes the number's slot in the analog table (channel
    // type exactly "analog-in") or the other table, growing it. Answers the stored entry.
    pw_SSensor& AddSensor(const pw_SSensor& sensor);
    // The sensor of the number in the analog or the other table; null for a negative
    // number, one past the table or an empty slot.
    const pw_SSensor* FindSensor(int32_t number, bool analog) const;
    pw_SSensor* FindSensor(int32_t number, bool analog);
    // The default sensor of a meter source, or null.
    const pw_SSensor* FindDefaultSensor(std::string_view sourceName) const;
    // The meter source name of the sensor's family key; empty for none (and for null).
    qel_CString GetSourceNameForSensor(const pw_SSensor* sensor) const;
    void SetSensorLabProOp(int32_t number, bool analog, std::string_view operation);
    // The source of an interface id (replacing an earlier one).
    void SetSourceForInterface(std::string_view interfaceId, std::string_view sourceName);
    // Adds the default sensor of a source unless the source has one.
    void AddDefaultSensor(std::string_view sourceName, SDefaultSensor sensor);

    const std::multimap<qel_CString, pw_SSensor, std::less<>>& GetSensors() const { return mSensors; }
    size_t GetTableSize(bool analog) const { return analog ? mAnalog.size() : mOther.size(); }
    // Empties everything (tests; the program never does).
    void Clear();

private:
    std::multimap<qel_CString, pw_SSensor, std::less<>> mSensors;
    std::vector<pw_SSensor*> mAnalog;
    std::vector<pw_SSensor*> mOther;
    std::map<qel_CString, qel_CString, std::less<>> mSourceByInterface;
    std::map<qel_CString, SDefaultSensor, std::less<>> mDefaultSensors;
};

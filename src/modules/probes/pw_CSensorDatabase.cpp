/*
 * Turns raw sensor counts into values in two steps, CountsToVolts and then Apply, and stores the
 * sensors that carry these calibrations. The multimap owns the sensors, and the two number tables
 * hold plain pointers into it, which works because map nodes do not move when others are added.
 * Load fills it all from two files; sources and defaults are kept by name or number and resolved
 * at lookup.
 */
#include "pw_CSensorDatabase.h"

#include "pw_UMeterDescriptionReader.h"
#include "pw_USensorMapReader.h"
#include "vl_CMeterSource.h"

#include <cmath>
#include <fstream>

// --- pw_SSensorCalibration

int32_t pw_SSensorCalibration::KindOfType(std::string_view type)
{
    if (type == "Analog5V")
        return kKindAnalog5V;
    if (type == "Analog10V")
        return kKindAnalog10V;
    if (type == "MD")
        return kKindMotion;
    return kKindRaw;
}

double pw_SSensorCalibration::CountsToVolts(int32_t count) const
{
    // The converters count to 65520, not 65536.
    const double c = static_cast<double>(count);
    // A count of 32760 is half of the scale: 2.5 V for the 5 V kind and 0 V for the 10 V kind,
    // which runs from -10 V at 0 to 10 V at 65520.
    switch (kind) {
    case kKindAnalog5V:
        return c * 5.0 / 65520.0;
    case kKindAnalog10V:
        return c * 20.0 / 65520.0 - 10.0;
    default:
        return c;
    }
}

double pw_SSensorCalibration::Apply(double x) const
{
    switch (equation) {
    case 0:
        return x;
    case 1:
        return k0 + k1 * x;
    case 2:
        return k0 + k1 * x + k2 * x * x;
    case 3:
        return std::pow(x, k1) + k0;
    case 4:
        return std::pow(k1, x) + k0;
    case 5:
        return k1 * std::log(x) + k0;
    case 6:
        return k1 * std::log(1.0 / x) + k0;
    case 7:
        return std::exp(k1 * x) + k0;
    case 8:
        return std::exp(k1 / x) + k0;
    case 9:
        return std::pow(x, k1 * x) + k0;
    case 10:
        return std::pow(x, k1 / x) + k0;
    case 11:
        return 1.0 / (k1 * std::log(k2 * x) + k0);
    case 12: {
        // A thermistor below a 15 kΩ resistor on a 5 V supply (Steinhart-Hart).
        double r = 15000.0 * x / (5.0 - x);
        // The negated test also catches NaN, along with zero and the negative resistance that x
        // above 5 gives, so the logarithm gets a positive argument. At x = 2.5 the resistance is
        // 15000.
        if (!(r > 1e-50))
            r = 1e-50;
        const double l = std::log(r);
        const double kelvin = 1.0 / (k0 + k1 * l + k2 * l * l * l);
        // Units are matched exactly; other texts get kelvin. 298.15 K is 25 in C and 77 in F.
        if (units == "C")
            return kelvin - 273.15;
        if (units == "F")
            return (kelvin - 273.15) * 9.0 / 5.0 + 32.0;
        return kelvin;
    }
    case 13:
        return (x - 180.0) * 0.000274768;
    default:
        return x;
    }
}

double pw_SSensorCalibration::ToVolts(double value) const
{
    // With k0 = 2 and k1 = 4 the stored inverse is slope 0.25 and offset -0.5: the value 10 gives
    // 2, and Apply(2) gives 10 again.
    if (equation == 1)
        return value * inverseSlope + inverseOffset;
    // This factor is the reciprocal of the one in Apply's case 13; the two must change together.
    if (equation == 13)
        return value * 3639.4339952250625 + 180.0;
    return value;
}

// --- pw_CSensorDatabase

pw_CSensorDatabase& pw_CSensorDatabase::GetSensorDatabase()
{
    static pw_CSensorDatabase database;
    return database;
}

pw_CSensorDatabase::pw_CSensorDatabase() : mAnalog(kAnalogSlots, nullptr), mOther(kOtherSlots, nullptr) {}

void pw_CSensorDatabase::Load(const std::filesystem::path& folder, vl_CMeterSourceRegistry* sources)
{
    if (folder.empty())
        return;
    {
        // The inner block closes the map before the descriptions are opened. The map goes first,
        // so its sensors are in place when the descriptions are read.
        std::ifstream map(folder / kSensorMapFile, std::ios::binary);
        if (map)
            pw_USensorMapReader::ReadSensorMap(*this, map);
    }
    std::ifstream meters(folder / kMeterDescriptionFile, std::ios::binary);
    if (meters)
        pw_UMeterDescriptionReader::ReadMeterDescriptions(
            *this, sources != nullptr ? *sources : vl_CMeterSourceRegistry::GetSourceRegistry(), meters);
}

pw_SSensor& pw_CSensorDatabase::AddSensor(const pw_SSensor& sensor)
{
    // A multimap inserts after the equal keys when no hint says otherwise.
    auto it = mSensors.insert(mSensors.upper_bound(sensor.name), {sensor.name, sensor});
    pw_SSensor& stored = it->second;
    // Number 0 or below gets no slot, so such a sensor can be found through its name but not
    // through FindSensor.
    if (stored.number > 0 && stored.number <= kLargestTableNumber) {
        std::vector<pw_SSensor*>& table = stored.channelType == "analog-in" ? mAnalog : mOther;
        const size_t index = static_cast<size_t>(stored.number);
        if (index >= table.size())
            table.resize(index + 1, nullptr);
        // A later sensor with the same number takes over the slot; the earlier one stays in the
        // multimap.
        table[index] = &stored;
    }
    return stored;
}

const pw_SSensor* pw_CSensorDatabase::FindSensor(int32_t number, bool analog) const
{
    if (number < 0)
        return nullptr;
    const std::vector<pw_SSensor*>& table = analog ? mAnalog : mOther;
    const size_t index = static_cast<size_t>(number);
    return index < table.size() ? table[index] : nullptr;
}

pw_SSensor* pw_CSensorDatabase::FindSensor(int32_t number, bool analog)
{
    // Casting const away is allowed because this overload runs on a database that is not const.
    return const_cast<pw_SSensor*>(static_cast<const pw_CSensorDatabase*>(this)->FindSensor(number, analog));
}

const pw_SSensor* pw_CSensorDatabase::FindDefaultSensor(std::string_view sourceName) const
{
    const auto it = mDefaultSensors.find(sourceName);
    // The default is kept as a number and looked up on each call, so it may be registered before
    // its sensor is added. Until then the answer is null.
    return it != mDefaultSensors.end() ? FindSensor(it->second.number, it->second.analog) : nullptr;
}

qel_CString pw_CSensorDatabase::GetSourceNameForSensor(const pw_SSensor* sensor) const
{
    if (sensor == nullptr)
        return {};
    const auto it = mSourceByInterface.find(sensor->FamilyKey());
    return it != mSourceByInterface.end() ? it->second : qel_CString();
}

void pw_CSensorDatabase::SetSensorLabProOp(int32_t number, bool analog, std::string_view operation)
{
    if (pw_SSensor* sensor = FindSensor(number, analog))
        sensor->labProOperation.assign(operation);
}

void pw_CSensorDatabase::SetSourceForInterface(std::string_view interfaceId, std::string_view sourceName)
{
    mSourceByInterface[qel_CString(interfaceId)] = qel_CString(sourceName);
}

void pw_CSensorDatabase::AddDefaultSensor(std::string_view sourceName, SDefaultSensor sensor)
{
    // Emplace leaves an existing entry alone, so the first default wins, unlike
    // SetSourceForInterface, where the last one does.
    mDefaultSensors.emplace(qel_CString(sourceName), sensor);
}

void pw_CSensorDatabase::Clear()
{
    // The tables go back to their starting sizes with null slots before the sensors they point to
    // are destroyed. Sensor pointers handed out earlier are invalid afterwards.
    mAnalog.assign(kAnalogSlots, nullptr);
    mOther.assign(kOtherSlots, nullptr);
    mSourceByInterface.clear();
    mDefaultSensors.clear();
    mSensors.clear();
}

// Fuzz target: the meter folder's sensor map over arbitrary bytes, into a database of its
// own; every stored sensor is then found again and each of its calibrations applied.
#include "pw_CSensorDatabase.h"
#include "pw_USensorMapReader.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream map{std::string(reinterpret_cast<const char*>(data), size)};
    pw_CSensorDatabase database;
    pw_USensorMapReader::ReadSensorMap(database, map);
    for (const auto& [name, sensor] : database.GetSensors()) {
        // A sensor with a table number is either the one in its slot or was replaced by a
        // later one of the same number; the slot never holds a sensor of another number.
        if (const pw_SSensor* found = database.FindSensor(sensor.number, sensor.channelType == "analog-in"))
            if (found->number != sensor.number)
                __builtin_trap();
        for (const pw_SSensorCalibration& calibration : sensor.calibrations) {
            if (calibration.equation == 1 && calibration.inverseSlope != 1.0 / calibration.k1 &&
                calibration.k1 == calibration.k1)
                __builtin_trap();
            calibration.ToVolts(calibration.Apply(calibration.CountsToVolts(32760)));
        }
    }
    return 0;
}

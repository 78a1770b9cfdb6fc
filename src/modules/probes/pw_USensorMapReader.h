// pw_USensorMapReader: the reader of the meter folder's sensor map ("sensormap.xml").
#pragma once

#include <istream>
#include <string_view>

class pw_CSensorDatabase;
struct pw_SSensor;

namespace pw_USensorMapReader {

// A family describes at most this many consecutive sensor numbers; a larger NumAutoIDs is
// cut to it, so that a damaged file cannot make the reader loop for billions of entries.
inline constexpr int32_t kMaxNumbersPerFamily = 256;

// Adds every "Sensor" element of the stream (at any depth; all else is passed over): one
// entry per sensor number of the element, each with the calibrations of its number. Reads
// the stream once, forward, whatever its bytes; malformed markup is read as far as the
// element names go and values that are not numbers take their defaults. Main thread.
void ReadSensorMap(pw_CSensorDatabase& database, std::istream& stream);

// Appends to the sensor the "Calibration" elements of the list whose IDValue is the
// sensor's number, in list order; an empty calibration (an empty-element tag or nothing
// between the tags) ends the list.
void ReadCalibrations(pw_SSensor& sensor, std::string_view list);

} // namespace pw_USensorMapReader

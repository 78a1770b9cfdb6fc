// What the probeware tests share: a small sensor database, owners that record the
// channels they are told, and a source registry filled with the sensors' sources.
#pragma once

#include "pw_CSensorDatabase.h"
#include "pw_UMeterDescriptionReader.h"
#include "pw_USensorMapReader.h"
#include "qel_CThreadMessageQueue.h"
#include "vl_CMeterInterface.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterSource.h"

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Temperature (analog 10, zero and reverse), voltage (analog 2), a second temperature
// sensor (analog 11), a gate (other 4) with texts for its readings, a motion sensor
// (other 2) served by LabPro only, and a GoIO temperature (analog 60).
inline constexpr const char* kProbeTestSensorMap = R"(
<Sensor ID_Name="Temp" BaseID="10" NumAutoIDs="2" Type="Analog5V" CHType="analog-in">
  <SensorFamily>temperature</SensorFamily><LabProSourceSupported>1</LabProSourceSupported>
  <ZeroSupported>1</ZeroSupported><ShowZeroButton>1</ShowZeroButton><ReverseSupported>1</ReverseSupported>
  <Delta>0.5</Delta><MaxDelta>0.0001</MaxDelta><NumSamples>20</NumSamples>
  <CalibrationList>
    <Calibration IDValue="10" Units="C" DecimalPlaces="1"><Equation Type="1" K0="0" K1="10"/><DisplayRange YMin="-20" YMax="120"/></Calibration>
    <Calibration IDValue="11" Units="C" DecimalPlaces="2"><Equation Type="1" K0="1" K1="10"/><DisplayRange YMin="5" YMax="5"/></Calibration>
  </CalibrationList></Sensor>
<Sensor ID_Name="Volt" BaseID="2" Type="Analog10V" CHType="analog-in">
  <SensorFamily>voltage</SensorFamily><LabProSourceSupported>1</LabProSourceSupported><MaxDelta>0.00002</MaxDelta>
  <CalibrationList><Calibration IDValue="2" Units="V" DecimalPlaces="3"><Equation Type="1" K0="0" K1="1"/></Calibration></CalibrationList></Sensor>
<Sensor ID_Name="Gate" BaseID="4" Type="Photogate" CHType="digital-in">
  <SensorFamily>gate</SensorFamily><LabProSourceSupported>1</LabProSourceSupported><MaxDelta>0.0001</MaxDelta></Sensor>
<Sensor ID_Name="Motion" BaseID="2" Type="MD" CHType="digital-in">
  <SensorFamily>motion</SensorFamily><LabProSourceSupported>1</LabProSourceSupported><MaxDelta>0.02</MaxDelta>
  <CalibrationList><Calibration IDValue="2" Units="m"><Equation Type="13"/></Calibration></CalibrationList></Sensor>
<Sensor ID_Name="Go Temp" BaseID="60" Type="Analog5V" CHType="analog-in">
  <SensorFamily>temperature</SensorFamily><USBDirectTempSourceSupported>1</USBDirectTempSourceSupported>
  <Delta>0.05</Delta><MaxDelta>0.01</MaxDelta>
  <CalibrationList><Calibration IDValue="60" Units="C" DecimalPlaces="1"><Equation Type="1" K0="-50" K1="40"/></Calibration></CalibrationList></Sensor>
<Sensor ID_Name="Go Motion" BaseID="69" Type="MD" CHType="analog-in" DDS="1">
  <SensorFamily>motion</SensorFamily><CyclopsSourceSupported>1</CyclopsSourceSupported><Delta>2</Delta>
  <CalibrationList><Calibration IDValue="69" Units="m"><Equation Type="1" K0="0" K1="1"/></Calibration></CalibrationList></Sensor>
)";

// Each interface-ID matches a SensorFamily in the sensor map, which ties a source to its sensors.
// Numbers are unique only within a table: voltage and motion both default to sensor 2, and the
// analog 0 on motion picks the non-analog one.
inline constexpr const char* kProbeTestDescriptions = R"(<string-table/>
<source ID="Sensor.Temperature" interface-ID="temperature" defaultSensorID="10"><units>°C</units></source>
<source ID="Sensor.Voltage" interface-ID="voltage" defaultSensorID="2"><units>V</units></source>
<source ID="Sensor.Photogate" interface-ID="gate" analog="0" defaultSensorID="4">
  <value-strings sensorID="4"><entry value="0" string="Unblocked"/><entry value="1" string="Blocked"/></value-strings>
</source>
<source ID="Sensor.Motion" interface-ID="motion" analog="0" defaultSensorID="2"><units>m</units></source>
)";

// Fills the program's sensor database and source registry with the test sensors (emptied
// first) and forgets them again.
class pw_CProbeTestWorld {
public:
    // Sources and sensors go in before the descriptions, because the description reader works on
    // both the database and the registry. Clearing first keeps what an earlier test left behind
    // from mixing with the new entries.
    pw_CProbeTestWorld()
    {
        Clear();
        for (const char* name : {"Sensor.Temperature", "Sensor.Voltage", "Sensor.Photogate", "Sensor.Motion"}) {
            // Adding 7 skips the prefix "Sensor.", so "Sensor.Temperature" yields "Temperature". A
            // name added to this list needs that prefix, or the offset cuts it in the wrong place.
            std::unique_ptr<vl_CMeterSource> source = std::make_unique<vl_CMeterSource>(name, name + 7, name + 7, true);
            vl_CMeterSourceRegistry::GetSourceRegistry().AddSource(source);
        }
        std::istringstream map(kProbeTestSensorMap);
        pw_USensorMapReader::ReadSensorMap(Database(), map);
        std::istringstream descriptions(kProbeTestDescriptions);
        pw_UMeterDescriptionReader::ReadMeterDescriptions(Database(), vl_CMeterSourceRegistry::GetSourceRegistry(),
                                                          descriptions);
    }
    // Sensors and sources obtained through this class should not be used once it is destroyed,
    // since the database and registry are emptied here.
    ~pw_CProbeTestWorld() { Clear(); }

    // The database is shared by the whole program, so two worlds must not overlap: building or
    // destroying one empties the other.
    static pw_CSensorDatabase& Database() { return pw_CSensorDatabase::GetSensorDatabase(); }
    // The number alone does not identify a sensor: Sensor(2) is the voltage sensor and Sensor(2,
    // false) the motion sensor. A number absent from the chosen table gives null.
    static const pw_SSensor* Sensor(int32_t number, bool analog = true) { return Database().FindSensor(number, analog); }
    static vl_CMeterSource* Source(const char* name, qel_FourCC key)
    {
        return vl_CMeterSourceRegistry::GetSourceRegistry().FindSource(name, key);
    }

private:
    // Interfaces go first, because they can still refer to sources and sensors; the sources and
    // the database follow.
    static void Clear()
    {
        vl_CMeterInterfaceRegistry::Instance().DeleteAll();
        // Takes out arrivals still queued until null marks the end, so that they do not turn up in
        // the next test.
        while (vl_CMeterInterfaceRegistry::Instance().PopArrival() != nullptr) {
        }
        vl_CMeterSourceRegistry::GetSourceRegistry().Clear();
        Database().Clear();
    }
};

// An owner that remembers every channel it was told.
class pw_CRecordingOwner : public vl_MMeterSlotHolder {
public:
    void GetName(qel_CString& name) const override { name = mName; }
    void SetName(const qel_CString& name) override { mName = name; }
    // Appends rather than overwrites, so a test can check the order and number of the calls,
    // repeated channels included; the last element is the current channel.
    void SetChannel(const vl_SSensorChannel& channel) override { channels.push_back(channel); }

    std::vector<vl_SSensorChannel> channels;

private:
    // A preset name, so that GetName gives a non-empty answer before SetName is called.
    qel_CString mName = "M1";
};

// Sets the number and name and leaves the other fields at their defaults, which suits both a
// request for a channel and a lookup by number.
inline vl_SSensorChannel pw_Channel(int32_t number, const char* name = "")
{
    vl_SSensorChannel channel;
    channel.number = number;
    channel.name = name;
    return channel;
}

// Drains the workers' messages on this (the main) thread until the condition holds or the
// device has had ample time; answers the condition.
inline bool pw_PumpUntil(const std::function<bool()>& condition, double seconds = 10)
{
    // The steady clock keeps the limit unaffected by changes to the system time. The duration is
    // in double, so fractions of a second work.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds returns true without
    // dispatching anything, and one met by the last dispatch still counts even if time has run
    // out. It runs on the calling thread on every pass, so it should be cheap and harmless to
    // repeat.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Messages posted by workers take effect here; a loop that merely slept would keep a
        // condition that depends on them from coming true.
        DispatchAllThreadMessageQueues();
        // Gives the workers time to run between passes. The wait can overrun the limit by this
        // pause plus the time a dispatch takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

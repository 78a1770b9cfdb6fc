// The meter description reader: sources tied to interface ids, default sensors with their
// LabPro operation, value strings, the LabPro and GoIO variants of the sources, and the
// shipped meter folder read end to end.
#include "pw_UMeterDescriptionReader.h"

#include "pw_CSensorDatabase.h"
#include "pw_USensorMapReader.h"
#include "vl_CMeterSource.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using pw_UMeterDescriptionReader::kGoIOKey;
using pw_UMeterDescriptionReader::kLabProKey;

// Sensors of three families: analog temperature on both devices, a digital gate on the
// LabPro, a light family whose only sensor is numbered 0.
constexpr const char* kSensors = R"(
<Sensor ID_Name="Temp" BaseID="10" CHType="analog-in"><SensorFamily>temperature</SensorFamily>
  <LabProSourceSupported>1</LabProSourceSupported></Sensor>
<Sensor ID_Name="Go Temp" BaseID="60" CHType="analog-in"><LocalName>temperature</LocalName>
  <USBDirectTempSourceSupported>1</USBDirectTempSourceSupported></Sensor>
<Sensor ID_Name="Gate" BaseID="4" CHType="digital-in"><SensorFamily>gate</SensorFamily>
  <LabProSourceSupported>1</LabProSourceSupported></Sensor>
<Sensor ID_Name="Dark" BaseID="0"><SensorFamily>light</SensorFamily><LabProSourceSupported>1</LabProSourceSupported>
  <CyclopsSourceSupported>1</CyclopsSourceSupported></Sensor>
)";

class PwMeterDescriptionReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::istringstream sensors(kSensors);
        pw_USensorMapReader::ReadSensorMap(db, sensors);
        for (const char* name : {"Sensor.Temperature", "Sensor.Gate", "Sensor.Light", "Sensor.Other"}) {
            std::unique_ptr<vl_CMeterSource> source = std::make_unique<vl_CMeterSource>(name, name, name, false);
            registry.AddSource(source);
        }
    }
    void Read(const std::string& xml)
    {
        std::istringstream stream(xml);
        pw_UMeterDescriptionReader::ReadMeterDescriptions(db, registry, stream);
    }

    pw_CSensorDatabase db;
    vl_CMeterSourceRegistry registry;
};

TEST_F(PwMeterDescriptionReader, TiesSourcesToFamiliesAndMakesTheirVariants)
{
    Read(R"(<meters><string-table><string ID="a" display="A"/></string-table>
  <source ID="Sensor.Temperature" interface-ID="temperature" defaultSensorID="10" LabProOp="7"><units>°C</units></source>
  <source ID="Sensor.Gate" interface-ID="gate" analog="0" defaultSensorID="4">
    <value-strings sensorID="4">
      <entry value="0" string="Open"/><entry value="1" string=""/><entry value="x" string="Bad"/>
      <entry value="1" string="Blocked"/><entry value="0" string="Unblocked"/>
    </value-strings>
  </source>
  <source ID="Sensor.Light" interface-ID="light" defaultSensorID="3 "/>
  <source ID="Sensor.Nobody" interface-ID="nobody" defaultSensorID="1"/>
  <source ID="Sensor.Other" interface-ID=""/>
</meters>)");
    const vl_CMeterSource* labPro = registry.FindSource("Sensor.Temperature", kLabProKey);
    const vl_CMeterSource* goIO = registry.FindSource("Sensor.Temperature", kGoIOKey);
    ASSERT_NE(labPro, nullptr);
    ASSERT_NE(goIO, nullptr);
    // The LabPro variant took the generic source's place.
    EXPECT_EQ(registry.FindSource("Sensor.Temperature", 0), labPro);
    EXPECT_EQ(labPro->GetSensorFamily(), "temperature");
    EXPECT_EQ(labPro->GetUnits(), "°C");
    EXPECT_EQ(goIO->GetUnits(), "°C");
    EXPECT_EQ(db.GetSourceNameForSensor(db.FindSensor(60, true)), "Sensor.Temperature");
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Temperature"), db.FindSensor(10, true));
    EXPECT_EQ(db.FindSensor(10, true)->labProOperation, "7");

    const pw_SSensor* gate = db.FindSensor(4, false);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Gate"), gate);
    ASSERT_EQ(gate->valueStrings.size(), 2u);
    EXPECT_EQ(gate->valueStrings.at(0.0), "Unblocked");
    EXPECT_EQ(gate->valueStrings.at(1.0), "Blocked");
    EXPECT_NE(registry.FindSource("Sensor.Gate", kLabProKey), nullptr);
    EXPECT_EQ(registry.FindSource("Sensor.Gate", kGoIOKey), nullptr);

    // A family with sensors numbered 0 only gets no variants; a default sensor that is not
    // a whole number gives none.
    EXPECT_EQ(registry.FindSource("Sensor.Light", 0)->GetInterfaceKey(), 0u);
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Light"), nullptr);
    EXPECT_EQ(db.GetSourceNameForSensor(&db.GetSensors().find("Dark")->second), "Sensor.Light");
    EXPECT_EQ(registry.FindSource("Sensor.Nobody", 0), nullptr);
}

// The first default sensor of a source stays, the latest source of an interface id wins,
// analog="0" reads the other table and a word counts as analog.
TEST_F(PwMeterDescriptionReader, KeepsTheFirstDefaultAndTheLatestSourceOfAnInterface)
{
    Read(R"(<string-table/>
  <source ID="Sensor.Temperature" interface-ID="temperature" defaultSensorID="10" analog="yes"/>
  <source ID="Sensor.Temperature" interface-ID="gate" defaultSensorID="4" analog="0"/>
  <source ID="Sensor.Gate" interface-ID="gate" defaultSensorID="4" analog="0" LabProOp="9"/>)");
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Temperature"), db.FindSensor(10, true));
    EXPECT_EQ(db.GetSourceNameForSensor(db.FindSensor(4, false)), "Sensor.Gate");
    EXPECT_EQ(db.FindSensor(4, false)->labProOperation, "9");
}

TEST_F(PwMeterDescriptionReader, ReadsNoSourcesBeforeOrWithoutTheStringTable)
{
    Read(R"(<source ID="Sensor.Temperature" interface-ID="temperature" defaultSensorID="10"/>
<string-table></string-table>)");
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Temperature"), nullptr);
    Read(R"(<source ID="Sensor.Temperature" interface-ID="temperature" defaultSensorID="10"/>)");
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Temperature"), nullptr);
    EXPECT_EQ(registry.FindSource("Sensor.Temperature", 0)->GetInterfaceKey(), 0u);
}

TEST_F(PwMeterDescriptionReader, DiscardsAVariantTheRegistryHasAlready)
{
    std::unique_ptr<vl_CMeterSource> own = std::make_unique<vl_CMeterSource>(
        *registry.FindSource("Sensor.Temperature", 0), kLabProKey, "mine", "K");
    vl_CMeterSource* kept = own.get();
    registry.AddSource(own);
    Read(R"(<string-table/><source ID="Sensor.Temperature" interface-ID="temperature"><units>C</units></source>)");
    EXPECT_EQ(registry.FindSource("Sensor.Temperature", kLabProKey), kept);
    EXPECT_EQ(kept->GetSensorFamily(), "mine");
    EXPECT_EQ(registry.FindSource("Sensor.Temperature", kGoIOKey)->GetUnits(), "C");
}

// The meter folder that ships with the program: every sensor of a source's family names
// that source, every source's default sensor exists, calibrations carry their units.
TEST(PwShippedMeterFolder, DescribesTheSourcesOfTheSourceList)
{
    vl_ProgramRegistryWithStandardUnits();
    const std::filesystem::path folder = std::filesystem::path(QUARLO_RESOURCE_DIR) / "Helpers" / "Meters";
    vl_CMeterSourceRegistry registry;
    registry.LoadSourceList(folder);
    pw_CSensorDatabase db;
    db.Load(folder, &registry);

    struct SRow {
        const char* source;
        bool labPro;
        bool goIO;
        int32_t defaultNumber;
        bool analog;
    };
    const SRow rows[] = {
        {"Sensor.Temperature", true, true, 10, true}, {"Sensor.Voltage", true, false, 2, true},
        {"Sensor.Light", true, false, 35, true},      {"Sensor.Force", true, false, 26, true},
        {"Sensor.Pressure", true, false, 24, true},   {"Sensor.Motion", true, true, 2, false},
        {"Sensor.Photogate", true, false, 4, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.source);
        EXPECT_EQ(registry.FindSource(row.source, kLabProKey) != nullptr, row.labPro);
        EXPECT_EQ(registry.FindSource(row.source, kGoIOKey) != nullptr, row.goIO);
        const pw_SSensor* sensor = db.FindDefaultSensor(row.source);
        ASSERT_NE(sensor, nullptr);
        EXPECT_EQ(sensor->number, row.defaultNumber);
        EXPECT_EQ(db.FindSensor(row.defaultNumber, row.analog), sensor);
        EXPECT_EQ(db.GetSourceNameForSensor(sensor), row.source);
    }
    for (const auto& [name, sensor] : db.GetSensors()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(db.GetSourceNameForSensor(&sensor).empty());
        // The unit registry has no unit of illuminance.
        for (const pw_SSensorCalibration& calibration : sensor.calibrations)
            if (calibration.units != "lux") {
                EXPECT_NE(calibration.unit, 0) << calibration.units;
            }
    }
    // The temperature probe reads room temperature near the middle of its converter, and
    // the motion detector's echo time of 1180 counts is a distance of 0.27 m.
    const pw_SSensorCalibration& temperature = *db.FindSensor(10, true)->FirstCalibration();
    const double roomTemperature = temperature.Apply(temperature.CountsToVolts(32760));
    EXPECT_GT(roomTemperature, 15);
    EXPECT_LT(roomTemperature, 35);
    const pw_SSensorCalibration& motion = *db.FindSensor(2, false)->FirstCalibration();
    EXPECT_NEAR(motion.Apply(motion.CountsToVolts(1180)), 0.274768, 1e-9);
    EXPECT_EQ(db.FindSensor(4, false)->valueStrings.at(1.0), "Blocked");
}

} // namespace

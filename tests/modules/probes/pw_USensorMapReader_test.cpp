// The sensor map reader: families of numbers with their own calibrations, the tables the
// entries go to, flags and numbers as the file writes them, pretty units with entities,
// equations and display ranges, and damaged files.
#include "pw_USensorMapReader.h"

#include "pw_CSensorDatabase.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::unique_ptr<pw_CSensorDatabase> Read(const std::string& xml)
{
    auto db = std::make_unique<pw_CSensorDatabase>();
    std::istringstream stream(xml);
    pw_USensorMapReader::ReadSensorMap(*db, stream);
    return db;
}

TEST(PwSensorMapReader, MakesOneEntryPerNumberOfAFamilyWithItsCalibrations)
{
    pw_CSensorDatabase db;
    std::istringstream stream(R"(<?xml version="1.0"?>
<SensorMap><Group>
  <Sensor ID_Name="Light" BaseID="10" NumAutoIDs="3" Type="Analog5V" CHType="analog-in">
    <CalibrationList>
      <Calibration IDValue="10" IDName="low"><Equation Type="1" K0="0" K1="2"/></Calibration>
      <Calibration IDValue="13" IDName="not ours"><Equation Type="1" K0="0" K1="9"/></Calibration>
      <Calibration IDValue="12" IDName="high"><Equation Type="1" K0="1" K1="4"/></Calibration>
      <Calibration IDValue="12" IDName="high two"><Equation Type="0"/></Calibration>
    </CalibrationList>
    <LocalName>Light</LocalName>
  </Sensor>
</Group></SensorMap>)");
    pw_USensorMapReader::ReadSensorMap(db, stream);
    ASSERT_EQ(db.GetSensors().count("Light"), 3u);
    const pw_SSensor* s10 = db.FindSensor(10, true);
    const pw_SSensor* s11 = db.FindSensor(11, true);
    const pw_SSensor* s12 = db.FindSensor(12, true);
    ASSERT_TRUE(s10 && s11 && s12);
    EXPECT_EQ(db.FindSensor(13, true), nullptr);
    ASSERT_EQ(s10->calibrations.size(), 1u);
    EXPECT_EQ(s10->calibrations[0].name, "low");
    EXPECT_EQ(s10->calibrations[0].kind, pw_SSensorCalibration::kKindAnalog5V);
    EXPECT_EQ(s11->calibrations.size(), 0u);
    ASSERT_EQ(s12->calibrations.size(), 2u);
    EXPECT_EQ(s12->calibrations[1].name, "high two");
    for (const pw_SSensor* s : {s10, s11, s12}) {
        EXPECT_EQ(s->baseNumber, 10);
        EXPECT_EQ(s->localName, "Light");
    }
    // Equation 1 keeps its inverse.
    EXPECT_DOUBLE_EQ(s12->calibrations[0].inverseOffset, -0.25);
    EXPECT_DOUBLE_EQ(s12->calibrations[0].inverseSlope, 0.25);
}

// NumAutoIDs below 2 (absent, 0, 1, negative, a word) makes one entry; BaseID 0 or absent
// an entry by name only; CHType compared exactly; a number past the table grows it.
TEST(PwSensorMapReader, PlacesEntriesByNumberAndChannelType)
{
    struct SRow {
        const char* attributes;
        int32_t entries;
        int32_t number;
        bool analog;
    };
    const SRow rows[] = {
        {R"(BaseID="7" CHType="analog-in")", 1, 7, true},
        {R"(BaseID="7" NumAutoIDs="0" CHType="analog-in")", 1, 7, true},
        {R"(BaseID="7" NumAutoIDs="1" CHType="analog-in")", 1, 7, true},
        {R"(BaseID="7" NumAutoIDs="-4" CHType="analog-in")", 1, 7, true},
        {R"(BaseID="7" NumAutoIDs="two" CHType="analog-in")", 1, 7, true},
        {R"(BaseID="7" CHType="Analog-In")", 1, 7, false},
        {R"(BaseID="7" CHType="digital-in")", 1, 7, false},
        {R"(BaseID="7 " CHType="analog-in")", 1, 0, true},
        {R"(BaseID="0" CHType="analog-in")", 1, 0, true},
        {R"(CHType="analog-in")", 1, 0, true},
        {R"(BaseID="100" CHType="analog-in")", 1, 100, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.attributes);
        const auto db =
            Read(std::string("<Sensor ID_Name=\"S\" ") + row.attributes + "><LocalName>x</LocalName></Sensor>");
        EXPECT_EQ(static_cast<int32_t>(db->GetSensors().count("S")), row.entries);
        EXPECT_EQ(db->GetSensors().begin()->second.number, row.number);
        if (row.number > 0) {
            EXPECT_NE(db->FindSensor(row.number, row.analog), nullptr);
            EXPECT_EQ(db->FindSensor(row.number, !row.analog), nullptr);
        }
    }
    EXPECT_GE(Read(R"(<Sensor ID_Name="S" BaseID="100" CHType="analog-in"></Sensor>)")->GetTableSize(true), 101u);
}

// Flags keep the low eight bits of a whole integer; a blank after the digits makes the
// value 0, a blank before them does not; reals may end in blanks.
TEST(PwSensorMapReader, ReadsFlagsAndNumbersAsTheFileWritesThem)
{
    struct SRow {
        const char* text;
        uint8_t flag;
        double real;
    };
    const SRow rows[] = {
        {"1", 1, 1},     {"256", 0, 256}, {"257", 1, 257},   {"1 ", 0, 1},    {" 1", 1, 1},
        {"-1", 255, -1}, {"yes", 0, 0},   {"", 0, 0},        {"0.5", 0, 0.5}, {"2e-3", 0, 0.002},
        {"1.5x", 0, 0},  {"+3", 3, 3},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        const std::string value(row.text);
        const auto db = Read(R"(<Sensor ID_Name="S" BaseID="3"><ZeroSupported>)" + value +
                                                  "</ZeroSupported><Delta>" + value + "</Delta></Sensor>");
        const pw_SSensor& s = db->GetSensors().begin()->second;
        EXPECT_EQ(s.zeroSupported, row.flag);
        EXPECT_DOUBLE_EQ(s.delta, row.real);
    }
}

TEST(PwSensorMapReader, ReadsPrettyUnitsEquationsAndRanges)
{
    vl_ProgramRegistryWithStandardUnits();
    const auto db = Read(R"(
<Sensor ID_Name="T" BaseID="5" Type="Analog10V" CHType="analog-in"><CalibrationList>
  <Calibration IDValue="5" IDName="a" Units="C" PrettyUnits="&#176;C" DecimalPlaces="2">
    <Equation Type="2" K0="1" K1="2"/><DisplayRange YMin="0"/>
  </Calibration>
  <Calibration IDValue="5" IDName="b" Units="kPa" PrettyUnits="&#xZZ;">
    <Equation Type="1" K0="x" K1="2" K2="3" K3="4" LabProOp="14"/><DisplayRange YMin="-5" YMax="5 "/>
  </Calibration>
  <Calibration IDValue="5" IDName="c" Units="nothing">
    <DisplayRange YMax="4" YMin="q"/>
  </Calibration>
  <Calibration IDValue="5"/>
  <Calibration IDValue="5" IDName="after the empty one"><Equation Type="1"/></Calibration>
</CalibrationList></Sensor>)");
    const pw_SSensor* s = db->FindSensor(5, true);
    ASSERT_NE(s, nullptr);
    // The empty calibration ends the list.
    ASSERT_EQ(s->calibrations.size(), 3u);
    const pw_SSensorCalibration& a = s->calibrations[0];
    EXPECT_EQ(a.kind, pw_SSensorCalibration::kKindAnalog10V);
    EXPECT_EQ(a.prettyUnits, "\u00B0C");
    EXPECT_NE(a.unit, 0);
    EXPECT_EQ(a.decimalPlaces, 2);
    EXPECT_EQ(a.equation, 2);
    EXPECT_TRUE(std::isnan(a.k2));
    EXPECT_TRUE(std::isnan(a.Apply(1)));
    EXPECT_EQ(a.displayMinimum, 0);
    EXPECT_EQ(a.displayMaximum, 0);
    const pw_SSensorCalibration& b = s->calibrations[1];
    EXPECT_EQ(b.labProOperation, "14");
    EXPECT_TRUE(std::isnan(b.k0));
    EXPECT_DOUBLE_EQ(b.k3, 4);
    EXPECT_DOUBLE_EQ(b.displayMinimum, -5);
    EXPECT_DOUBLE_EQ(b.displayMaximum, 5);
    // The pretty units did not decode; the plain units name the unit.
    EXPECT_NE(b.unit, 0);
    EXPECT_NE(b.unit, a.unit);
    const pw_SSensorCalibration& c = s->calibrations[2];
    EXPECT_EQ(c.unit, 0);
    EXPECT_EQ(c.equation, 0);
    EXPECT_TRUE(std::isnan(c.k1));
    EXPECT_EQ(c.displayMaximum, 0);
}

// Damaged input is read as far as the names go, and never loops without end: a sensor
// without an end tag takes the rest of the file, a huge family stops at its cap.
TEST(PwSensorMapReader, ReadsDamagedFilesAsFarAsTheyGo)
{
    const auto open = Read(R"(<Sensor ID_Name="A" BaseID="1"><Sensor ID_Name="B" BaseID="2">)");
    EXPECT_EQ(open->GetSensors().count("A"), 1u);
    EXPECT_EQ(open->GetSensors().count("B"), 0u);
    const auto huge =
        Read(R"(<Sensor ID_Name="H" BaseID="2147483000" NumAutoIDs="2000000000"></Sensor>)");
    EXPECT_EQ(static_cast<int32_t>(huge->GetSensors().count("H")), pw_USensorMapReader::kMaxNumbersPerFamily);
    const auto top = Read(R"(<Sensor ID_Name="T" BaseID="2147483646" NumAutoIDs="5"></Sensor>)");
    EXPECT_EQ(top->GetSensors().count("T"), 2u);
    EXPECT_TRUE(Read("")->GetSensors().empty());
}

} // namespace

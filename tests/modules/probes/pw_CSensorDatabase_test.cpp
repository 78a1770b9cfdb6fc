// The sensor database: counts to volts by kind, every equation, the inverse of the linear
// and motion equations, and the lookups by number, source and family.
#include "pw_CSensorDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

pw_SSensorCalibration Calibration(int32_t equation, double k0, double k1, double k2, const char* units = "")
{
    pw_SSensorCalibration c;
    c.equation = equation;
    c.k0 = k0;
    c.k1 = k1;
    c.k2 = k2;
    c.units = units;
    if (equation == 1) {
        c.inverseOffset = -k0 / k1;
        c.inverseSlope = 1 / k1;
    }
    return c;
}

// Each kind at both ends of the converter and inside; the divisor is 65520.
TEST(PwSensorCalibration, ConvertsCountsToVoltsByKind)
{
    struct SRow {
        const char* type;
        int32_t count;
        double volts;
    };
    const SRow rows[] = {
        {"Analog5V", 0, 0},          {"Analog5V", 65520, 5},         {"Analog5V", 32760, 2.5},
        {"Analog10V", 0, -10},       {"Analog10V", 65520, 10},       {"Analog10V", 32760, 0},
        {"MD", 1234, 1234},          {"Photogate", -7, -7},          {"analog5v", 65520, 65520},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + std::to_string(row.count));
        pw_SSensorCalibration c;
        c.kind = pw_SSensorCalibration::KindOfType(row.type);
        EXPECT_DOUBLE_EQ(c.CountsToVolts(row.count), row.volts);
    }
}

// Every equation number at one voltage, the thermistor's scales and limits, and numbers
// past the table. Values are computed by hand from the equations (relative 1e-12).
TEST(PwSensorCalibration, AppliesEachEquation)
{
    const double kThermK0 = 1.02119e-3, kThermK1 = 2.22468e-4, kThermK2 = 1.33342e-7;
    // The thermistor at 2.5 V: R = 15000, L = ln 15000.
    const double l = std::log(15000.0);
    const double kelvin = 1 / (kThermK0 + kThermK1 * l + kThermK2 * l * l * l);
    struct SRow {
        const char* name;
        pw_SSensorCalibration calibration;
        double x;
        double expected;
    };
    const std::vector<SRow> rows = {
        {"0 identity", Calibration(0, 1, 2, 3), 2, 2},
        {"1 linear", Calibration(1, 1, 2, 3), 2, 5},
        {"2 quadratic", Calibration(2, 1, 2, 3), 2, 17},
        {"3 power", Calibration(3, 1, 3, 0), 2, 9},
        {"4 exponential base", Calibration(4, 1, 3, 0), 2, 10},
        {"5 log", Calibration(5, 1, 2, 0), std::exp(1.0), 3},
        {"6 log of inverse", Calibration(6, 1, 2, 0), std::exp(1.0), -1},
        {"7 exp", Calibration(7, 1, 2, 0), 0.5, std::exp(1.0) + 1},
        {"8 exp of inverse", Calibration(8, 1, 2, 0), 2, std::exp(1.0) + 1},
        {"9 x to k1 x", Calibration(9, 1, 1, 0), 2, 5},
        {"10 x to k1 over x", Calibration(10, 1, 4, 0), 2, 5},
        {"11 inverse log", Calibration(11, 1, 2, 0.5), 2, 1},
        {"12 kelvin", Calibration(12, kThermK0, kThermK1, kThermK2, "K"), 2.5, kelvin},
        {"12 no units is kelvin", Calibration(12, kThermK0, kThermK1, kThermK2, ""), 2.5, kelvin},
        {"12 celsius", Calibration(12, kThermK0, kThermK1, kThermK2, "C"), 2.5, kelvin - 273.15},
        {"12 fahrenheit", Calibration(12, kThermK0, kThermK1, kThermK2, "F"), 2.5, (kelvin - 273.15) * 9 / 5 + 32},
        // 5 V divides by zero: R is infinite, T is 0 kelvin.
        {"12 at 5 V", Calibration(12, kThermK0, kThermK1, kThermK2, "C"), 5, -273.15},
        {"13 motion", Calibration(13, 0, 0, 0), 1180, 1000 * 0.000274768},
        {"14 unknown", Calibration(14, 1, 2, 3), 2, 2},
        {"-1 unknown", Calibration(-1, 1, 2, 3), 2, 2},
        // K1 = 0: the inverse is infinite but the forward equation still gives K0.
        {"1 with zero slope", Calibration(1, 4, 0, 0), 2, 4},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(row.calibration.Apply(row.x), row.expected, 1e-12 * std::max(1.0, std::fabs(row.expected)));
    }
    // A negative resistance is taken as 1e-50 ohm, not as a NaN logarithm.
    EXPECT_FALSE(std::isnan(Calibration(12, kThermK0, kThermK1, kThermK2, "C").Apply(6)));
    EXPECT_TRUE(std::isnan(Calibration(2, 1, 2, kNaN).Apply(1)));
    EXPECT_TRUE(std::isinf(Calibration(1, 4, 0, 0).inverseSlope));
}

TEST(PwSensorCalibration, InvertsTheLinearAndMotionEquationsOnly)
{
    const pw_SSensorCalibration linear = Calibration(1, 12.25, -4.9, 0);
    for (const double x : {-3.0, 0.0, 2.5, 4.75})
        EXPECT_NEAR(linear.ToVolts(linear.Apply(x)), x, 1e-12);
    const pw_SSensorCalibration motion = Calibration(13, 0, 0, 0);
    EXPECT_NEAR(motion.ToVolts(motion.Apply(1180)), 1180, 1e-9);
    EXPECT_DOUBLE_EQ(Calibration(2, 1, 2, 3).ToVolts(7), 7);
    EXPECT_DOUBLE_EQ(Calibration(12, 1, 2, 3).ToVolts(kInf), kInf);
}

pw_SSensor Sensor(const char* name, int32_t number, const char* channelType)
{
    pw_SSensor s;
    s.name = name;
    s.number = number;
    s.baseNumber = number;
    s.channelType = channelType;
    return s;
}

// Table edges, the two tables, a number past the created slots, numbers 0 and below, a
// later sensor of the same number and kind, and equal names.
TEST(PwSensorDatabase, FindsSensorsByNumberInTheirTable)
{
    pw_CSensorDatabase db;
    db.AddSensor(Sensor("Analog", 5, "analog-in"));
    db.AddSensor(Sensor("Digital", 5, "digital-in"));
    db.AddSensor(Sensor("Zero", 0, "analog-in"));
    db.AddSensor(Sensor("Negative", -3, "analog-in"));
    db.AddSensor(Sensor("Far", 100, "analog-in"));
    db.AddSensor(Sensor("Later", 5, "analog-in"));
    db.AddSensor(Sensor("Analog", 6, "Analog-In"));

    ASSERT_NE(db.FindSensor(5, true), nullptr);
    EXPECT_EQ(db.FindSensor(5, true)->name, "Later");
    EXPECT_EQ(db.FindSensor(5, false)->name, "Digital");
    // Capitals differ: the other table.
    EXPECT_EQ(db.FindSensor(6, true), nullptr);
    EXPECT_EQ(db.FindSensor(6, false)->name, "Analog");
    EXPECT_EQ(db.FindSensor(-1, true), nullptr);
    EXPECT_EQ(db.FindSensor(0, true), nullptr);
    EXPECT_EQ(db.GetTableSize(true), 101u);
    EXPECT_EQ(db.FindSensor(100, true)->name, "Far");
    EXPECT_EQ(db.FindSensor(101, true), nullptr);
    EXPECT_EQ(db.FindSensor(static_cast<int32_t>(db.GetTableSize(false)), false), nullptr);
    EXPECT_EQ(db.GetSensors().count("Zero"), 1u);
    // Equal names keep the order they were added in.
    const auto [first, last] = db.GetSensors().equal_range("Analog");
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second.number, 5);
    EXPECT_EQ(std::next(first)->second.number, 6);
}

TEST(PwSensorDatabase, TiesFamiliesAndDefaultSensorsToSources)
{
    pw_CSensorDatabase db;
    pw_SSensor byFamily = Sensor("Temp", 10, "analog-in");
    byFamily.family = "temperature";
    byFamily.localName = "Ignored";
    pw_SSensor byLocalName = Sensor("Light", 34, "analog-in");
    byLocalName.localName = "light";
    db.AddSensor(byFamily);
    db.AddSensor(byLocalName);
    db.SetSourceForInterface("temperature", "Sensor.Temperature");
    db.SetSourceForInterface("light", "Sensor.Old");
    db.SetSourceForInterface("light", "Sensor.Light");
    db.AddDefaultSensor("Sensor.Temperature", {10, true});
    db.AddDefaultSensor("Sensor.Temperature", {34, true});
    db.AddDefaultSensor("Sensor.Digital", {10, false});

    EXPECT_EQ(db.GetSourceNameForSensor(db.FindSensor(10, true)), "Sensor.Temperature");
    EXPECT_EQ(db.GetSourceNameForSensor(db.FindSensor(34, true)), "Sensor.Light");
    EXPECT_EQ(db.GetSourceNameForSensor(nullptr), "");
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Temperature"), db.FindSensor(10, true));
    EXPECT_EQ(db.FindDefaultSensor("Sensor.Digital"), nullptr);
    EXPECT_EQ(db.FindDefaultSensor("Sensor.None"), nullptr);
    db.SetSensorLabProOp(34, true, "14");
    db.SetSensorLabProOp(99, true, "3");
    EXPECT_EQ(db.FindSensor(34, true)->labProOperation, "14");
}

} // namespace

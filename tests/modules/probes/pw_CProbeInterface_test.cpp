// The probe interfaces' answers to meters: channels found through the list, units,
// decimal places, ranges and default rates from the sensor, zero and reverse, the value
// read (a number with its unit, a sensor's text, empty for NaN), and the list's
// announcements broadcast by the interface itself.
#include "pw_CProbeInterface.h"

#include "pw_CAvailableSensors.h"
#include "pw_ProbeTestSupport.h"
#include "qel_CPlatformPort.h"
#include "qel_CPort.h"
#include "vl_CDataElement.h"
#include "vl_UnitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <map>

namespace {

// The interface, its sensor list and the source lookups share this key.
constexpr qel_FourCC kKey = qel_FourChar("VLPr");

// A port that counts as open but carries no data: a read succeeds with zero bytes and a write
// takes none.
class COpenPort : public qel_CPlatformPort {
public:
    bool IsOpen() const override { return true; }
    bool Read(uint8_t*, size_t& size, int32_t) override
    {
        size = 0;
        return true;
    }
    int32_t Write(const uint8_t*, size_t) override { return 0; }
};

// An interface whose device is ready when told and whose readings the test sets (raw
// values; zero and direction applied as a device's worker does).
class CTestProbe : public pw_CSensorProbeInterface {
public:
    CTestProbe() : pw_CSensorProbeInterface(kKey), list(pw_CSensorDatabase::GetSensorDatabase(), kKey)
    {
        // Done in the body because port is declared in this class and does not exist yet while the
        // base is constructed.
        SetPort(&port);
    }
    pw_CAvailableSensors& GetAvailableSensors() override { return list; }
    bool IsReady() const override { return ready; }
    bool TakeSensorsChanged() override { return false; }
    // A channel without an entry in raw fails to read, which is how a test simulates a sensor that
    // has gone. The others pass through the list, so an offset or direction set through the
    // interface shows in the reading.
    bool ReadChannel(const vl_SSensorChannel& channel, double& reading) override
    {
        const auto it = raw.find(channel.number);
        if (it == raw.end())
            return false;
        reading = list.ApplyZeroAndDirection(channel, it->second);
        return true;
    }
    void MarkChannelMissing(const vl_SSensorChannel& channel) override { missing.push_back(channel.number); }

    pw_CAvailableSensors list;
    qel_CPort port{std::make_unique<COpenPort>()};
    bool ready = true;
    std::map<int32_t, double> raw;
    std::vector<int32_t> missing;
};

class PwSensorProbeInterface : public ::testing::Test {
protected:
    // Channels 1 and 2 get the two temperature sensors, which differ in decimal places and range;
    // channel 11 gets the gate, looked up in the non-analog table.
    void SetUp() override
    {
        vl_ProgramRegistryWithStandardUnits();
        probe.list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(10), true);
        probe.list.SetSensor(pw_Channel(2), pw_CProbeTestWorld::Sensor(11), true);
        probe.list.SetSensor(pw_Channel(11), pw_CProbeTestWorld::Sensor(4, false), true);
    }
    // Asks the interface for a channel as a meter would. The number goes in as the request and
    // slot.channel holds the answer afterwards, so tests check it rather than assume it.
    vl_SMeterSlot Bind(const char* source, int32_t channel)
    {
        vl_SMeterSlot slot;
        slot.interface = &probe;
        slot.source = pw_CProbeTestWorld::Source(source, kKey);
        slot.channel = pw_Channel(channel);
        // A std::list keeps earlier owners at their addresses while later ones are added; a vector
        // could move them after FindChannel has been given a reference.
        owners.emplace_back();
        EXPECT_TRUE(probe.FindChannel(owners.back(), *slot.source, slot.channel));
        return slot;
    }

    // Declared before probe so that the database is filled before the probe's list is built on it,
    // and emptied after the probe is gone.
    pw_CProbeTestWorld world;
    CTestProbe probe;
    std::list<pw_CRecordingOwner> owners;
};

TEST_F(PwSensorProbeInterface, DescribesTheSensorOfASlot)
{
    const vl_SMeterSlot one = Bind("Sensor.Temperature", 1);
    const vl_SMeterSlot two = Bind("Sensor.Temperature", 2);
    EXPECT_EQ(one.channel.number, 1);
    EXPECT_EQ(two.channel.number, 2);
    EXPECT_EQ(probe.GetDecimalPlaces(one), 1);
    double low = 0;
    double high = 0;
    // The bounds come from the display range of calibration 10 in the test sensor map.
    EXPECT_TRUE(probe.GetRange(one, low, high));
    EXPECT_EQ(low, -20);
    EXPECT_EQ(high, 120);
    // Equal bounds are no range.
    EXPECT_FALSE(probe.GetRange(two, low, high));
    // The bounds are filled in even though the answer is false.
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 5);
    EXPECT_TRUE(probe.CanZero(one));
    EXPECT_TRUE(probe.CanReverse(one));
    double rate = 0;
    int32_t count = 0;
    // The sensor map gives a Delta of 0.5 and 20 samples: the rate is 1 / 0.5 = 2, and the count
    // is 20 + 1 = 21, one more for the starting point.
    EXPECT_TRUE(probe.GetDefaultRate(one, rate, count));
    EXPECT_EQ(rate, 2);
    EXPECT_EQ(count, 21);
    uint16_t unit = 0;
    EXPECT_TRUE(probe.GetUnit(one, unit));

    // No sensor sits on channel 9, so the queries fall back to neutral answers: -1 decimal places,
    // direction 1 and offset 0, which leave a reading unchanged.
    vl_SMeterSlot nowhere;
    nowhere.channel = pw_Channel(9);
    EXPECT_EQ(probe.GetDecimalPlaces(nowhere), -1);
    EXPECT_FALSE(probe.GetRange(nowhere, low, high));
    EXPECT_FALSE(probe.CanZero(nowhere));
    EXPECT_FALSE(probe.GetDefaultRate(nowhere, rate, count));
    EXPECT_EQ(probe.GetDirection(nowhere), 1);
    EXPECT_EQ(probe.GetZeroOffset(nowhere), 0);
}

TEST_F(PwSensorProbeInterface, ZeroesAndReversesOnlyWhileReadyWithFiniteValues)
{
    const vl_SMeterSlot slot = Bind("Sensor.Temperature", 1);
    probe.GetAvailableSensors().FindEntry(slot.channel)->zeroOffset = 1;
    probe.SetDirection(slot, -1);
    // The value to zero at is a shown reading, with offset and direction already applied. With
    // offset 1 and direction -1, a shown 2.5 stands for the raw value 1 + 2.5 * -1 = -1.5, which
    // becomes the new offset.
    probe.Zero(slot, 2.5);
    EXPECT_EQ(probe.GetZeroOffset(slot), -1.5);
    probe.raw[1] = 3;
    vl_CDataElement value;
    ASSERT_TRUE(probe.ReadValue(slot, value));
    // The offset is subtracted before the direction is applied: (3 - -1.5) * -1 = -4.5.
    EXPECT_EQ(value.GetReal(), (3 + 1.5) * -1);
    // Negative zero is not below zero, so it selects the forward direction despite its sign bit.
    probe.SetDirection(slot, -0.0);
    EXPECT_EQ(probe.GetDirection(slot), 1);

    // While the probe is ready, the non-finite values are ignored; once it is not, finite ones are
    // ignored too. Direction 1 at the end shows that neither minus infinity nor -1 was taken.
    probe.Zero(slot, std::numeric_limits<double>::quiet_NaN());
    probe.SetDirection(slot, -std::numeric_limits<double>::infinity());
    probe.ready = false;
    probe.Zero(slot, 7);
    probe.SetDirection(slot, -1);
    EXPECT_EQ(probe.GetZeroOffset(slot), -1.5);
    EXPECT_EQ(probe.GetDirection(slot), 1);
    // Not ready: no channel is handed out.
    vl_SSensorChannel channel = pw_Channel(2);
    pw_CRecordingOwner owner;
    EXPECT_FALSE(probe.FindChannel(owner, *pw_CProbeTestWorld::Source("Sensor.Temperature", kKey), channel));
    // A failed search empties the channel passed in, so the requested number 2 does not survive as
    // if it had been found.
    EXPECT_TRUE(channel.IsEmpty());
}

TEST_F(PwSensorProbeInterface, ReadsNumbersWithTheirUnitTextsAndNothing)
{
    const vl_SMeterSlot gate = Bind("Sensor.Photogate", 11);
    const vl_SMeterSlot temperature = Bind("Sensor.Temperature", 1);
    vl_CDataElement value;
    // The descriptions give sensor 4 a text for the value 1. The 1.5 further down matches no entry
    // and comes back as a number.
    probe.raw[11] = 1;
    ASSERT_TRUE(probe.ReadValue(gate, value));
    EXPECT_EQ(value.GetString(), "Blocked");
    probe.raw[11] = 1.5;
    ASSERT_TRUE(probe.ReadValue(gate, value));
    EXPECT_EQ(value.GetReal(), 1.5);
    probe.raw[1] = 21.5;
    ASSERT_TRUE(probe.ReadValue(temperature, value));
    EXPECT_EQ(value.GetReal(), 21.5);
    EXPECT_NE(value.GetUnit(), 0);
    probe.raw[1] = std::numeric_limits<double>::quiet_NaN();
    // NaN counts as a successful read with an empty value, unlike the failed read below, which
    // answers false.
    EXPECT_TRUE(probe.ReadValue(temperature, value));
    EXPECT_TRUE(value.IsEmpty());
    // A channel that cannot be read is marked missing and reads nothing.
    probe.raw.erase(1);
    // Filled beforehand so that a value left over from an earlier read would be noticed.
    value.SetReal(4);
    EXPECT_FALSE(probe.ReadValue(temperature, value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(probe.missing, (std::vector<int32_t>{1}));
    EXPECT_FALSE(probe.IsConnected(true));
}

TEST_F(PwSensorProbeInterface, BroadcastsTheListsAnnouncementsAsItsOwn)
{
    // Comes before the list changes, so that the interface is started when the announcements
    // arrive.
    probe.StartUp();
    struct SHeard : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& notification) override { senders.push_back(notification.GetSender()); }
        std::vector<qel_MNotifier*> senders;
    } heard;
    // The receiver listens to the probe and not to its list, so what it hears has to come through
    // the interface.
    heard.ListenTo(&probe, kNotifySensorIn);
    heard.ListenTo(&probe, kNotifySensorRemoved);
    // The fixture's sensors arrive as the list becomes known, then one more comes and goes.
    probe.list.SetSensorListKnown(true);
    // Taken as a baseline, so the check below counts just the two changes to channel 3: one
    // arrival and one removal.
    const size_t known = heard.senders.size();
    probe.list.SetSensor(pw_Channel(3), pw_CProbeTestWorld::Sensor(2), true);
    // A null sensor takes the channel's sensor away.
    probe.list.SetSensor(pw_Channel(3), nullptr, true);
    EXPECT_EQ(heard.senders.size(), known + 2);
    // Compares with a list of equal length filled with the probe's address, so a single
    // announcement sent under the list's own name fails the test.
    EXPECT_EQ(heard.senders, std::vector<qel_MNotifier*>(heard.senders.size(), &probe));
}

} // namespace

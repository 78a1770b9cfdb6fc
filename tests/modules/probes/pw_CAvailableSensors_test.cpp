// The list of available sensors: channel keys, arrivals and removals with their
// announcements, bindings that survive a sensor swap of the same source, lost entries
// released and bound again, default sensors placed by the family's hook, zero and
// direction.
#include "pw_CAvailableSensors.h"

#include "pw_ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr qel_FourCC kKey = qel_FourChar("VLPr");

// A family that places a default sensor on the first free of channels 1 to 4, and counts
// its hooks.
class CTestList : public pw_CAvailableSensors {
public:
    CTestList() : pw_CAvailableSensors(pw_CSensorDatabase::GetSensorDatabase(), kKey) {}
    ~CTestList() override { ReleaseOwner(nullptr); }

    bool AssignChannel(const vl_CMeterSource&, const pw_SSensor*, vl_SSensorChannel& channel) override
    {
        for (int32_t number = 1; number <= 4; ++number)
            if (FindEntry(pw_Channel(number)) == nullptr) {
                channel = pw_Channel(number);
                return true;
            }
        return false;
    }
    void ChannelInUse(pw_SChannelEntry& entry) override { inUse.push_back(entry.channel.number); }
    void ChannelUnused(pw_SChannelEntry& entry) override { unused.push_back(entry.channel.number); }
    void SensorReplaced(const pw_SChannelEntry&, pw_SChannelEntry& entry) override { replaced.push_back(entry.channel.number); }

    std::vector<int32_t> inUse;
    std::vector<int32_t> unused;
    std::vector<int32_t> replaced;
};

// Records the codes and channel numbers the list announces.
class CAnnouncements : public qel_MReceiver {
public:
    explicit CAnnouncements(qel_MNotifier& list)
    {
        ListenTo(&list, kNotifySensorIn);
        ListenTo(&list, kNotifySensorRemoved);
    }
    void ReceiveNotification(qel_CNotification& notification) override
    {
        const auto& sensor = dynamic_cast<const vl_CMeterNotification&>(notification);
        seen.push_back(qel_FourCharText(notification.GetCode()) + " " + std::to_string(sensor.GetChannel().number) +
                       " " + std::string(sensor.GetSourceName()));
    }
    std::vector<std::string> seen;
};

class PwAvailableSensors : public ::testing::Test {
protected:
    pw_CProbeTestWorld world;
    CTestList list;
    CAnnouncements heard{list};
    vl_CMeterSource* temperature = pw_CProbeTestWorld::Source("Sensor.Temperature", kKey);
    vl_CMeterSource* voltage = pw_CProbeTestWorld::Source("Sensor.Voltage", kKey);
};

TEST_F(PwAvailableSensors, KeysNumberedInputsByNumberAndDevicesByName)
{
    pw_FChannelKeyOrder before;
    EXPECT_FALSE(before(pw_Channel(3, "a"), pw_Channel(3, "b")));
    EXPECT_FALSE(before(pw_Channel(3, "b"), pw_Channel(3, "a")));
    EXPECT_TRUE(before(pw_Channel(0x20000, "a"), pw_Channel(0x20000, "b")));
    EXPECT_TRUE(before(pw_Channel(2, "z"), pw_Channel(3, "a")));
    vl_SSensorChannel withSensor = pw_Channel(3);
    withSensor.sensorNumber = 10;
    EXPECT_FALSE(before(withSensor, pw_Channel(3)));
}

// The sensors found before the list is known (a device plugged in before the program
// started) arrive together once it is, except one a meter has taken and a default sensor;
// from then on each arrival and removal is told as it comes, and knowing again tells
// nothing more.
TEST_F(PwAvailableSensors, AnnouncesArrivalsAndRemovalsOnceTheSensorsAreKnown)
{
    EXPECT_TRUE(list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(10), true));
    EXPECT_TRUE(list.SetSensor(pw_Channel(3), pw_CProbeTestWorld::Sensor(2), true));
    EXPECT_TRUE(list.SetSensor(pw_Channel(4), pw_CProbeTestWorld::Sensor(2), false));
    pw_CRecordingOwner owner;
    vl_SSensorChannel taken = pw_Channel(3);
    ASSERT_TRUE(list.BindSource(&owner, voltage, taken));
    EXPECT_TRUE(heard.seen.empty());
    list.SetSensorListKnown(true);
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"SnIn 1 Sensor.Temperature"}));
    list.SetSensorListKnown(true);
    EXPECT_EQ(heard.seen.size(), 1u);
    list.ReleaseOwner(&owner);
    list.SetSensor(pw_Channel(3), nullptr, true);
    list.SetSensor(pw_Channel(4), nullptr, true);
    heard.seen.clear();
    EXPECT_TRUE(list.SetSensor(pw_Channel(2), pw_CProbeTestWorld::Sensor(2), true));
    // Reported again: nothing changes and the missing mark is cleared.
    list.MarkAllMissing();
    EXPECT_FALSE(list.SetSensor(pw_Channel(2), pw_CProbeTestWorld::Sensor(2), true));
    EXPECT_FALSE(list.FindEntry(pw_Channel(2))->missing);
    EXPECT_TRUE(list.SetSensor(pw_Channel(1), nullptr, true));
    EXPECT_FALSE(list.SetSensor(pw_Channel(3), nullptr, true));
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"SnIn 2 Sensor.Voltage", "SnRm 1 "}));

    const pw_SChannelEntry* entry = list.FindEntry(pw_Channel(2, "ignored"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->channel.name, "2");
    EXPECT_EQ(entry->channel.sensorNumber, 2);
    EXPECT_EQ(entry->channel.sensorName, "Volt");
    EXPECT_TRUE(std::isnan(entry->latestReading));
    // The refresh drops what stayed missing.
    list.FindEntry(pw_Channel(2))->missing = true;
    EXPECT_TRUE(list.Update(true));
    EXPECT_EQ(list.FindEntry(pw_Channel(2)), nullptr);
}

TEST_F(PwAvailableSensors, KeepsABindingAcrossASwapToASensorOfTheSameSource)
{
    list.SetSensorListKnown(true);
    list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(10), true);
    pw_CRecordingOwner owner;
    vl_SSensorChannel channel;
    ASSERT_TRUE(list.BindSource(&owner, temperature, channel));
    EXPECT_EQ(channel.number, 1);
    list.Zero(channel, 4);
    list.SetDirection(channel, -1);
    heard.seen.clear();

    EXPECT_TRUE(list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(11), true));
    const pw_SChannelEntry* entry = list.FindEntry(pw_Channel(1));
    EXPECT_EQ(entry->owner, &owner);
    EXPECT_EQ(entry->zeroOffset, 4);
    EXPECT_EQ(entry->direction, -1);
    EXPECT_EQ(list.replaced, (std::vector<int32_t>{1}));
    ASSERT_EQ(owner.channels.size(), 1u);
    EXPECT_EQ(owner.channels[0].sensorNumber, 11);
    EXPECT_TRUE(heard.seen.empty());
    EXPECT_FALSE(list.Update(false));
}

TEST_F(PwAvailableSensors, ReleasesAndBindsAgainTheOwnerOfALostChannel)
{
    list.SetSensorListKnown(true);
    list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(10), true);
    list.SetSensor(pw_Channel(3), pw_CProbeTestWorld::Sensor(11), true);
    pw_CRecordingOwner owner;
    vl_SSensorChannel channel = pw_Channel(1);
    ASSERT_TRUE(list.BindSource(&owner, temperature, channel));
    heard.seen.clear();

    // Another source's sensor takes channel 1: the binding goes at the next update, and
    // the owner moves to the other temperature sensor.
    list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(2), true);
    EXPECT_EQ(list.FindEntry(pw_Channel(1))->owner, nullptr);
    EXPECT_TRUE(list.Update(false));
    ASSERT_EQ(owner.channels.size(), 1u);
    EXPECT_EQ(owner.channels[0].number, 3);
    EXPECT_EQ(list.FindEntry(pw_Channel(3))->owner, &owner);
    EXPECT_EQ(list.unused, (std::vector<int32_t>{1}));

    // Unplugged while bound: 'SnRm' at once and again on release; nothing else serves the
    // source but the default sensor, which the family places on a free channel.
    list.SetSensor(pw_Channel(3), nullptr, true);
    EXPECT_TRUE(list.Update(false));
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"SnIn 1 Sensor.Voltage", "SnRm 1 ", "SnRm 3 ", "SnRm 3 "}));
    ASSERT_EQ(owner.channels.size(), 2u);
    EXPECT_EQ(owner.channels[1].number, 2);
    EXPECT_EQ(owner.channels[1].sensorNumber, -10);
    const pw_SChannelEntry* placed = list.FindEntry(pw_Channel(2));
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->detected);
    // A device reporting that channel empty leaves the default sensor's entry alone.
    EXPECT_FALSE(list.SetSensor(pw_Channel(2), nullptr, true));
    // Released, the default sensor's entry goes; detected ones stay.
    list.ReleaseOwner(&owner);
    EXPECT_EQ(list.FindEntry(pw_Channel(2)), nullptr);
    EXPECT_NE(list.FindEntry(pw_Channel(1)), nullptr);
}

TEST_F(PwAvailableSensors, BindsTheChannelAskedForOnlyWhenItServesTheSource)
{
    list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(2), true);
    list.SetSensor(pw_Channel(4), pw_CProbeTestWorld::Sensor(10), true);
    pw_CRecordingOwner first;
    pw_CRecordingOwner second;
    vl_SSensorChannel channel = pw_Channel(1);
    ASSERT_TRUE(list.BindSource(&first, temperature, channel));
    EXPECT_EQ(channel.number, 4);
    EXPECT_EQ(channel.sensorName, "Temp");
    // The only temperature channel is taken: the default sensor goes to channel 2.
    channel.Clear();
    ASSERT_TRUE(list.BindSource(&second, temperature, channel));
    EXPECT_EQ(channel.number, 2);
    EXPECT_EQ(list.inUse, (std::vector<int32_t>{4, 2}));
    EXPECT_FALSE(list.BindSource(nullptr, temperature, channel));
    EXPECT_FALSE(list.BindSource(&first, nullptr, channel));
}

TEST_F(PwAvailableSensors, MarksTheLabelsItsFreeChannelsServe)
{
    list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(10), true);
    list.SetSensor(pw_Channel(2), pw_CProbeTestWorld::Sensor(2), true);
    pw_CRecordingOwner owner;
    vl_SSensorChannel channel = pw_Channel(2);
    ASSERT_TRUE(list.BindSource(&owner, voltage, channel));
    vl_TMeterLabelMap labels = vl_CMeterSourceRegistry::GetSourceRegistry().GetLabelMap();
    for (auto& [label, entry] : labels)
        entry.available = false;
    list.MarkAvailableSources(labels);
    EXPECT_TRUE(labels.at("Temperature").available);
    EXPECT_EQ(labels.at("Temperature").source, temperature);
    EXPECT_FALSE(labels.at("Voltage").available);
}

TEST_F(PwAvailableSensors, AppliesZeroAndDirection)
{
    list.SetSensor(pw_Channel(1), pw_CProbeTestWorld::Sensor(10), true);
    const vl_SSensorChannel one = pw_Channel(1);
    list.Zero(one, 4);
    EXPECT_EQ(list.ApplyZeroAndDirection(one, 10), 6);
    list.SetDirection(one, -1);
    EXPECT_EQ(list.ApplyZeroAndDirection(one, 10), -6);
    list.SetDirection(one, -0.0);
    EXPECT_EQ(list.GetDirection(one), 1);
    list.Zero(one, std::numeric_limits<double>::infinity());
    list.Zero(one, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(list.GetZeroOffset(one), 4);
    EXPECT_EQ(list.ApplyZeroAndDirection(pw_Channel(9), 10), 10);
    EXPECT_EQ(list.GetDirection(pw_Channel(9)), 1);
    EXPECT_EQ(list.GetZeroOffset(pw_Channel(9)), 0);
}

} // namespace

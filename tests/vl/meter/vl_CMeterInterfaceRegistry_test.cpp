// The registry of meter interfaces: key order, replacing and clearing, the search for an
// interface serving a source, the queue of sensor arrivals with its posted commands, and the
// harmless defaults of the base interface.
#include "vl_CMeterInterfaceRegistry.h"

#include "qel_UDeferredCalls.h"
#include "qel_UDeferredCommands.h"
#include "qel_UServices.h"
#include "vl_CDataElement.h"
#include "vl_CMeterInterface.h"
#include "vl_CMeterSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An interface that writes what it is asked into a shared log. It serves the source named
// serves on its channel number; refusing, it may empty the caller's channel as the base does.
class CLoggingInterface : public vl_CMeterInterface {
public:
    CLoggingInterface(std::string name, qel_FourCC key, std::vector<std::string>& log)
        : vl_CMeterInterface(key), mName(std::move(name)), mLog(log)
    {
    }
    ~CLoggingInterface() override { mLog.push_back("delete " + mName); }
    void StartUp() override { mLog.push_back("start " + mName); }
    void RefreshReadings() override { mLog.push_back("refresh " + mName); }
    bool FindChannel(vl_MMeterSlotHolder&, const vl_CMeterSource& source, vl_SSensorChannel& channel) override
    {
        mLog.push_back("ask " + mName + " from " + std::to_string(channel.number));
        if (std::string(source.GetName()) != serves) {
            if (emptiesOnRefusal)
                channel.Clear();
            else
                channel.number = 99;
            return false;
        }
        if (channel.IsEmpty())
            channel = vl_SSensorChannel{number, std::to_string(number), 7, "Temp"};
        return true;
    }

    std::string serves;
    int32_t number = 1;
    bool emptiesOnRefusal = true;

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

class CNoHolder : public vl_MMeterSlotHolder {
public:
    void GetName(qel_CString& name) const override { name.clear(); }
    void SetName(const qel_CString&) override {}
    void SetChannel(const vl_SSensorChannel&) override {}
};

// Records the commands posted to the application.
class CPostedCommands : public qel_MPostedCommandTarget {
public:
    bool ObeyPostedCommand(int32_t command) override
    {
        commands.push_back(command);
        return true;
    }
    std::vector<int32_t> commands;
};

class VlMeterInterfaceRegistry : public ::testing::Test {
protected:
    void SetUp() override { RunDeferredCallbacks(); }
    void TearDown() override { RunDeferredCallbacks(); }

    CLoggingInterface& Add(qel_FourCC key, const std::string& name)
    {
        auto made = std::make_unique<CLoggingInterface>(name, key, log);
        CLoggingInterface& added = *made;
        std::unique_ptr<vl_CMeterInterface> held = std::move(made);
        registry.Register(key, held);
        EXPECT_EQ(held, nullptr);
        return added;
    }

    std::vector<std::string> log;
    vl_CMeterInterfaceRegistry registry;
    CNoHolder holder;
    const vl_CMeterSource force{"Force", "Force", "Force", false};
};

TEST_F(VlMeterInterfaceRegistry, StartsAndRefreshesInKeyOrderAndDeletesAll)
{
    Add(qel_FourChar("VrGo"), "goio");
    Add(qel_FourChar("VLPr"), "labpro");
    EXPECT_EQ(registry.CountInterfaces(), 2);
    registry.StartAll();
    registry.StartAll();
    registry.RefreshAll();
    EXPECT_EQ(log, (std::vector<std::string>{"start labpro", "start goio", "refresh labpro", "refresh goio"}));
    EXPECT_TRUE(registry.Find(qel_FourChar("VLPr"))->IsStarted());

    log.clear();
    registry.DeleteAll();
    EXPECT_EQ(log, (std::vector<std::string>{"delete labpro", "delete goio"}));
    EXPECT_EQ(registry.CountInterfaces(), 0);
    EXPECT_EQ(registry.Find(qel_FourChar("VLPr")), nullptr);
}

TEST_F(VlMeterInterfaceRegistry, SecondRegistrationReplacesTheFirst)
{
    Add(qel_FourChar("VLPr"), "old");
    CLoggingInterface& now = Add(qel_FourChar("VLPr"), "new");
    EXPECT_EQ(log, std::vector<std::string>{"delete old"});
    EXPECT_EQ(registry.CountInterfaces(), 1);
    EXPECT_EQ(registry.Find(qel_FourChar("VLPr")), &now);
    EXPECT_EQ(registry.Find(0), nullptr);
    std::unique_ptr<vl_CMeterInterface> none;
    registry.Register(qel_FourChar("VrGo"), none);
    EXPECT_EQ(registry.CountInterfaces(), 1);
}

// An empty registry finds nothing, empties the channel and does nothing else.
TEST_F(VlMeterInterfaceRegistry, EmptyRegistryServesNothing)
{
    vl_SSensorChannel channel{3, "3", 7, "Temp"};
    EXPECT_EQ(registry.FindInterfaceFor(&holder, &force, channel, nullptr), nullptr);
    EXPECT_TRUE(channel == vl_SSensorChannel());
    registry.StartAll();
    registry.RefreshAll();
    registry.DeleteAll();
    EXPECT_EQ(registry.PopArrival(), nullptr);
    EXPECT_TRUE(log.empty());
}

// The preferred interface is asked first; when it refuses, every interface is asked in key
// order, each from the channel as the preferred one left it, the preferred one again in its
// turn. The winner's channel comes back; none empties it.
TEST_F(VlMeterInterfaceRegistry, FindInterfaceForAsksThePreferredThenKeyOrder)
{
    CLoggingInterface& goio = Add(qel_FourChar("VrGo"), "goio");
    CLoggingInterface& labpro = Add(qel_FourChar("VLPr"), "labpro");
    goio.serves = "Force";
    goio.number = 0x10000;

    vl_SSensorChannel channel;
    EXPECT_EQ(registry.FindInterfaceFor(&holder, &force, channel, &goio), &goio);
    EXPECT_EQ(channel.number, 0x10000);
    EXPECT_EQ(log, std::vector<std::string>{"ask goio from 0"});

    // A refusing preferred interface (it leaves 99 in the channel) does not stop the search;
    // LabPro's own change to its copy does not reach GoIO.
    log.clear();
    goio.serves = "";
    labpro.serves = "";
    labpro.emptiesOnRefusal = false;
    goio.emptiesOnRefusal = false;
    channel = vl_SSensorChannel{5, "5", 0, ""};
    EXPECT_EQ(registry.FindInterfaceFor(&holder, &force, channel, &goio), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"ask goio from 5", "ask labpro from 99", "ask goio from 99"}));
    EXPECT_TRUE(channel == vl_SSensorChannel());

    log.clear();
    goio.serves = "Force";
    channel = vl_SSensorChannel{5, "5", 0, ""};
    EXPECT_EQ(registry.FindInterfaceFor(&holder, &force, channel, &labpro), &goio);
    EXPECT_EQ(log, (std::vector<std::string>{"ask labpro from 5", "ask labpro from 99", "ask goio from 99"}));
    EXPECT_EQ(channel.number, 99);

    // No owner or no source: nothing is asked and the channel stays.
    log.clear();
    channel = vl_SSensorChannel{5, "5", 0, ""};
    EXPECT_EQ(registry.FindInterfaceFor(nullptr, &force, channel, &goio), nullptr);
    EXPECT_EQ(registry.FindInterfaceFor(&holder, nullptr, channel, &goio), nullptr);
    EXPECT_EQ(channel.number, 5);
    EXPECT_TRUE(log.empty());
}

// A preferred interface that is no longer registered is not asked.
TEST_F(VlMeterInterfaceRegistry, UnregisteredPreferredInterfaceIsNotAsked)
{
    std::vector<std::string> otherLog;
    CLoggingInterface gone("gone", qel_FourChar("VrGo"), otherLog);
    gone.serves = "Force";
    CLoggingInterface& labpro = Add(qel_FourChar("VLPr"), "labpro");
    labpro.serves = "Force";
    vl_SSensorChannel channel;
    EXPECT_EQ(registry.FindInterfaceFor(&holder, &force, channel, &gone), &labpro);
    EXPECT_TRUE(otherLog.empty());
}

// Each 'SnIn' of a sensor notification is queued as a copy and posts one command 7343; the
// commands run from the event loop, each popping the oldest arrival. Removals, plain
// notifications and other codes are ignored.
TEST_F(VlMeterInterfaceRegistry, QueuesArrivalsAndPostsOneCommandEach)
{
    CPostedCommands posted;
    const qel_StInstalled<qel_MPostedCommandTarget> installed(&posted);
    CLoggingInterface& labpro = Add(qel_FourChar("VLPr"), "labpro");
    {
        vl_CMeterNotification first(kNotifySensorIn, qel_FourChar("VLPr"), "Temperature", {1, "1", 8, "Temp"});
        vl_CMeterNotification second(kNotifySensorIn, qel_FourChar("VLPr"), "Force", {2, "2", -9, "Dual Force"});
        labpro.Broadcast(first);
        labpro.Broadcast(second);
        vl_CMeterNotification removal(kNotifySensorRemoved, qel_FourChar("VLPr"), "", {1, "1", 0, ""});
        labpro.Broadcast(removal);
        labpro.Notify(kNotifySensorIn);
    }
    // Nothing runs during the broadcasts.
    EXPECT_TRUE(posted.commands.empty());
    EXPECT_EQ(registry.CountArrivals(), 2);
    RunDeferredCallbacks();
    EXPECT_EQ(posted.commands, (std::vector<int32_t>{kCmdSensorArrived, kCmdSensorArrived}));

    std::unique_ptr<vl_CMeterNotification> oldest = registry.PopArrival();
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->GetCode(), kNotifySensorIn);
    EXPECT_EQ(oldest->GetSender(), &labpro);
    EXPECT_EQ(oldest->GetInterfaceKey(), qel_FourChar("VLPr"));
    EXPECT_EQ(std::string(oldest->GetSourceName()), "Temperature");
    EXPECT_TRUE(oldest->GetChannel() == (vl_SSensorChannel{1, "1", 8, "Temp"}));
    std::unique_ptr<vl_CMeterNotification> next = registry.PopArrival();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(std::string(next->GetSourceName()), "Force");
    EXPECT_EQ(next->GetChannel().sensorNumber, -9);
    EXPECT_EQ(registry.PopArrival(), nullptr);
}

// A replaced or deleted interface is no longer heard.
TEST_F(VlMeterInterfaceRegistry, StopsListeningToInterfacesItDrops)
{
    CPostedCommands posted;
    const qel_StInstalled<qel_MPostedCommandTarget> installed(&posted);
    std::vector<std::string> otherLog;
    CLoggingInterface outside("outside", qel_FourChar("VLPr"), otherLog);
    vl_CMeterNotification arrival(kNotifySensorIn, qel_FourChar("VLPr"), "Temperature", {1, "1", 8, "Temp"});
    outside.Broadcast(arrival);
    EXPECT_EQ(registry.CountArrivals(), 0);
    RunDeferredCallbacks();
    EXPECT_TRUE(posted.commands.empty());
}

// Every operation of the base interface answers that nothing is known.
TEST(VlMeterInterface, BaseAnswersHarmlessDefaults)
{
    vl_CMeterInterface base(qel_FourChar("VLPr"));
    const vl_CMeterSource source("Force", "Force", "Force", false);
    CNoHolder holder;
    vl_SMeterSlot slot;
    slot.interface = &base;
    slot.channel = vl_SSensorChannel{1, "1", 3, "Force"};

    vl_SSensorChannel channel{1, "1", 3, "Force"};
    EXPECT_FALSE(base.FindChannel(holder, source, channel));
    EXPECT_TRUE(channel == vl_SSensorChannel());
    EXPECT_FALSE(base.IsConnected(false));
    EXPECT_EQ(base.GetDecimalPlaces(slot), -1);
    EXPECT_EQ(base.GetDirection(slot), 1.0);
    EXPECT_EQ(base.GetZeroOffset(slot), 0.0);
    EXPECT_FALSE(base.CanReverse(slot));
    EXPECT_FALSE(base.CanZero(slot));
    double low = 5;
    double high = 6;
    EXPECT_FALSE(base.GetRange(slot, low, high));
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 0.0);
    uint16_t unit = 9;
    EXPECT_FALSE(base.GetUnit(slot, unit));
    EXPECT_EQ(unit, 0);
    double rate = 5;
    int32_t count = 5;
    EXPECT_FALSE(base.GetDefaultRate(slot, rate, count));
    EXPECT_EQ(rate, 0.0);
    EXPECT_EQ(count, 0);
    vl_CDataElement value;
    value.SetReal(3);
    EXPECT_FALSE(base.ReadValue(slot, value));
    EXPECT_TRUE(value.IsEmpty());
    vl_TMeterLabelMap labels{{"Force", {nullptr, false}}};
    base.CollectAvailableSources(labels);
    EXPECT_FALSE(labels.begin()->second.available);
    EXPECT_FALSE(base.IsStarted());
    base.StartUpOnce();
    EXPECT_TRUE(base.IsStarted());
    EXPECT_EQ(base.GetKey(), qel_FourChar("VLPr"));
}

} // namespace

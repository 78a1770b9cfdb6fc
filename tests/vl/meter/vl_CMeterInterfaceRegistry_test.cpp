// The registry of meter interfaces: key order, replacing and clearing, the lookups meters
// use, the current sensor, and the sensor notices it passes on.
#include "vl_CMeterInterfaceRegistry.h"

#include "vl_CMeterInterface.h"
#include "vl_CMeterSource.h"
#include "vl_NotificationRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An interface that writes its start and its death into a shared log, claims the sources
// whose name it is given and may report a connected sensor.
class CLoggingInterface : public vl_CMeterInterface {
public:
    CLoggingInterface(std::string name, uint32_t id, std::vector<std::string>& log)
        : vl_CMeterInterface(id), mName(std::move(name)), mLog(log)
    {
    }
    ~CLoggingInterface() override { mLog.push_back("delete " + mName); }
    void Start() override { mLog.push_back("start " + mName); }
    bool ClaimSlot(vl_MMeterSlotHolder&, const vl_CMeterSource& source, vl_SMeterSlot& slot) override
    {
        mLog.push_back("ask " + mName);
        if (std::string(source.GetName()) != serves)
            return false;
        slot.id = channel;
        return true;
    }
    bool GetCurrentSensor(qel_CString& sourceName, int32_t& sourceNumber, int32_t& sensorChannel) const override
    {
        if (sensor.empty())
            return false;
        sourceName = sensor;
        sourceNumber = 3;
        sensorChannel = channel;
        return true;
    }

    std::string serves;
    std::string sensor;
    int32_t channel = 1;

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

class CNoHolder : public vl_MMeterSlotHolder {
public:
    void GetName(qel_CString& name) const override { name.clear(); }
    void SetName(const qel_CString&) override {}
    void SetSlot(const vl_SMeterSlot&) override {}
};

class VlMeterInterfaceRegistry : public ::testing::Test {
protected:
    CLoggingInterface& Add(qel_FourCC key, const std::string& name, uint32_t id)
    {
        auto made = std::make_unique<CLoggingInterface>(name, id, log);
        CLoggingInterface& added = *made;
        std::unique_ptr<vl_CMeterInterface> held = std::move(made);
        registry.Register(key, held);
        EXPECT_EQ(held, nullptr);
        return added;
    }

    std::vector<std::string> log;
    vl_CMeterInterfaceRegistry registry;
};

TEST_F(VlMeterInterfaceRegistry, StartsInKeyOrderOnceAndDeletesAll)
{
    Add(qel_FourChar("VrGo"), "goio", 2);
    Add(qel_FourChar("VLPr"), "labpro", 1);
    EXPECT_EQ(registry.CountInterfaces(), 2);
    registry.StartAll();
    registry.StartAll();
    EXPECT_EQ(log, (std::vector<std::string>{"start labpro", "start goio"}));
    EXPECT_TRUE(registry.GetInterface(qel_FourChar("VLPr"))->IsStarted());

    log.clear();
    registry.DeleteAll();
    EXPECT_EQ(log, (std::vector<std::string>{"delete labpro", "delete goio"}));
    EXPECT_EQ(registry.CountInterfaces(), 0);
    EXPECT_EQ(registry.GetInterface(qel_FourChar("VLPr")), nullptr);
}

TEST_F(VlMeterInterfaceRegistry, SecondRegistrationReplacesTheFirst)
{
    Add(qel_FourChar("VLPr"), "old", 1);
    CLoggingInterface& now = Add(qel_FourChar("VLPr"), "new", 1);
    EXPECT_EQ(log, std::vector<std::string>{"delete old"});
    EXPECT_EQ(registry.CountInterfaces(), 1);
    EXPECT_EQ(registry.GetInterface(qel_FourChar("VLPr")), &now);
    std::unique_ptr<vl_CMeterInterface> none;
    registry.Register(qel_FourChar("VrGo"), none);
    EXPECT_EQ(registry.CountInterfaces(), 1);
}

TEST_F(VlMeterInterfaceRegistry, FindsInterfacesByIdAndBySource)
{
    CLoggingInterface& goio = Add(qel_FourChar("VrGo"), "goio", 2);
    CLoggingInterface& labpro = Add(qel_FourChar("VLPr"), "labpro", 1);
    EXPECT_EQ(registry.FindInterfaceById(2), &goio);
    EXPECT_EQ(registry.FindInterfaceById(1), &labpro);
    EXPECT_EQ(registry.FindInterfaceById(0), nullptr);
    EXPECT_EQ(registry.FindInterfaceById(7), nullptr);

    goio.serves = "Force";
    goio.channel = 4;
    labpro.serves = "Force";
    const vl_CMeterSource force("Force", "F", 2);
    CNoHolder holder;
    vl_SMeterSlot slot;
    // The current interface is asked first, then the others in key order.
    EXPECT_EQ(registry.FindInterfaceForSource(holder, force, slot, &goio), &goio);
    EXPECT_EQ(slot.id, 4);
    log.clear();
    EXPECT_EQ(registry.FindInterfaceForSource(holder, force, slot, nullptr), &labpro);
    EXPECT_EQ(log, std::vector<std::string>{"ask labpro"});
    log.clear();
    const vl_CMeterSource light("Light", "L", 1);
    EXPECT_EQ(registry.FindInterfaceForSource(holder, light, slot, &goio), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"ask goio", "ask labpro"}));
}

TEST_F(VlMeterInterfaceRegistry, CurrentSensorIsTheFirstReported)
{
    vl_SCurrentSensor sensor;
    EXPECT_FALSE(registry.GetCurrentSensor(sensor));
    CLoggingInterface& goio = Add(qel_FourChar("VrGo"), "goio", 2);
    CLoggingInterface& labpro = Add(qel_FourChar("VLPr"), "labpro", 1);
    EXPECT_FALSE(registry.GetCurrentSensor(sensor));
    goio.sensor = "Temperature";
    goio.channel = 2;
    ASSERT_TRUE(registry.GetCurrentSensor(sensor));
    EXPECT_EQ(std::string(sensor.sourceName), "Temperature");
    EXPECT_EQ(sensor.sourceNumber, 3);
    EXPECT_EQ(sensor.channel, 2);
    labpro.sensor = "Force";
    ASSERT_TRUE(registry.GetCurrentSensor(sensor));
    EXPECT_EQ(std::string(sensor.sourceName), "Force");
}

TEST_F(VlMeterInterfaceRegistry, PassesSensorNoticesOn)
{
    CLoggingInterface& labpro = Add(qel_FourChar("VLPr"), "labpro", 1);
    vl_CNotificationRecorder heard(&registry, {"SnIn"});
    labpro.Notify(kNotifySensorIn);
    EXPECT_EQ(heard.log, std::vector<std::string>{"SnIn"});
    EXPECT_EQ(heard.senders, std::vector<qel_MNotifier*>{&registry});
}

} // namespace

// The meter model against a device the test plays: naming from the source, claiming a
// channel, readings on the idle-task list, zero and reverse sign, and its stored layers.
#include "vl_CMeterModel.h"

#include "qel_CDequeSink.h"
#include "qel_CTask.h"
#include "qel_CPropertyList.h"
#include "qel_CWriteStream.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UFormatProperties.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormulaValue.h"
#include "vl_CMeterInfoStreamable.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterSource.h"
#include "vl_COperandList.h"
#include "vl_NotificationRecorder.h"
#include "vl_TestCells.h"
#include "vl_ValueObjectTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a meter model against a fake device, with no hardware: the device sits in the interface
// registry, answers channel claims and hands out readings, and RunIdleAfter moves idle time on so
// that the meter's update task falls due when a test wants it. A reading goes from the fake's
// channel map through ReadValue to the meter's value and on to formulas that name the meter. The
// fixture fills the source registry, and a test plugs the device in before or after it places a
// meter. Both registries are shared by the whole process, so teardown empties them.
constexpr qel_FourCC kDeviceID = qel_FourChar("VLPr");

// A source of the device's family, as the probeware adds them.
std::unique_ptr<vl_CMeterSource> MakeSource(const char* name, const char* meterName, qel_FourCC key = kDeviceID)
{
    // The constructor with a key builds on a generic source, so one is made first. The meter name
    // doubles as the label; sensor family and units stay empty.
    const vl_CMeterSource generic(name, meterName, meterName, false);
    return std::make_unique<vl_CMeterSource>(generic, key, "", "");
}

// A device with one channel per source it knows, reading what the test puts on the
// channel: (reading - zero) * factor. It claims a meter's source when it has a channel for
// it, giving the meter that channel unless the meter asks for another one it has.
class CFakeDevice : public vl_CMeterInterface {
public:
    // One channel as the device keeps it. reading and zero are raw values and factor scales their
    // difference, so reading 25.5 with zero 21.5 and factor -1 gives -4.
    struct SChannel {
        vl_SSensorChannel channel;
        double reading = 0;
        double zero = 0;
        double factor = 1;
        int32_t digits = -1;
        bool hasRange = false;
        double lower = 0, upper = 0;
    };

    CFakeDevice() : vl_CMeterInterface(kDeviceID) {}

    // Looks the source up by name. An empty channel accepts the one the source has, while a filled
    // one must be that same channel or the claim fails. On success the caller's channel is
    // overwritten with the device's full record and the holder is noted; on failure both stay
    // untouched.
    bool FindChannel(vl_MMeterSlotHolder& holder, const vl_CMeterSource& source, vl_SSensorChannel& channel) override
    {
        const auto it = channels.find(std::string(source.GetName()));
        if (it == channels.end())
            return false;
        if (!channel.IsEmpty() && !channel.IsSameChannel(it->second.channel))
            return false;
        channel = it->second.channel;
        holders.push_back(&holder);
        return true;
    }
    // Records the holder and changes nothing else: the channel can be claimed again and the entry
    // in holders stays.
    void ReleaseChannel(vl_MMeterSlotHolder& holder) override { released.push_back(&holder); }
    int32_t GetDecimalPlaces(const vl_SMeterSlot& slot) const override { return Channel(slot).digits; }
    bool GetRange(const vl_SMeterSlot& slot, double& lower, double& upper) const override
    {
        // The bounds are written even when hasRange is false, so a caller has to go by the return
        // value.
        lower = Channel(slot).lower;
        upper = Channel(slot).upper;
        return Channel(slot).hasRange;
    }
    bool CanReverse(const vl_SMeterSlot&) const override { return true; }
    double GetDirection(const vl_SMeterSlot& slot) const override { return Channel(slot).factor; }
    void SetDirection(const vl_SMeterSlot& slot, double factor) override { Channel(slot).factor = factor; }
    bool CanZero(const vl_SMeterSlot&) const override { return true; }
    void Zero(const vl_SMeterSlot& slot, double value) override
    {
        SChannel& channel = Channel(slot);
        // value is in shown units, so dividing by factor brings it back to raw units before it
        // moves the zero. With zero 21.5, factor -1 and -4 shown, zero becomes 21.5 + 4 = 25.5 and
        // a raw 25.5 then reads 0. factor must not be 0.
        channel.zero += value / channel.factor;
    }
    bool ReadValue(const vl_SMeterSlot& slot, vl_CDataElement& value) override
    {
        ++reads;
        // The hook runs after the count and before the channel lookup, so a test can take the
        // meter off the page in the middle of a reading and still see that reading counted.
        if (onRead)
            onRead();
        const SChannel& channel = Channel(slot);
        value.SetReal((channel.reading - channel.zero) * channel.factor);
        return true;
    }

    // Finds the entry by channel, not by source name, since a slot carries the channel the meter
    // claimed. It is const so that the getters can use it, yet returns a writable entry for Zero
    // and SetDirection, which is why channels is mutable.
    SChannel& Channel(const vl_SMeterSlot& slot) const
    {
        for (auto& [name, channel] : channels) {
            if (channel.channel.IsSameChannel(slot.channel))
                return channel;
        }
        // A slot that matches no channel gets this default entry, which reads (0 - 0) * 1 = 0. It
        // is static so that the returned reference stays valid after the call.
        static SChannel none;
        return none;
    }

    mutable std::map<std::string, SChannel> channels;
    std::vector<vl_MMeterSlotHolder*> holders;
    std::vector<vl_MMeterSlotHolder*> released;
    int32_t reads = 0;
    std::function<void()> onRead;
};

class VlMeterModel : public vl_ValueObjectTest::CValueObjectTest {
protected:
    void SetUp() override
    {
        CValueObjectTest::SetUp();
        vl_CMeterSourceRegistry& sources = vl_CMeterSourceRegistry::GetSourceRegistry();
        std::unique_ptr<vl_CMeterSource> made = MakeSource("Temperature Probe", "Temperature");
        // The raw pointer is taken before AddSource, because the registry becomes the owner.
        // temperature and force are valid until TearDown clears the registry.
        temperature = made.get();
        sources.AddSource(made);
        made = MakeSource("Force Sensor", "Force");
        force = made.get();
        sources.AddSource(made);
    }
    // Meters are locals of the test bodies and so are destroyed before this runs; none is left
    // pointing at a deleted device or source. Anything left in the two registries would show up in
    // the next test.
    void TearDown() override
    {
        CValueObjectTest::TearDown();
        vl_CMeterInterfaceRegistry::Instance().DeleteAll();
        vl_CMeterSourceRegistry::GetSourceRegistry().Clear();
    }
    // Plugs a device in with a channel for the temperature probe; answers it (the registry
    // owns it).
    CFakeDevice& PlugIn()
    {
        auto device = std::make_unique<CFakeDevice>();
        CFakeDevice& plugged = *device;
        CFakeDevice::SChannel& channel = plugged.channels["Temperature Probe"];
        // In order: channel number, channel name, sensor number, sensor name.
        channel.channel = vl_SSensorChannel{1, "CH1", 7, "Temperature"};
        channel.reading = 21.5;
        // Register takes a reference to a holder of the base type, which a holder of CFakeDevice
        // cannot bind to, so ownership moves into one first. device is empty from here on; plugged
        // still refers to the object.
        std::unique_ptr<vl_CMeterInterface> held = std::move(device);
        vl_CMeterInterfaceRegistry::Instance().Register(qel_FourChar("VLPr"), held);
        return plugged;
    }
    // Initialize gives the meter its default name, and RegisterGlobal then puts it on the page,
    // which starts its update task. The source is left to the test.
    std::unique_ptr<vl_CMeterModel> PlaceMeter()
    {
        auto meter = std::make_unique<vl_CMeterModel>(&document);
        meter->Initialize();
        meter->RegisterGlobal();
        return meter;
    }
    static std::string NameOf(const vl_CValueObjectModel& model)
    {
        return std::string(model.GetFormulaValue().GetName());
    }

    vl_CMeterSource* temperature = nullptr;
    vl_CMeterSource* force = nullptr;
};

// The interval of 500 milliseconds is set from the start, but the task runs just while the meter
// is registered: RegisterGlobal starts it and UnregisterGlobal takes it off the idle list again.
TEST_F(VlMeterModel, NewMeterReadsTwicePerSecondOnceOnThePage)
{
    vl_CMeterModel meter(&document);
    meter.Initialize();
    EXPECT_EQ(NameOf(meter), "M1");
    EXPECT_TRUE(meter.GetFormulaValue().IsEmpty());
    EXPECT_FALSE(meter.CanDrag());
    EXPECT_FALSE(meter.GetFormulaValue().IsEditable());
    EXPECT_FALSE(meter.GetFormulaValue().AllowsFormula());
    EXPECT_DOUBLE_EQ(meter.GetUpdateInterval(), 500);
    EXPECT_FALSE(meter.IsRunning());
    // The inspector shows the value and the bounds only.
    EXPECT_EQ(meter.GetOperandList().GetCount(), 3);
    EXPECT_EQ(meter.GetOperandList().FindOperand("Max_updates_per_second", true), nullptr);
    // Meters take no restriction.
    meter.GetMultiplesOperand().SetNumericValue(2);
    // Rounding to multiples of 2 would turn 3.3 into 4.
    EXPECT_DOUBLE_EQ(meter.RoundToRestriction(3.3, true), 3.3);

    meter.RegisterGlobal();
    EXPECT_TRUE(meter.IsRunning());
    ASSERT_NE(meter.GetUpdateTask(), nullptr);
    EXPECT_DOUBLE_EQ(meter.GetUpdateTask()->GetInterval(), 500);
    meter.UnregisterGlobal();
    EXPECT_FALSE(meter.IsRunning());
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), 0);
}

// The name comes from the source's meter name, not its source name. If it is taken, a number
// starting at 2 is added, and the comparison ignores case, so "temperature" also blocks
// "Temperature".
TEST_F(VlMeterModel, SourceNamesTheMeterUniquely)
{
    const struct {
        const char* name;
        std::vector<std::string> taken;
        const char* expected;
    } rows[] = {
        {"free", {}, "Temperature"},
        {"taken", {"Temperature"}, "Temperature2"},
        {"taken in other case", {"temperature"}, "Temperature2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a document of its own, so a name taken in one row cannot affect the next.
        vl_ValueObjectTest::CDocument other(4400);
        vl_CGlobalValueScopeLookup::Instance().BindKey(&other, other.GetOwnerID());
        // Keeps the operands that hold the taken names alive while the meter picks its own.
        std::vector<std::unique_ptr<vl_COperand>> values;
        for (const std::string& name : row.taken) {
            values.push_back(std::make_unique<vl_COperand>("", name, 1.0));
            other.scope->AddValue(*values.back());
        }
        // Neither Initialize nor RegisterGlobal is called, so the name checked below is the work
        // of SetSource.
        vl_CMeterModel meter(&other);
        meter.SetSource(temperature);
        EXPECT_EQ(NameOf(meter), row.expected);
        EXPECT_EQ(meter.GetInfo().GetSource(), temperature);
        EXPECT_EQ(std::string(meter.GetInfo().GetSourceName()), "Temperature Probe");
    }
}

TEST_F(VlMeterModel, ReadingsFollowTheDeviceAndReachFormulas)
{
    CFakeDevice& device = PlugIn();
    device.channels["Temperature Probe"].digits = 1;
    device.channels["Temperature Probe"].hasRange = true;
    device.channels["Temperature Probe"].lower = -20;
    device.channels["Temperature Probe"].upper = 120;
    auto meter = PlaceMeter();
    meter->SetSource(temperature);
    // SetSource finds the interface at once when the device is already there; the channel waits
    // for the first due run.
    EXPECT_EQ(meter->GetInfo().GetInterface(), &device);
    auto level = vl_ValueObjectTest::GlobalFormulaValue(document, "Temperature*2");
    vl_CNotificationRecorder heard(meter.get(), {"MSAC"});

    // The first due run finds the channel (no reading yet), the next one reads it.
    RunIdleAfter(0);
    // Claiming the channel sends a single MSAC, and the same run takes over the device's range and
    // decimal places.
    EXPECT_EQ(heard.log, std::vector<std::string>{"MSAC"});
    EXPECT_EQ(meter->GetInfo().GetChannel().name, "CH1");
    EXPECT_EQ(meter->GetLinearAxis().GetLowerBound(), -20);
    EXPECT_EQ(meter->GetLinearAxis().GetUpperBound(), 120);
    EXPECT_EQ(meter->GetDigits(), 1);
    EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(meter->GetFormat()), qel_UFormatProperties::kNotationFixed);
    // The next run is due 500 after the first, so 499 leaves the count at 0 and one more brings
    // the first reading.
    RunIdleAfter(499);
    EXPECT_EQ(device.reads, 0);
    RunIdleAfter(1);
    EXPECT_EQ(device.reads, 1);
    EXPECT_DOUBLE_EQ(meter->GetValue(), 21.5);
    EXPECT_DOUBLE_EQ(level->GetNumericValue(), 43);

    // Just the device's value changes; the next run carries it to the meter and the formula
    // follows with 30 * 2 = 60.
    device.channels["Temperature Probe"].reading = 30;
    RunIdleAfter(500);
    EXPECT_DOUBLE_EQ(level->GetNumericValue(), 60);

    // Off the page: no more readings, and the device forgets the meter.
    meter->UnregisterGlobal();
    EXPECT_EQ(device.released, std::vector<vl_MMeterSlotHolder*>{meter.get()});
    EXPECT_TRUE(meter->GetInfo().GetChannel().IsEmpty());
    RunIdleAfter(500);
    EXPECT_EQ(device.reads, 2);
}

TEST_F(VlMeterModel, MissingDeviceLeavesTheValueEmptyUntilPluggedIn)
{
    auto meter = PlaceMeter();
    meter->SetSource(temperature);
    RunIdleAfter(0);
    RunIdleAfter(500);
    EXPECT_TRUE(meter->GetFormulaValue().IsEmpty());
    EXPECT_FALSE(meter->CanZero());
    EXPECT_FALSE(meter->CanReverse());
    // With no device to pass them to, both calls have to return without doing anything.
    meter->Zero();
    meter->ReverseSign();

    // The meter already has its source here and looks for the device again on its due runs: the
    // first run after plugging in connects it, and the one after that reads.
    CFakeDevice& device = PlugIn();
    RunIdleAfter(500);
    EXPECT_EQ(meter->GetInfo().GetInterface(), &device);
    RunIdleAfter(500);
    EXPECT_DOUBLE_EQ(meter->GetValue(), 21.5);
}

TEST_F(VlMeterModel, LeavingThePageDuringAReadingEndsTheTaskSafely)
{
    CFakeDevice& device = PlugIn();
    auto meter = PlaceMeter();
    meter->SetSource(temperature);
    RunIdleAfter(0);
    // The meter leaves the page from inside ReadValue, while its own task is still running. The
    // task therefore has to end without being used again once the reading returns.
    device.onRead = [&meter] { meter->UnregisterGlobal(); };
    RunIdleAfter(500);
    EXPECT_EQ(device.reads, 1);
    EXPECT_FALSE(meter->IsRunning());
    EXPECT_EQ(meter->GetUpdateTask(), nullptr);
    // The list has let go of the ended task.
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), 0);
    RunIdleAfter(500);
    EXPECT_EQ(device.reads, 1);
}

TEST_F(VlMeterModel, ZeroAndReverseSignChangeLaterReadings)
{
    CFakeDevice& device = PlugIn();
    auto meter = PlaceMeter();
    meter->SetSource(temperature);
    RunIdleAfter(0);
    RunIdleAfter(500);
    ASSERT_DOUBLE_EQ(meter->GetValue(), 21.5);
    EXPECT_TRUE(meter->CanZero());
    EXPECT_TRUE(meter->CanReverse());

    // The reading now shown becomes the zero.
    meter->Zero();
    RunIdleAfter(500);
    EXPECT_DOUBLE_EQ(meter->GetValue(), 0);
    // The zero is now 21.5, so 25.5 reads as 4.
    device.channels["Temperature Probe"].reading = 25.5;
    RunIdleAfter(500);
    EXPECT_DOUBLE_EQ(meter->GetValue(), 4);

    // Reversing negates the factor in the device. The zero is held in raw units and survives the
    // change, so 4 becomes -4 and a second reversal gives 4 again.
    meter->ReverseSign();
    EXPECT_EQ(device.channels["Temperature Probe"].factor, -1);
    RunIdleAfter(500);
    EXPECT_DOUBLE_EQ(meter->GetValue(), -4);
    meter->ReverseSign();
    RunIdleAfter(500);
    EXPECT_DOUBLE_EQ(meter->GetValue(), 4);
}

// Claims of (source, channel) on a meter with and without a channel.
TEST_F(VlMeterModel, ClaimsOnlyItsSourceAndKeepsItsChannel)
{
    PlugIn();
    auto meter = PlaceMeter();
    meter->SetSource(temperature);
    vl_CNotificationRecorder heard(meter.get(), {"MSAC"});
    const vl_SSensorChannel first{1, "CH1", 7, ""};
    const vl_SSensorChannel second{2, "CH2", 7, ""};
    EXPECT_FALSE(meter->TakeSourceOnChannel(*force, first));
    EXPECT_TRUE(heard.log.empty());
    // No idle run has happened, so the meter has a source but no channel, and this claim gives it
    // CH1. Repeating the same pair succeeds without another MSAC, while CH2 is refused because a
    // channel is already held.
    EXPECT_TRUE(meter->TakeSourceOnChannel(*temperature, first));
    EXPECT_EQ(heard.log, std::vector<std::string>{"MSAC"});
    EXPECT_TRUE(meter->TakeSourceOnChannel(*temperature, first));
    EXPECT_FALSE(meter->TakeSourceOnChannel(*temperature, second));
    EXPECT_EQ(heard.log.size(), 1u);

    vl_SMeterInfo info;
    meter->GetMeterInfo(info);
    EXPECT_EQ(info.channel.number, 1);
    EXPECT_EQ(std::string(info.channel.name), "CH1");
    EXPECT_EQ(info.channel.sensorNumber, 7);
    EXPECT_EQ(std::string(info.sourceName), "Temperature Probe");
    EXPECT_EQ(info.source, temperature);

    // The device moves the meter to another channel through its slot holder.
    heard.Clear();
    // The sensor fields alone differ, so this counts as the same channel and nothing is sent.
    meter->SetChannel(vl_SSensorChannel{1, "CH1", 9, "other kind"});
    EXPECT_TRUE(heard.log.empty());
    meter->SetChannel(second);
    EXPECT_EQ(heard.log, std::vector<std::string>{"MSAC"});
    // And renames it.
    meter->SetName("Outside");
    qel_CString name;
    meter->GetName(name);
    EXPECT_EQ(std::string(name), "Outside");
    // The renamed value is found in the document's scope, whatever the case of the name asked for.
    EXPECT_EQ(document.scope->FindValueByName("outside"), &meter->GetFormulaValue());
}

TEST_F(VlMeterModel, StoredChoiceComesBackWithTheDevice)
{
    PlugIn();
    auto written = PlaceMeter();
    written->SetSource(temperature);
    RunIdleAfter(0);
    // The bytes are taken while the meter is still on the page, because UnregisterGlobal empties
    // the channel and the stored choice would be lost.
    const qel_Bytes bytes = qel_WrittenBytes(*written);
    written->UnregisterGlobal();
    vl_CMeterInterfaceRegistry::Instance().DeleteAll();

    // Read where no device is connected: source and channel come back, no interface.
    for (const EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CMeterModel read(nullptr);
        EXPECT_EQ(qel_ReadObject(read, bytes, variant), static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(NameOf(read), "Temperature");
        EXPECT_EQ(read.GetInfo().GetSource(), temperature);
        EXPECT_EQ(read.GetInfo().GetInterface(), nullptr);
        EXPECT_EQ(read.GetInfo().GetChannel().number, 1);
        EXPECT_EQ(read.GetInfo().GetChannel().sensorName, "Temperature");
        // Without the device the meter still writes which source variant it showed.
        EXPECT_EQ(qel_WrittenBytes(read), bytes);
    }
    // With the device plugged in, reading connects at once and writes the same again.
    CFakeDevice& device = PlugIn();
    // No idle run is needed: the interface is found while the object is being read.
    vl_CMeterModel read(nullptr);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetInfo().GetInterface(), &device);
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
}

TEST_F(VlMeterModel, UnknownSourceKeepsItsStoredName)
{
    vl_CMeterModel written(nullptr);
    // This source is never added to the registry, so reading its name back finds no match.
    const std::unique_ptr<vl_CMeterSource> gone = MakeSource("Light Sensor", "Light");
    written.SetSource(gone.get());
    const qel_Bytes bytes = qel_WrittenBytes(written);
    // gone is declared after written and so destroyed before it; clearing the source keeps written
    // from holding a dangling pointer.
    written.SetSource(nullptr);

    vl_CMeterModel read(nullptr);
    qel_ReadObject(read, bytes);
    EXPECT_EQ(read.GetInfo().GetSource(), nullptr);
    EXPECT_EQ(std::string(read.GetInfo().GetSourceName()), "Light Sensor");
    EXPECT_EQ(qel_WrittenBytes(read), bytes);
}

// 'MtIn' layers of older files: only the source name, and the name with an interface id.
TEST_F(VlMeterModel, ShortInfoLayersReadWithInterfaceIdZero)
{
    PlugIn();
    // A missing id reads as 0, which accepts whichever variant the registry has for the name, here
    // the device's. Id 9 matches no variant, so just the name is kept.
    const struct {
        const char* name;
        bool writesId;
        uint32_t id;
        bool hasInterface;
    } rows[] = {
        {"name only", false, 0, true},
        {"name and id", true, kDeviceID, true},
        {"name and other id", true, 9, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CDequeSink body;
        qel_CWriteStream bodyStream(body, true);
        qel_CString("Temperature Probe").WriteToStream(bodyStream);
        if (row.writesId)
            bodyStream.WriteUInt32(row.id);
        // The body is written to a sink of its own first, because its size goes in front of it in
        // the layer.
        const qel_Bytes bodyBytes(body.GetBytes().begin(), body.GetBytes().end());
        qel_CDequeSink object;
        qel_CWriteStream stream(object, true);
        stream.WriteUInt16(0);
        stream.WriteUInt16(1);
        stream.WriteUInt32(qel_FourChar("MtIn"));
        stream.WriteUInt16(static_cast<uint16_t>(bodyBytes.size()));
        stream.WriteBytes(bodyBytes.data(), static_cast<int32_t>(bodyBytes.size()));

        vl_CMeterInfoStreamable info;
        // Filled in beforehand to show that reading a layer without a channel clears the old one
        // instead of keeping it.
        info.SetChannel(vl_SSensorChannel{5, "old", 1, ""});
        qel_ReadObject(info, qel_Bytes(object.GetBytes().begin(), object.GetBytes().end()));
        EXPECT_EQ(std::string(info.GetSourceName()), "Temperature Probe");
        EXPECT_EQ(info.GetSource() != nullptr, row.hasInterface);
        EXPECT_EQ(info.GetInterface() != nullptr, row.hasInterface);
        EXPECT_TRUE(info.GetChannel().IsEmpty());
    }
}

TEST_F(VlMeterModel, MissingModelLayerKeepsTheRate)
{
    vl_CMeterModel read(nullptr);
    // These bytes hold no model layer, so the interval stays as constructed, and the meter is
    // named M1 though Initialize was not called.
    qel_ReadObject(read, qel_HexBytes("0000 0000"));
    EXPECT_DOUBLE_EQ(read.GetUpdateInterval(), 500);
    EXPECT_EQ(NameOf(read), "M1");
}

} // namespace

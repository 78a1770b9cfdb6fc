// The meter sources and their registry: reading the source list, variants taking the place
// of generic sources, the label map with its availability, the default source and the
// layout and numbering of the new-meter menus.
#include "vl_CMeterSource.h"

#include "vl_CMeterInterfaceRegistry.h"
#include "vl_MeterTestSupport.h"
#include "vl_TestUnitRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr qel_FourCC kLabPro = qel_FourChar("VLPr");
constexpr qel_FourCC kGoIO = qel_FourChar("VrGo");

std::string Describe(const std::vector<vl_SMeterMenuItem>& items)
{
    std::string text;
    for (const vl_SMeterMenuItem& item : items)
        text += item.IsSeparator() ? std::string("-|") : std::to_string(item.command) + " " + item.text + "|";
    return text;
}

class VlMeterSourceRegistry : public ::testing::Test {
protected:
    void TearDown() override
    {
        vl_CMeterInterfaceRegistry::Instance().DeleteAll();
        vl_CMeterSourceRegistry::GetSourceRegistry().Clear();
    }
    vl_CMeterSourceRegistry& Registry() { return vl_CMeterSourceRegistry::GetSourceRegistry(); }
    const vl_SMeterLabelEntry& Entry(const char* label)
    {
        static const vl_SMeterLabelEntry none;
        const auto it = Registry().GetLabelMap().find(std::string_view(label));
        return it != Registry().GetLabelMap().end() ? it->second : none;
    }
};

// Every element of the list, read or skipped: missing ID, label or meter name; enabled
// missing, 0, a word, a number; show-always; an empty-element tag; nested unknown markup.
TEST_F(VlMeterSourceRegistry, ReadsTheEnabledCompleteSourcesOfTheList)
{
    std::istringstream list(R"(<?xml version="1.0"?>
<!-- generic sources -->
<sources>
  <source ID="Sensor.Temperature" enabled="1" show-always="1">
    <label>Temperature</label><meter-name>Temp</meter-name><note><label>inner</label></note>
  </source>
  <source ID="Sensor.Word" enabled="yes"><label>Word</label><meter-name>W</meter-name></source>
  <source ID="Sensor.Two" enabled="2" show-always="no"><label>Two</label><meter-name>T</meter-name></source>
  <source ID="Sensor.Off" enabled="0"><label>Off</label><meter-name>O</meter-name></source>
  <source ID="Sensor.Missing"><label>Missing</label><meter-name>M</meter-name></source>
  <source enabled="1"><label>No ID</label><meter-name>N</meter-name></source>
  <source ID="Sensor.NoLabel" enabled="1"><meter-name>N</meter-name></source>
  <source ID="Sensor.NoMeterName" enabled="1"><label>No Meter Name</label></source>
  <source ID="Sensor.Empty" enabled="1"/>
  <source ID='Sensor.Force' enabled='1'><meter-name>Force</meter-name><label>Force</label></source>
</sources>)");
    Registry().ReadSourceList(list);

    std::vector<std::string> names;
    for (const vl_CMeterSource* source : Registry().GetSources())
        names.push_back(source->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor.Force", "Sensor.Temperature", "Sensor.Two"}));
    const vl_CMeterSource* temperature = Registry().FindSource("Sensor.Temperature", 0);
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->GetLabel(), "Temperature");
    EXPECT_EQ(temperature->GetMeterName(), "Temp");
    EXPECT_TRUE(temperature->IsShownAlways());
    EXPECT_EQ(temperature->GetInterfaceKey(), 0u);
    EXPECT_FALSE(Registry().FindSource("Sensor.Two", 0)->IsShownAlways());
    EXPECT_EQ(Registry().GetLabelMap().size(), 3u);
    EXPECT_EQ(Entry("Temperature").source, temperature);
    EXPECT_FALSE(Entry("Temperature").available);
}

TEST_F(VlMeterSourceRegistry, LoadsTheListFromAFolderAndNothingWithoutOne)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("meter_sources_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        std::ofstream file(folder / "MeterSources.xml");
        file << R"(<source ID="Sensor.Light" enabled="1"><label>Light</label><meter-name>Light</meter-name></source>)";
    }
    Registry().LoadSourceList(folder / "missing");
    EXPECT_EQ(Registry().CountSources(), 0);
    Registry().LoadSourceList(folder);
    EXPECT_EQ(Registry().CountSources(), 1);
    EXPECT_NE(Registry().FindSource("Sensor.Light", 0), nullptr);
    std::filesystem::remove_all(folder);
}

// The installed list: its generic sources all have labels and meter names, and some are
// listed even without a device.
TEST_F(VlMeterSourceRegistry, InstalledListHasGenericSources)
{
    Registry().LoadSourceList(std::filesystem::path(QUARLO_RESOURCE_DIR) / "Helpers" / "Meters");
    ASSERT_GE(Registry().CountSources(), 5);
    EXPECT_NE(Registry().FindSource("Sensor.Photogate", 0), nullptr);
    int shownAlways = 0;
    for (const vl_CMeterSource* source : Registry().GetSources()) {
        EXPECT_FALSE(source->GetLabel().empty());
        EXPECT_FALSE(source->GetMeterName().empty());
        shownAlways += source->IsShownAlways() ? 1 : 0;
    }
    EXPECT_GT(shownAlways, 0);
}

// A generic source X, then a LabPro and a GoIO variant of X: the first variant takes the
// generic source's place and its label entry; the second goes beside it.
TEST_F(VlMeterSourceRegistry, VariantsReplaceTheGenericSource)
{
    vl_AddTestMeterSource("X", "Ex", "X1", true);
    vl_CMeterSource& labpro = vl_AddTestMeterSource("X", "Ex", "X1", true, kLabPro);
    vl_CMeterSource& goio = vl_AddTestMeterSource("X", "Ex", "X1", true, kGoIO);
    EXPECT_EQ(Registry().CountSources(), 2);
    EXPECT_EQ(Registry().FindSource("X", 0), &labpro);
    EXPECT_EQ(Registry().FindSource("X", kLabPro), &labpro);
    EXPECT_EQ(Registry().FindSource("X", kGoIO), &goio);
    EXPECT_EQ(Registry().FindSource("X", qel_FourChar("Othr")), nullptr);
    EXPECT_EQ(Registry().FindSource("Y", 0), nullptr);
    EXPECT_EQ(Entry("Ex").source, &labpro);
    EXPECT_EQ(Registry().GetLabelMap().size(), 1u);
    EXPECT_TRUE(goio.IsShownAlways());
    EXPECT_EQ(goio.GetMeterName(), "X1");

    // A second variant with the same key replaces the first one, label entry included.
    vl_CMeterSource& again = vl_AddTestMeterSource("X", "Ex", "X1", true, kLabPro);
    EXPECT_EQ(Registry().CountSources(), 2);
    EXPECT_EQ(Registry().FindSource("X", 0), &again);
    EXPECT_EQ(Entry("Ex").source, &again);

    // An empty holder adds nothing.
    std::unique_ptr<vl_CMeterSource> none;
    Registry().AddSource(none);
    EXPECT_EQ(Registry().CountSources(), 2);
}

// Two names, one label: one entry, naming the first source unless that one is generic.
TEST_F(VlMeterSourceRegistry, SourcesSharingALabelShareOneEntry)
{
    vl_CMeterSource& a = vl_AddTestMeterSource("A", "Shared", "A", false, kLabPro);
    vl_AddTestMeterSource("B", "Shared", "B", false, kLabPro);
    EXPECT_EQ(Registry().GetLabelMap().size(), 1u);
    EXPECT_EQ(Entry("Shared").source, &a);

    Registry().Clear();
    vl_AddTestMeterSource("A", "Shared", "A");
    vl_CMeterSource& b = vl_AddTestMeterSource("B", "Shared", "B", false, kLabPro);
    EXPECT_EQ(Entry("Shared").source, &b);
}

// Each interface is asked once however many sources it serves; generic sources find none;
// every refresh starts from nothing available.
TEST_F(VlMeterSourceRegistry, RefreshAsksEachInterfaceOnce)
{
    vl_CTestMeterInterface& labpro = vl_PlugInTestMeterInterface(kLabPro);
    vl_AddTestMeterSource("Sensor.Temperature", "Temperature", "Temp", false, kLabPro);
    vl_AddTestMeterSource("Sensor.Force", "Force", "Force", false, kLabPro);
    vl_AddTestMeterSource("Sensor.Light", "Light", "Light");
    labpro.served["Sensor.Force"] = vl_SSensorChannel{2, "2", 5, "Dual Force"};
    Registry().RefreshAvailability();
    EXPECT_EQ(labpro.collected, 1);
    EXPECT_TRUE(Entry("Force").available);
    EXPECT_FALSE(Entry("Temperature").available);
    EXPECT_FALSE(Entry("Light").available);

    labpro.served.clear();
    Registry().RefreshAvailability();
    EXPECT_EQ(labpro.collected, 2);
    EXPECT_FALSE(Entry("Force").available);
}

// The menus' layout and numbering, and the commands resolved back to sources.
TEST_F(VlMeterSourceRegistry, MenuListsAvailableThenShownAlways)
{
    EXPECT_EQ(Describe(Registry().BuildMenuItems()), "");
    EXPECT_EQ(Registry().ResolveMenuCommand(7344), nullptr);

    vl_CTestMeterInterface& labpro = vl_PlugInTestMeterInterface(kLabPro);
    vl_CMeterSource& force = vl_AddTestMeterSource("Sensor.Force", "Force", "Force", false, kLabPro);
    vl_CMeterSource& light = vl_AddTestMeterSource("Sensor.Light", "Light", "Light", true);
    vl_AddTestMeterSource("Sensor.Voltage", "Voltage", "Voltage");
    // None available, none shown always but Light.
    EXPECT_EQ(Describe(Registry().BuildMenuItems()), "-|7400 Light|");

    // One available, two unavailable of which one is shown always.
    labpro.served["Sensor.Force"] = vl_SSensorChannel{1, "1", 5, "Force"};
    EXPECT_EQ(Describe(Registry().BuildMenuItems()), "-|7344 Force|-|7400 Light|");
    const struct {
        int32_t command;
        const vl_CMeterSource* source;
    } rows[] = {{7343, nullptr}, {7344, &force}, {7345, nullptr}, {7399, nullptr},
                {7400, &light},  {7401, nullptr}, {7402, nullptr}, {7403, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(Registry().ResolveMenuCommand(row.command), row.source);
    }

    // Only unavailable entries, none shown always: just the leading separator.
    Registry().Clear();
    vl_AddTestMeterSource("Sensor.Voltage", "Voltage", "Voltage");
    EXPECT_EQ(Describe(Registry().BuildMenuItems()), "-|");
    // Everything available: no separator between the groups.
    labpro.served["Sensor.Voltage"] = vl_SSensorChannel{1, "1", 5, "Voltage"};
    vl_AddTestMeterSource("Sensor.Voltage", "Voltage", "Voltage", false, kLabPro);
    EXPECT_EQ(Describe(Registry().BuildMenuItems()), "-|7344 Voltage|");
}

TEST_F(VlMeterSourceRegistry, DefaultSourceFollowsThePendingLabelThenAvailability)
{
    EXPECT_EQ(Registry().GetDefaultSource(), nullptr);
    vl_CTestMeterInterface& labpro = vl_PlugInTestMeterInterface(kLabPro);
    vl_CMeterSource& force = vl_AddTestMeterSource("Sensor.Force", "Force", "Force", false, kLabPro);
    vl_CMeterSource& light = vl_AddTestMeterSource("Sensor.Light", "Light", "Light", false, kLabPro);
    // Nothing available: the first label.
    EXPECT_EQ(Registry().GetDefaultSource(), &force);
    labpro.served["Sensor.Light"] = vl_SSensorChannel{1, "1", 5, "Light"};
    EXPECT_EQ(Registry().GetDefaultSource(), &light);

    // A pending label is used once, even for an unavailable source.
    Registry().SetPendingLabel("Force");
    EXPECT_EQ(Registry().GetDefaultSource(), &force);
    EXPECT_TRUE(Registry().GetPendingLabel().empty());
    EXPECT_EQ(Registry().GetDefaultSource(), &light);
    // A label without an entry stays pending.
    Registry().SetPendingLabel("Sound");
    EXPECT_EQ(Registry().GetDefaultSource(), &light);
    EXPECT_EQ(Registry().GetPendingLabel(), "Sound");
}

// A units text the unit registry does not know gives 0 and is asked again later.
TEST_F(VlMeterSourceRegistry, UnitIdIsLookedUpUntilFound)
{
    const vl_CMeterSource generic("Sensor.Pressure", "Pressure", "Pressure", false);
    vl_CMeterSource pressure(generic, kLabPro, "Pressure", "mtestkPa");
    vl_CMeterSource unitless(generic, kLabPro, "Pressure", "");
    EXPECT_EQ(pressure.GetUnitID(), 0);
    EXPECT_EQ(unitless.GetUnitID(), 0);
    const uint16_t unit = vl_TestSupport::AddStandardUnit("test:pressure:mtestkPa", "mtestkPa", 0, 1);
    ASSERT_NE(unit, 0);
    EXPECT_EQ(pressure.GetUnitID(), unit);
    EXPECT_EQ(pressure.GetUnits(), "mtestkPa");
    EXPECT_EQ(pressure.GetSensorFamily(), "Pressure");
    vl_CDataElement value;
    value.SetReal(1);
    EXPECT_FALSE(pressure.GetValue(value));
    EXPECT_TRUE(value.IsEmpty());
}

} // namespace

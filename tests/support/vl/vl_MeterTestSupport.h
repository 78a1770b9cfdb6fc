// Meter sources and a meter interface the tests play, in the program's registries.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CMeterInterface.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterSource.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

// An interface that serves the sources named in served, each on its channel (a meter that
// asks for another channel is refused), marks their label entries available, reads reading
// on every channel and announces arrivals as a device's sensor list does.
class vl_CTestMeterInterface : public vl_CMeterInterface {
public:
    explicit vl_CTestMeterInterface(qel_FourCC key) : vl_CMeterInterface(key) {}

    bool FindChannel(vl_MMeterSlotHolder&, const vl_CMeterSource& source, vl_SSensorChannel& channel) override
    {
        const auto it = served.find(std::string(source.GetName()));
        if (it == served.end() || (!channel.IsEmpty() && !channel.IsSameChannel(it->second)))
            return false;
        channel = it->second;
        return true;
    }
    void CollectAvailableSources(vl_TMeterLabelMap& labels) override
    {
        ++collected;
        for (auto& [label, entry] : labels) {
            if (entry.source == nullptr || served.count(std::string(entry.source->GetName())) == 0)
                continue;
            entry.available = true;
            if (vl_CMeterSource* own =
                    vl_CMeterSourceRegistry::GetSourceRegistry().FindSource(entry.source->GetName(), GetKey()))
                entry.source = own;
        }
    }
    bool ReadValue(const vl_SMeterSlot&, vl_CDataElement& value) override
    {
        value.SetReal(reading);
        return true;
    }
    // A sensor for the source arrived on the channel: 'SnIn' to whoever listens.
    void Arrive(const std::string& sourceName, const vl_SSensorChannel& channel)
    {
        served[sourceName] = channel;
        vl_CMeterNotification arrival(kNotifySensorIn, GetKey(), sourceName, channel);
        Broadcast(arrival);
    }

    std::map<std::string, vl_SSensorChannel> served;
    double reading = 21.5;
    int collected = 0;
};

// Registers a test interface under its key in the program's registry (which owns it).
inline vl_CTestMeterInterface& vl_PlugInTestMeterInterface(qel_FourCC key)
{
    auto made = std::make_unique<vl_CTestMeterInterface>(key);
    vl_CTestMeterInterface& plugged = *made;
    std::unique_ptr<vl_CMeterInterface> held = std::move(made);
    vl_CMeterInterfaceRegistry::Instance().Register(key, held);
    return plugged;
}

// Adds a source to the program's registry: a generic one for key 0, else a variant of the
// interface under key. Answers it (the registry owns it).
inline vl_CMeterSource& vl_AddTestMeterSource(const char* name, const char* label, const char* meterName,
                                             bool showAlways = false, qel_FourCC key = 0)
{
    std::unique_ptr<vl_CMeterSource> made = std::make_unique<vl_CMeterSource>(name, label, meterName, showAlways);
    if (key != 0)
        made = std::make_unique<vl_CMeterSource>(*made, key, "", "");
    vl_CMeterSource& added = *made;
    vl_CMeterSourceRegistry::GetSourceRegistry().AddSource(made);
    return added;
}

// Gives the program's registry back the sources of the meter folder, once a test that chose
// its own sources is done: the tests after it in the process (the program run whole) find
// what a new process loads.
inline void vl_RestoreMeterSources(const std::filesystem::path& meterFolder)
{
    vl_CMeterSourceRegistry& registry = vl_CMeterSourceRegistry::GetSourceRegistry();
    registry.Clear();
    registry.LoadSourceList(meterFolder);
}

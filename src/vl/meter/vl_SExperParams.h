// vl_SExperParams: the record of one experiment run that the experiment fills and the
// meter interfaces of the run read, adjust and leave their per-run states in.
#pragma once

#include "bdl_CComponent.h"
#include "vl_CMeterInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

// A plain record: the timing asked for and granted, the trigger, every source of the run
// with a meter interface (others are only counted), the batch and event flags the
// interfaces set, the case counts, and one state per interface of the run, which the
// record owns. Made afresh for each run and destroyed with it. Main thread only.
struct vl_SExperParams {
    struct SRunSource {
        vl_SMeterSlot slot;
        // An opaque pointer of the experiment's, stored and handed back only.
        const void* thing = nullptr;
    };
    // By interface, channel number, channel name, source, then thing.
    struct FSourceOrder {
        bool operator()(const SRunSource& a, const SRunSource& b) const;
    };

    double requestedRate = 0;
    double actualRate = 0;
    double requestedDuration = 0;
    double actualDuration = 0;
    double firstSampleTime = -1;
    double triggerThreshold = 0;
    bdl_CComponentReference triggerSource;
    vl_SMeterSlot triggerSlot;
    int32_t triggerDirection = -1;
    int32_t preTriggerCount = 0;
    int32_t expectedSamples = 0;
    int32_t largestCaseCount = 0;
    int32_t casesCollected = 0;
    bool batch = false;
    bool event = false;
    std::set<SRunSource, FSourceOrder> sources;
    std::map<const vl_CMeterInterface*, std::unique_ptr<vl_CMeterInterface::CExperState>> states;
    int32_t nonMeterSources = 0;

    void SetTrigger(const bdl_CComponentReference& source, const vl_SMeterSlot& slot, int32_t direction,
                    double threshold, int32_t preTrigger);
    // A slot without an interface only counts as a non-meter source; otherwise the source
    // joins the set (once) and its interface gets an entry among the states.
    void AddRunSource(const void* thing, const vl_SMeterSlot& slot);

    int32_t CountSourcesOfInterface(const vl_CMeterInterface* interface) const;
    // The index-th source (from 0, in set order) of the interface; outputs unchanged when
    // there is none.
    void GetSourceOfInterface(const vl_CMeterInterface* interface, int32_t index, const void*& thing,
                              vl_SMeterSlot& slot) const;
    // The trigger fields into the outputs; whether a trigger is set (both ids not 0).
    bool GetTrigger(bdl_CComponentReference& source, vl_SMeterSlot& slot, int32_t& direction, double& threshold,
                    int32_t& preTrigger) const;
    bool HasTrigger() const { return triggerSource.GetOwnerID() != 0 && triggerSource.GetComponentID() != 0; }
    // The interface's state; null without an entry or with an empty one.
    vl_CMeterInterface::CExperState* GetInterfaceState(const vl_CMeterInterface* interface) const;
    // Takes the state over (the holder is left empty), destroying the one stored before.
    void SetInterfaceState(const vl_CMeterInterface* interface,
                           std::unique_ptr<vl_CMeterInterface::CExperState>& state);
    // Whether the experiment samples the run itself rather than reading buffered samples.
    bool IsRealTimeRun(bool keyPressMode) const;
};

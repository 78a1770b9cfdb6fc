/*
 * Holds what one experiment run asks for and which sources take part, and lets each meter
 * interface find its own share. AddRunSource sorts sources into those with an interface, kept in
 * an ordered set, and the rest, which are only counted. The set's order groups the sources by
 * interface, so an interface can count its sources and then fetch them by index. The same
 * interface pointer is the key to its per-run state, and the counts and the event flag together
 * decide who does the sampling.
 */
#include "vl_SExperParams.h"

#include <functional>
#include <tuple>

bool vl_SExperParams::FSourceOrder::operator()(const SRunSource& a, const SRunSource& b) const
{
    // std::less gives a consistent order even for pointers to unrelated objects, which the
    // built-in comparison does not promise. Two entries are the same only if all five compared
    // values agree, so one channel used by two things makes two entries.
    const std::less<const void*> before;
    if (a.slot.interface != b.slot.interface)
        return before(a.slot.interface, b.slot.interface);
    if (a.slot.channel.number != b.slot.channel.number)
        return a.slot.channel.number < b.slot.channel.number;
    if (a.slot.channel.name != b.slot.channel.name)
        return a.slot.channel.name < b.slot.channel.name;
    if (a.slot.source != b.slot.source)
        return before(a.slot.source, b.slot.source);
    return before(a.thing, b.thing);
}

void vl_SExperParams::SetTrigger(const bdl_CComponentReference& source, const vl_SMeterSlot& slot,
                                 int32_t direction, double threshold, int32_t preTrigger)
{
    // The reference is built anew from the two ids, the same ones HasTrigger tests for 0.
    triggerSource = bdl_CComponentReference(source.GetOwnerID(), source.GetComponentID());
    triggerSlot = slot;
    triggerDirection = direction;
    triggerThreshold = threshold;
    preTriggerCount = preTrigger;
}

void vl_SExperParams::AddRunSource(const void* thing, const vl_SMeterSlot& slot)
{
    if (slot.interface == nullptr) {
        // Each call counts here, repeats included, whereas the set below drops a repeated source.
        ++nonMeterSources;
        return;
    }
    sources.insert(SRunSource{slot, thing});
    // An entry that exists is left alone, so adding a second channel of an interface does not
    // discard its state. After two channels of one interface there are two sources and one entry.
    states.try_emplace(slot.interface);
}

int32_t vl_SExperParams::CountSourcesOfInterface(const vl_CMeterInterface* interface) const
{
    int32_t count = 0;
    for (const SRunSource& source : sources)
        count += source.slot.interface == interface ? 1 : 0;
    return count;
}

void vl_SExperParams::GetSourceOfInterface(const vl_CMeterInterface* interface, int32_t index, const void*& thing,
                                           vl_SMeterSlot& slot) const
{
    int32_t at = 0;
    for (const SRunSource& source : sources) {
        if (source.slot.interface != interface)
            continue;
        // Only sources of this interface advance the counter: index 1 is its second source,
        // however many others come before it. Valid indexes run from 0 to CountSourcesOfInterface
        // less one, as long as the set is not changed in between.
        if (at++ == index) {
            thing = source.thing;
            slot = source.slot;
            return;
        }
    }
}

bool vl_SExperParams::GetTrigger(bdl_CComponentReference& source, vl_SMeterSlot& slot, int32_t& direction,
                                 double& threshold, int32_t& preTrigger) const
{
    // The outputs are overwritten even when no trigger is set, so callers must go by the result.
    source = bdl_CComponentReference(triggerSource.GetOwnerID(), triggerSource.GetComponentID());
    slot = triggerSlot;
    direction = triggerDirection;
    threshold = triggerThreshold;
    preTrigger = preTriggerCount;
    return HasTrigger();
}

vl_CMeterInterface::CExperState* vl_SExperParams::GetInterfaceState(const vl_CMeterInterface* interface) const
{
    // The record keeps ownership; the pointer returned is good only until SetInterfaceState
    // replaces the state or the record goes.
    const auto it = states.find(interface);
    return it != states.end() ? it->second.get() : nullptr;
}

void vl_SExperParams::SetInterfaceState(const vl_CMeterInterface* interface,
                                        std::unique_ptr<vl_CMeterInterface::CExperState>& state)
{
    // This makes an entry for an interface that had none. The reference stays valid if other
    // entries are added to the map meanwhile.
    std::unique_ptr<vl_CMeterInterface::CExperState>& stored = states[interface];
    // The old state goes only after the new one is in place: its destructor may reach the
    // record's interface.
    std::unique_ptr<vl_CMeterInterface::CExperState> old = std::move(stored);
    stored = std::move(state);
}

bool vl_SExperParams::IsRealTimeRun(bool keyPressMode) const
{
    // The event flag outranks key-press mode. Otherwise a single source without an interface is
    // enough for true; with meter sources only and no key-press mode the result is false.
    if (event)
        return false;
    return keyPressMode || sources.empty() || nonMeterSources > 0;
}

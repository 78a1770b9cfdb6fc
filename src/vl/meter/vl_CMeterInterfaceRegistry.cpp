#include "vl_CMeterInterfaceRegistry.h"

#include "vl_CMeterInterface.h"

vl_CMeterInterfaceRegistry& vl_CMeterInterfaceRegistry::Instance()
{
    static vl_CMeterInterfaceRegistry registry;
    return registry;
}

vl_CMeterInterfaceRegistry::~vl_CMeterInterfaceRegistry() { DeleteAll(); }

void vl_CMeterInterfaceRegistry::Register(qel_FourCC key, std::unique_ptr<vl_CMeterInterface>& interface)
{
    if (!interface)
        return;
    ListenTo(interface.get(), kNotifySensorIn);
    std::unique_ptr<vl_CMeterInterface>& entry = mInterfaces[key];
    if (entry)
        StopListening(entry.get());
    entry = std::move(interface);
}

void vl_CMeterInterfaceRegistry::StartAll()
{
    for (auto& [key, interface] : mInterfaces) {
        if (interface->IsStarted())
            continue;
        interface->Start();
        interface->MarkStarted();
    }
}

void vl_CMeterInterfaceRegistry::DeleteAll()
{
    // Taken out first: an interface that is being deleted may still reach the registry.
    std::map<qel_FourCC, std::unique_ptr<vl_CMeterInterface>> interfaces;
    interfaces.swap(mInterfaces);
    for (auto& [key, interface] : interfaces) {
        StopListening(interface.get());
        interface.reset();
    }
}

vl_CMeterInterface* vl_CMeterInterfaceRegistry::GetInterface(qel_FourCC key) const
{
    const auto it = mInterfaces.find(key);
    return it != mInterfaces.end() ? it->second.get() : nullptr;
}

vl_CMeterInterface* vl_CMeterInterfaceRegistry::FindInterfaceById(uint32_t interfaceId) const
{
    if (interfaceId == 0)
        return nullptr;
    for (const auto& [key, interface] : mInterfaces) {
        if (interface->GetInterfaceID() == interfaceId)
            return interface.get();
    }
    return nullptr;
}

vl_CMeterInterface* vl_CMeterInterfaceRegistry::FindInterfaceForSource(vl_MMeterSlotHolder& holder,
                                                                       const vl_CMeterSource& source,
                                                                       vl_SMeterSlot& slot,
                                                                       vl_CMeterInterface* current) const
{
    bool currentIsListed = false;
    for (const auto& [key, interface] : mInterfaces)
        currentIsListed = currentIsListed || interface.get() == current;
    // An interface that has been deleted is never asked.
    if (currentIsListed && current->ClaimSlot(holder, source, slot))
        return current;
    for (const auto& [key, interface] : mInterfaces) {
        if (interface.get() != current && interface->ClaimSlot(holder, source, slot))
            return interface.get();
    }
    return nullptr;
}

bool vl_CMeterInterfaceRegistry::GetCurrentSensor(vl_SCurrentSensor& sensor) const
{
    for (const auto& [key, interface] : mInterfaces) {
        vl_SCurrentSensor found;
        if (interface->GetCurrentSensor(found.sourceName, found.sourceNumber, found.channel)) {
            sensor = found;
            return true;
        }
    }
    return false;
}

void vl_CMeterInterfaceRegistry::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifySensorIn)
        Broadcast(notification);
}

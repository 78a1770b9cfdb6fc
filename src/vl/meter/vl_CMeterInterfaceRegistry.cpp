/*
 * Keeps the meter interfaces by key, finds one that can serve a meter, and carries sensor arrivals
 * from broadcast to menu command. A received arrival is copied to the back of the queue and a
 * command is posted; the handler of that command later takes the copy from the front with
 * PopArrival.
 */
#include "vl_CMeterInterfaceRegistry.h"

#include "qel_UDeferredCommands.h"
#include "vl_CMeterInterface.h"

vl_CMeterInterfaceRegistry& vl_CMeterInterfaceRegistry::Instance()
{
    static vl_CMeterInterfaceRegistry registry;
    return registry;
}

vl_CMeterInterfaceRegistry::vl_CMeterInterfaceRegistry() = default;

vl_CMeterInterfaceRegistry::~vl_CMeterInterfaceRegistry() { DeleteAll(); }

void vl_CMeterInterfaceRegistry::Register(qel_FourCC key, std::unique_ptr<vl_CMeterInterface>& interface)
{
    if (!interface)
        return;
    // The subscript creates an empty entry for a new key, so first registration and replacement
    // share the code below.
    std::unique_ptr<vl_CMeterInterface>& entry = mInterfaces[key];
    if (entry)
        StopListening(entry.get());
    // The old interface is held until the method returns, so it is destroyed after the new one is
    // in the map and listened to.
    std::unique_ptr<vl_CMeterInterface> replaced = std::move(entry);
    entry = std::move(interface);
    ListenTo(entry.get(), kNotifySensorIn);
}

vl_CMeterInterface* vl_CMeterInterfaceRegistry::Find(qel_FourCC key) const
{
    const auto it = mInterfaces.find(key);
    return it != mInterfaces.end() ? it->second.get() : nullptr;
}

vl_CMeterInterface* vl_CMeterInterfaceRegistry::FindInterfaceFor(vl_MMeterSlotHolder* owner,
                                                                 const vl_CMeterSource* source,
                                                                 vl_SSensorChannel& channel,
                                                                 vl_CMeterInterface* preferred) const
{
    if (owner == nullptr || source == nullptr)
        return nullptr;
    // Only a registered interface is asked: a preferred one may have been deleted since.
    bool preferredIsRegistered = false;
    // Only addresses are compared here, so a preferred pointer that has gone stale is not
    // dereferenced.
    for (const auto& [key, interface] : mInterfaces)
        preferredIsRegistered = preferredIsRegistered || (preferred != nullptr && interface.get() == preferred);
    // The caller's channel is passed directly, so what a refusing interface does to it carries
    // over: the base FindChannel empties it, and the loop then asks for no particular channel.
    if (preferredIsRegistered && preferred->FindChannel(*owner, *source, channel))
        return preferred;
    for (const auto& [key, interface] : mInterfaces) {
        // Each interface works on its own copy, so a refusal cannot alter what the next one is
        // asked for.
        vl_SSensorChannel tried = channel;
        if (interface->FindChannel(*owner, *source, tried)) {
            channel = tried;
            return interface.get();
        }
    }
    channel.Clear();
    return nullptr;
}

void vl_CMeterInterfaceRegistry::StartAll()
{
    for (auto& [key, interface] : mInterfaces)
        if (!interface->IsStarted())
            interface->StartUpOnce();
}

void vl_CMeterInterfaceRegistry::RefreshAll()
{
    for (auto& [key, interface] : mInterfaces)
        interface->RefreshReadings();
}

std::unique_ptr<vl_CMeterNotification> vl_CMeterInterfaceRegistry::PopArrival()
{
    if (mArrivals.empty())
        return nullptr;
    std::unique_ptr<vl_CMeterNotification> oldest = std::move(mArrivals.front());
    mArrivals.pop_front();
    return oldest;
}

void vl_CMeterInterfaceRegistry::DeleteAll()
{
    // Taken out first: an interface that is being deleted may still reach the registry.
    std::map<qel_FourCC, std::unique_ptr<vl_CMeterInterface>> interfaces;
    interfaces.swap(mInterfaces);
    for (auto& [key, interface] : interfaces) {
        // Listening ends while the interface still exists.
        StopListening(interface.get());
        interface.reset();
    }
}

void vl_CMeterInterfaceRegistry::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() != kNotifySensorIn)
        return;
    const auto* arrival = dynamic_cast<const vl_CMeterNotification*>(&notification);
    if (arrival == nullptr)
        return;
    // Copied because the command is handled after the broadcast is over. Queued before posting, so
    // the arrival is there when the handler pops it; two arrivals give two entries and two
    // commands.
    mArrivals.push_back(std::make_unique<vl_CMeterNotification>(*arrival));
    qel_UDeferredCommands::PostCommand(kCmdSensorArrived);
}

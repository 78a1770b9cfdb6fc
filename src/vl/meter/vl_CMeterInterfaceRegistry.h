// vl_CMeterInterfaceRegistry: the program's meter interfaces by family key, and the queue of
// sensor arrivals they announced.
#pragma once

#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class vl_CMeterInterface;
class vl_CMeterNotification;
class vl_CMeterSource;
class vl_MMeterSlotHolder;
struct vl_SSensorChannel;

// The command a sensor arrival posts to the application: its handler pops the arrival.
inline constexpr int32_t kCmdSensorArrived = vl_UCommands::kNewMeter;

// Owns the meter interfaces under four-character family keys ('VLPr' the LabPro, 'VrGo' the
// GoIO), iterated in ascending key order. It listens to each for 'SnIn': a copy of the
// arrival is queued and command 7343 posted to the application, so that meters are made
// from the event loop and never during the broadcast. The one instance is made on first use
// and destroyed at exit; the application starts the interfaces once (StartAll) and deletes
// them when it ends (DeleteAll). Main thread only.
class vl_CMeterInterfaceRegistry : public qel_MReceiver {
public:
    static vl_CMeterInterfaceRegistry& Instance();

    vl_CMeterInterfaceRegistry();
    ~vl_CMeterInterfaceRegistry() override;
    vl_CMeterInterfaceRegistry(const vl_CMeterInterfaceRegistry&) = delete;
    vl_CMeterInterfaceRegistry& operator=(const vl_CMeterInterfaceRegistry&) = delete;

    // Takes the held interface over (the holder is left empty; nothing for an empty
    // holder), replacing and deleting one under the same key, and listens to it for 'SnIn'.
    void Register(qel_FourCC key, std::unique_ptr<vl_CMeterInterface>& interface);
    // The interface under the key; null for none (key 0 included).
    vl_CMeterInterface* Find(qel_FourCC key) const;
    // The interface that serves source for owner, with the channel it filled: the preferred
    // one first (when it is registered), then every interface in key order, each starting
    // from the channel as the preferred one left it. None: the channel is emptied. A null
    // owner or source answers null and leaves the channel alone.
    vl_CMeterInterface* FindInterfaceFor(vl_MMeterSlotHolder* owner, const vl_CMeterSource* source,
                                         vl_SSensorChannel& channel, vl_CMeterInterface* preferred) const;
    // StartUpOnce on every interface not yet started, in key order.
    void StartAll();
    // RefreshReadings on every interface, in key order.
    void RefreshAll();
    // The oldest queued arrival, removed from the queue (the caller owns it); null for none.
    std::unique_ptr<vl_CMeterNotification> PopArrival();
    int32_t CountArrivals() const { return static_cast<int32_t>(mArrivals.size()); }
    // Deletes every interface and empties the registry. The queued arrivals stay.
    void DeleteAll();
    int32_t CountInterfaces() const { return static_cast<int32_t>(mInterfaces.size()); }

    // 'SnIn' of a vl_CMeterNotification: queued, and command 7343 posted. Anything else is
    // ignored.
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    std::map<qel_FourCC, std::unique_ptr<vl_CMeterInterface>> mInterfaces;
    std::deque<std::unique_ptr<vl_CMeterNotification>> mArrivals;
};

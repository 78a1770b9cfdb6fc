// vl_CMeterInterfaceRegistry: the program's connected meter interfaces.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <map>
#include <memory>

class vl_CMeterInterface;
class vl_CMeterSource;
class vl_MMeterSlotHolder;
struct vl_SMeterSlot;

// The sensor an interface reports as connected.
struct vl_SCurrentSensor {
    qel_CString sourceName;
    int32_t sourceNumber = 0;
    int32_t channel = 0;
};

// Owns the meter interfaces by a four-character family key ('VLPr', 'VrGo'), in key order.
// It listens to each for 'SnIn' and passes it on to its own receivers (the interfaces and
// meters that wait for a sensor). The one instance is made on first use and destroyed at
// exit; the application starts every interface when it is ready (StartAll) and deletes
// them when it ends (DeleteAll). Main thread only.
class vl_CMeterInterfaceRegistry : public qel_MNotifier, public qel_MReceiver {
public:
    static vl_CMeterInterfaceRegistry& Instance();

    vl_CMeterInterfaceRegistry() = default;
    ~vl_CMeterInterfaceRegistry() override;
    vl_CMeterInterfaceRegistry(const vl_CMeterInterfaceRegistry&) = delete;
    vl_CMeterInterfaceRegistry& operator=(const vl_CMeterInterfaceRegistry&) = delete;

    // Takes the interface over (the holder is cleared), replacing and deleting one under
    // the same key; nothing for an empty holder.
    void Register(qel_FourCC key, std::unique_ptr<vl_CMeterInterface>& interface);
    // Starts each interface not yet started, in key order, and marks it started.
    void StartAll();
    // Deletes every interface and empties the registry.
    void DeleteAll();

    // The interface under the key; null for none.
    vl_CMeterInterface* GetInterface(qel_FourCC key) const;
    // The first interface (in key order) with that interface id; null for none or id 0.
    vl_CMeterInterface* FindInterfaceById(uint32_t interfaceId) const;
    // The interface that serves the holder's source: the current one first, then the others
    // in key order, each asked to claim a channel (which may fill slot). Null when none
    // does.
    vl_CMeterInterface* FindInterfaceForSource(vl_MMeterSlotHolder& holder, const vl_CMeterSource& source,
                                               vl_SMeterSlot& slot, vl_CMeterInterface* current) const;
    // The sensor the first interface (in key order) reports as connected; false for none.
    bool GetCurrentSensor(vl_SCurrentSensor& sensor) const;
    int32_t CountInterfaces() const { return static_cast<int32_t>(mInterfaces.size()); }

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    std::map<qel_FourCC, std::unique_ptr<vl_CMeterInterface>> mInterfaces;
};

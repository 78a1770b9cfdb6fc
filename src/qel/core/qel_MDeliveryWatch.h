// qel_MDeliveryWatch: hears of each notification a broadcast delivers.
#pragma once

class qel_CNotification;
class qel_MReceiver;

// Hears of every delivery a broadcast makes (qel_MNotifier::Broadcast), just before the
// receiver gets it: how tests and diagnostics count the notices one change brings to each
// object. The watch must not broadcast, register or unregister. Main thread only.
class qel_MDeliveryWatch {
public:
    virtual ~qel_MDeliveryWatch() = default;
    virtual void Delivering(const qel_MReceiver& receiver, const qel_CNotification& notification) = 0;

    // The installed watch; without one, one that hears nothing. The program installs none: watches are for tests.
    static qel_MDeliveryWatch& Get();
    // Installs the watch (borrowed; null: none) and answers the one it replaces (null when
    // none was installed).
    static qel_MDeliveryWatch* Install(qel_MDeliveryWatch* watch);
};

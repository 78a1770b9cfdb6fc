// Change notifications: notifiers, receivers, the notification message and change batches.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>

class qel_MNotifier;
class qel_MReceiver;

// Codes the notification mechanism sends itself.
inline constexpr qel_FourCC kNotifyChangeBatchBegins = qel_FourChar("NSbg");
inline constexpr qel_FourCC kNotifyChangeBatchEnds = qel_FourChar("NSen");
// -102: the notifier is being destroyed; sent only to receivers registered for it.
inline constexpr qel_FourCC kNotifyNotifierDying = 0xFFFFFF9Au;

// One change message: the notifier that broadcasts it and a 32-bit code (normally a
// four-character code). Subclasses carry the changed range, cell and so on. The
// notification belongs to whoever builds it; a broadcast only stamps its sender.
class qel_CNotification {
public:
    explicit qel_CNotification(uint32_t code) : mCode(code) {}
    virtual ~qel_CNotification() = default;

    qel_MNotifier* GetSender() const { return mSender; }
    void SetSender(qel_MNotifier* sender) { mSender = sender; }
    uint32_t GetCode() const { return mCode; }

private:
    qel_MNotifier* mSender = nullptr;
    uint32_t mCode;
};

// Mix-in of every object that others watch. Keeps one entry per (code, receiver)
// registration, entries of one code in the order they were made, and delivers each
// broadcast synchronously, from a snapshot of the entries, to the enabled receivers
// registered for its code.
//
// A notifier owns none of its receivers. Destroying it broadcasts kNotifyNotifierDying
// (-102) and then detaches every receiver, so that none keeps a pointer to it; it may be
// destroyed from inside a broadcast of its own (the broadcast stops there). Sends
// kNotifyChangeBatchBegins and kNotifyChangeBatchEnds around change batches.
// Main thread only; broadcasting, registering and unregistering from inside a
// ReceiveNotification are allowed. Not copyable: registrations belong to one object.
class qel_MNotifier {
public:
    qel_MNotifier();
    virtual ~qel_MNotifier();
    qel_MNotifier(const qel_MNotifier&) = delete;
    qel_MNotifier& operator=(const qel_MNotifier&) = delete;

    // True between BeginChangeBatch and EndChangeBatch.
    virtual bool IsInChangeBatch() const;
    // Sets the batch flag and broadcasts 'NSbg'; nothing when a batch is already open
    // (batches do not nest: one begin, one end).
    virtual void BeginChangeBatch();
    // Clears the flag and broadcasts 'NSen'; nothing when no batch is open.
    virtual void EndChangeBatch();
    // Stamps this notifier as the notification's sender and calls ReceiveNotification of
    // every enabled receiver that was registered for its code when the broadcast began,
    // in registration order. A receiver that stops listening to this notifier altogether,
    // or is destroyed, during the broadcast is not reached afterwards; one that registers
    // during it is not reached by it. Exceptions from a receiver propagate and end the
    // broadcast. The sender is restored after each delivery.
    virtual void Broadcast(qel_CNotification& notification);

    // Broadcasts a plain qel_CNotification with the code.
    void Notify(uint32_t code);
    // While this notifier's broadcast of the notification is under way and still due to
    // reach the receiver, delivers it to the receiver now, out of its turn, and takes the
    // receiver off that broadcast: the receiver hears it once, earlier. For a receiver
    // whose answers rest on another's state, which must have heard a change before the
    // first one passes the change on. False, and nothing delivered, when no broadcast of
    // the notification is due to reach the receiver (it heard it already, it is not
    // registered for the code, or it is disabled). Exceptions from the receiver propagate.
    bool DeliverAhead(qel_CNotification& notification, qel_MReceiver& receiver);
    // True when the receiver has an entry for the code.
    bool HasReceiver(const qel_MReceiver* receiver, uint32_t code) const;
    // True when some receiver has an entry for some code: a broadcast would reach someone.
    bool HasAnyReceiver() const;

private:
    friend class qel_MReceiver;
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// Mix-in of every object that depends on notifiers. Listens to each notifier for the codes
// it asks for and counts its ListenTo calls per notifier. Owns none of its notifiers;
// destroying it removes it from all of them, also from broadcasts in progress.
// Main thread only. Not copyable.
class qel_MReceiver {
public:
    qel_MReceiver();
    virtual ~qel_MReceiver();
    qel_MReceiver(const qel_MReceiver&) = delete;
    qel_MReceiver& operator=(const qel_MReceiver&) = delete;

    // Called for every notification this receiver is registered for, while it is enabled.
    virtual void ReceiveNotification(qel_CNotification& notification) = 0;

    // Registers for the code (one entry however often it is called) and adds one to the
    // count for the notifier. Nothing for a null notifier.
    void ListenTo(qel_MNotifier* notifier, uint32_t code);
    // Takes one from the count for the notifier and removes the entry for the code. Does
    // not change a broadcast in progress: a broadcast already due to reach this receiver
    // still does.
    void StopListeningFor(qel_MNotifier* notifier, uint32_t code);
    // Removes every entry with the notifier, including from its broadcasts in progress,
    // and forgets the notifier.
    void StopListening(qel_MNotifier* notifier);
    // The number of ListenTo calls for the notifier not yet undone; 0 when it does not
    // listen to it.
    int32_t GetListenCount(const qel_MNotifier* notifier) const;

protected:
    // A disabled receiver is skipped by broadcasts; its registrations stay. Enabled at
    // construction.
    void SetReceiverEnabled(bool enabled);
    bool IsReceiverEnabled() const;

private:
    friend class qel_MNotifier;
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// A scope over a change batch. EnterChangeBatch begins a batch on the notifier unless one
// is already open (or the notifier is null) and remembers whether it did; LeaveChangeBatch,
// also called by the destructor, ends the batch only if this scope began it. Nested scopes
// on one notifier therefore send one 'NSbg' and one 'NSen'. A scope that began a batch
// watches for the notifier's destruction and then has nothing left to end.
class qel_CChangeBatchScope {
public:
    qel_CChangeBatchScope() = default;
    // When a receiver of 'NSbg' throws, the batch is ended again before the exception
    // leaves the constructor.
    explicit qel_CChangeBatchScope(qel_MNotifier* notifier);
    // Ends the batch if this scope began it. When the scope is left by an exception, an
    // exception from the receivers of 'NSen' is dropped so that the first one reaches its
    // handler; otherwise it propagates.
    ~qel_CChangeBatchScope() noexcept(false);

    void EnterChangeBatch(qel_MNotifier* notifier);
    void LeaveChangeBatch();
    // True when this scope began the batch it still has to end.
    bool BeganBatch() const { return mNotifier != nullptr; }

private:
    // Learns of the destruction of the notifier whose batch this scope began.
    class CWatch : public qel_MReceiver {
    public:
        explicit CWatch(qel_CChangeBatchScope& scope) : mScope(scope) {}
        void ReceiveNotification(qel_CNotification& notification) override;

    private:
        qel_CChangeBatchScope& mScope;
    };

    // For paths that already carry an exception: ends the batch and drops any exception
    // from the receivers of 'NSen', since a second one would end the program.
    void LeaveChangeBatchQuietly() noexcept;

    qel_MNotifier* mNotifier = nullptr;
    int mUncaughtAtEnter = 0;
    CWatch mWatch{*this};
};

#include "qel_MNotifier.h"

#include "qel_MDeliveryWatch.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>
#include <vector>

namespace {

// One broadcast in progress: the receivers it still has to reach, front first. It lives on
// the stack of Broadcast; the notifier lists it so that receivers that go away during the
// broadcast can be taken out, and so that a notifier destroyed during it can say so.
struct SBroadcast {
    qel_CNotification* notification = nullptr;
    std::vector<qel_MReceiver*> pending;
    size_t next = 0;
    bool notifierDestroyed = false;

    void Remove(const qel_MReceiver* receiver)
    {
        const auto from = pending.begin() + static_cast<std::ptrdiff_t>(next);
        pending.erase(std::remove(from, pending.end(), receiver), pending.end());
    }
};

qel_MDeliveryWatch* gDeliveryWatch = nullptr;

template <typename T>
void EraseValue(std::vector<T>& values, const T& value)
{
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

} // namespace

struct qel_MNotifier::SImpl {
    // Code -> receivers in registration order; each (code, receiver) at most once.
    std::map<uint32_t, std::vector<qel_MReceiver*>> entries;
    // Innermost broadcast last.
    std::vector<SBroadcast*> broadcasts;
    // Every receiver that holds a link to this notifier, with or without entries.
    std::vector<qel_MReceiver*> linked;
    bool inChangeBatch = false;

    // Takes every trace of the receiver out of this notifier.
    void Detach(const qel_MReceiver* receiver)
    {
        for (auto it = entries.begin(); it != entries.end();) {
            EraseValue(it->second, const_cast<qel_MReceiver*>(receiver));
            it = it->second.empty() ? entries.erase(it) : std::next(it);
        }
        for (SBroadcast* broadcast : broadcasts)
            broadcast->Remove(receiver);
        EraseValue(linked, const_cast<qel_MReceiver*>(receiver));
    }
};

// A receiver's link to one notifier. The link outlives its count while the receiver still
// has entries with the notifier (ListenTo for two codes, then StopListeningFor one code
// twice leaves the count at 0 and the other entry in place): the receiver keeps getting
// those notifications, and both sides still know of each other, so that the destruction
// of either removes the entry instead of leaving a pointer to a destroyed object behind.
struct SLink {
    qel_MNotifier* notifier;
    int32_t count;
    int32_t entries;
};

struct qel_MReceiver::SImpl {
    std::vector<SLink> links;
    bool enabled = true;

    SLink* Find(const qel_MNotifier* notifier)
    {
        auto it = std::find_if(links.begin(), links.end(),
                               [notifier](const SLink& link) { return link.notifier == notifier; });
        return it == links.end() ? nullptr : &*it;
    }
    void Forget(const qel_MNotifier* notifier)
    {
        std::erase_if(links, [notifier](const SLink& link) { return link.notifier == notifier; });
    }
};

// ---------------------------------------------------------------------------------------
// qel_MDeliveryWatch

qel_MDeliveryWatch& qel_MDeliveryWatch::Get()
{
    struct SNone final : qel_MDeliveryWatch {
        void Delivering(const qel_MReceiver&, const qel_CNotification&) override {}
    };
    static SNone none;
    return gDeliveryWatch != nullptr ? *gDeliveryWatch : none;
}

qel_MDeliveryWatch* qel_MDeliveryWatch::Install(qel_MDeliveryWatch* watch)
{
    return std::exchange(gDeliveryWatch, watch);
}

// qel_MNotifier

qel_MNotifier::qel_MNotifier() : mImpl(std::make_unique<SImpl>()) {}

qel_MNotifier::~qel_MNotifier()
{
    // Receivers of -102 may still talk to this notifier while they get it; the base part
    // is intact until the broadcast returns. A receiver that throws here cannot stop the
    // destruction: its exception is dropped so that every receiver is still detached.
    try {
        Notify(kNotifyNotifierDying);
    } catch (...) {
    }
    for (qel_MReceiver* receiver : std::exchange(mImpl->linked, {}))
        receiver->mImpl->Forget(this);
    for (SBroadcast* broadcast : mImpl->broadcasts)
        broadcast->notifierDestroyed = true;
}

bool qel_MNotifier::IsInChangeBatch() const
{
    return mImpl->inChangeBatch;
}

void qel_MNotifier::BeginChangeBatch()
{
    if (mImpl->inChangeBatch)
        return;
    mImpl->inChangeBatch = true;
    Notify(kNotifyChangeBatchBegins);
}

void qel_MNotifier::EndChangeBatch()
{
    if (!mImpl->inChangeBatch)
        return;
    mImpl->inChangeBatch = false;
    Notify(kNotifyChangeBatchEnds);
}

void qel_MNotifier::Broadcast(qel_CNotification& notification)
{
    notification.SetSender(this);
    SBroadcast broadcast;
    broadcast.notification = &notification;
    if (auto it = mImpl->entries.find(notification.GetCode()); it != mImpl->entries.end())
        broadcast.pending = it->second;
    if (broadcast.pending.empty())
        return;

    // The record must leave the stack also when a receiver throws, unless the notifier
    // itself is gone by then.
    struct SPop {
        SImpl* impl;
        SBroadcast* record;
        ~SPop()
        {
            if (!record->notifierDestroyed)
                impl->broadcasts.pop_back();
        }
    } pop{mImpl.get(), &broadcast};
    mImpl->broadcasts.push_back(&broadcast);

    while (broadcast.next < broadcast.pending.size()) {
        qel_MReceiver* receiver = broadcast.pending[broadcast.next++];
        if (!receiver->mImpl->enabled)
            continue;
        qel_MNotifier* const previous = notification.GetSender();
        notification.SetSender(this);
        if (gDeliveryWatch != nullptr)
            gDeliveryWatch->Delivering(*receiver, notification);
        receiver->ReceiveNotification(notification);
        notification.SetSender(previous);
        // Touch nothing of this notifier once a receiver has destroyed it.
        if (broadcast.notifierDestroyed)
            return;
    }
}

bool qel_MNotifier::DeliverAhead(qel_CNotification& notification, qel_MReceiver& receiver)
{
    if (!receiver.mImpl->enabled)
        return false;
    // The innermost broadcast of the notification: a receiver may broadcast it again.
    for (auto record = mImpl->broadcasts.rbegin(); record != mImpl->broadcasts.rend(); ++record) {
        SBroadcast& broadcast = **record;
        if (broadcast.notification != &notification)
            continue;
        const auto from = broadcast.pending.begin() + static_cast<std::ptrdiff_t>(broadcast.next);
        const auto found = std::find(from, broadcast.pending.end(), &receiver);
        if (found == broadcast.pending.end())
            return false;
        broadcast.pending.erase(found);
        qel_MNotifier* const previous = notification.GetSender();
        notification.SetSender(this);
        if (gDeliveryWatch != nullptr)
            gDeliveryWatch->Delivering(receiver, notification);
        receiver.ReceiveNotification(notification);
        notification.SetSender(previous);
        return true;
    }
    return false;
}

void qel_MNotifier::Notify(uint32_t code)
{
    qel_CNotification notification(code);
    Broadcast(notification);
}

bool qel_MNotifier::HasReceiver(const qel_MReceiver* receiver, uint32_t code) const
{
    const auto it = mImpl->entries.find(code);
    return it != mImpl->entries.end() &&
           std::find(it->second.begin(), it->second.end(), receiver) != it->second.end();
}

bool qel_MNotifier::HasAnyReceiver() const
{
    return std::any_of(mImpl->entries.begin(), mImpl->entries.end(),
                       [](const auto& entry) { return !entry.second.empty(); });
}

// ---------------------------------------------------------------------------------------
// qel_MReceiver

qel_MReceiver::qel_MReceiver() : mImpl(std::make_unique<SImpl>()) {}

qel_MReceiver::~qel_MReceiver()
{
    for (const SLink& link : mImpl->links)
        link.notifier->mImpl->Detach(this);
}

void qel_MReceiver::ListenTo(qel_MNotifier* notifier, uint32_t code)
{
    if (notifier == nullptr)
        return;
    SLink* link = mImpl->Find(notifier);
    if (link == nullptr) {
        mImpl->links.push_back({notifier, 0, 0});
        link = &mImpl->links.back();
        notifier->mImpl->linked.push_back(this);
    }
    ++link->count;
    if (notifier->HasReceiver(this, code))
        return;
    notifier->mImpl->entries[code].push_back(this);
    ++link->entries;
}

void qel_MReceiver::StopListeningFor(qel_MNotifier* notifier, uint32_t code)
{
    SLink* link = mImpl->Find(notifier);
    if (link == nullptr)
        return;
    if (link->count > 0)
        --link->count;
    auto& entries = notifier->mImpl->entries;
    if (auto it = entries.find(code); it != entries.end()) {
        const auto found = std::find(it->second.begin(), it->second.end(), this);
        if (found != it->second.end()) {
            it->second.erase(found);
            --link->entries;
            if (it->second.empty())
                entries.erase(it);
        }
    }
    if (link->count == 0 && link->entries == 0) {
        EraseValue(notifier->mImpl->linked, this);
        mImpl->Forget(notifier);
    }
}

void qel_MReceiver::StopListening(qel_MNotifier* notifier)
{
    if (mImpl->Find(notifier) == nullptr)
        return;
    notifier->mImpl->Detach(this);
    mImpl->Forget(notifier);
}

int32_t qel_MReceiver::GetListenCount(const qel_MNotifier* notifier) const
{
    const SLink* link = mImpl->Find(notifier);
    return link == nullptr ? 0 : link->count;
}

void qel_MReceiver::SetReceiverEnabled(bool enabled)
{
    mImpl->enabled = enabled;
}

bool qel_MReceiver::IsReceiverEnabled() const
{
    return mImpl->enabled;
}

// ---------------------------------------------------------------------------------------
// qel_CChangeBatchScope

qel_CChangeBatchScope::qel_CChangeBatchScope(qel_MNotifier* notifier)
{
    // A throwing constructor runs no destructor, so the batch it began is ended here.
    try {
        EnterChangeBatch(notifier);
    } catch (...) {
        LeaveChangeBatchQuietly();
        throw;
    }
}

qel_CChangeBatchScope::~qel_CChangeBatchScope() noexcept(false)
{
    if (std::uncaught_exceptions() > mUncaughtAtEnter)
        LeaveChangeBatchQuietly();
    else
        LeaveChangeBatch();
}

void qel_CChangeBatchScope::LeaveChangeBatchQuietly() noexcept
{
    try {
        LeaveChangeBatch();
    } catch (...) {
    }
}

void qel_CChangeBatchScope::EnterChangeBatch(qel_MNotifier* notifier)
{
    if (notifier == nullptr || mNotifier != nullptr || notifier->IsInChangeBatch())
        return;
    mUncaughtAtEnter = std::uncaught_exceptions();
    // Watch first: a receiver of 'NSbg' may destroy the notifier.
    mWatch.ListenTo(notifier, kNotifyNotifierDying);
    mNotifier = notifier;
    notifier->BeginChangeBatch();
}

void qel_CChangeBatchScope::LeaveChangeBatch()
{
    qel_MNotifier* const notifier = std::exchange(mNotifier, nullptr);
    if (notifier == nullptr)
        return;
    mWatch.StopListening(notifier);
    notifier->EndChangeBatch();
}

void qel_CChangeBatchScope::CWatch::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == mScope.mNotifier)
        mScope.mNotifier = nullptr;
}

// Test helper: a receiver that writes down every notification it gets, as text.
#pragma once

#include "qel_FourCharCode.h"
#include "qel_MDeliveryWatch.h"
#include "qel_MNotifier.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Records "CODE" for each notification (or "-102" for the dying notice), followed by what
// the describe hook adds (ranges of case-data notifications, for instance). Listens to one
// notifier for the codes given.
class vl_CNotificationRecorder : public qel_MReceiver {
public:
    using Describe = std::function<std::string(const qel_CNotification&)>;

    vl_CNotificationRecorder(qel_MNotifier* notifier, std::initializer_list<const char*> codes,
                             Describe describe = {})
        : mDescribe(std::move(describe))
    {
        for (const char* code : codes)
            ListenTo(notifier, CodeOf(code));
    }
    static uint32_t CodeOf(const char* code)
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(code[i]);
        return value;
    }
    void ListenFor(qel_MNotifier* notifier, uint32_t code) { ListenTo(notifier, code); }

    void ReceiveNotification(qel_CNotification& notification) override
    {
        const uint32_t code = notification.GetCode();
        std::string text;
        if (code == kNotifyNotifierDying) {
            text = "-102";
        } else {
            text = qel_FourCharText(code);
        }
        if (mDescribe)
            text += mDescribe(notification);
        log.push_back(text);
        senders.push_back(notification.GetSender());
    }

    void Clear()
    {
        log.clear();
        senders.clear();
    }

    std::vector<std::string> log;
    std::vector<qel_MNotifier*> senders;

private:
    Describe mDescribe;
};

// Counts, while it lives, the notifications of the given codes that broadcasts deliver to
// each receiver (whoever sends them): what one change costs a view.
class vl_CDeliveryCounter : public qel_MDeliveryWatch {
public:
    explicit vl_CDeliveryCounter(std::initializer_list<uint32_t> codes)
        : mCodes(codes), mPrevious(qel_MDeliveryWatch::Install(this))
    {
    }
    ~vl_CDeliveryCounter() override { qel_MDeliveryWatch::Install(mPrevious); }
    vl_CDeliveryCounter(const vl_CDeliveryCounter&) = delete;
    vl_CDeliveryCounter& operator=(const vl_CDeliveryCounter&) = delete;

    void Delivering(const qel_MReceiver& receiver, const qel_CNotification& notification) override
    {
        for (const uint32_t code : mCodes)
            if (notification.GetCode() == code)
                mDelivered.push_back({&receiver, code});
    }
    // How many deliveries of the codes reached the receiver.
    int32_t To(const qel_MReceiver* receiver) const
    {
        int32_t count = 0;
        for (const SDelivery& delivery : mDelivered)
            count += delivery.receiver == receiver ? 1 : 0;
        return count;
    }
    // Each receiver that was reached, in the order first reached, with how many deliveries
    // of the codes reached it.
    std::vector<std::pair<const qel_MReceiver*, int32_t>> Receivers() const
    {
        std::vector<std::pair<const qel_MReceiver*, int32_t>> out;
        for (const SDelivery& delivery : mDelivered) {
            auto found = std::find_if(out.begin(), out.end(),
                                      [&](const auto& entry) { return entry.first == delivery.receiver; });
            if (found == out.end())
                out.push_back({delivery.receiver, 1});
            else
                ++found->second;
        }
        return out;
    }
    void Clear() { mDelivered.clear(); }

private:
    struct SDelivery {
        const qel_MReceiver* receiver;
        uint32_t code;
    };
    std::vector<uint32_t> mCodes;
    std::vector<SDelivery> mDelivered;
    qel_MDeliveryWatch* mPrevious;
};

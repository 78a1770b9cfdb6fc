#include "qel_MNotifier.h"

#include "qel_MDeliveryWatch.h"

#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kTarc = qel_FourChar("Tarc");
constexpr uint32_t kOther = qel_FourChar("Ccvl");

// Every delivery as "name:code"; codes of the mechanism itself by their four characters,
// -102 as "dying".
using Log = std::vector<std::string>;

std::string CodeText(uint32_t code)
{
    return code == kNotifyNotifierDying ? "dying" : qel_FourCharText(code);
}

class CNotifier : public qel_MNotifier {};

// A receiver that logs what it gets and then runs an optional action.
class CRecorder : public qel_MReceiver {
public:
    CRecorder(std::string name, Log& log) : mName(std::move(name)), mLog(log) {}

    void ReceiveNotification(qel_CNotification& notification) override
    {
        mLog.push_back(mName + ":" + CodeText(notification.GetCode()));
        mSenders.push_back(notification.GetSender());
        if (onReceive)
            onReceive(notification);
    }
    void SetEnabled(bool enabled) { SetReceiverEnabled(enabled); }

    std::function<void(qel_CNotification&)> onReceive;
    std::vector<qel_MNotifier*> mSenders;

private:
    std::string mName;
    Log& mLog;
};

class QelNotifier : public ::testing::Test {
public:
    // A, B and C enabled and listening for 'Tarc' alone, in that order.
    void ListenAgainInOrder()
    {
        for (CRecorder* r : {&a, &b, &c}) {
            r->StopListening(&notifier);
            r->SetEnabled(true);
            r->ListenTo(&notifier, kTarc);
        }
    }

    Log log;
    CNotifier notifier;
    CRecorder a{"A", log};
    CRecorder b{"B", log};
    CRecorder c{"C", log};
};

} // namespace

TEST_F(QelNotifier, DeliversByCodeInRegistrationOrder)
{
    b.ListenTo(&notifier, kTarc);
    a.ListenTo(&notifier, kTarc);
    c.ListenTo(&notifier, kNotifyChangeBatchBegins);
    a.ListenTo(&notifier, kOther);

    notifier.Notify(kTarc);
    EXPECT_EQ(log, (Log{"B:Tarc", "A:Tarc"}));
    EXPECT_EQ(a.mSenders, std::vector<qel_MNotifier*>{&notifier});
    EXPECT_TRUE(notifier.HasReceiver(&c, kNotifyChangeBatchBegins));
    EXPECT_FALSE(notifier.HasReceiver(&c, kTarc));

    // A disabled receiver keeps its registration but is skipped.
    log.clear();
    b.SetEnabled(false);
    notifier.Notify(kTarc);
    EXPECT_EQ(log, Log{"A:Tarc"});
    EXPECT_TRUE(notifier.HasReceiver(&b, kTarc));
}

TEST_F(QelNotifier, CountsListenCallsButKeepsOneEntry)
{
    a.ListenTo(&notifier, kTarc);
    a.ListenTo(&notifier, kTarc);
    EXPECT_EQ(a.GetListenCount(&notifier), 2);
    notifier.Notify(kTarc);
    EXPECT_EQ(log, Log{"A:Tarc"});

    a.StopListeningFor(&notifier, kTarc);
    EXPECT_EQ(a.GetListenCount(&notifier), 1);
    EXPECT_FALSE(notifier.HasReceiver(&a, kTarc));
    notifier.Notify(kTarc);
    EXPECT_EQ(log, Log{"A:Tarc"});

    a.StopListeningFor(&notifier, kTarc);
    EXPECT_EQ(a.GetListenCount(&notifier), 0);
    EXPECT_EQ(b.GetListenCount(&notifier), 0);

    b.ListenTo(&notifier, kTarc);
    b.ListenTo(&notifier, kOther);
    b.StopListening(&notifier);
    EXPECT_EQ(b.GetListenCount(&notifier), 0);
    EXPECT_FALSE(notifier.HasReceiver(&b, kTarc));
    EXPECT_FALSE(notifier.HasReceiver(&b, kOther));
}

// A count that reaches 0 while an entry for another code remains: the receiver still gets
// that code, and destroying either side afterwards leaves no pointer behind (ASan).
TEST_F(QelNotifier, EntryOutlivingItsCountStaysSafe)
{
    for (const bool destroyNotifierFirst : {false, true}) {
        SCOPED_TRACE(destroyNotifierFirst ? "notifier destroyed first" : "receiver destroyed first");
        Log local;
        auto n = std::make_unique<CNotifier>();
        auto r = std::make_unique<CRecorder>("R", local);
        r->ListenTo(n.get(), kTarc);
        r->ListenTo(n.get(), kOther);
        r->StopListeningFor(n.get(), kTarc);
        r->StopListeningFor(n.get(), kTarc);
        EXPECT_EQ(r->GetListenCount(n.get()), 0);
        n->Notify(kOther);
        EXPECT_EQ(local, Log{"R:Ccvl"});
        if (destroyNotifierFirst) {
            n.reset();
            EXPECT_EQ(r->GetListenCount(nullptr), 0);
            r.reset();
        } else {
            r.reset();
            EXPECT_FALSE(n->HasReceiver(nullptr, kOther));
            n->Notify(kOther);
            n.reset();
        }
        EXPECT_EQ(local, Log{"R:Ccvl"});
    }
}

// What one receiver (A, first in line) does to the others during a broadcast. B and C are
// due to get it after A.
TEST_F(QelNotifier, ChangesDuringBroadcast)
{
    struct Row {
        const char* name;
        std::function<void(QelNotifier&)> action;
        Log expected;
    };
    const std::vector<Row> rows = {
        {"B stops listening altogether: not reached",
         [](QelNotifier& t) { t.b.StopListening(&t.notifier); },
         {"A:Tarc", "C:Tarc"}},
        {"B stops listening for the code only: still reached",
         [](QelNotifier& t) { t.b.StopListeningFor(&t.notifier, kTarc); },
         {"A:Tarc", "B:Tarc", "C:Tarc"}},
        {"A stops listening to itself: the others still reached",
         [](QelNotifier& t) { t.a.StopListening(&t.notifier); },
         {"A:Tarc", "B:Tarc", "C:Tarc"}},
        {"B and C both leave",
         [](QelNotifier& t) {
             t.c.StopListening(&t.notifier);
             t.b.StopListening(&t.notifier);
         },
         {"A:Tarc"}},
        {"B disabled: skipped",
         [](QelNotifier& t) { t.b.SetEnabled(false); },
         {"A:Tarc", "C:Tarc"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        ListenAgainInOrder();
        a.onReceive = [&](qel_CNotification&) {
            a.onReceive = nullptr;
            row.action(*this);
        };
        notifier.Notify(kTarc);
        EXPECT_EQ(log, row.expected);
    }
}

TEST_F(QelNotifier, ReceiverRegisteringDuringBroadcastWaitsForTheNext)
{
    a.ListenTo(&notifier, kTarc);
    a.onReceive = [&](qel_CNotification&) { b.ListenTo(&notifier, kTarc); };
    notifier.Notify(kTarc);
    EXPECT_EQ(log, Log{"A:Tarc"});
    notifier.Notify(kTarc);
    EXPECT_EQ(log, (Log{"A:Tarc", "A:Tarc", "B:Tarc"}));
}

TEST_F(QelNotifier, ReceiverDestroyedDuringBroadcastIsNotReached)
{
    auto doomed = std::make_unique<CRecorder>("D", log);
    auto self = std::make_unique<CRecorder>("S", log);
    self->ListenTo(&notifier, kTarc);
    a.ListenTo(&notifier, kTarc);
    doomed->ListenTo(&notifier, kTarc);
    b.ListenTo(&notifier, kTarc);
    // S destroys itself while it receives, A destroys D, which is still due.
    self->onReceive = [&](qel_CNotification&) { self.reset(); };
    a.onReceive = [&](qel_CNotification&) { doomed.reset(); };
    notifier.Notify(kTarc);
    EXPECT_EQ(log, (Log{"S:Tarc", "A:Tarc", "B:Tarc"}));
    EXPECT_FALSE(notifier.HasReceiver(nullptr, kTarc));
}

// A receiver passes the notification on through a second notifier, and broadcasts another
// code on the first: each broadcast has its own snapshot, and each receiver sees the
// sender that is delivering to it.
TEST_F(QelNotifier, NestedBroadcastsRestoreTheSender)
{
    CNotifier relay;
    a.ListenTo(&notifier, kTarc);
    b.ListenTo(&relay, kTarc);
    c.ListenTo(&notifier, kTarc);
    c.ListenTo(&notifier, kOther);
    a.onReceive = [&](qel_CNotification& n) {
        relay.Broadcast(n);
        notifier.Notify(kOther);
        // The outer broadcast's snapshot still reaches C after B leaves it mid-way.
        b.StopListening(&relay);
    };
    qel_CNotification message(kTarc);
    notifier.Broadcast(message);
    EXPECT_EQ(log, (Log{"A:Tarc", "B:Tarc", "C:Ccvl", "C:Tarc"}));
    EXPECT_EQ(b.mSenders, std::vector<qel_MNotifier*>{&relay});
    EXPECT_EQ(c.mSenders, (std::vector<qel_MNotifier*>{&notifier, &notifier}));
    EXPECT_EQ(message.GetSender(), &notifier);
}

TEST_F(QelNotifier, ThrowingReceiverEndsTheBroadcastCleanly)
{
    a.ListenTo(&notifier, kTarc);
    b.ListenTo(&notifier, kTarc);
    a.onReceive = [](qel_CNotification&) { throw std::runtime_error("refused"); };
    QEL_EXPECT_THROW_MSG(notifier.Notify(kTarc), std::runtime_error, "refused");
    EXPECT_EQ(log, Log{"A:Tarc"});
    // No broadcast is left in progress: B leaving and coming back works as usual.
    a.onReceive = nullptr;
    b.StopListening(&notifier);
    b.ListenTo(&notifier, kTarc);
    notifier.Notify(kTarc);
    EXPECT_EQ(log, (Log{"A:Tarc", "A:Tarc", "B:Tarc"}));
}

TEST_F(QelNotifier, ChangeBatchesDoNotNest)
{
    a.ListenTo(&notifier, kNotifyChangeBatchBegins);
    a.ListenTo(&notifier, kNotifyChangeBatchEnds);
    notifier.EndChangeBatch();
    EXPECT_TRUE(log.empty());
    notifier.BeginChangeBatch();
    notifier.BeginChangeBatch();
    EXPECT_TRUE(notifier.IsInChangeBatch());
    notifier.EndChangeBatch();
    notifier.EndChangeBatch();
    EXPECT_FALSE(notifier.IsInChangeBatch());
    EXPECT_EQ(log, (Log{"A:NSbg", "A:NSen"}));
}

TEST_F(QelNotifier, NestedScopesSendOneBatch)
{
    a.ListenTo(&notifier, kNotifyChangeBatchBegins);
    a.ListenTo(&notifier, kNotifyChangeBatchEnds);
    a.ListenTo(&notifier, kTarc);
    {
        qel_CChangeBatchScope outer(&notifier);
        EXPECT_TRUE(outer.BeganBatch());
        {
            qel_CChangeBatchScope inner(&notifier);
            EXPECT_FALSE(inner.BeganBatch());
            notifier.Notify(kTarc);
        }
        EXPECT_TRUE(notifier.IsInChangeBatch());
        qel_CChangeBatchScope none(nullptr);
        EXPECT_FALSE(none.BeganBatch());
    }
    EXPECT_FALSE(notifier.IsInChangeBatch());
    EXPECT_EQ(log, (Log{"A:NSbg", "A:Tarc", "A:NSen"}));
}

// Receivers of the batch codes open scopes of their own on the same notifier, and a
// receiver of 'NSen' starts the next batch at once.
TEST_F(QelNotifier, ReentrantBatches)
{
    a.ListenTo(&notifier, kNotifyChangeBatchBegins);
    b.ListenTo(&notifier, kNotifyChangeBatchEnds);
    int begins = 0;
    a.onReceive = [&](qel_CNotification&) {
        ++begins;
        qel_CChangeBatchScope inside(&notifier);
        EXPECT_FALSE(inside.BeganBatch());
        notifier.BeginChangeBatch();
    };
    bool restarted = false;
    b.onReceive = [&](qel_CNotification&) {
        EXPECT_FALSE(notifier.IsInChangeBatch());
        if (!restarted) {
            restarted = true;
            notifier.BeginChangeBatch();
        }
    };
    {
        qel_CChangeBatchScope scope(&notifier);
    }
    EXPECT_TRUE(notifier.IsInChangeBatch());
    notifier.EndChangeBatch();
    EXPECT_EQ(log, (Log{"A:NSbg", "B:NSen", "A:NSbg", "B:NSen"}));
    EXPECT_EQ(begins, 2);
}

TEST_F(QelNotifier, ScopeEndsTheBatchOnAnException)
{
    a.ListenTo(&notifier, kNotifyChangeBatchEnds);
    QEL_EXPECT_THROW_MSG(
        {
            qel_CChangeBatchScope scope(&notifier);
            throw std::runtime_error("failed");
        },
        std::runtime_error, "failed");
    EXPECT_FALSE(notifier.IsInChangeBatch());
    EXPECT_EQ(log, Log{"A:NSen"});

    // A receiver of 'NSen' that throws while another exception is under way is dropped;
    // one that throws on a normal exit reaches the caller.
    a.onReceive = [](qel_CNotification&) { throw std::logic_error("from NSen"); };
    QEL_EXPECT_THROW_MSG(
        {
            qel_CChangeBatchScope scope(&notifier);
            throw std::runtime_error("failed");
        },
        std::runtime_error, "failed");
    QEL_EXPECT_THROW_MSG({ qel_CChangeBatchScope scope(&notifier); }, std::logic_error, "from NSen");
    EXPECT_FALSE(notifier.IsInChangeBatch());

    // A receiver of 'NSbg' that throws out of the constructor: the batch is closed again.
    a.onReceive = nullptr;
    b.ListenTo(&notifier, kNotifyChangeBatchBegins);
    b.onReceive = [](qel_CNotification&) { throw std::runtime_error("from NSbg"); };
    log.clear();
    QEL_EXPECT_THROW_MSG({ qel_CChangeBatchScope scope(&notifier); }, std::runtime_error, "from NSbg");
    EXPECT_FALSE(notifier.IsInChangeBatch());
    EXPECT_EQ(log, (Log{"B:NSbg", "A:NSen"}));
}

TEST_F(QelNotifier, DestroyedNotifierDetachesEveryReceiver)
{
    auto n = std::make_unique<CNotifier>();
    qel_MNotifier* const address = n.get();
    a.ListenTo(n.get(), kNotifyNotifierDying);
    b.ListenTo(n.get(), kTarc);
    c.ListenTo(n.get(), kTarc);
    c.ListenTo(n.get(), kTarc);
    c.StopListeningFor(n.get(), kTarc);
    ASSERT_EQ(c.GetListenCount(n.get()), 1);
    a.onReceive = [&](qel_CNotification& message) {
        EXPECT_EQ(message.GetSender(), address);
        // Still allowed while it dies: another receiver leaves.
        b.StopListening(address);
    };
    n.reset();
    EXPECT_EQ(log, Log{"A:dying"});
    for (const CRecorder* r : {&a, &b, &c})
        EXPECT_EQ(r->GetListenCount(address), 0);
    // The receivers' destructors (end of the test) must not reach the dead notifier.
}

TEST_F(QelNotifier, NotifierDestroyedDuringItsOwnBroadcast)
{
    auto n = std::make_unique<CNotifier>();
    a.ListenTo(n.get(), kTarc);
    b.ListenTo(n.get(), kNotifyNotifierDying);
    c.ListenTo(n.get(), kTarc);
    a.onReceive = [&](qel_CNotification&) { n.reset(); };
    n->Notify(kTarc);
    EXPECT_EQ(log, (Log{"A:Tarc", "B:dying"}));
    EXPECT_EQ(c.GetListenCount(nullptr), 0);
}

TEST_F(QelNotifier, NotifierDestroyedInsideABatchScope)
{
    auto n = std::make_unique<CNotifier>();
    a.ListenTo(n.get(), kNotifyChangeBatchEnds);
    a.ListenTo(n.get(), kNotifyNotifierDying);
    {
        qel_CChangeBatchScope scope(n.get());
        n.reset();
        EXPECT_FALSE(scope.BeganBatch());
    }
    // And destroyed by a receiver of 'NSbg' while the scope begins the batch.
    n = std::make_unique<CNotifier>();
    b.ListenTo(n.get(), kNotifyChangeBatchBegins);
    b.onReceive = [&](qel_CNotification&) { n.reset(); };
    {
        qel_CChangeBatchScope scope(n.get());
        EXPECT_FALSE(scope.BeganBatch());
    }
    EXPECT_EQ(log, (Log{"A:dying", "B:NSbg"}));
}

namespace {

// Writes down "receiver:code" for each delivery, as the watch hears of it.
class CWatch : public qel_MDeliveryWatch {
public:
    CWatch(Log& log, const qel_MReceiver& a) : mLog(log), mA(a) {}
    void Delivering(const qel_MReceiver& receiver, const qel_CNotification& notification) override
    {
        mLog.push_back(std::string(&receiver == &mA ? "watch A" : "watch other") + ":" +
                       CodeText(notification.GetCode()));
    }

private:
    Log& mLog;
    const qel_MReceiver& mA;
};

} // namespace

TEST_F(QelNotifier, WatchHearsEachDeliveryBeforeItsReceiver)
{
    a.ListenTo(&notifier, kTarc);
    b.ListenTo(&notifier, kTarc);
    c.ListenTo(&notifier, kTarc);
    c.SetEnabled(false);
    // B broadcasts again from inside the first broadcast: the nested deliveries are heard too.
    CNotifier inner;
    a.ListenTo(&inner, kOther);
    b.onReceive = [&](qel_CNotification&) { inner.Notify(kOther); };
    CWatch watch(log, a);
    qel_MDeliveryWatch* previous = qel_MDeliveryWatch::Install(&watch);
    EXPECT_EQ(previous, nullptr);
    notifier.Notify(kTarc);
    notifier.Notify(kOther);
    EXPECT_EQ(&qel_MDeliveryWatch::Get(), &watch);
    EXPECT_EQ(qel_MDeliveryWatch::Install(previous), &watch);
    notifier.Notify(kTarc);
    // The disabled receiver is not delivered to, so not heard of; nothing after removal.
    EXPECT_EQ(log, (Log{"watch A:Tarc", "A:Tarc", "watch other:Tarc", "B:Tarc", "watch A:" + CodeText(kOther),
                        "A:" + CodeText(kOther), "A:Tarc", "B:Tarc", "A:" + CodeText(kOther)}));
}

// A receiver has one still due to hear the broadcast hear it first: that one hears it once,
// out of its turn and from the same sender, and the others keep their order. Rows: who is
// asked for, and what the broadcast delivers.
TEST_F(QelNotifier, DeliverAheadReachesAReceiverStillDueOnce)
{
    CRecorder unregistered{"U", log};
    struct SRow {
        const char* name;
        CRecorder* ahead;
        bool disabled;
        bool delivered;
        Log expected;
    };
    const SRow rows[] = {
        {"C, still due: first, once", &c, false, true, {"A:Tarc", "C:Tarc", "B:Tarc"}},
        {"A, hearing it now", &a, false, false, {"A:Tarc", "B:Tarc", "C:Tarc"}},
        {"a receiver not registered", &unregistered, false, false, {"A:Tarc", "B:Tarc", "C:Tarc"}},
        {"C disabled", &c, true, false, {"A:Tarc", "B:Tarc"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        ListenAgainInOrder();
        c.mSenders.clear();
        c.SetEnabled(!row.disabled);
        std::vector<bool> answers;
        a.onReceive = [&](qel_CNotification& n) {
            answers.push_back(notifier.DeliverAhead(n, *row.ahead));
            // A second request finds it delivered.
            answers.push_back(notifier.DeliverAhead(n, *row.ahead));
            EXPECT_EQ(n.GetSender(), &notifier);
        };
        qel_CNotification message(kTarc);
        notifier.Broadcast(message);
        a.onReceive = nullptr;
        EXPECT_EQ(log, row.expected);
        EXPECT_EQ(answers, (std::vector<bool>{row.delivered, false}));
        if (row.delivered) {
            EXPECT_EQ(c.mSenders, std::vector<qel_MNotifier*>{&notifier});
        }
        // Outside its broadcast the notification reaches no one.
        EXPECT_FALSE(notifier.DeliverAhead(message, c));
    }
}

// Asked from inside a nested broadcast, the notification of the outer one is found, and a
// notification the notifier is not broadcasting is not delivered.
TEST_F(QelNotifier, DeliverAheadFindsTheBroadcastOfTheNotification)
{
    a.ListenTo(&notifier, kTarc);
    b.ListenTo(&notifier, kOther);
    c.ListenTo(&notifier, kTarc);
    qel_CNotification outer(kTarc);
    qel_CNotification stranger(kTarc);
    bool strangerDelivered = true;
    bool outerDelivered = false;
    a.onReceive = [&](qel_CNotification&) { notifier.Notify(kOther); };
    b.onReceive = [&](qel_CNotification&) {
        strangerDelivered = notifier.DeliverAhead(stranger, c);
        outerDelivered = notifier.DeliverAhead(outer, c);
    };
    notifier.Broadcast(outer);
    EXPECT_FALSE(strangerDelivered);
    EXPECT_TRUE(outerDelivered);
    EXPECT_EQ(log, (Log{"A:Tarc", "B:Ccvl", "C:Tarc"}));
}

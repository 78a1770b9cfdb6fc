/*
 * Checks how events travel through a tree of handlers, who deletes those handlers, and how the
 * keyboard target changes hands. The log handlers of a test append to one shared vector, so
 * comparing the whole log fixes both who heard an event and in which order. A handler answers true
 * only to the event kinds in its takes list, and that answer ends the delivery.
 */
#include "qel_MEventHandler.h"

#include "EventTestSupport.h"
#include "ViewTestSupport.h"

#include "qel_CKeyForwarder.h"
#include "qel_MTargetableHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const qel_CVirtualKeyEvent kReturnDown(kEventVirtualKeyDown, KeyRecord(kKeyReturn, 13), nullptr);

} // namespace

// Sub-handlers are asked from the highest priority down, and equal priorities keep the order of
// adding: a5 and c5 both have 5, and a5 was added first. The rule repeats at each level, so deep,
// which hangs below a5, is heard before a5 itself.
TEST(QelEventHandler, OffersEventsToSubHandlersByPriorityBeforeTheHost)
{
    std::vector<std::string> log;
    CLogHandler host(log, "host");
    CLogHandler a(log, "a5", nullptr, 5);
    CLogHandler b(log, "b10", nullptr, 10);
    CLogHandler c(log, "c5", nullptr, 5);
    CLogHandler d(log, "d0", nullptr, 0);
    CLogHandler deep(log, "deep");
    for (CLogHandler* h : {&a, &b, &c, &d}) {
        host.AddHandler(h, false);
    }
    a.AddHandler(&deep, false);
    EXPECT_FALSE(DeliverVirtualKeyDown(&host, kReturnDown));
    EXPECT_EQ(log, (std::vector<std::string>{"b10 key 36", "deep key 36", "a5 key 36", "c5 key 36", "d0 key 36",
                                             "host key 36"}));
    // The first true stops everything.
    log.clear();
    // c5 now takes the key, so d0 and host, which would come after it, are missing from the log.
    c.takes = {"key"};
    EXPECT_TRUE(DeliverVirtualKeyDown(&host, kReturnDown));
    EXPECT_EQ(log, (std::vector<std::string>{"b10 key 36", "deep key 36", "a5 key 36", "c5 key 36"}));

    // A disabled handler's own operation is skipped; its sub-handlers still hear.
    log.clear();
    c.takes.clear();
    host.Disable();
    a.Disable();
    EXPECT_FALSE(DeliverVirtualKeyDown(&host, kReturnDown));
    EXPECT_EQ(log, (std::vector<std::string>{"b10 key 36", "deep key 36", "c5 key 36", "d0 key 36"}));
    // Removal looks at direct sub-handlers only: deep belongs to a5, so host answers null and a5
    // can still give it up.
    EXPECT_EQ(host.RemoveHandler(&deep), nullptr);
    EXPECT_EQ(a.RemoveHandler(&deep), &deep);
    EXPECT_EQ(deep.GetHost(), nullptr);
}

// Menu updates run opposite to keys: the host first, then down the tree. A handler that reports
// its subtree as updated keeps the handlers below it from being asked, yet the delivery as a whole
// still returns false.
TEST(QelEventHandler, HidesTheSubtreeOfAHandlerThatUpdatedTheMenus)
{
    std::vector<std::string> log;
    CLogHandler host(log, "host");
    CLogHandler sub(log, "sub");
    CLogHandler subsub(log, "subsub");
    host.AddHandler(&sub, false);
    sub.AddHandler(&subsub, false);
    EXPECT_FALSE(DeliverUpdateMenus(&host, nullptr, true));
    EXPECT_EQ(log, (std::vector<std::string>{"host menus", "sub menus", "subsub menus"}));
    log.clear();
    sub.updatesSubtree = true;
    EXPECT_FALSE(DeliverUpdateMenus(&host, nullptr, true));
    EXPECT_EQ(log, (std::vector<std::string>{"host menus", "sub menus"}));
    sub.RemoveHandler(&subsub);
    host.RemoveHandler(&sub);
}

TEST(QelEventHandler, DeletesOwnedSubHandlersAndReleasesBorrowedOnes)
{
    std::vector<std::string> log;
    CLogHandler borrowed(log, "borrowed");
    {
        CLogHandler host(log, "host");
        auto* owned = new CLogHandler(log, "owned");
        owned->logDeletion = true;
        host.AdoptHandler(owned);
        host.AddHandler(&borrowed, false);
        EXPECT_EQ(borrowed.GetHost(), &host);
        // A sub-handler deleted on its own leaves its host's list.
        auto* transient = new CLogHandler(log, "transient");
        host.AdoptHandler(transient);
        // If transient stayed in the list, the count below would be 3 and the host would later
        // delete it a second time.
        delete transient;
        EXPECT_EQ(host.CountHandlers(), 2u);
    }
    // Leaving the block destroys the host, which deletes what it adopted. Only owned has
    // logDeletion set, so transient adds no line.
    EXPECT_EQ(log, (std::vector<std::string>{"owned deleted"}));
    EXPECT_EQ(borrowed.GetHost(), nullptr);
}

TEST(QelKeyForwarder, ForwardsListedKeysOnly)
{
    std::vector<std::string> log;
    CLogHandler receiver(log, "receiver");
    receiver.takes = {"key", "keyup", "char"};
    CLogHandler target(log, "target");
    // The forwarder keeps a pointer to receiver while target owns the forwarder. As target is
    // declared after receiver, it is destroyed first and the pointer never outlives its object.
    qel_CKeyForwarder* forwarder = new qel_CKeyForwarder(&receiver);
    forwarder->AddKeyCode(kKeyReturn);
    forwarder->AddCharCode('\t');
    // Codes in this list are kept but not forwarded: Escape reaches target itself as key 53.
    forwarder->AddOtherKeyCode(kKeyEscape);
    target.AdoptHandler(forwarder);

    EXPECT_TRUE(DeliverVirtualKeyDown(&target, kReturnDown));
    EXPECT_TRUE(DeliverVirtualKeyUp(&target, qel_CVirtualKeyEvent(kEventVirtualKeyUp, KeyRecord(kKeyReturn, 13),
                                                                   nullptr)));
    EXPECT_FALSE(DeliverVirtualKeyDown(&target, qel_CVirtualKeyEvent(kEventVirtualKeyDown,
                                                                     KeyRecord(kKeyEscape, 27), nullptr)));
    // Character events are matched by character: '\t' is listed, while kKeyTab never was.
    EXPECT_TRUE(DeliverCharKey(&target, qel_CCharKeyEvent(kEventCharKey, KeyRecord(kKeyTab, '\t'), nullptr)));
    EXPECT_FALSE(DeliverCharKey(&target, qel_CCharKeyEvent(kEventCharKey, KeyRecord(0, 'x'), nullptr)));
    EXPECT_EQ(log, (std::vector<std::string>{"receiver key 36", "receiver keyup 36", "target key 53",
                                             "receiver char \t", "target char x"}));
    EXPECT_EQ(forwarder->GetOtherKeyCodes(), (std::vector<uint8_t>{kKeyEscape}));
}

TEST(QelTargetableHandler, ChangesTheTargetOnlyWhenTheHolderResigns)
{
    std::vector<std::string> log;
    // Declared before the handlers so that it outlives them, since a handler that is still the
    // target resigns when destroyed.
    CTestEventFrame owner;
    CLogHandler root(log, "root", nullptr, 0, &owner);
    CLogHandler first(log, "first", &root, 0, &owner);
    CLogHandler second(log, "second", nullptr, 0, &owner);

    // Resigning without being the target succeeds and logs nothing.
    EXPECT_TRUE(second.ResignTarget());
    EXPECT_TRUE(first.BecomeTarget(true));
    EXPECT_TRUE(first.IsTarget());
    EXPECT_TRUE(root.IsInTargetChain());
    EXPECT_FALSE(second.IsInTargetChain());

    first.canResign = false;
    // A refused change leaves no trace: first stays the target, and neither handler logs a line.
    EXPECT_FALSE(second.BecomeTarget(false));
    EXPECT_EQ(owner.GetTarget(), &first);
    first.canResign = true;
    EXPECT_TRUE(second.BecomeTarget(false));
    EXPECT_EQ(log, (std::vector<std::string>{"first became target (notify)", "first resigned",
                                             "second became target"}));

    // A click on a handler that can be the target makes it the target first.
    log.clear();
    first.takes = {"down"};
    EXPECT_TRUE(DeliverMouseDown(&first, qel_CMouseEvent(kEventMouseDown, MouseRecord(0, 0), nullptr, 1)));
    EXPECT_EQ(log, (std::vector<std::string>{"second resigned", "first became target", "first down 1"}));
    // A handler that goes away resigns (its own hooks are gone by then).
    log.clear();
    {
        CLogHandler passing(log, "passing", nullptr, 0, &owner);
        passing.BecomeTarget(false);
    }
    // The target is cleared, not handed back to first.
    EXPECT_EQ(owner.GetTarget(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first resigned", "passing became target"}));
    // Without an owner nothing can become the target.
    CLogHandler loose(log, "loose");
    EXPECT_FALSE(loose.BecomeTarget(false));
}

namespace {

class CRefusingHandler : public CLogHandler {
public:
    using CLogHandler::CLogHandler;
    bool PrepareForClick() override { return false; }
};

} // namespace

// A false answer from PrepareForClick stops the down hook, hence the empty log, but the click
// still counts as handled, so no other handler gets it.
TEST(QelTargetableHandler, ConsumesAClickThatMayNotAct)
{
    std::vector<std::string> log;
    CRefusingHandler handler(log, "refusing");
    EXPECT_TRUE(DeliverMouseDown(&handler, qel_CMouseEvent(kEventMouseDown, MouseRecord(0, 0), nullptr, 1)));
    EXPECT_TRUE(log.empty());
}

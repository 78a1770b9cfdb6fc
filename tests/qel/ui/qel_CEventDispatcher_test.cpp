#include "qel_CEventDispatcher.h"

#include "EventTestSupport.h"
#include "ViewTestSupport.h"

#include "qel_CResourceFile.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class QelEventDispatcher : public ::testing::Test {
protected:
    QelEventDispatcher()
    {
        target.SetTargetOwner(&frame);
        frame.SetTarget(&target, false);
        frame.underMouse = &clicked;
        log.clear();
    }

    bool Dispatch(uint16_t kind, const qel_SEventRecord& record)
    {
        return dispatcher.Dispatch(kind, record, &window, &frame);
    }

    CTestEventServices services;
    CTestWindow window{200, 100};
    CTestEventFrame frame;
    std::vector<std::string> log;
    CLogHandler parent{log, "parent"};
    CLogHandler target{log, "target", &parent};
    CLogHandler clicked{log, "clicked", &parent};
    qel_CEventDispatcher dispatcher;
};

struct SClick {
    uint16_t kind;
    int16_t h;
    int16_t v;
    uint32_t when;
};

} // namespace

// Click series: within the double-click interval (20 ticks here) and 4 units of the last
// mouse-up both ways, else a new series; the edges of both tests, the reference before any
// mouse-up, triple clicks and the second mouse-down kind.
TEST_F(QelEventDispatcher, CountsClicksFromThePreviousMouseUp)
{
    struct SRow {
        const char* name;
        std::vector<SClick> events;
        std::vector<std::string> expected;
    };
    const SRow rows[] = {
        {"3 units apart in time", {{4, 10, 10, 100}, {5, 10, 10, 105}, {4, 13, 7, 110}},
         {"clicked down 1", "clicked up 1", "clicked down 2"}},
        {"5 units apart", {{4, 10, 10, 100}, {5, 10, 10, 105}, {4, 15, 10, 110}},
         {"clicked down 1", "clicked up 1", "clicked down 1"}},
        {"19 ticks after the up", {{4, 10, 10, 100}, {5, 10, 10, 105}, {4, 10, 10, 124}},
         {"clicked down 1", "clicked up 1", "clicked down 2"}},
        {"20 ticks after the up", {{4, 10, 10, 100}, {5, 10, 10, 105}, {4, 10, 10, 125}},
         {"clicked down 1", "clicked up 1", "clicked down 1"}},
        {"before any up the reference is time 0 at (0, 0)", {{4, 1, 1, 5}, {4, 3, -4, 10}, {4, 5, 0, 12}},
         {"clicked down 1", "clicked down 2", "clicked down 1"}},
        {"triple click", {{4, 10, 10, 100}, {5, 10, 10, 102}, {4, 10, 10, 104}, {5, 11, 10, 106}, {4, 12, 11, 108}},
         {"clicked down 1", "clicked up 1", "clicked down 2", "clicked up 2", "clicked down 3"}},
        {"second mouse-down kind", {{6, 10, 10, 100}, {5, 10, 10, 101}, {6, 10, 10, 102}},
         {"clicked alt 1", "clicked up 1", "clicked alt 2"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CEventDispatcher fresh;
        log.clear();
        for (const SClick& click : row.events) {
            fresh.Dispatch(click.kind, MouseRecord(click.h, click.v, click.when), &window, &frame);
        }
        // The parent also hears every unhandled click; keep the clicked view's lines.
        std::vector<std::string> clicks;
        for (const std::string& line : log) {
            if (line.rfind("clicked", 0) == 0) {
                clicks.push_back(line);
            }
        }
        EXPECT_EQ(clicks, row.expected);
    }
}

TEST_F(QelEventDispatcher, StartsClicksAtTheHandlerUnderTheMouseInFrameCoordinates)
{
    window.position = qel_CPoint(100, 50);
    frame.origin = qel_CPoint(10, 20);
    clicked.takes = {"down"};
    EXPECT_TRUE(Dispatch(kEventMouseDown, MouseRecord(130, 90)));
    // Global (130, 90) is window-local (30, 40), and (20, 20) from the frame's origin.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"find 20,20"}));
    EXPECT_EQ(log, (std::vector<std::string>{"clicked down 1"}));

    // Not taken: the walk goes on to the next handler; nobody takes it: false.
    clicked.takes.clear();
    log.clear();
    EXPECT_FALSE(Dispatch(kEventMouseUp, MouseRecord(130, 90)));
    EXPECT_EQ(log, (std::vector<std::string>{"clicked up 1", "parent up 1"}));
    frame.underMouse = nullptr;
    EXPECT_FALSE(Dispatch(kEventMouseDown, MouseRecord(130, 90)));
}

TEST_F(QelEventDispatcher, RoutesKeysToTheTargetAndTypesUnhandledPlainKeys)
{
    struct SRow {
        const char* name;
        std::vector<std::string> targetTakes;
        uint16_t modifiers;
        bool handled;
        std::vector<std::string> expected;
    };
    const SRow rows[] = {
        {"taken key-down", {"key"}, 0, true, {"target key 36"}},
        {"unhandled plain key becomes a character", {"char"}, kShiftKey, true,
         {"target key 36", "parent key 36", "target char a"}},
        {"unhandled character goes along the chain", {}, 0, false,
         {"target key 36", "parent key 36", "target char a", "parent char a"}},
        {"with the command key it stays unhandled", {"char"}, kCommandKey, false, {"target key 36", "parent key 36"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        target.takes = row.targetTakes;
        EXPECT_EQ(Dispatch(kEventVirtualKeyDown, KeyRecord(kKeyReturn, 'a', row.modifiers)), row.handled);
        EXPECT_EQ(log, row.expected);
    }
    target.takes = {"keyup"};
    log.clear();
    EXPECT_TRUE(Dispatch(kEventVirtualKeyUp, KeyRecord(kKeyReturn, 'a')));
    EXPECT_EQ(log, (std::vector<std::string>{"target keyup 36"}));
    // Clicks never reach the target by being the target.
    EXPECT_EQ(frame.log, (std::vector<std::string>{}));
}

TEST_F(QelEventDispatcher, DeliversMenuCommandsWithZeroBasedItems)
{
    qel_SEventRecord record;
    record.message = 2536;
    record.whereH = 129;
    record.whereV = 3;
    parent.takes = {"cmd"};
    EXPECT_TRUE(Dispatch(kEventMenuCommand, record));
    EXPECT_EQ(log, (std::vector<std::string>{"target cmd 2536 129 2", "parent cmd 2536 129 2"}));

    // A disabled handler does not obey; its chain still does.
    log.clear();
    target.Disable();
    EXPECT_TRUE(Dispatch(kEventMenuCommand, record));
    EXPECT_EQ(log, (std::vector<std::string>{"parent cmd 2536 129 2"}));

    // An event made from its parts keeps the item until its record is dispatched.
    services.modifiers = kShiftKey;
    const qel_CMenuEvent fromParts(16, 129, 3, &window);
    EXPECT_EQ(fromParts.GetItemIndex(), 3);
    EXPECT_EQ(fromParts.GetModifiers(), kShiftKey);
    log.clear();
    EXPECT_TRUE(Dispatch(fromParts.GetKind(), fromParts.GetRecord()));
    EXPECT_EQ(log, (std::vector<std::string>{"parent cmd 16 129 2"}));
}

TEST_F(QelEventDispatcher, DeliversContextClicksAsReleasedSingleClicks)
{
    clicked.takes = {"ctx"};
    window.position = qel_CPoint(0, 0);
    frame.origin = qel_CPoint(5, 5);
    // A series in progress does not count for the context click.
    Dispatch(kEventMouseDown, MouseRecord(40, 40, 10));
    Dispatch(kEventMouseUp, MouseRecord(40, 40, 11));
    Dispatch(kEventMouseDown, MouseRecord(40, 40, 12));
    log.clear();
    frame.log.clear();
    EXPECT_TRUE(Dispatch(kEventContextClick, MouseRecord(40, 40, 13)));
    EXPECT_EQ(frame.log, (std::vector<std::string>{"find 35,35"}));
    EXPECT_EQ(log, (std::vector<std::string>{"clicked ctx 1 released"}));
}

TEST_F(QelEventDispatcher, SendsActivationAndWindowEventsToTheFrame)
{
    qel_SEventRecord record;
    record.modifiers = kActivateFlag;
    EXPECT_TRUE(Dispatch(kEventActivate, record));
    record.modifiers = 0;
    EXPECT_TRUE(Dispatch(kEventActivate, record));
    EXPECT_TRUE(Dispatch(kEventWindow1, record));
    EXPECT_TRUE(Dispatch(kEventMouseMoved, record));
    EXPECT_TRUE(Dispatch(kEventWindow3, record));
    EXPECT_EQ(frame.log, (std::vector<std::string>{"activate", "deactivate", "frame event 1", "frame event 2",
                                                   "frame event 3"}));
}

TEST_F(QelEventDispatcher, ReportsKindsWithoutARouteAsNotHandled)
{
    target.takes = {"key", "char", "cmd", "down", "menus"};
    for (const uint16_t kind : {0, 13, 15, 200}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(Dispatch(kind, KeyRecord(kKeyReturn, 'a')));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(frame.log.empty());
    EXPECT_FALSE(dispatcher.Dispatch(kEventVirtualKeyDown, KeyRecord(kKeyReturn, 'a'), &window, nullptr));
    // No menu bar anywhere: the update pass does not run.
    EXPECT_FALSE(Dispatch(kEventUpdateMenus, qel_SEventRecord()));
    EXPECT_TRUE(log.empty());
}

TEST_F(QelEventDispatcher, UpdatesMenusFromTheFarEndOfTheChain)
{
    std::vector<std::string> chainLog;
    CLogHandler root(chainLog, "root");
    CLogHandler middle(chainLog, "middle", &root);
    CLogHandler sub(chainLog, "sub");
    CLogHandler near(chainLog, "near", &middle, 0, &frame);
    near.AddHandler(&sub, false);
    frame.SetTarget(&near, false);
    chainLog.clear();
    int bar = 0;
    auto* menuBar = reinterpret_cast<qel_CMenuBar*>(&bar);
    EXPECT_FALSE(dispatcher.RouteUpdateMenus(kEventUpdateMenus, qel_SEventRecord(), &window, &frame, menuBar));
    EXPECT_EQ(chainLog, (std::vector<std::string>{"root menus", "middle menus", "near menus", "sub menus"}));

    // The dispatcher's own menu bar serves the Dispatch path.
    chainLog.clear();
    qel_CEventDispatcher withBar(menuBar);
    EXPECT_FALSE(withBar.Dispatch(kEventUpdateMenus, qel_SEventRecord(), &window, &frame));
    EXPECT_EQ(chainLog.size(), 4u);
    near.RemoveHandler(&sub);
}

// The guard: an exception from a handler is reported with the error alert and the event
// counts as not handled; the next event goes through normally.
TEST_F(QelEventDispatcher, ShowsTheErrorAlertForAnExceptionAndGoesOn)
{
    const qel_STextResourceTable texts[] = {
        {7176, "No memory.\nError Code: <1>"},
        {7177, "Failed (<1>).\nError Code: <1>"},
    };
    const qel_CResourceFile resources({}, texts);
    const qel_CResourceFile* const previous = qel_CResourceFile::Install(&resources);
    CAlertRecorder alerts;
    struct SRow {
        const char* name;
        std::function<void()> raise;
        std::string alert;
    };
    const SRow rows[] = {
        {"any exception", [] { throw std::runtime_error("boom"); }, "stop: Failed (0).\nError Code: 0"},
        {"platform error", [] { throw qel_XPlatformError(-43); }, "stop: Failed (-43).\nError Code: -43"},
        {"out of memory", [] { throw std::bad_alloc(); }, "stop: No memory.\nError Code: -108"},
        {"framework memory error", [] { throw qel_XMemoryError(); }, "stop: No memory.\nError Code: -108"},
        {"not an exception class", [] { throw 7; }, "stop: Failed (0).\nError Code: 0"},
    };
    target.takes = {"key"};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        alerts.alerts.clear();
        target.onEvent = [&row](const std::string&) { row.raise(); };
        EXPECT_FALSE(Dispatch(kEventVirtualKeyDown, KeyRecord(kKeyTab, 0)));
        EXPECT_EQ(alerts.alerts, (std::vector<std::string>{row.alert}));
        target.onEvent = nullptr;
        EXPECT_TRUE(Dispatch(kEventVirtualKeyDown, KeyRecord(kKeyTab, 0)));
        EXPECT_EQ(alerts.alerts.size(), 1u);
    }
    // Without the texts, the fallback text carries the code.
    qel_CResourceFile::Install(nullptr);
    alerts.alerts.clear();
    target.onEvent = [](const std::string&) { throw qel_XPlatformError(-192); };
    EXPECT_FALSE(Dispatch(kEventVirtualKeyDown, KeyRecord(kKeyTab, 0)));
    EXPECT_EQ(alerts.alerts, (std::vector<std::string>{"stop: An unknown error occurred!\nError Code: -192"}));
    // A route called directly has no guard.
    QEL_EXPECT_THROW_MSG(dispatcher.RouteVirtualKeyDown(kEventVirtualKeyDown, KeyRecord(kKeyTab, 0), &window, &frame),
                         qel_XPlatformError, "");
    target.onEvent = nullptr;
    qel_CResourceFile::Install(previous);
}

TEST(QelSystemEvent, ReadsKeyCodesAndRecordFields)
{
    const qel_CVirtualKeyEvent enter(kEventVirtualKeyDown, KeyRecord(0x34, 3), nullptr);
    EXPECT_EQ(enter.GetKeyCode(), kKeyEnter);
    const qel_CVirtualKeyEvent plain(kEventVirtualKeyUp, KeyRecord(0x24, 3), nullptr);
    EXPECT_EQ(plain.GetKeyCode(), 0x24);
    EXPECT_TRUE(plain.IsKeyUp());
    EXPECT_FALSE(enter.IsKeyUp());

    const qel_CKeyEvent period(kEventVirtualKeyDown, KeyRecord(47, '.', kCommandKey), nullptr);
    EXPECT_TRUE(period.IsCommandPeriod());
    EXPECT_FALSE(qel_CKeyEvent(kEventVirtualKeyDown, KeyRecord(47, '.'), nullptr).IsCommandPeriod());

    const qel_CMouseEvent down(kEventMouseDown, MouseRecord(-3, 7, 42, kShiftKey | kCommandKey), nullptr, 2);
    EXPECT_TRUE(down.IsMouseDown());
    EXPECT_TRUE(down.IsShiftKeyDown());
    EXPECT_TRUE(down.IsCommandKeyDown());
    EXPECT_EQ(down.GetWhere(), 0x0007FFFDu);
    EXPECT_EQ(down.GetWhen(), 42u);
    EXPECT_EQ(down.GetGlobalWhere().x, -3);
    // Without a window the local point is the global one.
    EXPECT_EQ(down.GetLocalWhere().y, 7);
    EXPECT_FALSE(qel_CMouseEvent(kEventMouseUp, MouseRecord(0, 0), nullptr, 1).IsMouseDown());
    EXPECT_TRUE(IsScrollKey(kKeyPageDown));
    EXPECT_FALSE(IsScrollKey(kKeyLeftArrow));
}

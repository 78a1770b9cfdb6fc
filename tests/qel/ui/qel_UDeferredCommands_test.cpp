#include "qel_UDeferredCommands.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_ExpectThrow.h"
#include "qel_UDeferredCalls.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The keyboard target of its window; logs "<name> <command>" for every command it obeys.
class CCommandView : public CPaintView {
public:
    CCommandView(qel_CSuperView* superView, std::vector<std::string>& log, std::string name)
        : CPaintView(superView, qel_CRect(0, 0, 4, 4), 0, WhiteColor), mLog(log), mName(std::move(name))
    {
        canBeTarget = true;
    }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        mLog.push_back(mName + " " + std::to_string(event.GetCommand()));
        if (event.GetCommand() == kFailing)
            throw std::runtime_error("command failed");
        return true;
    }

    static constexpr int32_t kFailing = 666;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

class CTestWindowWithTarget : public CTestWindow {
public:
    CTestWindowWithTarget(std::vector<std::string>& log, const std::string& name) : CTestWindow(8, 8)
    {
        AdoptFrameView(std::make_unique<qel_CFrameView>(this, qel_CRect(0, 0, 8, 8)));
        view = new CCommandView(GetFrameView(), log, name);
        view->BecomeTarget(false);
    }

    CCommandView* view = nullptr;
};

class CRecordingTarget : public qel_MPostedCommandTarget {
public:
    bool ObeyPostedCommand(int32_t command) override
    {
        commands.push_back(command);
        return true;
    }

    std::vector<int32_t> commands;
};

class QelDeferredCommands : public ::testing::Test {
protected:
    // Nothing left over from another test runs inside this one.
    QelDeferredCommands() { RunDeferredCallbacks(); }
    ~QelDeferredCommands() override { RunDeferredCallbacks(); }

    std::vector<std::string> log;
};

} // namespace

// Calls and commands wait for the queue to run and then run in the order they were
// posted, each after the current event, not inside it.
TEST_F(QelDeferredCommands, RunsCallsAndCommandsInPostingOrder)
{
    CTestWindowWithTarget window(log, "front");
    ASSERT_TRUE(qel_UDeferredCommands::PostDeferredCall([this] { log.push_back("call 1"); }));
    ASSERT_TRUE(qel_UDeferredCommands::PostCommand(1001));
    ASSERT_TRUE(qel_UDeferredCommands::PostCommandForWindow(window, 1002));
    ASSERT_TRUE(qel_UDeferredCommands::PostDeferredCall([this] {
        log.push_back("call 2");
        // Posted while the queue runs: waits for the next run.
        qel_UDeferredCommands::PostDeferredCall([this] { log.push_back("call 3"); });
    }));
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(RunDeferredCallbacks(), 4u);
    EXPECT_EQ(log, (std::vector<std::string>{"call 1", "front 1001", "front 1002", "call 2"}));
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log.back(), "call 3");
}

TEST_F(QelDeferredCommands, RefusesAnEmptyCall)
{
    const size_t before = CountDeferredCallbacks();
    EXPECT_FALSE(qel_UDeferredCommands::PostDeferredCall(std::function<void()>()));
    EXPECT_EQ(CountDeferredCallbacks(), before);
}

// A command for a window goes to that window even when another is in front, and is
// dropped when the window closed before the queue ran.
TEST_F(QelDeferredCommands, SendsAWindowsCommandToThatWindowWhileItLives)
{
    CTestWindowWithTarget front(log, "front");
    {
        CTestWindowWithTarget back(log, "back");
        back.front = false;
        qel_UDeferredCommands::PostCommandForWindow(back, 7);
        RunDeferredCallbacks();
        EXPECT_EQ(log, (std::vector<std::string>{"back 7"}));
        qel_UDeferredCommands::PostCommandForWindow(back, 8);
    }
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"back 7"}));
}

// Without an installed target a posted command goes to the front window, and nowhere when
// no window is in front; an installed target takes every posted command.
TEST_F(QelDeferredCommands, SendsPostedCommandsToTheInstalledTargetElseTheFrontWindow)
{
    CTestWindowWithTarget window(log, "w");
    window.front = false;
    qel_UDeferredCommands::PostCommand(1);
    RunDeferredCallbacks();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(qel_UDeferredCommands::SendCommandToFrontWindow(1));

    window.front = true;
    qel_UDeferredCommands::PostCommand(2);
    RunDeferredCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"w 2"}));

    CRecordingTarget target;
    {
        const qel_StInstalled<qel_MPostedCommandTarget> installed(&target);
        qel_UDeferredCommands::PostCommand(3);
        RunDeferredCallbacks();
    }
    EXPECT_EQ(target.commands, (std::vector<int32_t>{3}));
    EXPECT_EQ(log.size(), 1u);
}

// A command that throws is reported by the window's event guard, like any menu command,
// and the queue goes on with the next one.
TEST_F(QelDeferredCommands, ReportsAFailingCommandThroughTheEventGuard)
{
    CAlertRecorder alerts;
    CTestWindowWithTarget window(log, "w");
    qel_UDeferredCommands::PostCommand(CCommandView::kFailing);
    qel_UDeferredCommands::PostCommand(5);
    EXPECT_EQ(RunDeferredCallbacks(), 2u);
    EXPECT_EQ(log, (std::vector<std::string>{"w 666", "w 5"}));
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_NE(alerts.alerts[0].find("Error Code: 0"), std::string::npos);
}

// A call that throws passes its exception on; the calls after it stay queued.
TEST_F(QelDeferredCommands, PassesOnACallsExceptionAndKeepsTheRest)
{
    qel_UDeferredCommands::PostDeferredCall([] { throw std::runtime_error("call failed"); });
    qel_UDeferredCommands::PostDeferredCall([this] { log.push_back("after"); });
    QEL_EXPECT_THROW_MSG(RunDeferredCallbacks(), std::runtime_error, "call failed");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(RunDeferredCallbacks(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

#include "qel_UContextMenuRouting.h"

#include "EventTestSupport.h"
#include "ViewTestSupport.h"
#include "qel_CEventDispatcher.h"
#include "qel_CFrameView.h"
#include "qel_CMenuBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A frame view with an event dispatcher of its own (as component frames have), or none.
class CDispatchingFrame : public qel_CFrameView {
public:
    CDispatchingFrame(qel_CHostWindow* window, qel_CMenuBar* ownMenuBar, bool withDispatcher)
        : qel_CFrameView(window, qel_CRect(0, 0, 80, 60)), mDispatcher(ownMenuBar), mWithDispatcher(withDispatcher)
    {
    }
    qel_CEventDispatcher* GetEventDispatcher() const override
    {
        return mWithDispatcher ? const_cast<qel_CEventDispatcher*>(&mDispatcher) : nullptr;
    }

private:
    qel_CEventDispatcher mDispatcher;
    bool mWithDispatcher;
};

// A table-like view nested two levels inside a frame whose keyboard target is a handler
// chain (focus, then its next handler), as when an edit view inside the frame has the focus.
class QelContextMenuRouting : public ::testing::Test {
protected:
    void Build(qel_CMenuBar* ownMenuBar, bool withDispatcher)
    {
        auto frame = std::make_unique<CDispatchingFrame>(&window, ownMenuBar, withDispatcher);
        frameView = frame.get();
        window.AdoptFrameView(std::move(frame));
        auto* panel = new CPaintView(frameView, qel_CRect(0, 0, 80, 60), qel_FourChar("panl"), WhiteColor);
        table = new CPaintView(panel, qel_CRect(5, 5, 70, 50), qel_FourChar("tabl"), WhiteColor);
        focus = std::make_unique<CLogHandler>(log, "focus", &next, 0, frameView);
        focus->takes = {"menus"};
        frameView->SetTarget(focus.get(), false);
        log.clear();
    }
    void TearDown() override
    {
        if (frameView != nullptr)
            frameView->SetTarget(nullptr, false);
        focus.reset();
    }

    qel_CMouseEvent ContextClick() { return qel_CMouseEvent(kEventContextClick, qel_SEventRecord(), &window, 1); }

    CTestWindow window{80, 60};
    std::vector<std::string> log;
    CLogHandler next{log, "next"};
    std::unique_ptr<CLogHandler> focus;
    CDispatchingFrame* frameView = nullptr;
    CPaintView* table = nullptr;
};

TEST_F(QelContextMenuRouting, LetsTheFramesFocusChainUpdateTheMenu)
{
    qel_CMenuBar contextBar;
    Build(nullptr, true);
    qel_UContextMenuRouting::RouteContextMenuUpdate(ContextClick(), *table, &contextBar);
    // The chain is updated from its far end, the focus last, so the focus's settings win.
    EXPECT_EQ(log, (std::vector<std::string>{"next menus", "focus menus"}));
}

TEST_F(QelContextMenuRouting, FallsBackToTheDispatchersMenuBar)
{
    qel_CMenuBar ownBar;
    Build(&ownBar, true);
    qel_UContextMenuRouting::RouteContextMenuUpdate(ContextClick(), *table, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"next menus", "focus menus"}));
}

// No menu bar given and none in the dispatcher, or no frame view at all: false, and no
// handler hears anything.
TEST_F(QelContextMenuRouting, AnswersFalseWithoutAMenuBar)
{
    Build(nullptr, true);
    EXPECT_FALSE(qel_UContextMenuRouting::RouteContextMenuUpdate(ContextClick(), *table, nullptr));
    EXPECT_TRUE(log.empty());

    qel_CMenuBar contextBar;
    CPaintView loose(nullptr, qel_CRect(0, 0, 10, 10), 0, WhiteColor);
    EXPECT_FALSE(qel_UContextMenuRouting::RouteContextMenuUpdate(ContextClick(), loose, &contextBar));
    EXPECT_TRUE(log.empty());
}

// A plain frame view has no dispatcher: nothing to route through.
TEST_F(QelContextMenuRouting, AnswersFalseForAFrameWithoutADispatcher)
{
    qel_CMenuBar contextBar;
    Build(nullptr, false);
    EXPECT_FALSE(qel_UContextMenuRouting::RouteContextMenuUpdate(ContextClick(), *table, &contextBar));
    EXPECT_TRUE(log.empty());
}

} // namespace

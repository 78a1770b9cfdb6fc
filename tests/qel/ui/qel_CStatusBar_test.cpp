#include "qel_CStatusBar.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Logs the texts it shows and its own destruction.
class CLogStatusBar : public qel_CStatusBar {
public:
    explicit CLogStatusBar(std::vector<std::string>& log) : mLog(log) {}
    ~CLogStatusBar() override { mLog.push_back("deleted"); }
    void SetText(qel_CHostWindow*, const char* text) override { mLog.push_back(std::string("text '") + text + "'"); }

private:
    std::vector<std::string>& mLog;
};

// Takes the current status bar away and puts none back at the end.
class QelStatusBar : public ::testing::Test {
protected:
    ~QelStatusBar() override { qel_CStatusBar::SetGlobalStatusBar(nullptr); }
    std::vector<std::string> log;
};

} // namespace

TEST_F(QelStatusBar, OwnsTheInstalledBarAndReplacesIt)
{
    auto* first = new CLogStatusBar(log);
    qel_CStatusBar::SetGlobalStatusBar(first);
    EXPECT_EQ(qel_CStatusBar::GetGlobalStatusBar(), first);
    qel_CStatusBar::SetGlobalStatusBar(first);
    EXPECT_TRUE(log.empty()) << "installing the current bar again deletes nothing";

    first->ShowDefaultText(nullptr);
    first->SetTextString(nullptr, "Ready");
    qel_CStatusBar::SetGlobalStatusBar(new CLogStatusBar(log));
    EXPECT_EQ(log, (std::vector<std::string>{"text ''", "text 'Ready'", "deleted"}));
    qel_CStatusBar::SetGlobalStatusBar(nullptr);
    EXPECT_EQ(qel_CStatusBar::GetGlobalStatusBar(), nullptr);
    EXPECT_EQ(log.size(), 4u);
}

// The frame view shows the default text when no view under the mouse sets one.
TEST_F(QelStatusBar, FrameViewFallsBackToTheDefaultText)
{
    qel_CStatusBar::SetGlobalStatusBar(new CLogStatusBar(log));
    CTestWindow window(100, 80);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 80)));
    EXPECT_FALSE(window.GetFrameView()->UpdateStatusTextAt(qel_CPoint(10, 10)));
    EXPECT_EQ(log, (std::vector<std::string>{"text ''"}));
}

TEST_F(QelStatusBar, WindowSelectsOnlyWhenItIsNotInFront)
{
    CTestWindow window(100, 80);
    qel_CWindow framework(&window);
    EXPECT_TRUE(framework.IsFront());
    framework.Select();
    EXPECT_EQ(window.selected, 0);
    window.front = false;
    EXPECT_FALSE(framework.IsFront());
    framework.Select();
    EXPECT_EQ(window.selected, 1);
    EXPECT_TRUE(framework.IsClickThrough());
    qel_CWindow none(nullptr);
    EXPECT_FALSE(none.IsFront());
    none.Select();
}

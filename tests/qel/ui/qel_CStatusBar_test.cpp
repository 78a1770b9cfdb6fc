#include "qel_CStatusBar.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CWindow.h"
#include "qel_UServices.h"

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

// Takes the current status bar away and puts the previous one back at the end.
class QelStatusBar : public ::testing::Test {
protected:
    std::vector<std::string> log;
    qel_StInstalled<qel_CStatusBar> mNone{nullptr};
};

} // namespace

// The bar is borrowed: installing answers the one replaced and deletes nothing; without a
// bar nothing is shown.
TEST_F(QelStatusBar, BorrowsTheInstalledBarAndAnswersTheOneItReplaces)
{
    CLogStatusBar first(log);
    CLogStatusBar second(log);
    EXPECT_EQ(qel_CStatusBar::Install(&first), nullptr);
    EXPECT_EQ(&qel_CStatusBar::Get(), &first);
    EXPECT_EQ(qel_CStatusBar::Install(&first), &first);

    first.ShowDefaultText(nullptr);
    first.SetTextString(nullptr, "Ready");
    EXPECT_EQ(qel_CStatusBar::Install(&second), &first);
    EXPECT_EQ(&qel_CStatusBar::Get(), &second);
    EXPECT_EQ(qel_CStatusBar::Install(nullptr), &second);
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"text ''", "text 'Ready'"}));
}

// The frame view shows the default text when no view under the mouse sets one.
TEST_F(QelStatusBar, FrameViewFallsBackToTheDefaultText)
{
    CLogStatusBar bar(log);
    const qel_StInstalled<qel_CStatusBar> installed(&bar);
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

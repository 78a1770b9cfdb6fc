#include "qel_CAsyncProgressView.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CIdleTaskList.h"
#include "qel_UClock.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class CManualClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 10000.0;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

class QelAsyncProgressView : public ::testing::Test {
protected:
    QelAsyncProgressView()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 40, 40)));
        busy = new qel_CAsyncProgressView(window.GetFrameView(), qel_CRect(4, 4, 36, 36), WhiteColor, qel_FourChar("busy"));
        window.UpdateNow();
    }

    void Tick(double ms)
    {
        clock.now += ms;
        qel_CIdleTaskList::Instance().RunTasks();
        window.UpdateNow();
    }

    // The grey of the dot's centre pixel.
    int Grey(int32_t dot)
    {
        const qel_CPoint c = busy->LocalToWindow(busy->GetDotCentre(dot));
        return window.Port().GetPixel(int(std::floor(c.x)), int(std::floor(c.y))).red >> 8;
    }

    CManualClock clock;
    CTestWindow window{40, 40};
    qel_CAsyncProgressView* busy = nullptr;
};

} // namespace

// The dark dot moves on a place every 100 ms, the two behind it fading, and only while
// the view shows.
TEST_F(QelAsyncProgressView, SpinsWhileShown)
{
    Tick(0);
    const int32_t first = busy->GetPhase();
    EXPECT_EQ(Grey(first), 40);
    EXPECT_EQ(Grey((first + 7) % 8), 110);
    EXPECT_EQ(Grey((first + 6) % 8), 160);
    EXPECT_EQ(Grey((first + 4) % 8), 210);
    Tick(50);
    EXPECT_EQ(busy->GetPhase(), first);
    Tick(60);
    EXPECT_EQ(busy->GetPhase(), (first + 1) % 8);
    EXPECT_EQ(Grey((first + 1) % 8), 40);

    busy->SetShown(false);
    Tick(200);
    EXPECT_EQ(busy->GetPhase(), (first + 1) % 8);
}

// Deleting the view takes its task off the idle list.
TEST_F(QelAsyncProgressView, LeavesTheIdleListWhenDeleted)
{
    const size_t before = qel_CIdleTaskList::Instance().CountTasks();
    delete busy;
    EXPECT_EQ(qel_CIdleTaskList::Instance().CountTasks(), before - 1);
    Tick(200);
}

#include "qel_UMouseTracking.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_CTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sLog;

// "x y" of a point, whole numbers.
std::string At(const qel_CPoint& point)
{
    return std::to_string(static_cast<int>(point.x)) + " " + std::to_string(static_cast<int>(point.y));
}

// A view that logs "enter A 5 5", "within A 5 5" and "leave A".
class CHoverView : public qel_CSuperView {
public:
    CHoverView(qel_CSuperView* superView, const qel_CRect& frame, std::string name)
        : qel_CSuperView(superView, frame, 0), mName(std::move(name))
    {
    }
    void MouseEnter(const qel_CPoint& point, const qel_CSystemEvent&) override
    {
        sLog.push_back("enter " + mName + " " + At(point));
        if (throwOnEnter) {
            throw std::runtime_error("hover");
        }
    }
    void MouseWithin(const qel_CPoint& point, const qel_CSystemEvent&) override
    {
        sLog.push_back("within " + mName + " " + At(point));
    }
    void MouseLeave() override { sLog.push_back("leave " + mName); }
    // Follows the mouse with a plain tracker while the button is held.
    bool HandleMouseDown(const qel_CMouseEvent& event) override
    {
        qel_CTracker tracker(GetPlatformWindow(), false);
        tracker.Track(event);
        sLog.push_back("tracked");
        return true;
    }

    bool throwOnEnter = false;

private:
    std::string mName;
};

// A window that logs the same for itself; global = local + position.
class CHoverWindow : public CTestWindow {
public:
    CHoverWindow(std::string name, double x) : CTestWindow(200, 100), mName(std::move(name))
    {
        position = qel_CPoint(x, 50);
        AdoptFrameView(std::make_unique<qel_CFrameView>(this, qel_CRect(0, 0, 200, 100)));
    }
    void MouseEnter(const qel_CPoint& point, const qel_CSystemEvent&) override
    {
        sLog.push_back("enter " + mName + " " + At(point));
    }
    void MouseWithin(const qel_CPoint& point, const qel_CSystemEvent&) override
    {
        sLog.push_back("within " + mName + " " + At(point));
    }
    void MouseLeave() override { sLog.push_back("leave " + mName); }

    // A mouse-moved event at the window's local point, as the platform sends it.
    void MoveTo(double x, double y)
    {
        DispatchEvent(kEventMouseMoved, MouseRecord(static_cast<int16_t>(x + position.x),
                                                    static_cast<int16_t>(y + position.y)));
    }

private:
    std::string mName;
};

// Window W1 at x 100 holds views A (10-50) and B (60-100, holding B1 at its left half);
// window W2 at x 400 holds view C (10-50).
class QelMouseTracking : public ::testing::Test {
protected:
    QelMouseTracking()
    {
        a = new CHoverView(w1.GetFrameView(), qel_CRect(10, 10, 50, 50), "A");
        b = new CHoverView(w1.GetFrameView(), qel_CRect(60, 10, 100, 50), "B");
        b1 = new CHoverView(b, qel_CRect(0, 0, 20, 40), "B1");
        c = new CHoverView(w2.GetFrameView(), qel_CRect(10, 10, 50, 50), "C");
        sLog.clear();
    }
    ~QelMouseTracking() override
    {
        qel_UMouseTracking::LeaveAllTracking();
        sLog.clear();
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> log;
        log.swap(sLog);
        return log;
    }

    CHoverWindow w1{"W1", 100};
    CHoverWindow w2{"W2", 400};
    CHoverView* a = nullptr;
    CHoverView* b = nullptr;
    CHoverView* b1 = nullptr;
    CHoverView* c = nullptr;
};

using Log = std::vector<std::string>;

} // namespace

// A walk over both windows: each step's calls in order. Points are in window coordinates.
TEST_F(QelMouseTracking, EntersAndLeavesViewsAndWindowsAsTheMouseMoves)
{
    struct SStep {
        const char* name;
        CHoverWindow* window;
        double x;
        double y;
        Log expected;
    };
    const SStep steps[] = {
        {"into a view of the first window", &w1, 20, 20, {"enter W1 20 20", "enter A 20 20", "within W1 20 20", "within A 20 20"}},
        {"within the same view", &w1, 25, 30, {"within W1 25 30", "within A 25 30"}},
        {"to a neighbour", &w1, 90, 20, {"leave A", "enter B 90 20", "within W1 90 20", "within B 90 20"}},
        {"into a subview", &w1, 65, 20, {"leave B", "enter B1 65 20", "within W1 65 20", "within B1 65 20"}},
        {"out to the bare root", &w1, 150, 80, {"leave B1", "within W1 150 80"}},
        {"into a view of the other window", &w2, 30, 30,
         {"leave W1", "enter W2 30 30", "enter C 30 30", "within W2 30 30", "within C 30 30"}},
        {"straight back into a view of the first", &w1, 30, 30,
         {"leave C", "leave W2", "enter W1 30 30", "enter A 30 30", "within W1 30 30", "within A 30 30"}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.window->MoveTo(step.x, step.y);
        EXPECT_EQ(Take(), step.expected);
    }
    EXPECT_EQ(qel_UMouseTracking::GetCurrentWindow(), &w1);
    EXPECT_EQ(qel_UMouseTracking::GetCurrentView(), a);

    qel_UMouseTracking::LeaveAllTracking();
    EXPECT_EQ(Take(), (Log{"leave A", "leave W1"})) << "over the desktop";
    EXPECT_EQ(qel_UMouseTracking::GetCurrentWindow(), nullptr);
    qel_UMouseTracking::LeaveAllTracking();
    EXPECT_TRUE(Take().empty()) << "nothing left to leave";
}

// Hidden views are never entered; the view found is the one under the mouse now.
TEST_F(QelMouseTracking, SkipsHiddenViews)
{
    b1->SetShown(false);
    w1.MoveTo(65, 20);
    EXPECT_EQ(Take(), (Log{"enter W1 65 20", "enter B 65 20", "within W1 65 20", "within B 65 20"}));
    b->SetShown(false);
    w1.MoveTo(66, 20);
    EXPECT_EQ(Take(), (Log{"leave B", "within W1 66 20"}));
}

// A view or window that goes away while the mouse is over it is forgotten without a leave
// call, and tracking goes on.
TEST_F(QelMouseTracking, ForgetsViewsAndWindowsThatAreDestroyed)
{
    w1.MoveTo(20, 20);
    Take();
    delete a;
    EXPECT_EQ(qel_UMouseTracking::GetCurrentView(), nullptr);
    w1.MoveTo(21, 20);
    EXPECT_EQ(Take(), (Log{"within W1 21 20"}));

    auto w3 = std::make_unique<CHoverWindow>("W3", 700);
    new CHoverView(w3->GetFrameView(), qel_CRect(0, 0, 10, 10), "D");
    w3->MoveTo(5, 5);
    Take();
    w3.reset();
    EXPECT_EQ(qel_UMouseTracking::GetCurrentWindow(), nullptr);
    EXPECT_EQ(qel_UMouseTracking::GetCurrentView(), nullptr);
    EXPECT_TRUE(Take().empty());
    w2.MoveTo(30, 30);
    EXPECT_EQ(Take(), (Log{"enter W2 30 30", "enter C 30 30", "within W2 30 30", "within C 30 30"}));
}

// A handler that throws is reported by the dispatcher's guard; the view counts as entered,
// so it is left (once) when the mouse moves on.
TEST_F(QelMouseTracking, KeepsItsStateWhenAHandlerThrows)
{
    CAlertRecorder alerts;
    a->throwOnEnter = true;
    w1.MoveTo(20, 20);
    EXPECT_EQ(Take(), (Log{"enter W1 20 20", "enter A 20 20"}));
    EXPECT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(qel_UMouseTracking::GetCurrentView(), a);
    w1.MoveTo(90, 20);
    EXPECT_EQ(Take(), (Log{"leave A", "enter B 90 20", "within W1 90 20", "within B 90 20"}));
}

// While the button is held the moves belong to the tracker; where the mouse goes up (as the
// mouse source reports it) the views hear of it: over another view of the window it is
// entered, outside the window everything is left.
TEST_F(QelMouseTracking, CatchesUpWhenATrackingLoopEnds)
{
    struct SRow {
        const char* name;
        std::vector<qel_CPoint> path;
        Log expected;
    };
    const SRow rows[] = {
        {"released over a neighbour", {{30, 30}, {200, 90}, {90, 20}},
         {"leave A", "enter B 90 20", "within W1 90 20", "within B 90 20"}},
        {"released where it was pressed", {{30, 30}}, {"within W1 30 30", "within A 30 30"}},
        {"released outside the window", {{30, 30}, {250, 20}}, {"leave A", "leave W1"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        w1.MoveTo(30, 30);
        Take();
        CScriptedMouse mouse(row.path);
        w1.DispatchEvent(kEventMouseDown, MouseRecord(130, 80, 1000));
        Log expected = {"tracked"};
        expected.insert(expected.begin(), row.expected.begin(), row.expected.end());
        EXPECT_EQ(Take(), expected);
        qel_UMouseTracking::LeaveAllTracking();
    }
}

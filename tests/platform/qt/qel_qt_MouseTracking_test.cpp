// The mouse moving over, into and out of real windows, as Qt reports it.
#include "qel_UMouseTracking.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CSystemEvent.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sLog;

class CHoverView : public qel_CView {
public:
    CHoverView(qel_CSuperView* superView, const qel_CRect& frame, std::string name)
        : qel_CView(superView, frame, 0), mName(std::move(name))
    {
    }
    void MouseEnter(const qel_CPoint&, const qel_CSystemEvent&) override { sLog.push_back("enter " + mName); }
    void MouseWithin(const qel_CPoint&, const qel_CSystemEvent&) override { sLog.push_back("within " + mName); }
    void MouseLeave() override { sLog.push_back("leave " + mName); }

private:
    std::string mName;
};

class CHoverWindow : public qel_qt_CWindow {
public:
    explicit CHoverWindow(std::string name) : qel_qt_CWindow(160, 100), mName(std::move(name))
    {
        AdoptFrameView(std::make_unique<qel_CFrameView>(this, qel_CRect(0, 0, 160, 100)));
    }
    void MouseEnter(const qel_CPoint&, const qel_CSystemEvent&) override { sLog.push_back("enter " + mName); }
    void MouseWithin(const qel_CPoint&, const qel_CSystemEvent&) override { sLog.push_back("within " + mName); }
    void MouseLeave() override { sLog.push_back("leave " + mName); }

    // Qt's events at a point of the window.
    void Move(int x, int y)
    {
        const QPointF local(x, y);
        QMouseEvent move(QEvent::MouseMove, local, mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(this, &move);
    }
    void Enter(int x, int y)
    {
        const QPointF local(x, y);
        QEnterEvent enter(local, local, mapToGlobal(local));
        QApplication::sendEvent(this, &enter);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(this, &leave);
    }

private:
    std::string mName;
};

using Log = std::vector<std::string>;

// Window W1 with views A (10-50) and B (60-100); window W2, to its right, with view C.
class QelqtMouseTracking : public CDrawingTest {
protected:
    QelqtMouseTracking()
    {
        w1.move(0, 0);
        w2.move(300, 0);
        new CHoverView(w1.GetFrameView(), qel_CRect(10, 10, 50, 50), "A");
        new CHoverView(w1.GetFrameView(), qel_CRect(60, 10, 100, 50), "B");
        new CHoverView(w2.GetFrameView(), qel_CRect(10, 10, 50, 50), "C");
        w1.show();
        w2.show();
        QApplication::processEvents();
        qel_UMouseTracking::LeaveAllTracking();
        sLog.clear();
    }
    ~QelqtMouseTracking() override
    {
        qel_UMouseTracking::LeaveAllTracking();
        sLog.clear();
    }

    static Log Take()
    {
        Log log;
        log.swap(sLog);
        return log;
    }

    CHoverWindow w1{"W1"};
    CHoverWindow w2{"W2"};
};

} // namespace

// Qt may tell the old window that the mouse left before or after it tells the new one that
// it came in; the framework's calls come in the same order either way.
TEST_F(QelqtMouseTracking, MovesBetweenWindowsInEitherOrderOfQtsEvents)
{
    const Log across = {"leave A", "leave W1", "enter W2", "enter C", "within W2", "within C"};
    for (int leaveFirst = 0; leaveFirst < 2; ++leaveFirst) {
        SCOPED_TRACE(leaveFirst != 0 ? "leave, then enter" : "enter, then leave");
        w1.Enter(20, 20);
        EXPECT_EQ(Take(), (Log{"enter W1", "enter A", "within W1", "within A"}));
        w1.Move(70, 20);
        EXPECT_EQ(Take(), (Log{"leave A", "enter B", "within W1", "within B"}));
        w1.Move(20, 20);
        Take();
        if (leaveFirst != 0) {
            w1.Leave();
            EXPECT_EQ(Take(), (Log{"leave A", "leave W1"}));
            w2.Enter(20, 20);
            EXPECT_EQ(Take(), (Log{"enter W2", "enter C", "within W2", "within C"}));
        } else {
            w2.Enter(20, 20);
            EXPECT_EQ(Take(), across);
            w1.Leave();
            EXPECT_TRUE(Take().empty()) << "the late leave of the old window changes nothing";
        }
        w2.Leave();
        EXPECT_EQ(Take(), (Log{"leave C", "leave W2"})) << "out to the desktop";
    }
}

// Hiding the window the mouse is in leaves it; hiding another window does not.
TEST_F(QelqtMouseTracking, LeavesAWindowThatHides)
{
    w2.Move(20, 20);
    Take();
    w1.hide();
    EXPECT_TRUE(Take().empty());
    w2.hide();
    EXPECT_EQ(Take(), (Log{"leave C", "leave W2"}));
    EXPECT_EQ(qel_UMouseTracking::GetCurrentWindow(), nullptr);
}

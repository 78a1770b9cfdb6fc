#include "qel_UPointer.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_UClock.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CFakePointer : public qel_MPointerService {
public:
    qel_CPoint GetGlobalMouse() const override { return where; }
    qel_CHostWindow* FindWindowAt(const qel_CPoint&) const override { return window; }

    qel_CPoint where;
    qel_CHostWindow* window = nullptr;

private:
    qel_StInstalled<qel_MPointerService> mInstalled{this};
};

class CManualClock : public qel_MClock {
public:
    double GetMilliseconds() const override { return now; }
    double now = 0.0;

private:
    qel_StInstalled<qel_MClock> mInstalled{this};
};

} // namespace

// The view's frame holds the pointer with all four edges; another window on top at that
// point hides the view; a view outside any window never has the pointer.
TEST(QelPointer, TellsWhetherThePointerIsOverAView)
{
    CTestWindow window(60, 40);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 60, 40)));
    auto* view = new CPaintView(window.GetFrameView(), qel_CRect(10, 5, 30, 25), qel_FourChar("fram"), WhiteColor);
    CTestWindow other(10, 10);
    CFakePointer pointer;
    pointer.window = &window;
    struct SRow {
        const char* name;
        qel_CPoint local;
        bool inside;
    };
    // The window's canvas starts at its screen position (100, 50).
    const SRow rows[] = {
        {"inside", {20, 15}, true},       {"left edge", {10, 15}, true},   {"right edge", {30, 15}, true},
        {"bottom edge", {20, 25}, true},  {"right of it", {30.5, 15}, false}, {"above", {20, 4}, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        pointer.where = qel_CPoint(100 + row.local.x, 50 + row.local.y);
        EXPECT_EQ(qel_UPointer::IsMouseInView(*view), row.inside);
    }
    pointer.where = qel_CPoint(120, 65);
    pointer.window = &other;
    EXPECT_FALSE(qel_UPointer::IsMouseInView(*view));

    CPaintView loose(nullptr, qel_CRect(0, 0, 1000, 1000), 0, WhiteColor);
    EXPECT_FALSE(qel_UPointer::IsMouseInView(loose));
}

// An idle event has kind 0, no window, the tick count now and the pointer's place clamped
// to 16 bits.
TEST(QelPointer, IdleEventsCarryTheTimeAndThePointer)
{
    CManualClock clock;
    clock.now = 1000.0;
    CFakePointer pointer;
    pointer.where = qel_CPoint(40000, -12.4);
    const qel_CIdleEvent event;
    EXPECT_EQ(event.GetKind(), 0);
    EXPECT_EQ(event.GetWindow(), nullptr);
    EXPECT_EQ(event.GetWhen(), 60u);
    EXPECT_EQ(event.GetRecord().whereH, 32767);
    EXPECT_EQ(event.GetRecord().whereV, -12);

    // Without a pointer service the pointer is nowhere: at 0, 0, and over no view.
    const qel_StInstalled<qel_MPointerService> none(nullptr);
    const qel_CIdleEvent nowhere;
    EXPECT_EQ(nowhere.GetRecord().whereH, 0);
    EXPECT_EQ(nowhere.GetRecord().whereV, 0);
}

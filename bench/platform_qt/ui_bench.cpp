// Events and redraws of a framework window with many views: the mouse moving over it, and
// the whole window drawn again.
#include "qel_CBoundedShape.h"
#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextShape.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"
#include "qel_qt_CToolTipService.h"
#include "qel_qt_CWindow.h"
#include "qel_qt_UFonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

QApplication& Application()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_platform_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// A framed, filled box that answers the cursor and status-text questions like most views:
// not its business.
class CBoxView : public qel_CView {
public:
    CBoxView(qel_CSuperView* super, const qel_CRect& frame) : qel_CView(super, frame, qel_FourChar("box ")) {}
    void Draw(qel_CCanvas& canvas) override
    {
        qel_CViewContext context(canvas, *this);
        context.DrawRect(GetLocalBounds(), 3, BluePenColors, StandardPen);
    }
};

// 1000 x 800 with 200 views: 20 panels of 10 boxes each.
std::unique_ptr<qel_qt_CWindow> MakeWindow()
{
    Application();
    auto window = std::make_unique<qel_qt_CWindow>(1000, 800);
    window->AdoptFrameView(std::make_unique<qel_CFrameView>(window.get(), qel_CRect(0, 0, 1000, 800)));
    qel_CFrameView* root = window->GetFrameView();
    for (int panel = 0; panel < 20; ++panel) {
        const double left = (panel % 5) * 200.0;
        const double top = (panel / 5) * 200.0;
        auto* super = new qel_CSuperView(root, qel_CRect(left, top, left + 190, top + 190), qel_FourChar("panl"));
        for (int box = 0; box < 9; ++box) {
            const double x = (box % 3) * 60.0 + 5;
            const double y = (box / 3) * 60.0 + 5;
            new CBoxView(super, qel_CRect(x, y, x + 50, y + 50));
        }
    }
    window->UpdateNow();
    return window;
}

// One event: the mouse moving over the window (cursor and status text for the view under
// it, found among 200).
void BM_DispatchMouseMoved(benchmark::State& state)
{
    const auto window = MakeWindow();
    qel_SEventRecord record;
    int16_t step = 0;
    int64_t handled = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            const qel_CPoint global = window->LocalToGlobal(qel_CPoint((step * 37) % 1000, (step * 53) % 800));
            record.whereH = static_cast<int16_t>(global.x);
            record.whereV = static_cast<int16_t>(global.y);
            ++step;
            handled += window->DispatchEvent(kEventMouseMoved, record) ? 1 : 0;
        }
    }
    if (handled != state.iterations() * state.range(0)) {
        state.SkipWithError("a mouse-moved event was not handled");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchMouseMoved)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole window invalidated and drawn into its backing store.
void BM_RedrawWindow(benchmark::State& state)
{
    const auto window = MakeWindow();
    for (auto _ : state) {
        window->GetFrameView()->Invalidate();
        window->UpdateNow();
        benchmark::ClobberMemory();
    }
    if (window->GetBackingStore().pixel(207, 207) != 0xFF0000FFu) {
        state.SkipWithError("the boxes were not drawn");
    }
}
BENCHMARK(BM_RedrawWindow)->Unit(benchmark::kMillisecond);

// A view that draws a list of framework shapes, as a graph or a page of labels does.
class CShapesView : public qel_CView {
public:
    CShapesView(qel_CSuperView* super, const qel_CRect& frame) : qel_CView(super, frame, qel_FourChar("shps")) {}
    void Draw(qel_CCanvas& canvas) override
    {
        qel_CViewContext context(canvas, *this);
        for (const auto& shape : mShapes)
            shape->Draw(context);
    }
    std::vector<std::unique_ptr<qel_CShape>> mShapes;
};

// One full redraw of a window of 50 framework shapes: 25 filled and framed rectangles and
// ovals, each with a text label beside it.
void BM_RedrawWindowOfShapesWithText(benchmark::State& state)
{
    Application();
    qel_qt_UFonts::InstallBundledFonts();
    qel_qt_CWindow window(1000, 800);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 1000, 800)));
    auto* view = new CShapesView(window.GetFrameView(), qel_CRect(0, 0, 1000, 800));
    const qel_CTextStyle style("Arial", 0, 11);
    for (int i = 0; i < 25; ++i) {
        const double left = (i % 5) * 200.0 + 10;
        const double top = (i / 5) * 150.0 + 10;
        const qel_CRect box(left, top, left + 60, top + 60);
        if (i % 2 == 0)
            view->mShapes.push_back(std::make_unique<qel_CRectangleShape>(box, 3, BluePenColors, StandardPen, 0));
        else
            view->mShapes.push_back(std::make_unique<qel_COvalShape>(box, 3, BluePenColors, StandardPen, 0));
        const std::string label = "Mean = " + std::to_string(i) + ".5";
        view->mShapes.push_back(std::make_unique<qel_CTextShape>(label, qel_CPoint(left + 70, top + 30), style,
                                                                  qel_CTextAlignment(kAlignLeft, kAlignBaseline), 1,
                                                                  PlainPenColors, StandardPen));
    }
    window.UpdateNow();
    for (auto _ : state) {
        window.GetFrameView()->Invalidate();
        window.UpdateNow();
        benchmark::ClobberMemory();
    }
    if (window.GetBackingStore().pixel(40, 40) != 0xFF0000FFu) {
        state.SkipWithError("the shapes were not drawn");
    }
}
BENCHMARK(BM_RedrawWindowOfShapesWithText)->Unit(benchmark::kMillisecond);

// Finding the tool tip under the mouse, as Qt asks each time the mouse rests: state.range(0)
// panels in rows of 10, each with a tip and 9 boxes with tips of their own, so the lookup
// goes through 10 x range tips.
void BM_FindToolTipUnderMouse(benchmark::State& state)
{
    Application();
    qel_qt_CToolTipService service;
    const int64_t panels = state.range(0);
    const int rows = static_cast<int>((panels + 9) / 10);
    qel_qt_CWindow window(2000, rows * 200);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 2000, rows * 200.0)));
    for (int64_t panel = 0; panel < panels; ++panel) {
        const double left = static_cast<double>(panel % 10) * 200.0;
        const double top = static_cast<double>(panel / 10) * 200.0;
        auto* super = new qel_CSuperView(window.GetFrameView(), qel_CRect(left, top, left + 190, top + 190), 0);
        super->SetToolTip("Panel " + std::to_string(panel));
        for (int box = 0; box < 9; ++box) {
            const double x = (box % 3) * 60.0 + 5;
            const double y = (box / 3) * 60.0 + 5;
            auto* view = new qel_CView(super, qel_CRect(x, y, x + 50, y + 50), 0);
            view->SetToolTip("Box " + std::to_string(box));
        }
    }
    int64_t step = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const QPointF point(static_cast<double>((step * 37) % 2000), static_cast<double>((step * 53) % (rows * 200)));
        ++step;
        found += qel_qt_CToolTipService::FindTipText(window, point).isEmpty() ? 0 : 1;
    }
    if (found == 0) {
        state.SkipWithError("no tip was found");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindToolTipUnderMouse)->Arg(20)->Arg(200);

} // namespace

// A table of 10^6 rows by 20 columns with every seventh row hidden: hit tests and cell
// rectangles at random points, one scroll step with the visible cells redrawn (the pixels
// already drawn move, the row coming into view is drawn), a full redraw of the view for
// comparison, and a batch of 10^5 cell changes.
#include "qel_CFrameView.h"
#include "qel_CPoint.h"
#include "qel_CScroller.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CTableLayoutHelper.h"
#include "qel_CTableSelection.h"
#include "qel_CTableView.h"
#include "qel_qt_CImagePort.h"
#include "qel_qt_CWindow.h"
#include "qel_qt_UFonts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t kRows = 1000000;
constexpr int32_t kColumns = 20;

QApplication& Application()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_platform_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

std::unique_ptr<qel_CTable> MakeLargeTable()
{
    auto table = std::make_unique<qel_CTable>(std::make_unique<qel_CTableHideShowGeometry>(60, 20),
                                              std::make_unique<qel_CTableRangeSelection>(), nullptr);
    table->AppendColumns(kColumns);
    table->AppendRows(kRows);
    auto& geometry = static_cast<qel_CTableHideShowGeometry&>(*table->GetGeometry());
    table->BeginChangeBatch();
    for (int32_t row = 0; row < kRows; row += 7)
        geometry.SetRowHidden(row, true);
    for (int32_t column = 0; column < kColumns; ++column)
        geometry.SetColumnWidth(column, 40 + column * 3);
    table->EndChangeBatch();
    return table;
}

// One query: the cell at a random point and that cell's rectangle.
void BM_TableHitTestAndCellRect(benchmark::State& state)
{
    const auto table = MakeLargeTable();
    const qel_CTableGeometry& geometry = *table->GetGeometry();
    const double width = geometry.GetTotalWidth();
    const double height = geometry.GetTotalHeight();
    std::mt19937_64 random(20261219);
    std::vector<qel_CPoint> points;
    for (int i = 0; i < 4096; ++i)
        points.emplace_back(std::uniform_real_distribution<double>(0, width)(random),
                            std::uniform_real_distribution<double>(0, height)(random));
    size_t next = 0;
    double sum = 0;
    for (auto _ : state) {
        const qel_STableCell cell = geometry.CellAt(points[next++ & 4095]);
        sum += geometry.GetCellRect(cell).top;
    }
    benchmark::DoNotOptimize(sum);
    if (!table->IsValidCell(geometry.CellAt(qel_CPoint(width / 2, height / 2))))
        state.SkipWithError("the middle of the table is not a cell");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableHitTestAndCellRect)->Unit(benchmark::kNanosecond);

// The large table with grid lines in a table view filling a 1000 by 700 window, drawn
// with Qt and the bundled fonts; the port factory it installs is put back when it goes.
struct SDrawnTable {
    SDrawnTable() : previous(qel_MPortFactory::Install(&factory))
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 1000, 700)));
        view = new qel_CTableView(window.GetFrameView(), qel_CRect(0, 0, 1000, 700), qel_FourChar("tabl"));
        layout.SetGridLines(true, true);
        view->SetTable(table.get());
        view->SetLayout(&layout, false);
    }
    ~SDrawnTable()
    {
        window.GetFrameView()->DeleteAllSubviews();
        qel_MPortFactory::Install(previous);
    }

    bool fonts = (Application(), qel_qt_UFonts::InstallBundledFonts(), true);
    qel_qt_CPortFactory factory;
    qel_MPortFactory* previous;
    std::unique_ptr<qel_CTable> table = MakeLargeTable();
    qel_qt_CWindow window{1000, 700};
    qel_CStdLayoutHelper layout{table.get()};
    qel_CTableView* view = nullptr;
};

// One line step down and the redraw of the cells it shows.
void BM_TableScrollStepWithRedraw(benchmark::State& state)
{
    SDrawnTable drawn;
    qel_CScroller scroller(std::make_unique<qel_CTableScrollInfo>(kScrollHorizontal),
                           std::make_unique<qel_CTableScrollInfo>(kScrollVertical));
    scroller.AttachView(drawn.view, 3);
    const double middle = drawn.table->GetGeometry()->GetTotalHeight() / 2;
    scroller.ScrollTo(qel_CPoint(0, middle));
    drawn.window.UpdateNow();
    for (auto _ : state) {
        const double step = scroller.GetLineStep(kScrollVertical, kScrollForward);
        scroller.ScrollBy(qel_CPoint(0, step));
        drawn.window.UpdateNow();
    }
    if (scroller.GetPosition(kScrollVertical) <= middle)
        state.SkipWithError("the table did not scroll");
}
BENCHMARK(BM_TableScrollStepWithRedraw)->Unit(benchmark::kMillisecond);

// The whole view drawn again, as a scroll step drew it before it moved the pixels already
// drawn: the cost the step now avoids, with the cell texts shaped once.
void BM_TableFullRedraw(benchmark::State& state)
{
    SDrawnTable drawn;
    drawn.window.UpdateNow();
    for (auto _ : state) {
        drawn.view->Invalidate();
        drawn.window.UpdateNow();
    }
    if (!drawn.window.GetUpdateRegion().IsEmpty())
        state.SkipWithError("the view was not drawn");
}
BENCHMARK(BM_TableFullRedraw)->Unit(benchmark::kMillisecond);

// 10^5 cell changes inside one change batch: the view invalidates once, at its end.
void BM_TableBatchOfCellChanges(benchmark::State& state)
{
    Application();
    const auto table = MakeLargeTable();
    qel_qt_CWindow window(1000, 700);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 1000, 700)));
    auto* view = new qel_CTableView(window.GetFrameView(), qel_CRect(0, 0, 1000, 700), qel_FourChar("tabl"));
    qel_CStdLayoutHelper layout(table.get());
    view->SetTable(table.get());
    view->SetLayout(&layout, false);
    int64_t extra = 0;
    for (auto _ : state) {
        const int32_t before = view->GetInvalidationCount();
        table->BeginChangeBatch();
        for (int32_t i = 0; i < state.range(0); ++i)
            table->NotifyCellChange(kTableCellsChanged, {i % kColumns, (i * 7919) % kRows});
        table->EndChangeBatch();
        extra += view->GetInvalidationCount() - before - 1;
    }
    if (extra != 0)
        state.SkipWithError("a batch invalidated more than once");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    window.GetFrameView()->DeleteAllSubviews();
}
BENCHMARK(BM_TableBatchOfCellChanges)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// Benchmark of the menu-update pass that runs before a menu of a document window opens,
// over a page of 100 components (collections and text boxes, one of them active), headless.
// The figure is the time of one pass, under 5 ms.
#include "BenchApplication.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_qt_CMenuBar.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"

#include <QApplication>
#include <QMenuBar>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {
void BM_UpdateDocumentMenusOver100Components(benchmark::State& state)
{
    PrepareBenchApplication("quarlo-menu-bench");
    CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
    if (!app.InitInstance({}))
        throw std::runtime_error("start-up failed");
    CVelmoraDoc& document = *app.GetDocuments()[0];
    auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    for (int i = 0; i < 100; ++i)
        content.CreateComponent(qel_FourChar(i % 2 == 0 ? "DCol" : "text"), 20 + 80.0 * (i % 10), 20 + 70.0 * (i / 10));
    if (content.CountComponents() != 100)
        throw std::runtime_error("made " + std::to_string(content.CountComponents()) + " components, not 100");
    bdl_COverlapFrameContainer& page = content.GetPage();
    page.SetTarget(page.GetFirstFrame());
    QApplication::processEvents();
    CQuarloPageWindow& window = document.GetFrame()->GetView().GetPage();
    for (auto _ : state)
        window.UpdateMenuBar(&app.GetMenuBar());
    for (CVelmoraDoc* open : app.GetDocuments())
        open->GetDocument().SetChanged(false);
}
} // namespace

BENCHMARK(BM_UpdateDocumentMenusOver100Components)->Unit(benchmark::kMillisecond);

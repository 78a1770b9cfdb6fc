// Benchmark of printing a document's page to PDF: a page of 16 printer pages (4 by 4 pages
// of letter paper with half-inch margins) at 600 dots per inch, headless. The figure that
// matters is the time of one whole print, under 2 s.
#include "BenchApplication.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CPagePrinter.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {
void BM_PrintSixteenPagesToPdfAt600Dpi(benchmark::State& state)
{
    const std::filesystem::path folder = PrepareBenchApplication("quarlo-print-bench");
    CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
    if (!app.InitInstance({}))
        throw std::runtime_error("start-up failed");
    CVelmoraDoc& document = *app.GetDocuments()[0];
    auto& content = dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    // 7.5 by 10 inches printable: 720 by 960 units a page. Collections over the page and a
    // text box whose far corner lies in the fourth page along each axis.
    for (int i = 0; i < 4; ++i)
        content.CreateComponent(qel_FourChar("DCol"), 20 + 700.0 * i, 20 + 900.0 * i);
    content.CreateComponent(qel_FourChar("text"), 2600, 3700);
    QApplication::processEvents();
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5),
                             QPageLayout::Inch);
    const QString pdf = QString::fromStdString((folder / "sixteen.pdf").string());
    CQuarloPageWindow& page = document.GetFrame()->GetView().GetPage();
    int32_t pages = 0;
    for (auto _ : state) {
        CPagePrinter printer(page);
        pages = printer.PrintToPdf(pdf, layout, 600);
    }
    if (pages != 16)
        throw std::runtime_error("printed " + std::to_string(pages) + " pages, not 16");
    for (CVelmoraDoc* open : app.GetDocuments())
        open->GetDocument().SetChanged(false);
}
} // namespace

BENCHMARK(BM_PrintSixteenPagesToPdfAt600Dpi)->Unit(benchmark::kMillisecond);

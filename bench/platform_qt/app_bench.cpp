// Benchmark of the program's start-up: from the application object's construction to the
// first shown main window with its untitled document (headless, offscreen platform).
// The first start in the process is the one users meet (the units file and the fonts load
// once), so it runs one iteration. The same start with a document opened on it, to its
// first painted window: the document QUARLO_BENCH_PAGE_DOCUMENT names (bench/peers/compare.py
// has bench_modules_import write it; its peer is a whole R process that reads the same
// numbers with readRDS). Run as a fresh process with QUARLO_BENCH_SPAWNED_NS set to the
// monotonic clock's nanoseconds just before the spawn (compare.py does), it also reports
// from_spawn_ms: from the spawn to the painted window, the process's start and its Qt
// application included, which the timing itself leaves out.
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {
void StartQt()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "quarlo-startup-bench";
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    static int argc = 1;
    static char name[] = "bench_platform_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() != nullptr
                                           ? static_cast<QApplication*>(QApplication::instance())
                                           : new QApplication(argc, argv);
    (void)application;
}

void BM_StartUpToFirstWindow(benchmark::State& state)
{
    StartQt();
    for (auto _ : state) {
        CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
        if (!app.InitInstance({}))
            throw std::runtime_error("start-up failed");
        QApplication::processEvents();
        if (!app.GetMainFrame().isVisible())
            throw std::runtime_error("no main window");
    }
}

BENCHMARK(BM_StartUpToFirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// From the application object's construction to the document's window painted once (its
// pixels grabbed): what a user waits for who opens the document from the file manager.
void BM_OpenPageDocumentToWindow(benchmark::State& state)
{
    const char* path = std::getenv("QUARLO_BENCH_PAGE_DOCUMENT");
    if (path == nullptr || !std::filesystem::is_regular_file(path)) {
        state.SkipWithError("QUARLO_BENCH_PAGE_DOCUMENT names no document");
        return;
    }
    StartQt();
    for (auto _ : state) {
        CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
        if (!app.InitInstance({}))
            throw std::runtime_error("start-up failed");
        CVelmoraDoc* document = app.OpenDocument(QString::fromLocal8Bit(path));
        if (document == nullptr || document->GetFrame() == nullptr)
            throw std::runtime_error("the document did not open");
        QApplication::processEvents();
        const QImage painted = app.GetMainFrame().grab().toImage();
        if (painted.isNull())
            throw std::runtime_error("nothing was painted");
        if (const char* spawned = std::getenv("QUARLO_BENCH_SPAWNED_NS"); spawned != nullptr) {
            // steady_clock is the monotonic clock, which every process of the machine shares.
            const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
            state.counters["from_spawn_ms"] = static_cast<double>(now - std::strtoll(spawned, nullptr, 10)) / 1e6;
        }
    }
}
} // namespace

BENCHMARK(BM_OpenPageDocumentToWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

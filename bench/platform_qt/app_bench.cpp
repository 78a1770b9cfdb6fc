// Benchmark of the program's start-up: from the application object's construction to the
// first shown main window with its untitled document (headless, offscreen platform).
// The first start in the process is the one users meet (the units file and the fonts load
// once), so it runs one iteration.
#include "CMainFrame.h"
#include "CVelmoraApp.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {
void BM_StartUpToFirstWindow(benchmark::State& state)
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
    for (auto _ : state) {
        CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
        if (!app.InitInstance({}))
            throw std::runtime_error("start-up failed");
        QApplication::processEvents();
        if (!app.GetMainFrame().isVisible())
            throw std::runtime_error("no main window");
    }
}
} // namespace

BENCHMARK(BM_StartUpToFirstWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

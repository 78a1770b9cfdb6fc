// page_commands_soak: the long run of the random page-command driver, for scripts/fuzz.
//   page_commands_soak <seconds> [<heap ceiling in MB>]
// Starts the program headless with the source tree's data and fresh preferences, makes a
// page of every kind of component from Plant Heights by the page's commands (saved in the
// preferences folder), then, until the time is up, opens the sample documents and that
// page in turn, makes a run of random page commands on each (a new seed per run; every
// kind of step, the case steps and the mixed steps in turn), undoes them one by one,
// comparing the bytes after each step's undo with those right before its command, redoes
// them one by one, comparing after each redo, and closes the document. The live heap is
// measured after each run; its growth from the end of the first run to the largest seen
// after it must stay under the ceiling (default 16 MB). A difference fails the run and
// ends the soak, shown with the steps that led there (QUARLO_SOAK_STRICT=0 only reports
// it and goes on); an alert (but for a typed value's refusal, which is counted), a menu or
// dialog that nothing of a step answered (the driver closes it and names the step) or a
// heap over the ceiling fails it (exit 1), a sanitizer's
// report (memory leaked at exit among them) ends it with the sanitizer's exit code (23 as
// scripts/fuzz runs it). The last lines give the runs, the steps compared and those
// undone and redone exactly.
#include "CPageCommandDriver.h"

#include "CChildFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "qel_CFileSpec.h"
#include "qel_UAlerts.h"
#include "vl_CDocument.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUARLO_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARLO_SANITIZER_HEAP 1
#endif
#endif
#ifdef QUARLO_SANITIZER_HEAP
// The sanitizer runtime's count of the bytes allocated and not yet freed (declared here:
// GCC does not ship the interface header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <malloc.h>
#include <unistd.h>

namespace {

// Counts the alerts, apart from the program's refusal of a typed value ("The value ... does
// not fit the attribute ... and was not stored.", which a value with a unit typed into a
// column of another unit meets, and which changes nothing): any other alert fails the run.
struct CAlertCounter : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override
    {
        const std::string said(text);
        const std::string ending = "and was not stored.";
        if (said.starts_with("The value \"") && said.ends_with(ending)) {
            std::cout << "page_commands_soak: a typed value refused: " << said << '\n';
            ++refused;
            return;
        }
        std::cerr << "page_commands_soak: alert: " << said << '\n';
        ++count;
    }
    int count = 0;
    int refused = 0;
};

// The bytes the program holds on its heap now (the sanitizer's count under a sanitizer,
// whose quarantine would hide what the program frees).
double LiveHeapMB()
{
#ifdef QUARLO_SANITIZER_HEAP
    const size_t bytes = __sanitizer_get_current_allocated_bytes();
    if (bytes > 0)
        return static_cast<double>(bytes) / (1024.0 * 1024.0);
#endif
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The process's resident size, which a sanitizer's quarantine of freed blocks swells.
double ResidentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: page_commands_soak <seconds> [<heap ceiling in MB>]\n";
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    // A run's document, closed, gives back what it took: growth from run to run is what
    // stays behind, which measured under 10 KB a run over 70 runs. The ceiling leaves room
    // for what fills once and stays (fonts, icons, the first windows' caches).
    const double ceiling = argc > 2 ? std::atof(argv[2]) : 16.0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CQuarloApplication application(argc, argv);
    QTemporaryDir preferences;
    if (!preferences.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", preferences.path().toLocal8Bit());
    CAlertCounter alerts;
    const std::filesystem::path samples = std::filesystem::path(QUARLO_RESOURCE_DIR) / "Sample Documents";
    const std::filesystem::path everyKind = std::filesystem::path(preferences.path().toStdString()) / "Every Kind.qro";
    const std::vector<std::filesystem::path> documents = {samples / "Plant Heights.qro", samples / "Town Weather.qro",
                                                          samples / "Reaction Times.qro", everyKind};
    // The runs take every kind of step, the case steps and the mixed steps (the steps of
    // the shipped samples with new and deleted cases) in turn, four runs (one of each
    // document) at a time; QUARLO_SOAK_STEPS=every, case or mixed makes every run take
    // that set.
    struct SStepSet {
        const char* name;
        std::vector<CPageCommandDriver::EStep> steps;
    };
    std::vector<SStepSet> stepSets = {{"every", CPageCommandDriver::AllSteps()},
                                      {"case", CPageCommandDriver::CaseSteps()},
                                      {"mixed", CPageCommandDriver::MixedSteps()}};
    if (const QByteArray only = qgetenv("QUARLO_SOAK_STEPS"); !only.isEmpty()) {
        const auto named = std::find_if(stepSets.begin(), stepSets.end(),
                                        [&only](const SStepSet& set) { return only == set.name; });
        if (named == stepSets.end()) {
            std::cerr << "page_commands_soak: no set of steps named " << only.toStdString() << '\n';
            return 2;
        }
        stepSets = {*named};
    }
    // A difference fails the soak unless QUARLO_SOAK_STRICT=0 (a long run by hand that
    // counts how many runs differ); a sanitizer's abort, an alert or the heap past its
    // ceiling always fail.
    const bool strict = qgetenv("QUARLO_SOAK_STRICT") != "0";
    // The runs take seeds 7000, 7001, ... (QUARLO_SOAK_FIRST_SEED sets the first, for a
    // run that goes on where another stopped); a seed always meets the same sample and,
    // under the same choice of sets, the same set of steps.
    const int firstSeed = qEnvironmentVariableIsSet("QUARLO_SOAK_FIRST_SEED")
                              ? std::max(7000, qEnvironmentVariableIntValue("QUARLO_SOAK_FIRST_SEED"))
                              : 7000;
    int failures = 0;
    int differences = 0;
    int runs = 0;
    long compared = 0;
    long exact = 0;
    double firstHeap = 0;
    double largestHeap = 0;
    {
        CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
        if (!app.InitInstance({}))
            return 1;
        qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&alerts);
        {
            CVelmoraDoc* plants = app.OpenDocument(QString::fromStdString(documents[0].string()));
            QApplication::processEvents();
            if (plants == nullptr) {
                std::cerr << "page_commands_soak: Plant Heights did not open\n";
                return 1;
            }
            CPageCommandDriver builder(app, *plants, 1);
            if (!builder.MakeEveryKind()) {
                std::cerr << "page_commands_soak: the page of every kind of component could not be made:\n";
                for (const std::string& line : builder.GetLog())
                    std::cerr << "  " << line << '\n';
                return 1;
            }
            plants->GetDocument().SaveAs(qel_CFileSpec(everyKind));
            plants->GetFrame()->close();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const auto start = std::chrono::steady_clock::now();
        const auto elapsed = [&start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        while (elapsed() < seconds && failures == 0 && (!strict || differences == 0)) {
            const int k = firstSeed - 7000 + runs;
            const std::filesystem::path& file = documents[static_cast<size_t>(k) % documents.size()];
            const std::string sample = file.stem().string();
            CVelmoraDoc* document = app.OpenDocument(QString::fromStdString(file.string()));
            QApplication::processEvents();
            if (document == nullptr) {
                std::cerr << "page_commands_soak: " << sample << " did not open\n";
                return 1;
            }
            const auto seed = static_cast<uint32_t>(7000 + k);
            CPageCommandDriver driver(app, *document, seed);
            const int alertsBefore = alerts.count;
            const SStepSet& steps = stepSets[static_cast<size_t>(k) / documents.size() % stepSets.size()];
            const std::string difference = driver.MakeUndoAndRedo(30, steps.steps);
            compared += driver.GetComparedSteps();
            exact += driver.GetExactSteps();
            // An alert fails the run: the steps that led to it are shown. A menu or dialog
            // that nothing answered was closed and fails it too, with the step named.
            if (!driver.GetUnasked().empty()) {
                std::cerr << "page_commands_soak: " << sample << " seed " << seed << ": "
                          << driver.GetUnasked().front() << '\n';
                ++failures;
            }
            if (alerts.count > alertsBefore) {
                std::cerr << "page_commands_soak: " << sample << " seed " << seed << ": an alert among the steps\n";
                for (const std::string& line : driver.GetLog())
                    std::cerr << "  " << line << '\n';
            }
            if (!difference.empty()) {
                std::cerr << "page_commands_soak: " << sample << " seed " << seed << " (" << steps.name
                          << " steps): " << difference << '\n';
                ++differences;
            }
            document->GetDocument().SetChanged(false);
            document->GetFrame()->close();
            QApplication::processEvents();
            // What the close left to be deleted later goes now, as the event loop would
            // delete it (processEvents alone, outside the loop, never does).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ++runs;
            const double heap = LiveHeapMB();
            std::cout << "page_commands_soak: run " << runs << " (" << sample << ", seed " << seed << ", "
                      << steps.name << " steps): " << driver.GetExactSteps() << " of " << driver.GetComparedSteps()
                      << " steps exact, live heap " << heap << " MB, resident " << ResidentMB() << " MB\n";
            if (runs == 1)
                firstHeap = heap;
            largestHeap = std::max(largestHeap, heap);
        }
        qel_MAlertPresenter::Install(previous);
        app.CloseAllDocuments();
    }
    const double growth = largestHeap - firstHeap;
    std::cout << "page_commands_soak: " << runs << " runs, live heap " << firstHeap << " MB after the first, at most "
              << largestHeap << " MB after it (growth " << growth << " MB, ceiling " << ceiling << " MB)\n";
    if (growth > ceiling) {
        std::cerr << "page_commands_soak: the live heap grew past the ceiling\n";
        ++failures;
    }
    if (alerts.count > 0)
        ++failures;
    std::cout << "page_commands_soak: " << alerts.refused << " typed values refused\n";
    std::cout << "page_commands_soak: " << differences << " of " << runs << " runs not undone or redone exactly; "
              << exact << " of " << compared << " steps undone and redone exactly\n";
    if (strict && differences > 0)
        ++failures;
    std::cout << "page_commands_soak: " << (failures == 0 ? "passed" : "failed") << '\n';
    return failures == 0 ? 0 : 1;
}

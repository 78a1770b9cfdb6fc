// The case text road at scale: importing text of 10^6 rows by 5 columns (about 45 MB) from
// a file into a new collection (read, parsed, and the cases put into the collection by the
// undoable import command), tab-separated and comma-separated with quoted names, and of
// 10^4 and 10^5 rows; the same files dropped on a document's page (a new collection with
// its box); opening the document that the comma-separated drop makes, as a user makes one;
// and the parse alone into import results; copying 10^5 cases as text, and exporting 10^6
// cases to a file. The imports' CPU column is the process's, every thread's.
// Targets: the import at or under the time data.table's fread takes on one thread on the
// same file, one core each (taskset: the import then runs on one thread), its processor
// time on several threads at most 1.3 times fread's on as many, tab at or under comma; the
// drop within 10% of the import and under 1 s, with peak memory under 2 times the file;
// the document open at or under R's readRDS of the same numbers (bench/peers/compare.py
// sets them side by side, on files it writes once for both sides: QUARLO_BENCH_TAB_FILE
// and QUARLO_BENCH_CSV_FILE name them, for the 10^6 rows; without them the benchmark
// writes its own); the copy under 0.5 s; the export under 3 s. And a web page's table of
// 10^5 rows by 10 columns (about 21 MB) imported from its file: at or under
// pandas.read_html (lxml) on the same file, peak memory under 4 times the file.
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CFileSpec.h"
#include "qel_CIcon.h"
#include "qel_CIndexSet.h"
#include "qel_CUndoHistory.h"
#include "qel_UClassRegistry.h"
#include "qel_UServices.h"
#include "quarlo_Resources.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionTextImports.h"
#include "vl_CContainerContent.h"
#include "vl_CDataElement.h"
#include "vl_CDocument.h"
#include "vl_CImportResults.h"
#include "vl_CPasteTextOnPageHandler.h"
#include "vl_UCaseClipboard.h"
#include "vl_UCaseTextImport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTableClasses.h"
#include "vl_UTextImporterRegistration.h"

#include "bench_MeasuringPort.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

void Register()
{
    static const bool done = [] {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
        return true;
    }();
    (void)done;
}

// The row counts of the file imports and drops: 10^6, and 10^4 to 10^7 when
// QUARLO_BENCH_SCALING is set (bench/peers/compare.py's scaling rows, each run on a file of
// that many rows). The imports run on threads: their time is the wall's, their CPU time the
// whole process's.
void FileRows(benchmark::internal::Benchmark* benchmark)
{
    if (std::getenv("QUARLO_BENCH_SCALING") != nullptr) {
        for (const int64_t rows : {10'000, 100'000, 1'000'000, 10'000'000})
            benchmark->Arg(rows);
    } else {
        benchmark->Arg(1'000'000);
    }
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();
}


// A header and rows of five columns: an integer, two reals, a short text, a real;
// separated by tabs, or by commas with the text quoted, as spreadsheets write it.
std::string CaseText(int64_t rows, bool comma)
{
    std::string text = comma ? "id,x,y,name,z\n" : "id\tx\ty\tname\tz\n";
    text.reserve(static_cast<size_t>(rows) * 52);
    const char* format = comma ? "%lld,%.6f,%.4f,\"name%05lld\",%.3f\n" : "%lld\t%.6f\t%.4f\tname%05lld\t%.3f\n";
    char line[128];
    for (int64_t i = 0; i < rows; ++i) {
        const int n = std::snprintf(line, sizeof line, format, static_cast<long long>(i),
                                    1000.0 + static_cast<double>(i % 977) / 7, static_cast<double>(i % 313) * 0.25,
                                    static_cast<long long>(i % 100000), static_cast<double>(i % 10007) / 3);
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

std::string TabText(int64_t rows)
{
    return CaseText(rows, false);
}

// The process's resident size now and its peak since the last reset, in bytes, from
// /proc/self/status (VmRSS, VmHWM); the reset (writing 5 to /proc/self/clear_refs) lowers
// the peak to what is resident now. Without /proc, the peak of the process's whole life
// (getrusage) and no resident size.
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::strtod(line.c_str() + length, nullptr) * 1024;
    return -1;
}

double PeakResidentBytes()
{
    const double peak = StatusBytes("VmHWM:");
    if (peak >= 0)
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

double ResidentBytes()
{
    return std::max(0.0, StatusBytes("VmRSS:"));
}

// The resident peak of the iterations, and its growth over what was resident when each
// began, as counters in MB and over the size of the file.
class CPeak {
public:
    // Untimed: what is free goes back to the system first, so that the start is low.
    void Start()
    {
        malloc_trim(0);
        ResetPeakResident();
        mStart = ResidentBytes();
    }
    void Stop()
    {
        const double peak = PeakResidentBytes();
        mPeak = std::max(mPeak, peak);
        mGrowth = std::max(mGrowth, peak - mStart);
    }
    void Report(benchmark::State& state, double fileBytes) const
    {
        state.counters["file_MB"] = fileBytes / 1e6;
        state.counters["peak_RSS_MB"] = mPeak / 1e6;
        state.counters["peak_growth_MB"] = mGrowth / 1e6;
        state.counters["growth_over_file"] = mGrowth / fileBytes;
    }

private:
    double mStart = 0;
    double mPeak = 0;
    double mGrowth = 0;
};

void FillCollection(vl_CCollection& collection, int64_t rows)
{
    vl_CImportResults results;
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), TabText(rows), results);
    std::unique_ptr<vl_CCaseDataNode> cases = results.TakeCases();
    collection.AdoptCases(cases, 0);
}

void BM_ImportTabText(benchmark::State& state)
{
    Register();
    const int64_t rows = state.range(0);
    const std::string text = TabText(rows);
    const char* path = std::getenv("QUARLO_BENCH_TEXT_OUT");
    if (path != nullptr)
        std::ofstream(path, std::ios::binary) << text;
    CPeak peak;
    for (auto _ : state) {
        state.PauseTiming();
        peak.Start();
        state.ResumeTiming();
        vl_CImportResults results;
        vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, results);
        if (!results.HasData() || results.GetCases()->GetCaseCount() != rows)
            state.SkipWithError("the text did not import as expected");
        benchmark::DoNotOptimize(results.GetCases());
        state.PauseTiming();
        peak.Stop();
        state.ResumeTiming();
    }
    // The benchmark's own copy of the text, which the parse reads, is resident before the
    // parse begins: the growth is what the parse adds.
    peak.Report(state, static_cast<double>(text.size()));
}
BENCHMARK(BM_ImportTabText)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

// Art for every icon the collection box asks for: a grey square at any size.
class CGreyIcons : public qel_MIconSource {
    class CGrey : public qel_MPlatformIcon {
    public:
        std::vector<uint32_t> Render(int32_t width, int32_t height) const override
        {
            return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF808080u);
        }
    };

public:
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t) override { return std::make_shared<CGrey>(); }
};

class COwner : public qel_MCommandOwner {
public:
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CUndoHistory history;
};

// The rows of the files the environment names without a row count.
constexpr int64_t kNamedFileRows = 1000000;

// The text file the import benchmarks read: the one the environment names (kept), for
// kNamedFileRows rows QUARLO_BENCH_CSV_FILE (QUARLO_BENCH_TAB_FILE) or for any count
// QUARLO_BENCH_CSV_FILE_<rows> (QUARLO_BENCH_TAB_FILE_<rows>), else one written for the
// run and removed after it.
class CTextFile {
public:
    CTextFile(int64_t rows, bool comma)
    {
        const std::string variable = comma ? "QUARLO_BENCH_CSV_FILE" : "QUARLO_BENCH_TAB_FILE";
        const char* given = std::getenv((variable + "_" + std::to_string(rows)).c_str());
        if (given == nullptr && rows == kNamedFileRows)
            given = std::getenv(variable.c_str());
        if (given != nullptr && std::filesystem::is_regular_file(given)) {
            mPath = given;
            return;
        }
        mPath = std::filesystem::temp_directory_path() /
                ("quarlo_import_bench_" + std::to_string(::getpid()) + (comma ? ".csv" : ".txt"));
        mOwned = true;
        std::ofstream(mPath, std::ios::binary) << CaseText(rows, comma);
    }
    CTextFile(const std::string& text, const char* extension)
        : mPath(std::filesystem::temp_directory_path() /
                ("quarlo_import_bench_" + std::to_string(::getpid()) + extension)),
          mOwned(true)
    {
        std::ofstream(mPath, std::ios::binary) << text;
    }
    ~CTextFile()
    {
        if (mOwned)
            std::filesystem::remove(mPath);
    }
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;
    std::string Path() const { return mPath.string(); }
    double Bytes() const { return static_cast<double>(std::filesystem::file_size(mPath)); }

private:
    std::filesystem::path mPath;
    bool mOwned = false;
};

// Runs the import once per iteration between a fresh start (made untimed) and a check of
// what it made (untimed too), with the resident peak from the import's start to its end
// and its growth over the start.
template <class Setup, class Import, class Check>
void MeasureImport(benchmark::State& state, const CTextFile& file, Setup setup, Import import, Check check)
{
    CPeak peak;
    for (auto _ : state) {
        state.PauseTiming();
        auto made = setup();
        peak.Start();
        state.ResumeTiming();
        // A file the import refuses (one past the largest it reads) ends the benchmark with
        // the import's message.
        bool imported = false;
        try {
            imported = import(*made);
        } catch (const std::exception& refused) {
            state.SkipWithError(refused.what());
            break;
        }
        state.PauseTiming();
        peak.Stop();
        if (!imported || !check(*made))
            state.SkipWithError("the file did not import as expected");
        made.reset();
        state.ResumeTiming();
    }
    peak.Report(state, file.Bytes());
}

// The whole import into a new collection: the file read, parsed (its bytes let go once
// parsed) and its cases put into the collection by the undoable import command, as a
// file dropped on a collection's box is imported. The peak's growth over what was
// resident at the import's start, over the size of the file, is the memory target.
void MeasureFileImportIntoCollection(benchmark::State& state, const CTextFile& file, int64_t rows,
                                     const char* lastAttribute)
{
    struct SMade {
        COwner owner;
        vl_CCollection collection;
    };
    vl_CCollectionTextImports imports;
    MeasureImport(
        state, file, [] { return std::make_unique<SMade>(); },
        [&](SMade& made) { return imports.ImportTextFile(made.collection, &made.owner, file.Path()); },
        [&](SMade& made) {
            vl_CAttributeReference last;
            return made.collection.GetCaseCount() == rows && made.collection.FindAttribute(lastAttribute, last, false) &&
                   made.owner.history.CanUndo();
        });
}

void ImportFile(benchmark::State& state, bool comma)
{
    Register();
    const int64_t rows = state.range(0);
    MeasureFileImportIntoCollection(state, CTextFile(rows, comma), rows, "z");
}

void BM_ImportTabTextFile(benchmark::State& state)
{
    ImportFile(state, false);
}
BENCHMARK(BM_ImportTabTextFile)->Apply(FileRows);

void BM_ImportCsvTextFile(benchmark::State& state)
{
    ImportFile(state, true);
}
BENCHMARK(BM_ImportCsvTextFile)->Apply(FileRows);

// A web page's table of rows by 10 columns, pretty-printed (a cell a line), with a row of
// header cells: numbers of several kinds and two columns of words. bench/peers/peers.py
// writes the same bytes for pandas.read_html.
std::string HtmlTableText(int64_t rows)
{
    std::string text = "<html><body>\n<table>\n  <tr>\n";
    for (const char* name : {"id", "x", "y", "name", "z", "w", "k", "group", "u", "v"})
        text += std::string("    <th>") + name + "</th>\n";
    text += "  </tr>\n";
    text.reserve(static_cast<size_t>(rows) * 215);
    char row[512];
    for (int64_t i = 0; i < rows; ++i) {
        const int n = std::snprintf(
            row, sizeof row,
            "  <tr>\n    <td>%lld</td>\n    <td>%.6f</td>\n    <td>%.4f</td>\n    <td>name%05lld</td>\n"
            "    <td>%.3f</td>\n    <td>%.1f</td>\n    <td>%lld</td>\n    <td>g%lld</td>\n    <td>%.2f</td>\n"
            "    <td>%lld</td>\n  </tr>\n",
            static_cast<long long>(i), 1000.0 + static_cast<double>(i % 977) / 7, static_cast<double>(i % 313) * 0.25,
            static_cast<long long>(i % 100000), static_cast<double>(i % 10007) / 3,
            static_cast<double>((i * 7919) % 10007) / 10, static_cast<long long>(i % 1000),
            static_cast<long long>(i % 20), static_cast<double>(i % 541) * 1.5, static_cast<long long>(i % 97 - 48));
        text.append(row, static_cast<size_t>(n));
    }
    text += "</table>\n</body></html>\n";
    return text;
}

// The whole import of the page's file into a new collection, as for the tab file.
void BM_ImportHtmlTableFile(benchmark::State& state)
{
    Register();
    const int64_t rows = state.range(0);
    MeasureFileImportIntoCollection(state, CTextFile(HtmlTableText(rows), ".html"), rows, "v");
}
BENCHMARK(BM_ImportHtmlTableFile)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();


// What a page needs of the program: its classes, the box's texts and art, and surfaces.
class CPageServices {
public:
    CPageServices()
    {
        Register();
        static const bool pageClasses = [] {
            quarlo_RegisterResources();
            bdl_RegisterContainerClasses();
            vl_RegisterTableClasses();
            vl_RegisterCollectionLayer();
            return true;
        }();
        (void)pageClasses;
    }

private:
    bench_CMeasuringPortFactory mPorts;
    qel_StInstalled<qel_MPortFactory> mInstalledPorts{&mPorts};
    CGreyIcons mIcons;
    qel_StInstalled<qel_MIconSource> mInstalledIcons{&mIcons};
};

// The collection of the page's first collection box, or null.
const vl_CCollection* FindCollection(bdl_MDocument& document)
{
    for (bdl_CComponent* c = document.GetFirstComponent(); c != nullptr; c = document.GetNextComponent(c))
        if (auto* component = dynamic_cast<vl_CCollectionComponent*>(c))
            return &component->GetCollectionContent()->GetCollection();
    return nullptr;
}

bool DropOnPage(vl_CContainerContent& content, const CTextFile& file)
{
    bdl_MDocument& document = content.GetComponents();
    return vl_UPageTextImport::ImportTextFile(&document, &document, &content.GetPage(), file.Path(),
                                              qel_CPoint(0, 0));
}

// The same file dropped on a document's page: a new collection with its box on the page.
void DropFile(benchmark::State& state, bool comma)
{
    const CPageServices services;
    const int64_t rows = state.range(0);
    const CTextFile file(rows, comma);
    MeasureImport(
        state, file, [] { return std::make_unique<vl_CContainerContent>(); },
        [&](vl_CContainerContent& content) { return DropOnPage(content, file); },
        [&](vl_CContainerContent& content) {
            bdl_MDocument& document = content.GetComponents();
            const vl_CCollection* collection = FindCollection(document);
            const bool made = collection != nullptr && collection->GetCaseCount() == rows &&
                              document.GetUndoHistory().CanUndo();
            document.GetUndoHistory().Clear();
            return made;
        });
}

void BM_ImportTabTextFileOntoPage(benchmark::State& state)
{
    DropFile(state, false);
}
BENCHMARK(BM_ImportTabTextFileOntoPage)->Apply(FileRows);

void BM_ImportCsvTextFileOntoPage(benchmark::State& state)
{
    DropFile(state, true);
}
BENCHMARK(BM_ImportCsvTextFileOntoPage)->Apply(FileRows);

// The imports and drops at 10^4 and 10^5 rows as well, as many iterations as the library
// takes for a steady figure; the scaling rows hold these sizes once each instead.
const bool kSmallFileRows = [] {
    if (std::getenv("QUARLO_BENCH_SCALING") != nullptr)
        return false;
    const std::pair<const char*, void (*)(benchmark::State&)> families[] = {
        {"BM_ImportTabTextFile", BM_ImportTabTextFile},
        {"BM_ImportCsvTextFile", BM_ImportCsvTextFile},
        {"BM_ImportTabTextFileOntoPage", BM_ImportTabTextFileOntoPage},
        {"BM_ImportCsvTextFileOntoPage", BM_ImportCsvTextFileOntoPage},
    };
    for (const auto& [name, function] : families) {
        benchmark::RegisterBenchmark(name, function)
            ->Arg(10'000)
            ->Arg(100'000)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    }
    return true;
}();

// Opening the document a user makes by dropping the comma-separated file on a new page and
// saving it: the collection with its box and the cases' appearances. The document is
// written once (untimed), where QUARLO_BENCH_PAGE_DOCUMENT says when it is set (and kept
// there for the window benchmark of the platform layer), else beside the text and
// removed. file_MB is the document's size.
void BM_OpenImportedPageDocument(benchmark::State& state)
{
    const CPageServices services;
    const int64_t rows = state.range(0);
    const CTextFile file(rows, true);
    vl_CDocument::SetContentFactory([] { return std::make_unique<vl_CContainerContent>(); });
    const char* kept = std::getenv("QUARLO_BENCH_PAGE_DOCUMENT");
    const std::filesystem::path path =
        kept != nullptr ? std::filesystem::path(kept)
                        : std::filesystem::temp_directory_path() /
                              ("quarlo_import_bench_" + std::to_string(::getpid()) + ".qro");
    {
        vl_CDocument writer;
        if (!DropOnPage(static_cast<vl_CContainerContent&>(writer.GetContent()), file)) {
            state.SkipWithError("the file did not drop on the page");
            return;
        }
        writer.SaveAs(qel_CFileSpec(path));
    }
    for (auto _ : state) {
        vl_CDocument document;
        const vl_CDocument::SOpenResult result = document.Open(qel_CFileSpec(path));
        const vl_CCollection* collection =
            FindCollection(static_cast<vl_CContainerContent&>(document.GetContent()).GetComponents());
        if (!result.opened || collection == nullptr || collection->GetCaseCount() != rows)
            state.SkipWithError("the document did not open as it was saved");
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    vl_CDocument::SetContentFactory(nullptr);
    if (kept == nullptr)
        std::filesystem::remove(path);
}
BENCHMARK(BM_OpenImportedPageDocument)->Arg(1000000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_CopyCasesAsText(benchmark::State& state)
{
    Register();
    vl_CCollection collection;
    FillCollection(collection, state.range(0));
    qel_CIndexSet all;
    all.AddRange(0, collection.GetCaseCount() - 1);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = vl_UCaseClipboard::MakeCaseText(collection, all);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    if (bytes == 0)
        state.SkipWithError("nothing was copied");
}
BENCHMARK(BM_CopyCasesAsText)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExportCases(benchmark::State& state)
{
    Register();
    vl_CCollection collection;
    FillCollection(collection, state.range(0));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "quarlo_export_bench.txt";
    for (auto _ : state) {
        vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
        writer.ExportToFile(collection, qel_CFileSpec(path));
    }
    if (std::filesystem::file_size(path) < static_cast<uintmax_t>(state.range(0)))
        state.SkipWithError("the export is too short");
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportCases)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

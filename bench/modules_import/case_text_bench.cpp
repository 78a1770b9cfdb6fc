// The case text road at scale: importing tab-separated text of 10^6 rows by 5 columns
// (about 50 MB) into import results, copying 10^5 cases as text, and exporting 10^6 cases
// to a file. Targets: the import at or under the time pandas.read_csv takes on the same
// file (bench/modules_import/read_csv_reference.py writes it and times pandas), with
// peak memory under 3 times the file; the copy under 0.5 s; the export under 3 s.
#include "qel_CFileSpec.h"
#include "qel_CIndexSet.h"
#include "qel_UClassRegistry.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CImportResults.h"
#include "vl_UCaseClipboard.h"
#include "vl_UCaseTextImport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

// A header and rows of five columns: an integer, two reals, a short text, a real.
std::string TabText(int64_t rows)
{
    std::string text = "id\tx\ty\tname\tz\n";
    text.reserve(static_cast<size_t>(rows) * 50);
    char line[128];
    for (int64_t i = 0; i < rows; ++i) {
        const int n = std::snprintf(line, sizeof line, "%lld\t%.6f\t%.4f\tname%05lld\t%.3f\n",
                                    static_cast<long long>(i), 1000.0 + static_cast<double>(i % 977) / 7,
                                    static_cast<double>(i % 313) * 0.25, static_cast<long long>(i % 100000),
                                    static_cast<double>(i % 10007) / 3);
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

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
    for (auto _ : state) {
        vl_CImportResults results;
        vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), text, results);
        if (!results.HasData() || results.GetCases()->GetCaseCount() != rows)
            state.SkipWithError("the text did not import as expected");
        benchmark::DoNotOptimize(results.GetCases());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
}
BENCHMARK(BM_ImportTabText)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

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

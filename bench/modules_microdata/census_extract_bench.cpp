// Reading a census microdata extract of 10^6 records by 20 variables (about 60 MB of fixed
// columns): the data file and its dictionary read from their files into import results,
// three variables labelled and a six-column income with the missing-value code. Then the
// value labels of a dictionary of 10^4 and 10^5 labels, and Remove Unused Categories over
// sets that large, which must grow linearly.
// Target: at or under pandas.read_fwf on the same files doing the same work (its columns
// from the dictionary's data list, the labels mapped in, 999999 missing), which
// read_fwf_reference.py does. QUARLO_BENCH_CENSUS_DICTIONARY and QUARLO_BENCH_CENSUS_DATA
// name the files; when they are set and absent the benchmark writes them there (untimed)
// and keeps them, so that both sides of a comparison read the same bytes; unset, it
// writes its own beside the temporary folder and removes them.
#include "md_CCensusImporter.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationCommands.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UEngineRegistration.h"
#include "vl_StringListsTestSupport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct SField {
    const char* name;
    int width;
    int64_t range; // values drawn from [0, range)
};

// The extract's variables in column order; 69 characters a line.
constexpr SField kFields[] = {
    {"YEAR", 4, 1}, {"SERIAL", 8, 100000000}, {"PERNUM", 2, 12}, {"AGE", 3, 100}, {"SEX", 1, 3},
    {"RACE", 1, 9}, {"MARST", 1, 7}, {"EDUC", 2, 12}, {"EMPSTAT", 1, 4}, {"OCC", 4, 10000},
    {"IND", 4, 10000}, {"INCTOT", 7, 9999999}, {"INCWAGE", 6, 999999}, {"FTOTINC", 7, 9999999},
    {"STATEFIP", 2, 57}, {"COUNTY", 3, 1000}, {"HHWT", 5, 100000}, {"PERWT", 5, 100000},
    {"RELATE", 2, 13}, {"NCHILD", 1, 10},
};

std::string DictionaryText()
{
    std::string text = "data list file = extract.dat\n";
    int column = 1;
    for (const SField& field : kFields) {
        text += "  " + std::string(field.name) + " " + std::to_string(column) + "-" +
                std::to_string(column + field.width - 1) + "\n";
        column += field.width;
    }
    text += ".\nvariable AGE \"Age\"\nvariable INCWAGE \"Wage and salary income\"\n"
            "value labels SEX\n1 \"Male\"\n2 \"Female\"\n.\n"
            "value labels MARST\n1 \"Married, spouse present\"\n2 \"Married, spouse absent\"\n3 \"Separated\"\n"
            "4 \"Divorced\"\n5 \"Widowed\"\n6 \"Never married\"\n.\n"
            "value labels EMPSTAT\n0 \"N/A\"\n1 \"Employed\"\n2 \"Unemployed\"\n3 \"Not in labor force\"\n.\n";
    return text;
}

constexpr int64_t kRows = 1000000;

std::string DataText()
{
    const int64_t rows = kRows;
    std::string text;
    text.reserve(static_cast<size_t>(rows) * 75);
    uint64_t seed = 12345;
    char cell[32];
    for (int64_t i = 0; i < rows; ++i) {
        for (const SField& field : kFields) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            int64_t value = static_cast<int64_t>((seed >> 33) % static_cast<uint64_t>(field.range));
            if (field.range == 1)
                value = 2010;
            // One wage in twenty is the missing-value code.
            if (field.width == 6 && (seed >> 20) % 20 == 0)
                value = 999999;
            std::snprintf(cell, sizeof cell, "%0*lld", field.width, static_cast<long long>(value));
            text += cell;
        }
        text += '\n';
    }
    return text;
}

// A file the benchmark reads: the one named by the variable (written there when absent),
// else its own temporary one. The text is made only when the file is written, so that a
// run over files already written times the read alone, also from outside the process.
class CExtractFile {
public:
    CExtractFile(const char* variable, const char* suffix, std::string (*text)())
    {
        const char* given = std::getenv(variable);
        if (given != nullptr) {
            mPath = given;
        } else {
            mPath = std::filesystem::temp_directory_path() /
                    ("quarlo_census_bench_" + std::to_string(::getpid()) + suffix);
            mOwned = true;
        }
        if (!std::filesystem::is_regular_file(mPath))
            std::ofstream(mPath, std::ios::binary) << text();
    }
    ~CExtractFile()
    {
        if (mOwned)
            std::filesystem::remove(mPath);
    }
    CExtractFile(const CExtractFile&) = delete;
    CExtractFile& operator=(const CExtractFile&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
    bool mOwned = false;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ReadCensusExtract(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    // The category sets are named from the program's texts.
    const vl_CStringListsScope strings{{1090}};
    const int64_t rows = state.range(0);
    const CExtractFile dictionary("QUARLO_BENCH_CENSUS_DICTIONARY", ".cmd", DictionaryText);
    const CExtractFile data("QUARLO_BENCH_CENSUS_DATA", ".dat", DataText);
    for (auto _ : state) {
        md_CCensusImporter importer;
        const std::string commands = ReadFile(dictionary.Path());
        vl_CImportTokenizer commandTokens(commands, true, vl_CImportTokenizer::SInPlace{});
        importer.ReadDictionary(commandTokens);
        const std::string lines = ReadFile(data.Path());
        vl_CImportTokenizer dataTokens(lines, true, vl_CImportTokenizer::SInPlace{});
        vl_CImportResults results;
        importer.ImportData(dataTokens, results);
        state.PauseTiming();
        if (!results.HasData() || results.GetCases()->GetCaseCount() != rows ||
            results.GetCategorizationMap().size() != 3)
            state.SkipWithError("the extract was not read whole");
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(data.Path())) / 1e6;
}
BENCHMARK(BM_ReadCensusExtract)->Arg(kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

// A dictionary whose one variable has n value labels, and 1000 data lines: the time grows
// with n, not with n squared (each tenfold step of the labels about tenfold, not a
// hundredfold; the memory the labels take adds some).
void BM_ReadValueLabels(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const vl_CStringListsScope strings{{1090}};
    const int64_t labels = state.range(0);
    std::string dictionary = "data list file = x\n  CODE 1-6\n.\nvalue labels CODE\n";
    for (int64_t i = 0; i < labels; ++i)
        dictionary += "  " + std::to_string(i) + " \"Label number " + std::to_string(i) + "\"\n";
    dictionary += ".\n";
    std::string data;
    for (int64_t i = 0; i < 1000; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "%06lld\n", static_cast<long long>((i * 7919) % labels));
        data += line;
    }
    for (auto _ : state) {
        md_CCensusImporter importer;
        vl_CImportTokenizer commandTokens(dictionary, true, vl_CImportTokenizer::SInPlace{});
        importer.ReadDictionary(commandTokens);
        vl_CImportTokenizer dataTokens(data, true, vl_CImportTokenizer::SInPlace{});
        vl_CImportResults results;
        importer.ImportData(dataTokens, results);
        state.PauseTiming();
        const vl_CCategorization* set = results.GetCategorizations() != nullptr
                                            ? results.GetCategorizations()->FindByName(qel_CString("CODE_Set"))
                                            : nullptr;
        if (set == nullptr || set->GetCategoryCount() != labels || results.GetCases()->GetCaseCount() != 1000)
            state.SkipWithError("the labels were not read whole");
        state.ResumeTiming();
    }
    state.SetComplexityN(labels);
}
BENCHMARK(BM_ReadValueLabels)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

// Remove Unused Categories, as an extract's import runs it, over a set of n categories and
// 1000 cases: each case's category is looked up, not searched for among all n.
void BM_PruneManyCategories(benchmark::State& state)
{
    vl_RegisterEngineClasses();
    const int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        vl_CCollection collection;
        vl_CAttributeReference ref;
        collection.AddAttribute(ref, qel_CString("CODE"), 0);
        std::vector<qel_CString> names;
        for (int64_t i = 0; i < count; ++i)
            names.emplace_back("Label number " + std::to_string(i));
        collection.GetCategorizations().NewCategorization(qel_CString("CODE_Set"))->RestoreCategories(names);
        vl_CCategoryReference category;
        category.SetByName(&collection.GetCategorizations(), qel_CString("CODE_Set"));
        collection.AssignCategorization(ref, category);
        collection.InsertCases(0, 1000, 0);
        for (int32_t i = 0; i < 1000; ++i) {
            vl_CDataElement value;
            value.SetString(names[static_cast<size_t>((i * 7919) % count)]);
            collection.SetValue(i, ref, value);
        }
        vl_CPruneCategoriesCmd prune(nullptr, collection);
        state.ResumeTiming();
        prune.DoIt();
        state.PauseTiming();
        if (collection.GetCategorizations().FindByName(qel_CString("CODE_Set"))->GetCategoryCount() != 1000)
            state.SkipWithError("the used categories were not kept");
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_PruneManyCategories)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

// Columns: appending values to each column kind, and a full scan of a numeric column
// through its iterator against a plain loop over a std::vector<double>.
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CNumericCaseData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Appends n values one case at a time, as an import does: a case, then its value.
template <class C>
void AppendValues(benchmark::State& state, bool asStrings)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        C column;
        for (int32_t i = 0; i < n; ++i) {
            column.InsertCases(i, 1);
            if (asStrings)
                column.SetString(i, "value");
            else
                column.SetReal(i, i % 1000);
        }
        if (column.GetCaseCount() != n)
            throw std::logic_error("wrong case count");
        benchmark::DoNotOptimize(column);
    }
    state.counters["bytes_per_value"] = static_cast<double>(C().GetBytesPerCase());
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_AppendToIntColumn(benchmark::State& state) { AppendValues<vl_CIntCaseData>(state, false); }
void BM_AppendToShortColumn(benchmark::State& state) { AppendValues<vl_CShortCaseData>(state, false); }
void BM_AppendToDoubleColumn(benchmark::State& state) { AppendValues<vl_CRealCaseData>(state, false); }
void BM_AppendToFloatColumn(benchmark::State& state) { AppendValues<vl_CFloatCaseData>(state, false); }
void BM_AppendToGenericColumn(benchmark::State& state) { AppendValues<vl_CGenericCaseData>(state, false); }
void BM_AppendToStringColumn(benchmark::State& state) { AppendValues<vl_CStringCaseData>(state, true); }

std::unique_ptr<vl_CRealCaseData> MakeDoubles(int32_t n)
{
    auto column = std::make_unique<vl_CRealCaseData>();
    column->InsertCases(0, n);
    for (int32_t i = 0; i < n; ++i)
        column->SetReal(i, 0.5 * (i % 100));
    return column;
}

constexpr double ExpectedSum(int64_t n)
{
    double sum = 0;
    for (int64_t i = 0; i < n; ++i)
        sum += 0.5 * static_cast<double>(i % 100);
    return sum;
}

void CheckSum(double sum, int64_t n)
{
    if (sum != ExpectedSum(n))
        throw std::logic_error("wrong sum");
}

// The reference: a plain loop over a vector of the same numbers.
void BM_ScanPlainVector(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<double> values(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        values[static_cast<size_t>(i)] = 0.5 * (i % 100);
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (const double v : values)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    CheckSum(sum, n);
    state.SetItemsProcessed(state.iterations() * n);
}

// A full scan of a double column through an iterator that newIterator makes, skipping
// missing values as engines do.
template <class TNewIterator>
void ScanDoubles(benchmark::State& state, TNewIterator newIterator)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const auto column = MakeDoubles(n);
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        const auto iterator = newIterator(*column);
        for (iterator->First(); !iterator->IsDone(); iterator->Next()) {
            const double x = iterator->GetReal();
            if (!std::isnan(x))
                sum += x;
        }
        benchmark::DoNotOptimize(sum);
    }
    CheckSum(sum, n);
    state.counters["bytes_per_value"] = static_cast<double>(column->GetBytesPerCase());
    state.SetItemsProcessed(state.iterations() * n);
}

// The way engines read any column: through the iterator's virtual operations.
void BM_ScanDoubleColumnIterator(benchmark::State& state)
{
    ScanDoubles(state, [](const vl_CRealCaseData& column) { return column.NewCaseIterator(); });
}

// The same scan through the column's typed iterator, whose calls inline.
void BM_ScanDoubleColumnTypedIterator(benchmark::State& state)
{
    ScanDoubles(state, [](const vl_CRealCaseData& column) { return column.NewNumericIterator(); });
}

} // namespace

BENCHMARK(BM_AppendToIntColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToShortColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToDoubleColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToFloatColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToGenericColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToStringColumn)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanPlainVector)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanDoubleColumnIterator)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanDoubleColumnTypedIterator)->Arg(1000000)->Unit(benchmark::kMicrosecond);

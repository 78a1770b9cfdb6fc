// Sorting texts in the user's collation (the platform's collator, a German locale here):
// 10^5 case values of a text attribute by vl_CCollectionOrder, which makes each text's sort
// key once, beside the same sort comparing the texts themselves, as every comparison once
// did. Both sorts start from the same fresh random order each iteration.
#include "qel_UServices.h"
#include "qel_qt_CLocaleService.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// The node the order's entries name: a stand-in the order never reads through.
char gNode;
vl_CCaseDataNode* const kNode = reinterpret_cast<vl_CCaseDataNode*>(&gNode);

std::vector<std::string> Words(int64_t n)
{
    // Names of a few syllables, capitalised or not, some with an umlaut.
    static const char* const kSyllables[] = {"an", "Be", "ko", "\xC3\xBC" "r", "ma", "Sch", "ei", "to", "l\xC3\xA4", "ne"};
    std::mt19937 random(53);
    std::vector<std::string> words(static_cast<size_t>(n));
    for (std::string& word : words)
        for (int k = 0, parts = 2 + static_cast<int>(random() % 3); k < parts; ++k)
            word += kSyllables[random() % 10];
    return words;
}

void BM_SortTextsByCollationKeys(benchmark::State& state)
{
    const qel_qt_CLocaleService service(QLocale(QLocale::German, QLocale::Germany));
    qel_StInstalled<qel_MLocaleService> installed(&service);
    const std::vector<std::string> words = Words(state.range(0));
    std::vector<int32_t> shuffled(words.size());
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        std::iota(shuffled.begin(), shuffled.end(), 0);
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        vl_CCollectionOrder order;
        order.AppendRun(kNode, 0, static_cast<int32_t>(words.size()));
        state.ResumeTiming();
        order.SortByValues(
            [&](const vl_CCollectionOrder::SEntry& entry, vl_CDataElement& value) {
                value.SetString(words[static_cast<size_t>(shuffled[static_cast<size_t>(entry.index)])]);
            },
            true, nullptr);
        benchmark::DoNotOptimize(order.GetCount());
    }
}
BENCHMARK(BM_SortTextsByCollationKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SortTextsByComparison(benchmark::State& state)
{
    const qel_qt_CLocaleService service(QLocale(QLocale::German, QLocale::Germany));
    const std::vector<std::string> words = Words(state.range(0));
    std::vector<int32_t> sorted(words.size());
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        std::iota(sorted.begin(), sorted.end(), 0);
        std::shuffle(sorted.begin(), sorted.end(), random);
        state.ResumeTiming();
        std::stable_sort(sorted.begin(), sorted.end(), [&](int32_t a, int32_t b) {
            return service.Compare(words[static_cast<size_t>(a)], words[static_cast<size_t>(b)], false) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortTextsByComparison)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

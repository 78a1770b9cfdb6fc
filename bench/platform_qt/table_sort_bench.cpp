// The case table's sort command by a text attribute as a user meets it: 10^6 cases of ten
// attributes, sorted by the one that holds one of 500 words, in the collation of the
// platform's locale service (an American English locale here), which the program installs
// at start-up. The peer figure "table sort by text" is this one.
#include "qel_UServices.h"
#include "qel_qt_CLocaleService.h"

#include "bench_UCaseTableSort.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SortByTextAttribute(benchmark::State& state)
{
    const qel_qt_CLocaleService service(QLocale(QLocale::English, QLocale::UnitedStates));
    qel_StInstalled<qel_MLocaleService> installed(&service);
    bench_UCaseTableSort::SortBy(state, "t");
}
BENCHMARK(BM_SortByTextAttribute)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

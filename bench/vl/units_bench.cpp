// Unit conversion: 10^6 values converted one call each, as a column changes its unit. The
// figure to watch is items_per_second, which should stay above 20 million.
#include "vl_CUnitRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct SBenchUnits {
    vl_CUnitRegistry::StOwnedRegistry owned;
    vl_CUnitRegistry reg = owned.Get();
    uint16_t m = reg.AddUnit(vl_SUnitRecord{"si:length:m", "m", "", "", 0, 1, 0, 1});
    uint16_t km = reg.AddUnit(vl_SUnitRecord{"si:length:km", "km", "", "", m, 1000, 0, 1});
    uint16_t ft = reg.AddUnit(vl_SUnitRecord{"us:length:ft", "ft", "", "", m, 0.3048, 0, 1});
    uint16_t mi = reg.AddUnit(vl_SUnitRecord{"us:length:mi", "mi", "", "", ft, 5280, 0, 1});
    uint16_t kelvin = reg.AddUnit(vl_SUnitRecord{"si:temperature:K", "K", "", "", 0, 1, 0, 1});
    uint16_t degC = reg.AddUnit(vl_SUnitRecord{"si:temperature:degC", "°C", "", "", kelvin, 1, 273.15, 1});
    uint16_t degF = reg.AddUnit(vl_SUnitRecord{"us:temperature:degF", "°F", "", "", degC, 5.0 / 9, -160.0 / 9, 1});
};

void Convert(benchmark::State& state, uint16_t SBenchUnits::*from, uint16_t SBenchUnits::*to, double check)
{
    SBenchUnits u;
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> in(n);
    for (size_t i = 0; i < n; ++i)
        in[i] = static_cast<double>(i % 1000);
    std::vector<double> out(n);
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i)
            out[i] = u.reg.ConvertValue(u.*from, u.*to, in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // 1 in the first unit, in the second.
    if (std::fabs(out[1] - check) > 1e-9 * std::fabs(check))
        std::abort();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// Miles to kilometers: up two steps, down one.
void BM_ConvertMilesToKilometers(benchmark::State& state) { Convert(state, &SBenchUnits::mi, &SBenchUnits::km, 1.609344); }
// Fahrenheit to kelvin: two steps with offsets.
void BM_ConvertFahrenheitToKelvin(benchmark::State& state)
{
    Convert(state, &SBenchUnits::degF, &SBenchUnits::kelvin, 255.92777777777778);
}

} // namespace

BENCHMARK(BM_ConvertMilesToKilometers)->Arg(1000000);
BENCHMARK(BM_ConvertFahrenheitToKelvin)->Arg(1000000);

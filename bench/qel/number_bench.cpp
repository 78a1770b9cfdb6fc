// Number text: formatting and reading 10^6 numbers with the framework's conversions, beside
// std::to_chars and std::from_chars on the same values. The figure to watch is the ratio
// of each framework benchmark to its standard counterpart (it should stay below 3).
#include "qel_UNumberText.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kCount = 1000000;

// Values as case data holds them: measurements of a few digits, over many magnitudes, and
// some whole numbers.
const std::vector<double>& Values()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        std::uniform_int_distribution<int> exponent(-6, 9);
        std::uniform_int_distribution<int> kind(0, 9);
        std::vector<double> v(kCount);
        for (double& x : v) {
            x = mantissa(random) * std::pow(10.0, exponent(random));
            if (kind(random) == 0)
                x = std::round(x);
            if (kind(random) < 3)
                x = -x;
        }
        return v;
    }();
    return values;
}

// The same values as text, in the form the framework writes them.
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t(kCount);
        for (size_t i = 0; i < kCount; ++i)
            qel_UNumberText::FormatRealSignificant(Values()[i], 6, t[i]);
        return t;
    }();
    return texts;
}

// Formats every value into one reused string, as a table column is written.
template <typename Format>
void FormatAll(benchmark::State& state, Format format)
{
    const std::vector<double>& values = Values();
    std::string out;
    for (auto _ : state) {
        size_t length = 0;
        for (const double x : values) {
            format(x, out);
            length += out.size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_FormatRealSignificant(benchmark::State& state)
{
    FormatAll(state, [](double x, std::string& out) { qel_UNumberText::FormatRealSignificant(x, 6, out); });
}

void BM_FormatNumber(benchmark::State& state)
{
    FormatAll(state, [](double x, std::string& out) { qel_UNumberText::FormatNumber(x, 6, out); });
}

// The standard counterpart: six significant digits in general notation into a string.
void BM_StdToChars(benchmark::State& state)
{
    FormatAll(state, [](double x, std::string& out) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), x, std::chars_format::general, 6);
        out.assign(buffer, result.ptr);
    });
}

void BM_StringToReal(benchmark::State& state)
{
    const std::vector<std::string>& texts = Texts();
    double check = 0;
    qel_UNumberText::StringToReal(texts[0], check);
    if (std::fabs(check - std::strtod(texts[0].c_str(), nullptr)) > 0)
        state.SkipWithError("the first text did not read back");
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& text : texts) {
            double value = 0;
            qel_UNumberText::StringToReal(text, value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_StdFromChars(benchmark::State& state)
{
    const std::vector<std::string>& texts = Texts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& text : texts) {
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

} // namespace

BENCHMARK(BM_FormatRealSignificant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdToChars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringToReal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdFromChars)->Unit(benchmark::kMillisecond);

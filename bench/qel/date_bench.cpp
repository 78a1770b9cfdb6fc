// Date text: reading 10^5 dates with ParseDateValue, per common shape and mixed. The figure
// to watch is items_per_second: at least 10^6 for each common shape. The texts are read as
// they come in from tables and imports; every one of them must read as a date.
#include "qel_UDateTime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr size_t kCount = 100000;

// The values are also the benchmark arguments and the indexes into kShapeNames, and MakeTexts
// casts i % kShapeCount back to one. They must therefore run from 0 without gaps, with kShapeCount
// last. A new shape needs a case in MakeText and a name at the same position, before "mixed".
enum EShape {
    kSlashes,      // 3/7/2006
    kIso,          // 2006-03-07
    kDayFirst,     // 13/7/2006 (month-day-year is tried first and fails)
    kMonthName,    // March 7, 2006
    kWeekday,      // Tuesday, March 7, 2006
    kDateTime,     // 3/7/2006 1:30 PM
    kTimeOnDate,   // 01:31 PM on 03/07/2006
    kShapeCount
};

const char* const kMonths[] = {"January", "February", "March", "April", "May", "June",
                               "July", "August", "September", "October", "November", "December"};
// Indexed with the result of GetDayOfWeek unshifted, so the order relies on 0 standing for Sunday
// and 6 for Saturday.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

std::string MakeText(EShape shape, std::mt19937& random)
{
    std::uniform_int_distribution<int> yearOf(1950, 2049);
    std::uniform_int_distribution<int> monthOf(1, 12);
    // Stopping at 28 makes every drawn day exist in every month, February included, so no text
    // holds an impossible date.
    std::uniform_int_distribution<int> dayOf(1, 28);
    std::uniform_int_distribution<int> hourOf(1, 12);
    std::uniform_int_distribution<int> minuteOf(0, 59);
    const int year = yearOf(random);
    const int month = monthOf(random);
    // A first number of 13 or more cannot be a month, which forces the parser past its
    // month-day-year attempt on every text of this shape.
    const int day = shape == kDayFirst ? std::uniform_int_distribution<int>(13, 28)(random) : dayOf(random);
    char text[64];
    switch (shape) {
    case kSlashes:
        std::snprintf(text, sizeof text, "%d/%d/%d", month, day, year);
        break;
    case kIso:
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        break;
    case kDayFirst:
        std::snprintf(text, sizeof text, "%d/%d/%d", day, month, year);
        break;
    case kMonthName:
        std::snprintf(text, sizeof text, "%s %d, %d", kMonths[month - 1], day, year);
        break;
    case kWeekday: {
        double value = 0;
        // The weekday is computed from the drawn date so that the name in the text agrees with it:
        // March 7, 2006 gives index 2, Tuesday.
        qel_UDateTime::MakeDateValue(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                                     static_cast<uint16_t>(day), value);
        const int weekday = static_cast<int>(qel_UDateTime::GetDayOfWeek(value));
        std::snprintf(text, sizeof text, "%s, %s %d, %d", kWeekdays[weekday], kMonths[month - 1],
                      day, year);
        break;
    }
    case kDateTime:
        std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d %s", month, day, year, hourOf(random),
                      minuteOf(random), random() % 2 ? "PM" : "AM");
        break;
    case kTimeOnDate:
        std::snprintf(text, sizeof text, "%02d:%02d PM on %02d/%02d/%d", hourOf(random),
                      minuteOf(random), month, day, year);
        break;
    // MakeTexts never passes this value; it replaces it with a real shape first. Only the real
    // shapes fill the buffer.
    case kShapeCount:
        break;
    }
    return text;
}

// kShapeCount as the shape: all shapes mixed.
std::vector<std::string> MakeTexts(int shape)
{
    // The fixed seed gives the same texts on each run, so timings can be compared.
    std::mt19937 random(20060307);
    std::vector<std::string> texts;
    texts.reserve(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        // Mixed texts take the shapes in turn: i = 6 is kTimeOnDate and i = 7 is kSlashes again.
        // As 100000 = 7 * 14285 + 5, the first five shapes get one text more than the last two.
        const EShape s = shape == kShapeCount ? static_cast<EShape>(i % kShapeCount) : static_cast<EShape>(shape);
        texts.push_back(MakeText(s, random));
    }
    return texts;
}

const char* const kShapeNames[] = {"slashes",  "iso",      "day_first",   "month_name",
                                   "weekday",  "date_time", "time_on_date", "mixed"};

void BM_ParseDateValue(benchmark::State& state)
{
    const std::vector<std::string> texts = MakeTexts(static_cast<int>(state.range(0)));
    // This untimed pass proves that every text parses, which lets the timed loop ignore the result
    // of ParseDateValue.
    for (const std::string& text : texts) {
        double value = 0;
        if (!qel_UDateTime::ParseDateValue(text, value))
            throw std::runtime_error("not read as a date: " + text);
    }
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& text : texts) {
            double value = 0;
            qel_UDateTime::ParseDateValue(text, value);
            sum += value;
        }
        // Using the sum keeps the compiler from dropping the parsed values as unused.
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(kShapeNames[state.range(0)]);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}

void ShapeArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("shape");
    // The bound is inclusive: 0 to 6 run the single shapes and 7, kShapeCount, runs the mix.
    for (int shape = 0; shape <= kShapeCount; ++shape)
        benchmark->Arg(shape);
}

BENCHMARK(BM_ParseDateValue)->Apply(ShapeArguments)->Unit(benchmark::kMillisecond);

} // namespace

// A document's icon table of a thousand 32x32 icons: writing it from icons made from
// pictures (each packed as a picture and a mask), reading it back (each DIB checked and
// decoded, the icons entering the registry), and writing icons as read (their stored
// bytes copied). Target: under 20 ms each way.
#include "qel_CDequeSink.h"
#include "qel_CIcon.h"
#include "qel_CMemorySink.h"
#include "qel_CPixelIcon.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CIconRegistry.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t kIcons = 1000;
constexpr int32_t kSide = 32;
constexpr uint32_t kWritten = 1001;
constexpr uint32_t kRead = 1002;

// Icons of random colours with a transparent corner, under the given owner.
void AddPictureIcons(vl_CIconRegistry& registry, uint32_t owner)
{
    std::mt19937 random(7);
    for (int32_t i = 0; i < kIcons; ++i) {
        std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide);
        for (size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = p % kSide < 4 ? 0u : 0xFF000000u | (random() & 0xFFFFFFu);
        const auto art = std::make_shared<qel_CPixelIcon>(kSide, kSide, std::move(pixels));
        registry.AddIcon(owner, qel_CIcon::FromPlatformIcon(art, vl_CIconRegistry::kFirstPrivateID + i, 0));
    }
}

std::vector<uint8_t> WriteTable(const vl_CIconRegistry& registry, uint32_t owner)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    registry.WriteIcons(stream, owner);
    std::vector<uint8_t> bytes(static_cast<size_t>(sink.GetLength()));
    sink.SetPosition(0);
    sink.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void ReadTable(vl_CIconRegistry& registry, uint32_t owner, std::vector<uint8_t>& bytes)
{
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    registry.ReadIcons(stream, owner);
}

void BM_IconTableWriteFromPictures(benchmark::State& state)
{
    vl_CIconRegistry& registry = vl_CIconRegistry::Instance();
    AddPictureIcons(registry, kWritten);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteTable(registry, kWritten));
    registry.RemoveIconsOf(kWritten);
}
BENCHMARK(BM_IconTableWriteFromPictures)->Unit(benchmark::kMillisecond);

void BM_IconTableRead(benchmark::State& state)
{
    vl_CIconRegistry& registry = vl_CIconRegistry::Instance();
    AddPictureIcons(registry, kWritten);
    std::vector<uint8_t> bytes = WriteTable(registry, kWritten);
    registry.RemoveIconsOf(kWritten);
    for (auto _ : state) {
        ReadTable(registry, kRead, bytes);
        state.PauseTiming();
        registry.RemoveIconsOf(kRead);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_IconTableRead)->Unit(benchmark::kMillisecond);

void BM_IconTableWriteAsRead(benchmark::State& state)
{
    vl_CIconRegistry& registry = vl_CIconRegistry::Instance();
    AddPictureIcons(registry, kWritten);
    std::vector<uint8_t> bytes = WriteTable(registry, kWritten);
    registry.RemoveIconsOf(kWritten);
    ReadTable(registry, kRead, bytes);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteTable(registry, kRead));
    registry.RemoveIconsOf(kRead);
}
BENCHMARK(BM_IconTableWriteAsRead)->Unit(benchmark::kMillisecond);

}  // namespace

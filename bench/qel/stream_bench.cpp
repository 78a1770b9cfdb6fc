// Throughput of the layered object format: 10^6 doubles and 10^5 short strings in one
// layer of a big-endian object, written to a growable memory sink and read back from
// memory, in MB/s of stream bytes; and writing objects nested inside layers.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The layer is a 4-byte count followed by 8 bytes per value. GetLayerSize, WriteLayer and
// ReadLayer each spell out this layout on their own, so a change to one must be made in all three;
// Write and Read below check the size and the values after timing.
class CDoubles : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("BDbl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CDoubles, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // A million doubles give 8,000,004 bytes. The int32_t result holds up to 268,435,455 values.
    int32_t GetLayerSize() const { return 4 + 8 * static_cast<int32_t>(values.size()); }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteInt32(static_cast<int32_t>(values.size()));
        for (const double v : values)
            stream.WriteDouble(v);
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        const int32_t count = stream.ReadInt32();
        // The count comes from the stream, so it is checked, with 8 bytes per double, before
        // resize allocates memory from it.
        stream.CheckCount(count, 8, "doubles");
        values.resize(static_cast<size_t>(count));
        for (double& v : values)
            v = stream.ReadDouble();
    }

    std::vector<double> values;
};

class CStrings : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("BStr");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CStrings, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    int32_t GetLayerSize() const
    {
        // Starts with the 4 bytes of the count. Strings differ in length, so each one is asked for
        // its size, and the cost grows with the number of strings.
        int32_t size = 4;
        for (const auto& s : values)
            size += s.GetStreamedSize();
        return size;
    }
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteInt32(static_cast<int32_t>(values.size()));
        for (const auto& s : values)
            stream << s;
    }
    void ReadLayer(qel_CReadStream& stream)
    {
        const int32_t count = stream.ReadInt32();
        // Passes 1 where CDoubles passes 8, since strings have no fixed size to multiply the count
        // by.
        stream.CheckCount(count, 1, "strings");
        values.resize(static_cast<size_t>(count));
        for (auto& s : values)
            stream >> s;
    }

    std::vector<qel_CString> values;
};

// A chain whose layer sizes are measured by writing (no size routine of its own).
class CNested : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("BNst");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CNested, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The child is written as a whole object inside this layer, so one call on the top object
    // recurses down the chain. The flag before it records whether a child follows.
    void WriteLayer(qel_CWriteStream& stream) const
    {
        stream.WriteDouble(1.0);
        stream.WriteBool(child != nullptr);
        if (child)
            child->Write(stream);
    }
    // Reads nothing back; BM_WriteNested only writes these chains.
    void ReadLayer(qel_CReadStream&) {}

    // Each level owns the next, and null ends the chain.
    std::unique_ptr<CNested> child;
};

// Aborts in every build, unlike assert, so a benchmark with wrong output never reports a rate.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "stream_bench: %s\n", what);
        std::abort();
    }
}

void ReportRate(benchmark::State& state, int64_t bytesPerIteration)
{
    state.SetBytesProcessed(state.iterations() * bytesPerIteration);
    // The counter takes the megabytes (10^6 bytes) of a single iteration; this flag makes the
    // library multiply by the iterations and divide by the time.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytesPerIteration) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

CDoubles MakeDoubles(int64_t n)
{
    CDoubles object;
    object.values.resize(static_cast<size_t>(n));
    // Runs in steps of 0.25 from -100000 through 0 at i = 400000. There is no NaN among the
    // values, so the == in Read can compare them.
    for (size_t i = 0; i < object.values.size(); ++i)
        object.values[i] = static_cast<double>(i) * 0.25 - 1e5;
    return object;
}

CStrings MakeStrings(int64_t n)
{
    CStrings object;
    object.values.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        object.values.emplace_back("case " + std::to_string(i));
    return object;
}

// Times only the writing, as the caller has already built the object. The check after the loop
// looks at the last iteration's output and compares it with GetStreamedSize, which ties the size
// calculation to the bytes really written.
template <class T>
void Write(benchmark::State& state, const T& object)
{
    qel_CDequeSink sink;
    for (auto _ : state) {
        // Each iteration must start from an empty sink, because the final check expects the length
        // of one object.
        sink.Reset();
        qel_CWriteStream stream(sink, true);
        object.Write(stream);
        benchmark::DoNotOptimize(sink.GetBytes().data());
    }
    Check(sink.GetLength() == object.GetStreamedSize(), "bytes written differ from the computed size");
    ReportRate(state, sink.GetLength());
}

// Writes the object once, untimed, then times reading it. The caller supplies `back`, which is
// reused: after the first iteration its vector already has the right size, so resize has nothing
// to add.
template <class T>
void Read(benchmark::State& state, const T& object, T& back)
{
    qel_CDequeSink written;
    qel_CWriteStream out(written, true);
    object.Write(out);
    // Copies the sink's bytes into one contiguous block, since qel_CMemorySink is given a pointer
    // and a length.
    std::vector<unsigned char> bytes(written.GetBytes().begin(), written.GetBytes().end());
    for (auto _ : state) {
        // A new sink and stream in each iteration make reading start again at the first byte.
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        back.Read(stream);
        benchmark::DoNotOptimize(back.values.data());
    }
    Check(back.values == object.values, "values read differ from those written");
    ReportRate(state, static_cast<int64_t>(bytes.size()));
}

void BM_WriteDoubles(benchmark::State& state)
{
    Write(state, MakeDoubles(state.range(0)));
}

void BM_ReadDoubles(benchmark::State& state)
{
    CDoubles back;
    Read(state, MakeDoubles(state.range(0)), back);
}

void BM_WriteShortStrings(benchmark::State& state)
{
    Write(state, MakeStrings(state.range(0)));
}

void BM_ReadShortStrings(benchmark::State& state)
{
    CStrings back;
    Read(state, MakeStrings(state.range(0)), back);
}

// Objects nested inside layers, depth as the argument: sizes measured by writing are
// reused, so the time grows with the depth squared (each level writes what lies inside
// it once to measure and once for real) rather than doubling per level.
void BM_WriteNested(benchmark::State& state)
{
    CNested top;
    CNested* last = &top;
    // Starts at 1 because `top` is the first level: an argument of 8 adds 7 children.
    for (int64_t i = 1; i < state.range(0); ++i) {
        last->child = std::make_unique<CNested>();
        last = last->child.get();
    }
    Write(state, top);
}

} // namespace

BENCHMARK(BM_WriteDoubles)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDoubles)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteShortStrings)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadShortStrings)->Arg(100000)->Unit(benchmark::kMillisecond);
// Each depth is four times the one before, so growth with the square shows as roughly sixteen
// times the time per step.
BENCHMARK(BM_WriteNested)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

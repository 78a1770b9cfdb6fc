// Reads arbitrary bytes as a sequence of archived analysis engines (each a class id and its
// layered object), then checks that every engine read writes back with the size the
// archiver computes for it and reads back to the same bytes.
//
// Input: one byte of options, then the stream. bit 0: big-endian stream.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "vl_CAnalysisEngine.h"
#include "vl_UEngineRegistration.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "analysis engines fuzz: %s\n", what);
    std::abort();
}

std::vector<uint8_t> WriteAll(const std::vector<std::unique_ptr<vl_CAnalysisEngine>>& engines, bool big)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, big);
    int64_t expected = 0;
    for (const auto& engine : engines) {
        expected += vl_CAnalysisEngineArchiver::GetSize(*engine);
        vl_CAnalysisEngineArchiver::Write(stream, *engine);
    }
    if (static_cast<int64_t>(sink.GetBytes().size()) != expected)
        Fail("an engine wrote another number of bytes than its size");
    return std::vector<uint8_t>(sink.GetBytes().begin(), sink.GetBytes().end());
}

// The engines the bytes hold, up to the first that does not read.
std::vector<std::unique_ptr<vl_CAnalysisEngine>> ReadAll(const uint8_t* data, int32_t size, bool big)
{
    std::vector<std::unique_ptr<vl_CAnalysisEngine>> engines;
    qel_CInterchangeDataSink sink(data, size);
    qel_CReadStream stream(sink, big);
    try {
        while (stream.GetBytesLeft() > 0) {
            std::unique_ptr<vl_CAnalysisEngine> engine = vl_CAnalysisEngineArchiver::Read(stream, nullptr);
            if (engine != nullptr)
                engines.push_back(std::move(engine));
        }
    } catch (const qel_XIOError&) {
        // Bad structure or bytes cut short: what was read before stays.
    }
    return engines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (qel_RegisterCoreClasses(), vl_RegisterEngineClasses(), true);
    (void)registered;
    if (size < 1 || size > 1u << 20)
        return 0;
    const bool big = (data[0] & 1) != 0;
    const auto engines = ReadAll(data + 1, static_cast<int32_t>(size - 1), big);
    const std::vector<uint8_t> written = WriteAll(engines, big);
    const auto again = ReadAll(written.data(), static_cast<int32_t>(written.size()), big);
    if (again.size() != engines.size() || WriteAll(again, big) != written)
        Fail("what was written does not read back the same");
    return 0;
}

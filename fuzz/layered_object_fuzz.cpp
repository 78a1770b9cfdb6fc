// Reads arbitrary bytes as a sequence of archived layered objects (the test family of
// records, properties and bools, with strings and nested children), then checks that
// what was read writes back with its computed size and reads back to the same bytes.
//
// Input: one byte of options, then the stream.
//   bit 0: big-endian stream; bit 1: text written on the Mac ('AMac');
//   bit 2: a sink that cannot tell how many bytes are left (as a download).
#include "../tests/qel/core/qel_TestStreamables.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_Exceptions.h"
#include "qel_UTextEncoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A memory sink that hides its size.
class CUnknownCountSink : public qel_CInterchangeDataSink {
public:
    using qel_CInterchangeDataSink::qel_CInterchangeDataSink;
    int32_t ReadableCount() const override
    {
        return qel_CInterchangeDataSink::ReadableCount() > 0 ? kUnknownCount : 0;
    }
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "layered object fuzz: %s\n", what);
    std::abort();
}

std::vector<unsigned char> WriteAll(const std::vector<std::unique_ptr<qel_CTestProperty>>& objects, bool swap)
{
    auto& archiver = qel_CTestArchiver::Instance();
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, swap);
    for (const auto& object : objects) {
        const int32_t before = sink.GetLength();
        const int32_t size = archiver.GetObjectSize(*object);
        archiver.WriteObject(stream, *object);
        if (sink.GetLength() - before != size)
            Fail("the computed size differs from the bytes written");
    }
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

std::vector<std::unique_ptr<qel_CTestProperty>> ReadAll(qel_CSink& sink, bool swap)
{
    auto& archiver = qel_CTestArchiver::Instance();
    qel_CReadStream stream(sink, swap);
    std::vector<std::unique_ptr<qel_CTestProperty>> objects;
    while (sink.CanRead()) {
        if (auto object = archiver.ReadObject(stream))
            objects.push_back(std::move(object));
    }
    return objects;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (qel_RegisterTestStreamables(), true);
    (void)registered;
    if (size < 1 || size > 1u << 24)
        return 0;
    const uint8_t options = data[0];
    const bool swap = options & 1;
    const auto length = static_cast<int32_t>(size - 1);

    qel_FourCC previous = 0;
    qel_UTextEncoding::SetSourcePlatform(previous, (options & 2) ? qel_UTextEncoding::kMacPlatform
                                                                 : qel_UTextEncoding::kWindowsPlatform);
    std::vector<std::unique_ptr<qel_CTestProperty>> objects;
    try {
        if (options & 4) {
            CUnknownCountSink sink(data + 1, length);
            objects = ReadAll(sink, swap);
        } else {
            qel_CInterchangeDataSink sink(data + 1, length);
            objects = ReadAll(sink, swap);
        }
    } catch (const qel_XIOError&) {
        // Refused input; what was read before the error is still checked below.
    }
    qel_UTextEncoding::RestoreSourcePlatform(previous);

    // Whatever was read writes with its computed size, and the written bytes are stable:
    // reading them and writing again gives the same bytes.
    const std::vector<unsigned char> first = WriteAll(objects, swap);
    qel_CInterchangeDataSink again(first.data(), static_cast<int32_t>(first.size()));
    std::vector<std::unique_ptr<qel_CTestProperty>> reread;
    try {
        reread = ReadAll(again, swap);
    } catch (const qel_XIOError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Fail("bytes this program wrote do not read back");
    }
    if (WriteAll(reread, swap) != first)
        Fail("writing what was read back gives other bytes");
    return 0;
}

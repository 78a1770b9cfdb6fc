// Reads arbitrary bytes as a test object's stored layers, then checks that what was read
// writes back with the size it computes and reads back to the same bytes.
//
// Input: one byte of options, then the stream. bit 0: big-endian stream; bits 1 and 2: the
// kind the reader is made with (0 estimate, 1 test, 2 model; 3 counts as 1); bit 3 chooses
// the reader: 0 the test model ('STmd'), 1 the content with its nodes and model ('STcn');
// bit 4 set reads one nugget of a result text instead (its class id, then its layers, as
// the nugget archiver stores it).
#include "qel_BoxTextPort.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_CTextNugget.h"
#include "qel_UClassRegistry.h"
#include "quarlo_Resources.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "stattest layers fuzz: %s\n", what);
    std::abort();
}

using Bytes = std::vector<uint8_t>;

std::unique_ptr<qel_MStreamable> MakeReader(bool content, int32_t kind)
{
    if (content)
        return std::make_unique<vl_CStatContent>(nullptr, kind);
    return std::make_unique<vl_CStatModel>(nullptr, kind);
}

// False when the read failed at once.
bool ReadInto(qel_MStreamable& object, const uint8_t* data, int32_t size, bool big)
{
    qel_CInterchangeDataSink sink(data, size);
    qel_CReadStream stream(sink, big);
    try {
        object.Read(stream);
        return true;
    } catch (const qel_XIOError&) {
        // Bad structure or bytes cut short.
        return false;
    }
}

Bytes WriteOut(const qel_MStreamable& object, bool big)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, big);
    object.Write(stream);
    if (static_cast<int64_t>(sink.GetBytes().size()) != object.GetStreamedSize())
        Fail("an object wrote another number of bytes than its size");
    return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

// A nugget read through the archiver, written back with its id.
std::unique_ptr<qel_CTextNugget> ReadNugget(const uint8_t* data, int32_t size, bool big)
{
    qel_CInterchangeDataSink sink(data, size);
    qel_CReadStream stream(sink, big);
    try {
        return qel_CNuggetArchiver::Instance().ReadObject(stream);
    } catch (const qel_XIOError&) {
        return nullptr;
    }
}

Bytes WriteNugget(const qel_CTextNugget& nugget, bool big)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, big);
    qel_CNuggetArchiver::Instance().WriteObject(stream, nugget);
    if (static_cast<int64_t>(sink.GetBytes().size()) != qel_CNuggetArchiver::Instance().GetObjectSize(nugget))
        Fail("a nugget wrote another number of bytes than its size");
    return Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

void FuzzNugget(const uint8_t* data, int32_t size, bool big)
{
    const std::unique_ptr<qel_CTextNugget> first = ReadNugget(data, size, big);
    if (!first)
        return;
    const Bytes written = WriteNugget(*first, big);
    const std::unique_ptr<qel_CTextNugget> second =
        ReadNugget(written.data(), static_cast<int32_t>(written.size()), big);
    if (!second || WriteNugget(*second, big) != written)
        Fail("a nugget that was written does not read back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The program's texts name what the tests make; the chi-square tests' summary tables
    // measure their texts on offscreen surfaces.
    static qel_CBoxTextPortFactory ports;
    static const bool registered = (quarlo_RegisterResources(), qel_RegisterCoreClasses(), vl_RegisterEngineClasses(),
                                    vl_RegisterStatTestClasses(), qel_MPortFactory::Install(&ports), true);
    (void)registered;
    if (size < 1 || size > 1u << 20)
        return 0;
    const bool big = (data[0] & 1) != 0;
    if ((data[0] & 16) != 0) {
        FuzzNugget(data + 1, static_cast<int32_t>(size - 1), big);
        return 0;
    }
    const int32_t kinds[] = {0, 1, 2, 1};
    const int32_t kind = kinds[(data[0] >> 1) & 3];
    const bool content = (data[0] & 8) != 0;
    std::unique_ptr<qel_MStreamable> first = MakeReader(content, kind);
    if (!ReadInto(*first, data + 1, static_cast<int32_t>(size - 1), big))
        return 0;
    const Bytes written = WriteOut(*first, big);
    std::unique_ptr<qel_MStreamable> second = MakeReader(content, kind);
    ReadInto(*second, written.data(), static_cast<int32_t>(written.size()), big);
    if (WriteOut(*second, big) != written)
        Fail("what was written does not read back the same");
    return 0;
}

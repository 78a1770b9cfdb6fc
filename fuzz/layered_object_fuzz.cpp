// Reads arbitrary bytes as a sequence of layered objects of one kind (the test family of
// records, properties and bools with strings and nested children, or one of the
// framework's persistent classes), then checks that what was read writes back with its
// computed size and reads back to the same bytes.
//
// Input: one byte of options, then the stream.
//   bit 0: big-endian stream; bit 1: text written on the Mac ('AMac');
//   bit 2: a sink that cannot tell how many bytes are left (as a download);
//   bits 3 to 5: the kind of object: 0 the archived test family, 1 archived properties,
//   2 simple property lists, 3 two-dimensional tables, 4 string vectors, 5 document file
//   headers, 6 application preferences, 7 ordered string sets.
#include "qel_TestStreamables.h"

#include "qel_C2DLongVector.h"
#include "qel_CAppPreferences.h"
#include "qel_CDequeSink.h"
#include "qel_CDocFileHeader.h"
#include "qel_CMemorySink.h"
#include "qel_COrderedStringSet.h"
#include "qel_CPropertyList.h"
#include "qel_CStringVector.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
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

// How objects of one kind are read and written: through the archiver of their base, or as
// plain objects of one class.
template <class Base>
struct SArchived {
    using Object = Base;
    static std::unique_ptr<Base> ReadOne(qel_CReadStream& stream)
    {
        return qel_LArchiver<Base>::Instance().ReadObject(stream);
    }
    static int32_t SizeOf(const Base& object) { return qel_LArchiver<Base>::Instance().GetObjectSize(object); }
    static void WriteOne(qel_CWriteStream& stream, const Base& object)
    {
        qel_LArchiver<Base>::Instance().WriteObject(stream, object);
    }
};

template <class T>
struct SPlain {
    using Object = T;
    static std::unique_ptr<T> ReadOne(qel_CReadStream& stream)
    {
        auto object = std::make_unique<T>();
        object->Read(stream);
        return object;
    }
    static int32_t SizeOf(const T& object) { return object.GetStreamedSize(); }
    static void WriteOne(qel_CWriteStream& stream, const T& object) { object.Write(stream); }
};

template <class Kind>
using Objects = std::vector<std::unique_ptr<typename Kind::Object>>;

template <class Kind>
std::vector<unsigned char> WriteAll(const Objects<Kind>& objects, bool swap)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, swap);
    for (const auto& object : objects) {
        const int32_t before = sink.GetLength();
        const int32_t size = Kind::SizeOf(*object);
        Kind::WriteOne(stream, *object);
        if (sink.GetLength() - before != size)
            Fail("the computed size differs from the bytes written");
    }
    return {sink.GetBytes().begin(), sink.GetBytes().end()};
}

template <class Kind>
Objects<Kind> ReadAll(qel_CSink& sink, bool swap)
{
    qel_CReadStream stream(sink, swap);
    Objects<Kind> objects;
    while (sink.CanRead()) {
        if (auto object = Kind::ReadOne(stream))
            objects.push_back(std::move(object));
    }
    return objects;
}

template <class Kind>
void Check(const uint8_t* data, int32_t length, uint8_t options)
{
    const bool swap = options & 1;
    qel_FourCC previous = 0;
    qel_UTextEncoding::SetSourcePlatform(previous, (options & 2) ? qel_UTextEncoding::kMacPlatform
                                                                 : qel_UTextEncoding::kWindowsPlatform);
    Objects<Kind> objects;
    try {
        if (options & 4) {
            CUnknownCountSink sink(data, length);
            objects = ReadAll<Kind>(sink, swap);
        } else {
            qel_CInterchangeDataSink sink(data, length);
            objects = ReadAll<Kind>(sink, swap);
        }
    } catch (const qel_XIOError&) {
        // Refused input; what was read before the error is still checked below.
    }
    qel_UTextEncoding::RestoreSourcePlatform(previous);

    // Whatever was read writes with its computed size, and the written bytes are stable:
    // reading them and writing again gives the same bytes.
    const std::vector<unsigned char> first = WriteAll<Kind>(objects, swap);
    qel_CInterchangeDataSink again(first.data(), static_cast<int32_t>(first.size()));
    Objects<Kind> reread;
    try {
        reread = ReadAll<Kind>(again, swap);
    } catch (const qel_XIOError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Fail("bytes this program wrote do not read back");
    }
    if (WriteAll<Kind>(reread, swap) != first)
        Fail("writing what was read back gives other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (qel_RegisterTestStreamables(), qel_RegisterCoreClasses(), true);
    (void)registered;
    if (size < 1 || size > 1u << 24)
        return 0;
    const uint8_t options = data[0];
    const auto length = static_cast<int32_t>(size - 1);
    switch ((options >> 3) & 7) {
    case 0:
        Check<SArchived<qel_CTestProperty>>(data + 1, length, options);
        break;
    case 1:
        Check<SArchived<qel_CProperty>>(data + 1, length, options);
        break;
    case 2:
        Check<SPlain<qel_CSimplePropertyList>>(data + 1, length, options);
        break;
    case 3:
        Check<SPlain<qel_C2DLongVector>>(data + 1, length, options);
        break;
    case 4:
        Check<SPlain<qel_CStringVector>>(data + 1, length, options);
        break;
    case 5:
        Check<SPlain<qel_CDocFileHeader>>(data + 1, length, options);
        break;
    case 6:
        Check<SPlain<qel_CAppPreferences>>(data + 1, length, options);
        break;
    case 7:
        Check<SPlain<qel_CStrmOrdStringSet>>(data + 1, length, options);
        break;
    default:
        break;
    }
    return 0;
}

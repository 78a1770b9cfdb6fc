// Reads arbitrary bytes as the case table's stored layers, bound to a small collection, then
// checks that what was read writes back with the size it computes and reads back to the same
// bytes.
//
// Input: one byte of options, then the stream. bit 0: big-endian stream; bit 1 chooses the
// reader: 0 a case table model ('CTmd'), 1 a shared layout ('CTsl').
#include "qel_CDequeSink.h"
#include "qel_BoxTextPort.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CCollection.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTableClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "case table fuzz: %s\n", what);
    std::abort();
}

using Bytes = std::vector<uint8_t>;

// The collection every read binds to: attributes a, b and c, three cases.
vl_CCollection& Collection()
{
    static vl_CCollection collection;
    static const bool filled = [] {
        vl_CAttributeReference ref;
        for (const char* name : {"a", "b", "c"})
            collection.AddAttribute(ref, name, 0);
        collection.AppendCases(3, 0);
        return true;
    }();
    (void)filled;
    return collection;
}

// A fresh object of the chosen kind, bound to the collection.
struct SObject {
    explicit SObject(bool model)
    {
        if (model) {
            mModel = std::make_unique<vl_CCaseTableModel>();
            mModel->SetCaseDataNode(&Collection());
        } else {
            mLayout = std::make_unique<vl_CCaseTableSharedLayout>();
            mLayout->SetCaseDataNode(&Collection());
        }
    }
    qel_MStreamable& Get()
    {
        return mModel != nullptr ? static_cast<qel_MStreamable&>(*mModel) : static_cast<qel_MStreamable&>(*mLayout);
    }

    std::unique_ptr<vl_CCaseTableModel> mModel;
    std::unique_ptr<vl_CCaseTableSharedLayout> mLayout;
};

bool ReadInto(qel_MStreamable& object, const uint8_t* data, int32_t size, bool big)
{
    qel_CInterchangeDataSink sink(data, size);
    qel_CReadStream stream(sink, big);
    try {
        object.Read(stream);
        return true;
    } catch (const qel_XIOError&) {
        // Bad structure or bytes cut short: the object keeps what it read.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static qel_CBoxTextPortFactory ports;
    static const bool registered = (qel_RegisterCoreClasses(), vl_RegisterEngineClasses(), vl_RegisterTableClasses(),
                                    qel_MPortFactory::Install(&ports), true);
    (void)registered;
    if (size < 1 || size > 1u << 20)
        return 0;
    const bool big = (data[0] & 1) != 0;
    const bool model = (data[0] & 2) == 0;
    SObject first(model);
    if (!ReadInto(first.Get(), data + 1, static_cast<int32_t>(size - 1), big))
        return 0;
    const Bytes written = WriteOut(first.Get(), big);
    SObject second(model);
    ReadInto(second.Get(), written.data(), static_cast<int32_t>(written.size()), big);
    if (WriteOut(second.Get(), big) != written)
        Fail("what was read does not read back the same");
    return 0;
}

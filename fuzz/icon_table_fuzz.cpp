// Fuzz target: the engine's content-root layer ('DcCn': the icon table and the unit
// table) read from arbitrary bytes as a layered object. What was read must write, and the
// written bytes must read back to the same icons and write the same bytes again.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CDocumentContent.h"
#include "vl_MDocumentIconStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
std::vector<uint8_t> Write(const vl_CDocumentContent& content)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    content.Write(stream);
    return std::vector<uint8_t>(sink.GetBytes().begin(), sink.GetBytes().end());
}

bool Read(vl_CDocumentContent& content, std::vector<uint8_t> bytes)
{
    try {
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, true);
        content.Read(stream);
        return true;
    } catch (const qel_XIOError&) {
        // Refused input.
        return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000)
        return 0;
    vl_MDocumentIconStore& store = vl_MDocumentIconStore::Get();
    constexpr uint32_t kFirst = 0xF0000001;
    constexpr uint32_t kSecond = 0xF0000002;
    vl_CDocumentContent content(kFirst);
    content.Init();
    const bool complete = Read(content, std::vector<uint8_t>(data, data + size));
    const std::vector<uint8_t> written = Write(content);
    if (complete) {
        vl_CDocumentContent back(kSecond);
        back.Init();
        if (!Read(back, written) || store.GetIcons(kSecond) != store.GetIcons(kFirst) || Write(back) != written)
            std::abort();
    }
    store.RemoveIcons(kFirst);
    store.RemoveIcons(kSecond);
    return 0;
}

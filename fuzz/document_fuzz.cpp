// Fuzz target: a document file read from arbitrary bytes, with and without placeholders
// for unknown objects (the first byte chooses), then written and read back.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_Exceptions.h"
#include "vl_CEmptyPageContent.h"
#include "vl_UDocumentFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x100000)
        return 0;
    const bool keep = (data[0] & 1) != 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    vl_CEmptyPageContent content;
    content.SetKeepUnknownObjects(keep);
    bool complete = false;
    try {
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        vl_UDocumentFile::ReadDocumentFile(sink, content);
        complete = true;
    } catch (const qel_XIOError&) {
        // Refused input: what was read before the error stays.
    } catch (const qel_XErrorReport&) {
        // A message for the user, with what was read kept.
    }

    // Whatever was read must write; a complete read must read back to the same counts.
    qel_CDequeSink out;
    vl_UDocumentFile::WriteDocumentFile(out, content, nullptr);
    if (!complete)
        return 0;
    std::vector<uint8_t> written(static_cast<size_t>(out.GetLength()));
    out.SetPosition(0);
    out.Read(written.data(), static_cast<int32_t>(written.size()));
    vl_CEmptyPageContent back;
    back.SetKeepUnknownObjects(keep);
    qel_CMemorySink again(written.data(), static_cast<int32_t>(written.size()), static_cast<int32_t>(written.size()));
    vl_UDocumentFile::ReadDocumentFile(again, back);
    if (back.CountComponents() != content.CountComponents() || back.CountFrames() != content.CountFrames())
        std::abort();
    return 0;
}

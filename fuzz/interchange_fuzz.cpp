// Fuzz target: the readers of clipboard and drag bytes, each over the same arbitrary
// input: plain text coming in, the drag-source record, a dropped file reference, and a
// streamed object read as a component reference through the interchange streams.
#include "qel_TestStreamables.h"

#include "qel_CComponentRefFormat.h"
#include "qel_CDroppedFileList.h"
#include "qel_CFileSpec.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CInterchangeStream.h"
#include "qel_Exceptions.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UTextEncoding.h"

#include <cstddef>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Incoming text always ends as valid UTF-8 and goes out and back in unchanged, unless
    // it starts with U+FEFF, which coming in again reads as a byte order mark.
    const qel_CString text = qel_UInterchangeFormats::TextFromPlatform(bytes);
    if (!qel_UTextEncoding::IsValidUTF8(text))
        std::abort();
    if (text.rfind("\xEF\xBB\xBF", 0) != 0
        && qel_UInterchangeFormats::TextFromPlatform(qel_UInterchangeFormats::TextToPlatform(text)) != text)
        std::abort();

    if (const auto record = qel_SDragSourceRecord::FromBytes(data, static_cast<int32_t>(size))) {
        if (record->ToBytes() != [&] {
                std::array<uint8_t, qel_SDragSourceRecord::kSize> copy{};
                std::copy(data, data + size, copy.begin());
                return copy;
            }())
            std::abort();
    }

    auto file = MakeFormatDataCopy(qel_UInterchangeFormats::kFileFormat, data, static_cast<int32_t>(size));
    try {
        qel_CFileSpec storageSpec;
        qel_FourCC creator = 0;
        qel_FourCC type = 0;
        qel_CDroppedFileList(*file).GetFile(0, storageSpec, creator, type);
    } catch (const qel_XIOError&) {
        // Refused record.
    }

    auto reference = MakeFormatDataCopy(qel_FourChar("CRef"), data, static_cast<int32_t>(size));
    try {
        qel_RegisterTestStreamables();
        qel_CTestRecord target;
        qel_CInterchangeReadStream in(*reference);
        qel_CComponentRefFormat::ForReading(target).Read(in);
    } catch (const qel_XIOError&) {
        // Refused or cut short.
    }
    return 0;
}

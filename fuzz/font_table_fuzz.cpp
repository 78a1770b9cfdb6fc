// Fuzz target: a document's font table ('FnTb' with its 'FnIO' and 'TxEn' records) read
// from arbitrary bytes, the positions mapped back to fonts, and the table written again.
#include "bdl_CFontTableIO.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x100000)
        return 0;
    qel_RegisterCoreClasses();
    bdl_RegisterFontTableClasses();
    qel_CFontRegistryIOHelper reader;
    {
        qel_StFontIOHelper scope(&reader);
        qel_CMemorySink sink(const_cast<uint8_t*>(data), static_cast<int32_t>(size), static_cast<int32_t>(size));
        qel_CReadStream in(sink, true);
        try {
            bdl_CFontTableIO table(&reader);
            table.Read(in);
        } catch (const qel_XIOError&) {
            // Refused input: the fonts read before the error stay in the list.
        }
        for (int32_t i = -1; i <= static_cast<int32_t>(reader.GetReadFonts().size()); ++i)
            TableIndexToFont(i);
    }
    qel_CFontRegistryIOHelper writer;
    for (const int32_t font : reader.GetReadFonts())
        AddFont(writer, font);
    qel_CDequeSink out;
    qel_CWriteStream stream(out, true);
    bdl_CFontTableIO(&writer).Write(stream);
    return 0;
}

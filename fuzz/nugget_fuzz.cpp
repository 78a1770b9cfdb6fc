// Fuzz target: nuggets read through the nugget archiver from arbitrary bytes (class id,
// then the layered object), shown and written back.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CTextNugget.h"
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
    qel_RegisterNuggetClasses();
    qel_CMemorySink sink(const_cast<uint8_t*>(data), static_cast<int32_t>(size), static_cast<int32_t>(size));
    qel_CReadStream in(sink, true);
    for (int i = 0; i < 16; ++i) {
        std::unique_ptr<qel_CTextNugget> nugget;
        try {
            nugget = qel_CNuggetArchiver::Instance().ReadObject(in);
        } catch (const qel_XIOError&) {
            break; // refused or ended input
        }
        if (!nugget)
            continue;
        nugget->UpdateText();
        qel_STextRun run;
        nugget->GetRun(0, run);
        std::vector<qel_CString> choices;
        nugget->GetChoices(choices);
        qel_CDequeSink out;
        qel_CWriteStream stream(out, true);
        qel_CNuggetArchiver::Instance().WriteObject(stream, *nugget);
    }
    return 0;
}

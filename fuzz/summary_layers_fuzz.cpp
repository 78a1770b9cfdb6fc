// Reads arbitrary bytes as the summary table's stored layers, then checks that what was
// read writes back with the size it computes and reads back to the same bytes.
//
// Input: one byte of options, then the stream. bit 0: big-endian stream; bits 1 and up
// choose the reader: 0 an axis's attribute list ('MsAL'), 1 a typed-in table ('BrEn'),
// 2 the analysis ('MsAn'), 3 the model with its tables ('MTmd'), 4 the cell-analysis
// origin ('ClAn'), 5 the summary table's content with its node and model ('MTcn').
#include "qel_BoxTextPort.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "vl_CBreakdownEntryEngine.h"
#include "vl_CCellAnalysisOrigin.h"
#include "vl_CMTModel.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CMeasuresAttributeList.h"
#include "vl_UEngineRegistration.h"
#include "vl_USummaryClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "summary layers fuzz: %s\n", what);
    std::abort();
}

using Bytes = std::vector<uint8_t>;

constexpr int kReaderCount = 6;

std::unique_ptr<qel_MStreamable> MakeReader(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<vl_CMeasuresAttributeList>(nullptr);
    case 1:
        return std::make_unique<vl_CBreakdownEntryEngine>();
    case 3: {
        auto model = std::make_unique<vl_CMTModel>(nullptr, true);
        model->AttachAnalysis();
        return model;
    }
    case 4:
        return std::make_unique<vl_CCellAnalysisOrigin>();
    case 5:
        return std::make_unique<vl_CMeasuresTableContent>(nullptr);
    default:
        return std::make_unique<vl_CMeasuresAnalysis>(nullptr);
    }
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
    } catch (const qel_XMemoryError&) {
        // A typed-in table too large to hold.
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
    // The model measures its cells (for the drop prompt and the widths) on text ports.
    static qel_CBoxTextPortFactory ports;
    static const bool registered = (qel_RegisterCoreClasses(), vl_RegisterEngineClasses(), vl_RegisterSummaryClasses(),
                                    qel_MPortFactory::Install(&ports), true);
    (void)registered;
    if (size < 1 || size > 1u << 20)
        return 0;
    const bool big = (data[0] & 1) != 0;
    const int kind = (data[0] >> 1) % kReaderCount;
    std::unique_ptr<qel_MStreamable> first = MakeReader(kind);
    if (!ReadInto(*first, data + 1, static_cast<int32_t>(size - 1), big))
        return 0;
    const Bytes written = WriteOut(*first, big);
    std::unique_ptr<qel_MStreamable> second = MakeReader(kind);
    ReadInto(*second, written.data(), static_cast<int32_t>(written.size()), big);
    if (WriteOut(*second, big) != written)
        Fail("what was written does not read back the same");
    return 0;
}

// Fuzz target: the frequency-distribution and n-tigram engines read from arbitrary bytes
// (big-endian, as in documents). The first byte picks the engine; the rest is its layered
// object. What was read is then attached to a small source, walked, and written back with
// its computed size.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CFreqDistAnalysisEngine.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_CNtigramAnalysisEngine.h"
#include "vl_UEngineRegistration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

class CSource : public vl_CHomoCaseArray {
public:
    CSource()
    {
        AddAttribute(x, "x", 0);
        InsertCases(0, 6, 0);
        const double values[] = {0, 1.5, 1.5, 2, 7.25, -3};
        for (int32_t i = 0; i < 6; ++i)
            SetNumber(i, x, values[i]);
    }
    vl_CAttributeReference x;
};

struct CCount : vl_CDoToEachDistBinFunc {
    void operator()(int32_t, int32_t, double, double, double, double) override { ++bins; }
    int64_t bins = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (vl_RegisterEngineClasses(), true);
    (void)registered;
    if (size < 1)
        return 0;
    std::unique_ptr<vl_CDistributionAE> engine;
    if (data[0] & 1)
        engine = std::make_unique<vl_CNtigramAnalysisEngine>(nullptr);
    else
        engine = std::make_unique<vl_CFreqDistAnalysisEngine>(nullptr);
    qel_CMemorySink sink(const_cast<uint8_t*>(data + 1), static_cast<int32_t>(size - 1),
                         static_cast<int32_t>(size - 1));
    qel_CReadStream in(sink, true);
    try {
        engine->Read(in);
    } catch (const qel_XIOError&) {
        // Refused input; the engine keeps what it read before the error.
    }

    CSource source;
    vl_CNominalAnalysisEngine groups(nullptr);
    groups.SetCaseDataNode(&source);
    engine->SetAttributes({{0, source.x, false}});
    engine->SetCategoryEngine(1, &groups);
    engine->SetCaseDataNode(&source);
    CCount count;
    double minimum, maximum;
    bool whole;
    if (auto* histogram = dynamic_cast<vl_CFreqDistAnalysisEngine*>(engine.get())) {
        histogram->DoToEachBin(count);
        histogram->GetRange(1, minimum, maximum, whole);
        histogram->SelectCasesInBin(0, 1);
        if (histogram->GetBinCountSetting() < 1 || histogram->GetBinCountSetting() > 1000)
            std::abort();
    } else {
        auto& ntigram = static_cast<vl_CNtigramAnalysisEngine&>(*engine);
        ntigram.DoToEachBin(count);
        ntigram.GetRange(0, minimum, maximum, whole);
        ntigram.SelectCasesInGroup(0, 0);
    }

    qel_CDequeSink out;
    qel_CWriteStream stream(out, true);
    engine->Write(stream);
    if (static_cast<int32_t>(out.GetBytes().size()) != engine->GetStreamedSize())
        std::abort();
    return 0;
}

// Reads arbitrary bytes as an import module's description: the sections, the outline of
// panels and their choices must come out without a crash or a hang, no deeper than the
// bound, every choice of a known kind, and a current element with a name must go through
// its stored layer and back.
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CImportInterface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "import module: %s\n", what);
    std::abort();
}

struct CCheckDepth : vl_CDoToEachOutlineElementFunc {
    void operator()(vl_COutlineElement& element, int32_t depth) override
    {
        if (depth < 0 || depth >= vl_CImportInterface::kMaxOutlineDepth)
            Fail("an element deeper than the bound");
        for (const auto& choice : element.GetChoices()) {
            const int32_t kind = choice->GetKind();
            if (kind < vl_CImportChoice::kOtherKind || kind > vl_CImportChoice::kEditText)
                Fail("a choice of no kind");
            if (choice->IsOn() != (choice->GetValueText() == "1"))
                Fail("an on flag that does not follow the value");
        }
        if (last == nullptr)
            last = &element;
        ++count;
    }
    vl_COutlineElement* last = nullptr;
    int64_t count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    vl_CImportInterface module;
    std::istringstream stream(bytes);
    module.ReadDescription(stream);
    CCheckDepth check;
    module.DoToEachOutlineElement(check);
    if (check.count > static_cast<int64_t>(size))
        Fail("more elements than bytes");
    // An element is stored by its name: one without a name cannot be found again.
    if (check.last == nullptr || check.last->GetName().empty())
        return 0;
    module.SetCurrentElement(check.last);
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    module.Write(out);
    const std::string written(sink.GetBytes().begin(), sink.GetBytes().end());
    qel_CInterchangeDataSink in(written.data(), static_cast<int32_t>(written.size()));
    qel_CReadStream read(in, true);
    module.SetCurrentElement(nullptr);
    module.Read(read);
    if (module.GetCurrentElement() == nullptr ||
        vl_CImportInterface::StoredName(module.GetCurrentElement()->GetName()) !=
            vl_CImportInterface::StoredName(check.last->GetName()))
        Fail("the current element lost through its layer");
    return 0;
}

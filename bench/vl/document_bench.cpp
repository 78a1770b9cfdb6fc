// Benchmarks of the document file: saving and opening a document whose page holds one
// collection of 10^6 cases with 10 numeric attributes, through the document object (the
// file beside the target renamed over it, flushed to the disk).
//
// The reference is R with the same data frame:
//   d <- as.data.frame(matrix(runif(1e7, 0, 1000), ncol = 10))
//   system.time(saveRDS(d, "/tmp/d.rds", compress = FALSE)); system.time(readRDS("/tmp/d.rds"))
#include "bdl_CComponentContainer.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CDocument.h"
#include "vl_CDocumentContent.h"
#include "vl_CEmptyPageContent.h"
#include "vl_CHomoCaseArray.h"
#include "vl_UDataClasses.h"
#include "vl_UEngineRegistration.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int32_t kAttributes = 10;

std::unique_ptr<vl_CCollection> MakeCollection(int32_t n)
{
    auto array = std::make_unique<vl_CHomoCaseArray>();
    std::vector<vl_CAttributeReference> refs(kAttributes);
    for (int32_t k = 0; k < kAttributes; ++k) {
        std::unique_ptr<vl_CAttribute> column =
            std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
        column->SetName("a" + std::to_string(k));
        array->GetAttributeList()->AdoptAppend(column, refs[static_cast<size_t>(k)]);
    }
    array->InsertCases(0, n, 0);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> uniform(0, 1000);
    for (int32_t k = 0; k < kAttributes; ++k) {
        auto* column = refs[static_cast<size_t>(k)].GetAttribute()->AsCaseAttribute();
        for (int32_t i = 0; i < n; ++i)
            column->SetReal(i, uniform(random));
    }
    auto collection = std::make_unique<vl_CCollection>();
    std::unique_ptr<vl_CCaseDataNode> node = std::move(array);
    collection->AdoptCases(node, 0);
    return collection;
}

// The page as the container will write a collection's component: the content root, then
// one component record whose object is the collection.
class CCollectionPage : public vl_CEmptyPageContent {
public:
    CCollectionPage() { root.Init(); }
    void WriteContent(qel_CWriteStream& stream) const override
    {
        root.Write(stream);
        stream.WriteUInt32(1);
        stream.WriteInt32(1);
        stream.WriteUInt32(1);
        stream.WriteUInt32(qel_FourChar("DCol"));
        collection->Write(stream);
        stream.WriteUInt8(0);
    }
    void ReadContent(qel_CReadStream& stream) override
    {
        root.Read(stream);
        if (stream.ReadUInt32() != 1 || stream.ReadInt32() != 1 || stream.ReadUInt32() != 1 ||
            stream.ReadUInt32() != qel_FourChar("DCol"))
            throw qel_XFormatError("not the benchmark's page");
        collection = std::make_unique<vl_CCollection>();
        collection->Read(stream);
        stream.ReadUInt8();
    }

    std::unique_ptr<vl_CCollection> collection;

private:
    // The program's content root, as the pages write it.
    mutable vl_CProgramContentRoot root{bdl_CComponentContainer::AllocateOwnerID()};
};
} // namespace

namespace {
std::unique_ptr<vl_CCollection> gCollection;
std::filesystem::path gFile;

void Prepare(int32_t n)
{
    static bool registered = (qel_RegisterCoreClasses(), vl_RegisterEngineClasses(), vl_RegisterDataClasses(), true);
    (void)registered;
    if (gCollection == nullptr || gCollection->GetCaseCount() != n)
        gCollection = MakeCollection(n);
    gFile = std::filesystem::temp_directory_path() / "quarlo-document-bench.qro";
}

void BM_SaveDocument(benchmark::State& state)
{
    Prepare(static_cast<int32_t>(state.range(0)));
    vl_CDocument::SetContentFactory([] { return std::make_unique<CCollectionPage>(); });
    vl_CDocument document;
    auto& page = static_cast<CCollectionPage&>(document.GetContent());
    page.collection = std::move(gCollection);
    for (auto _ : state)
        document.SaveAs(qel_CFileSpec(gFile));
    gCollection = std::move(page.collection);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(gFile)) / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OpenDocument(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    Prepare(n);
    vl_CDocument::SetContentFactory([] { return std::make_unique<CCollectionPage>(); });
    {
        vl_CDocument writer;
        static_cast<CCollectionPage&>(writer.GetContent()).collection = std::move(gCollection);
        writer.SaveAs(qel_CFileSpec(gFile));
        gCollection = std::move(static_cast<CCollectionPage&>(writer.GetContent()).collection);
    }
    for (auto _ : state) {
        vl_CDocument document;
        const vl_CDocument::SOpenResult result = document.Open(qel_CFileSpec(gFile));
        const auto& page = static_cast<const CCollectionPage&>(document.GetContent());
        if (!result.opened || page.collection == nullptr || page.collection->GetCaseCount() != n)
            throw std::logic_error("the document did not read back: " + result.message);
    }
    state.SetItemsProcessed(state.iterations() * n);
    // Gone before the program's exit takes down the class registries the collection's
    // destruction still uses.
    gCollection.reset();
}
} // namespace

BENCHMARK(BM_SaveDocument)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocument)->Arg(1000000)->Unit(benchmark::kMillisecond);

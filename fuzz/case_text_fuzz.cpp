// Reads arbitrary bytes as pasted or imported case text: the tokenizer's decoding and
// pre-scan, the parser and importer choice and the parse must finish without a crash, a
// hang or an error other than the refusal of text that is not plain text; the cases made
// must be consistent, and the case text writer must write them. Case lines read in
// chunks (a chunk border before every line, or every third) must give the cases the read
// in one piece gives.
#include "import_fuzz_support.h"

#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_CLineBasedTextImporter.h"
#include "vl_UCaseTextImport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The cases of the results as the case text writer writes them, with their count; empty
// without cases.
std::string WrittenCases(const vl_CImportResults& results)
{
    const vl_CCollectionCases* cases = results.GetCases();
    if (cases == nullptr)
        return {};
    qel_CDequeSink sink;
    {
        qel_CWriteStream stream(sink, false);
        vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
        writer.CollectAttributes(*cases);
        writer.WriteAll(*cases, stream);
    }
    return std::to_string(cases->GetCaseCount()) + "\n" + std::string(sink.GetBytes().begin(), sink.GetBytes().end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterImportClasses();
    if (size > 1 << 16)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The tokenizer alone, with keywords registered as a page parser would.
    try {
        vl_CImportTokenizer tokenizer(bytes, true);
        tokenizer.RegisterKeyword("<table");
        tokenizer.RegisterKeyword("<tr");
        tokenizer.Prescan();
        const int32_t lines = tokenizer.GetUsableLineCount();
        uint64_t characters = 0;
        for (int32_t i = 0; i < lines; ++i)
            characters += tokenizer.GetLineCount(i, 0);
        if (characters > tokenizer.GetText().size()) {
            std::fprintf(stderr, "lines count more characters than the text holds\n");
            std::abort();
        }
        tokenizer.Rewind();
        std::string text;
        tokenizer.ReadUntilText("\t", text);
    } catch (const qel_XFormatError&) {
        return 0; // zero bytes that are not UTF-16: refused with a message
    }

    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), bytes, *results);
    if (!CheckImportedCases(*results, true))
        return 0;
    const std::string whole = WrittenCases(*results);
    for (const size_t lines : {1, 3}) {
        vl_CLineBasedTextImporter::SetCaseLinesPerChunk(lines);
        vl_CImportResults chunked;
        vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), bytes, chunked);
        vl_CLineBasedTextImporter::SetCaseLinesPerChunk(0);
        if (WrittenCases(chunked) != whole) {
            std::fprintf(stderr, "the read in chunks of %zu lines gave other cases\n", lines);
            std::abort();
        }
    }
    const vl_CCollectionCases& cases = *results->GetCases();
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, false);
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
    writer.CollectAttributes(cases);
    writer.WriteAll(cases, stream);
    return 0;
}

// Reads arbitrary bytes with the importers of the marked tab formats, the DASL data page
// and the program's own tagged text, as the chooser would (scored, then parsed), with the
// tags of the lines stripped and not, and through the whole text road; each must finish
// without a crash or a hang and the cases made must be consistent.
#include "import_fuzz_support.h"

#include "qel_Exceptions.h"
#include "vl_CImportTokenizer.h"
#include "vl_CMarkedTextImporters.h"
#include "vl_UCaseTextImport.h"

#include <cstdint>
#include <string_view>

namespace {

template <class Importer>
void ReadWith(std::string_view bytes, bool stripTags)
{
    vl_CImportTokenizer tokenizer(bytes, true);
    Importer importer;
    importer.Reset(tokenizer);
    tokenizer.Prescan();
    tokenizer.Rewind();
    const double score = importer.Score(tokenizer);
    if (score < 0 || score > 1)
        FailImport("a score outside [0, 1]");
    tokenizer.Rewind();
    vl_CImportResults results;
    importer.Parse(tokenizer, results, stripTags);
    CheckImportedCases(results, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterImportClasses();
    if (size > 1 << 16)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        for (const bool stripTags : {false, true}) {
            ReadWith<vl_CDaslTextImporter>(bytes, stripTags);
            ReadWith<vl_CQuarloTextImporter>(bytes, stripTags);
        }
        vl_CImportResults results;
        vl_UCaseTextImport::ParseTextIntoResults(vl_GetTextParserList(), bytes, results);
    } catch (const qel_XFormatError&) {
        return 0; // zero bytes that are not UTF-16: refused with a message
    }
    return 0;
}

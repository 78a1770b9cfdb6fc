// Reads arbitrary bytes as a web page: the page parser cuts them into blocks and reads each,
// the table importer reads the first table of the bytes on its own, and the tag reader and
// the reference decoder run over them; each must finish without a crash or a hang, and the
// cases made must be consistent: every attribute complete, a fit in (0, 1], no more
// columns than the page's cells and the bound on spans allow.
#include "import_fuzz_support.h"

#include "qel_Exceptions.h"
#include "vl_CAttributeList.h"
#include "vl_CHtmlTextImporter.h"
#include "vl_CHtmlTextParser.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UCaseTextImport.h"
#include "vl_UHtmlText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(const vl_CImportResults& results, std::string_view bytes)
{
    if (!CheckImportedCases(results, true))
        return;
    // A column is a cell's or a span's: at most one per "<" of the page beyond the bound
    // a span may fill.
    const auto opens = static_cast<int64_t>(std::count(bytes.begin(), bytes.end(), '<'));
    if (results.GetCases()->GetConstAttributeList()->GetCount() > opens + vl_CHtmlTextImporter::kMaxSpannedColumns + 1)
        FailImport("more columns than the page's cells and spans make");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterImportClasses();
    if (size > 1 << 16)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // The page parser, whatever the parsers' scores would choose.
        {
            vl_CImportTokenizer tokenizer(bytes, true);
            vl_CHtmlTextParser parser;
            parser.Reset(tokenizer);
            vl_UCaseTextImport::PrepareImporters(vl_GetTextImporterList(), tokenizer);
            tokenizer.Prescan();
            tokenizer.Rewind();
            parser.Score(tokenizer);
            tokenizer.Rewind();
            vl_CImportResults results;
            parser.Parse(tokenizer, results);
            Check(results, bytes);
        }
        // The table importer over the whole text.
        {
            vl_CImportTokenizer tokenizer(bytes, true);
            vl_CHtmlTextImporter importer;
            importer.Reset(tokenizer);
            tokenizer.Prescan();
            tokenizer.Rewind();
            importer.Score(tokenizer);
            tokenizer.Rewind();
            vl_CImportResults results;
            importer.Parse(tokenizer, results, true);
            Check(results, bytes);
        }
        // The tags and the text between them, and every tag's spans.
        vl_CImportTokenizer tokenizer(bytes, false);
        tokenizer.Prescan();
        tokenizer.Rewind();
        std::string tag;
        std::string text;
        while (vl_UHtmlText::ReadHtmlTag(tokenizer, tag, &text)) {
            int32_t rows = 0;
            int32_t columns = 0;
            vl_UHtmlText::GetCellSpans(tag, rows, columns);
            if (rows < 1 || rows > vl_UHtmlText::kMaxRowSpan || columns < 1 || columns > vl_UHtmlText::kMaxColumnSpan)
                FailImport("a span outside its bounds");
        }
        // The page as the tokenizer decoded it (Windows-1252 bytes take two or three bytes
        // of UTF-8) holds all the text between its tags.
        if (text.size() > tokenizer.GetText().size())
            FailImport("more text between tags than the page holds");
        std::string decoded(bytes);
        vl_UHtmlText::DecodeEntities(decoded);
        // No reference is shorter than the UTF-8 of its character.
        if (decoded.size() > bytes.size())
            FailImport("references decoded to more bytes than they had");
    } catch (const qel_XFormatError&) {
        return 0; // zero bytes that are not UTF-16: refused with a message
    }
    return 0;
}

/*
 * Picks the parser that scores highest on a text and lets it fill the import results. The three
 * entry points differ in how their tokenizer gets at the bytes, then share one path: prepare,
 * pre-scan, score, rewind, parse. One tokenizer serves all these steps, so each reader depends on
 * the rewind before it. Importers are prepared along with the parsers but scored separately
 * through ChooseImporter, which does no resetting of its own.
 */
#include "vl_UCaseTextImport.h"

#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"

namespace vl_UCaseTextImport {

namespace {

// Each item scores from the start of the text, since the one before leaves the tokenizer wherever
// it stopped. With scores 0.4, 0.7 and 0.7 the second item wins; with 0.4 and 0.3 the best is
// under kAcceptedScore and the answer is null, as for an empty list.
template <class T>
T* ChooseBest(const std::vector<T*>& list, vl_CImportTokenizer& tokenizer)
{
    T* best = nullptr;
    double bestScore = 0;
    for (T* item : list) {
        tokenizer.Rewind();
        const double score = item->Score(tokenizer);
        if (score > bestScore) {
            bestScore = score;
            best = item;
        }
    }
    return bestScore < kAcceptedScore ? nullptr : best;
}

void Parse(const vl_TextParserList& parsers, vl_CImportTokenizer& tokenizer, vl_CImportResults& results)
{
    vl_CTextParser* parser = ChooseParser(parsers, tokenizer);
    if (parser == nullptr)
        return;
    // Scoring has moved the tokenizer: without this the parser could begin in the middle of the
    // text.
    tokenizer.Rewind();
    parser->Parse(tokenizer, results);
}

} // namespace

void ParseTextIntoResults(const vl_TextParserList& parsers, qel_CSink& source, vl_CImportResults& results)
{
    vl_CImportTokenizer tokenizer(source, true);
    Parse(parsers, tokenizer, results);
}

void ParseTextIntoResults(const vl_TextParserList& parsers, std::string_view bytes, vl_CImportResults& results)
{
    // The bytes outlive the parse: no copy of them is needed.
    vl_CImportTokenizer tokenizer(bytes, true, vl_CImportTokenizer::SInPlace());
    Parse(parsers, tokenizer, results);
}

void ParseTextIntoResults(const vl_TextParserList& parsers, std::string_view bytes, vl_CImportResults& results,
                          std::function<void(const char* upTo)> release)
{
    vl_CImportTokenizer tokenizer(bytes, true, vl_CImportTokenizer::SInPlace());
    tokenizer.SetPassedTextRelease(std::move(release));
    Parse(parsers, tokenizer, results);
}

vl_CTextParser* ChooseParser(const vl_TextParserList& parsers, vl_CImportTokenizer& tokenizer)
{
    for (vl_CTextParser* parser : parsers)
        parser->Reset(tokenizer);
    PrepareImporters(vl_GetTextImporterList(), tokenizer);
    tokenizer.Rewind();
    tokenizer.Prescan();
    return ChooseBest(parsers, tokenizer);
}

vl_CTextImporter* ChooseImporter(const vl_TextImporterList& importers, vl_CImportTokenizer& tokenizer)
{
    return ChooseBest(importers, tokenizer);
}

void PrepareImporters(const vl_TextImporterList& importers, vl_CImportTokenizer& tokenizer)
{
    for (vl_CTextImporter* importer : importers)
        importer->Reset(tokenizer);
}

void NameAfterFile(vl_CImportResults& results, const std::string& path)
{
    if (results.HasCollectionName())
        return;
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path that ends in a slash leaves no file name.
    if (file.empty())
        return;
    // A leading dot is part of the name (".profile"), not an extension.
    const size_t dot = file.find_last_of('.');
    results.SetCollectionName(qel_CString(dot == std::string::npos || dot == 0 ? file : file.substr(0, dot)));
}

} // namespace vl_UCaseTextImport

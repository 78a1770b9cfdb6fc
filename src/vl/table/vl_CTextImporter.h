// vl_CTextImporter, vl_CTextParser: the interfaces of the objects that score a text and
// read it into import results, and the two registries that list them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class vl_CDataElement;
class vl_CImportResults;
class vl_CImportTokenizer;

// One text format. Reset registers the keywords the importer's score counts; Score (after
// the tokenizer's pre-scan, with the tokenizer rewound) says from 0 to 1 how well the
// window fits; Parse (tokenizer rewound) reads the window into the results, and stripTags
// asks it to remove HTML tags from the lines; ConvertCell turns one cell's text into a
// value. Importers are shared singletons that keep per-parse state: one parse at a time,
// main thread.
class vl_CTextImporter {
public:
    vl_CTextImporter() = default;
    vl_CTextImporter(const vl_CTextImporter&) = delete;
    vl_CTextImporter& operator=(const vl_CTextImporter&) = delete;
    virtual ~vl_CTextImporter();

    virtual void Reset(vl_CImportTokenizer& tokenizer) = 0;
    virtual double Score(vl_CImportTokenizer& tokenizer) = 0;
    virtual void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results, bool stripTags) = 0;
    virtual void ConvertCell(std::string_view text, vl_CDataElement& value) const = 0;
};

// How a text is cut into blocks before importers read them; the same protocol as the
// importer's, without cell conversion.
class vl_CTextParser {
public:
    vl_CTextParser() = default;
    vl_CTextParser(const vl_CTextParser&) = delete;
    vl_CTextParser& operator=(const vl_CTextParser&) = delete;
    virtual ~vl_CTextParser();

    virtual void Reset(vl_CImportTokenizer& tokenizer) = 0;
    virtual double Score(vl_CImportTokenizer& tokenizer) = 0;
    virtual void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results) = 0;
};

using vl_TextImporterList = std::vector<vl_CTextImporter*>;
using vl_TextParserList = std::vector<vl_CTextParser*>;

// The registries: filled once at start-up by the libraries that bring importers (each by
// its own registration routine), owned until exit. The order decides ties between equal
// scores; position is the place in that order (lower first, equal positions in the order
// of registering), so that a library registered later can still put its importer first.
const vl_TextImporterList& vl_GetTextImporterList();
const vl_TextParserList& vl_GetTextParserList();
// Takes ownership. Returns the importer.
vl_CTextImporter* vl_RegisterTextImporter(std::unique_ptr<vl_CTextImporter> importer, int32_t position);
vl_CTextParser* vl_RegisterTextParser(std::unique_ptr<vl_CTextParser> parser, int32_t position);

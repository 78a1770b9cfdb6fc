// vl_CBlockTextParser: the parser of plain text, which hands the whole text to the best
// importer.
#pragma once

#include "vl_CTextImporter.h"

// Scores 0.5 for every text, so any parser that recognises its text (HTML) wins over it.
// Parse lets the best-scoring registered importer read the whole window (of equal scores
// the one registered first); when it finds no line to read, the next best of those scoring at least
// 0.5 tries. With none scoring enough the results stay empty.
class vl_CBlockTextParser : public vl_CTextParser {
public:
    void Reset(vl_CImportTokenizer& /*tokenizer*/) override {}
    double Score(vl_CImportTokenizer& /*tokenizer*/) override { return 0.5; }
    void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results) override;
};

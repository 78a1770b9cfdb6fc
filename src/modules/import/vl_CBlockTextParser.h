// vl_CBlockTextParser: the parser of plain text, which hands the whole text to the best
// importer.
#pragma once

#include "vl_CTextImporter.h"

// Scores 0.5 for every text, so any parser that recognises its text (HTML) wins over it.
// Parse chooses an importer among the registered ones and lets it read the whole window;
// with none chosen the results stay empty.
class vl_CBlockTextParser : public vl_CTextParser {
public:
    void Reset(vl_CImportTokenizer& /*tokenizer*/) override {}
    double Score(vl_CImportTokenizer& /*tokenizer*/) override { return 0.5; }
    void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results) override;
};

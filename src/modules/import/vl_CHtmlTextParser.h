// vl_CHtmlTextParser: the parser of web pages, which cuts a page into its tables and
// preformatted sections and imports the best of them.
#pragma once

#include "vl_CHtmlTextImporter.h"
#include "vl_CImportTokenizer.h"
#include "vl_CTextImporter.h"

#include <cstdint>
#include <deque>
#include <string>

// Scores 0.75 for a text that holds "<table", "</table" and "<tr", or "<pre": more than
// the plain-text parser, so that such a page is read by its markup. Parse cuts the page
// into blocks (each table, each pre section, in the order they open; a block ends at its
// own end tag), keeps the running text outside them as the notes, and reads every block:
// a table with its own table importer, a pre section with the best-scoring registered
// importer, its lines' tags removed. Blocks of the same importer and the same attribute
// names are joined into one collection of all their rows; otherwise the result with the
// highest confidence wins (the most cells; a preferred table before every other).
//
// Blocks nested deeper than kMaxBlockDepth are read only as part of their outer blocks,
// so that a page of unclosed tables costs no more than a bounded number of passes over
// it. Main thread; one parse at a time.
class vl_CHtmlTextParser : public vl_CTextParser {
public:
    static constexpr int32_t kMaxBlockDepth = 16;

    enum class EBlockKind { kTable = 1, kPre = 2 };
    struct SBlock {
        vl_STextRange range;
        EBlockKind kind = EBlockKind::kTable;
    };

    void Reset(vl_CImportTokenizer& tokenizer) override;
    double Score(vl_CImportTokenizer& tokenizer) override;
    void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results) override;

    // From the reading position to the window's end: the blocks and the running text
    // outside them (line-breaking tags as carriage returns; the head and the title left
    // out).
    void SplitIntoBlocks(vl_CImportTokenizer& tokenizer, std::deque<SBlock>& blocks, std::string& text);
    // Reads each block into results as described above; the tokenizer's window is put back.
    void ParseBlocks(vl_CImportTokenizer& tokenizer, const std::deque<SBlock>& blocks, vl_CImportResults& results);

private:
    vl_CHtmlTextImporter mTableImporter;
};

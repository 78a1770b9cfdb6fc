// The tab-separated formats that carry markers: DASL data pages and the program's own
// tagged text.
#pragma once

#include "vl_CDelimitedTextImporters.h"

#include <cstdint>
#include <string>
#include <string_view>

// A DASL data page: the word "DASL" and a heading "The Data:" somewhere in the text, its
// columns separated by tabs or by runs of two or more spaces, "*" or a bullet for a missing
// value. Every line is data (there is no preamble): lines left blank once their tags are
// removed are skipped, the first other one names the attributes (at single spaces when
// that gives more names, and no more than there are columns), the rest are cases.
// Scores (t + 4m) / 5 from the column fit t (the better of the tab and the space score)
// and the markers m (0.5 for "DASL", 0.5 more for exactly one "The Data:"), so that an
// unmarked text goes to the plain tab or column-aligned importer and a marked one, whichever
// way its columns are kept apart, comes here. Main thread; one parse at a time.
class vl_CDaslTextImporter : public vl_CTabDelimTextImporter {
public:
    vl_CDaslTextImporter() : vl_CTabDelimTextImporter(EQuotes::kNone) {}

    void Reset(vl_CImportTokenizer& tokenizer) override;
    double Score(vl_CImportTokenizer& tokenizer) override;
    // "*" and the bullet are missing values.
    void ConvertCell(std::string_view text, vl_CDataElement& value) const override;
    void BeginParse() override;
    int32_t GetColumnCount() override;
    bool IsPreambleLine(int32_t /*line*/) override { return false; }
    bool IsContentLine(int32_t line) override;
    bool IsHeaderLine(int32_t /*line*/) override { return true; }
    bool ReadHeaderLine(int32_t line) override;
    int32_t CountFields(std::string_view text) override;
    bool EndsField(std::string_view text, int32_t offset, int32_t length) override;
    // Case lines split at spaces too: never at the tab alone.
    char GetPlainDelimiter() const override { return 0; }

protected:
    bool SharesTabScore() const override { return true; }

private:
    bool mSingleSpaceNames = false;
};

// The program's own tagged text: "<QUARLO>" somewhere in the text; a preamble whose line
// with "<TITLE>" names the collection and whose other lines with visible text (tags
// removed) are its notes; a line with "<QDATA>" that ends it; a line of tab-separated
// attribute names; one line that is skipped; then one case per line, blank lines
// included. Scores (t + 2m) / 3 from the tab score and the markers ("<QUARLO>", exactly
// one "<QDATA>"). Main thread; one parse at a time.
class vl_CQuarloTextImporter : public vl_CTabDelimTextImporter {
public:
    void Reset(vl_CImportTokenizer& tokenizer) override;
    double Score(vl_CImportTokenizer& tokenizer) override;
    void BeginParse() override;
    bool IsPreambleLine(int32_t line) override;
    bool IsContentLine(int32_t /*line*/) override { return mDataReached; }
    void KeepPreambleLine(int32_t line) override;
    bool KeepsPreambleAsComment(int32_t line) override;
    bool IsHeaderLine(int32_t /*line*/) override { return true; }
    void ReadCaseLine() override;
    const char* GetName() const override { return "QuarloTextImporter"; }

protected:
    bool SharesTabScore() const override { return true; }

private:
    bool mDataReached = false;
    bool mSkippedLine = false;
};

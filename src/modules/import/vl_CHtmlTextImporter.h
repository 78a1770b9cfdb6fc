// vl_CHtmlTextImporter: reads the first table of its window (a web page or a piece of one)
// into cases.
#pragma once

#include "vl_CTextImporterImp.h"

#include <cstdint>
#include <memory>

// Rows become cases and columns attributes. Header cells, or a first row whose share of
// digits is well below the table's, name the attributes; header rows that span further
// rows or columns are joined with the row below them ("Height" over "cm" gives
// "Height_cm"). A cell spanning rows or columns repeats its value in each (spans clamped
// as browsers clamp them, and no span copied past column kMaxSpannedColumns, so that a
// page's table is never much wider than its cells are many); a row without any value
// adds no case. Character references are decoded once, non-breaking spaces read as spaces
// and runs of white space as one. The caption names the collection; the text before and
// after the table, and text between its cells, go to its notes. The markers of the
// program's own pages are read: a preferred table (confidence 1), a row of categories
// ("Name: red, green" per cell) and survey questions.
//
// Scores 1 for a window that starts with a table (the page holding "<table", "</table"
// and "<tr"), else 0. One instance serves one parse at a time; main thread.
class vl_CHtmlTextImporter : public vl_CTextImporterImp {
public:
    // A cell spanning columns fills no column past this one (its first column it always
    // has).
    static constexpr int32_t kMaxSpannedColumns = 2048;

    vl_CHtmlTextImporter();
    ~vl_CHtmlTextImporter() override;

    void Reset(vl_CImportTokenizer& tokenizer) override;
    double Score(vl_CImportTokenizer& tokenizer) override;
    // The first table of the window; stripTags is not used (tags are markup here).
    void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results, bool stripTags) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

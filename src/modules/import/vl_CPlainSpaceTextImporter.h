// vl_CPlainSpaceTextImporter: tables whose columns are aligned with spaces.
#pragma once

#include "vl_CDelimitedTextImporters.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// Imports text printed in aligned columns, where values may hold single spaces and the
// names may span up to three lines. Before reading cases it studies the whole window:
// weighs every line for how much it looks like data, finds the header lines, builds a
// profile of the character positions the case lines fill (the header's left out, so that
// names wider than their values or set off from them do not make columns), cuts the
// positions into column intervals; then each field is the text of its column interval, and
// each word of the header names the column it lies over most. Once the table has begun
// (at its header, or its first line that weighs as data) every line with visible text is a
// case: a line of more fields than most, which weighs little, adds its columns rather than
// being lost. Scored as the space importer is. One parse at a time; main thread.
class vl_CPlainSpaceTextImporter : public vl_CSpaceDelimTextImporter {
public:
    void BeginParse() override;
    void EndParse() override;
    int32_t GetColumnCount() override { return static_cast<int32_t>(mIntervals.size()); }
    bool IsContentLine(int32_t line) override;
    bool IsHeaderLine(int32_t line) override;
    bool ReadHeaderLine(int32_t line) override;
    char ScanField(int32_t& start, int32_t& length) override;

    virtual void ScoreLines();
    virtual void FindColumns();
    virtual void FindHeaderLines();

    // The analysis, for tests: the column intervals (first → last position) and the header
    // block (-1, -1 without one) as the last parse found them.
    const std::map<int32_t, int32_t>& GetIntervals() const { return mIntervals; }

private:
    struct SLineRecord {
        float weight;
        int16_t fields;
    };
    struct SProfile {
        uint16_t visible = 0;
        uint16_t letters = 0;
        uint16_t digits = 0;
        uint16_t blanks = 0;
    };

    float Weight(int32_t line) const;
    bool IsHeaderIndex(int32_t line) const;
    // Whether the line is read as a case (in column mode, and while the columns are found).
    bool IsCaseLine(int32_t line) const;
    // The interval holding the position; mIntervals.end() when none does.
    std::map<int32_t, int32_t>::const_iterator IntervalAt(int32_t position) const;
    void Clear();

    std::deque<SLineRecord> mLines;
    std::vector<SProfile> mProfile;
    std::map<int32_t, int32_t> mIntervals;
    std::vector<std::string> mHeaderLines;
    // The window's lines of the header lines, in order.
    std::vector<int32_t> mHeaderIndices;
    // The most frequent field count of the window's lines.
    int32_t mModeFields = 0;
    // The first line after the header that weighs as data; -1 when none does.
    int32_t mFirstData = -1;
    int32_t mBlockFirst = -1;
    int32_t mBlockLast = -1;
    bool mColumnMode = false;
};

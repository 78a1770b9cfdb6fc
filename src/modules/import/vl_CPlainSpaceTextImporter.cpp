/*
 * Imports text whose columns show only by position, by measuring the text before it is read.
 * BeginParse makes three passes: ScoreLines weighs the lines by their likeness to the most common
 * one, FindHeaderLines uses the weights to pick the lines of names, and FindColumns counts the
 * visible characters at each position to get the column intervals. Each pass needs the results of
 * the one before. Until mColumnMode is set, the line tests and ScanField follow the base class's
 * rules for space-delimited text; afterwards they follow the header and the intervals found.
 */
#include "vl_CPlainSpaceTextImporter.h"

#include "vl_CHomoCaseArray.h"
#include "vl_CImportTokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Bytes from 0x80 up count as letters, so a word that begins with a non-ASCII character in UTF-8
// is scored like any other word.
bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

bool IsWhite(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsVisible(unsigned char c)
{
    return c > 0x20 && c != 0x7F;
}

// Stops at 65535 instead of wrapping to 0, which would make a well-filled position of a very long
// text look almost empty.
void Increment(uint16_t& n)
{
    if (n != UINT16_MAX)
        ++n;
}

// The most frequent key; of equal frequencies the smaller key.
int64_t Mode(const std::map<int64_t, int64_t>& histogram)
{
    // Keys come in ascending order and only a larger count replaces the best, which settles ties:
    // five lines of 3 fields and five of 4 give 3. An empty histogram gives 0, so the caller tests
    // the result before dividing by it.
    int64_t best = 0;
    int64_t count = -1;
    for (const auto& [key, n] : histogram)
        if (n > count) {
            best = key;
            count = n;
        }
    return best;
}

} // namespace

void vl_CPlainSpaceTextImporter::Clear()
{
    mLines.clear();
    mProfile.clear();
    mIntervals.clear();
    mHeaderLines.clear();
    mHeaderIndices.clear();
    mModeFields = 0;
    // -1 means no such line, since 0 is the first line of the text.
    mFirstData = -1;
    mBlockFirst = -1;
    mBlockLast = -1;
    mColumnMode = false;
}

void vl_CPlainSpaceTextImporter::BeginParse()
{
    Clear();
    // The header is found before the columns: its lines are no part of the profile.
    ScoreLines();
    // A pass reads to the end of the input, so the next one has to start from the beginning again.
    Tokenizer().Rewind();
    FindHeaderLines();
    Tokenizer().Rewind();
    FindColumns();
    Tokenizer().Rewind();
    // Set before the base class's BeginParse, so that whatever it reads is already judged by
    // columns. Set before the passes, it would make the line tests rely on a header and columns
    // not yet found.
    mColumnMode = true;
    vl_CSpaceDelimTextImporter::BeginParse();
}

void vl_CPlainSpaceTextImporter::EndParse()
{
    vl_CSpaceDelimTextImporter::EndParse();
    // The intervals outlive the parse: they are copied before Clear and put back after it, while
    // line records and header are dropped.
    const std::map<int32_t, int32_t> intervals = mIntervals;
    Clear();
    mIntervals = intervals;
}

// A line without a record weighs 0 and so fails the tests for a weight above 0.5.
float vl_CPlainSpaceTextImporter::Weight(int32_t line) const
{
    return line >= 0 && static_cast<size_t>(line) < mLines.size() ? mLines[static_cast<size_t>(line)].weight : 0.0f;
}

void vl_CPlainSpaceTextImporter::ScoreLines()
{
    std::map<int64_t, int64_t> lengths;
    std::map<int64_t, int64_t> fieldCounts;
    std::vector<int64_t> lineLengths;
    SetLineIndex(-1);
    while (!Tokenizer().AtEndOfInput()) {
        ReadNextLine();
        const int32_t fields = CountFields(LineBuffer());
        const int32_t line = LineIndex();
        const uint32_t spaces = Stat(line, 5);
        const uint32_t printable = Stat(line, 1);
        float first = 0;
        // A line of nothing but spaces keeps 0. For others the first character decides, with a
        // digit ranked highest, so that rows of numbers outweigh lines of prose.
        if (spaces < printable) {
            const auto c = static_cast<unsigned char>(LineBuffer().empty() ? '\n' : LineBuffer()[0]);
            if (IsDigit(c))
                first = 1.0f;
            else if (IsLetter(c))
                first = 0.6f;
            else if (IsWhite(c))
                first = 0.5f;
            else if (IsVisible(c))
                first = 0.25f;
            else
                first = 0.2f;
        }
        const int64_t length = Stat(line, 0);
        ++lengths[length];
        ++fieldCounts[fields];
        lineLengths.push_back(length);
        // The weight field holds the first character's score for now; the modes that the final
        // weight needs are known only after the last line.
        mLines.push_back({first, static_cast<int16_t>(std::min<int32_t>(fields, INT16_MAX))});
    }
    const double L = static_cast<double>(Mode(lengths));
    mModeFields = static_cast<int32_t>(Mode(fieldCounts));
    const double M = mModeFields;
    const size_t n = std::min(mLines.size(), static_cast<size_t>(std::max(LineCount(), 0)));
    for (size_t i = 0; i < n; ++i) {
        SLineRecord& record = mLines[i];
        // f falls from 1 at the most common length L to 0 at twice that length; g does the same
        // for the field count. With L = 20 and M = 4, a line of 30 characters and 2 fields that
        // begins with a letter gets (0.5 + 0.6 + 2 * 0.5) / 4 = 0.525, just above the 0.5 tested
        // elsewhere.
        const double f = L > 0 ? std::max(0.0, (L - std::fabs(static_cast<double>(lineLengths[i]) - L)) / L) : 0;
        const double g = M > 0 ? std::max(0.0, (M - std::fabs(record.fields - M)) / M) : 0;
        record.weight = static_cast<float>((f + record.weight + 2 * g) * 0.25);
    }
}

void vl_CPlainSpaceTextImporter::FindColumns()
{
    // The extra position lies past the longest line, so its occupancy is 0 and the sweep below
    // closes a column that reaches the end of that line. Nothing after the sweep records an open
    // column.
    mProfile.assign(static_cast<size_t>(Tokenizer().GetLongestLine()) + 1, SProfile());
    // A text of names alone (no case line) has its columns where its names stand.
    bool anyCase = false;
    for (size_t i = 0; i < mLines.size() && !anyCase; ++i)
        anyCase = IsCaseLine(static_cast<int32_t>(i));
    SetLineIndex(-1);
    while (!Tokenizer().AtEndOfInput()) {
        ReadNextLine();
        const std::string& text = LineBuffer();
        if (text.size() > mProfile.size())
            mProfile.resize(text.size());
        // Titles and remarks stay out of the profile, as their words would fill the gaps between
        // the columns.
        if (anyCase ? !IsCaseLine(LineIndex()) : !IsHeaderIndex(LineIndex()))
            continue;
        for (size_t p = 0; p < text.size(); ++p) {
            const auto c = static_cast<unsigned char>(text[p]);
            SProfile& at = mProfile[p];
            if (IsVisible(c)) {
                Increment(at.visible);
                if (IsLetter(c))
                    Increment(at.letters);
                else if (IsDigit(c))
                    Increment(at.digits);
            } else {
                Increment(at.blanks);
            }
        }
    }
    std::vector<double> occupancy(mProfile.size());
    for (size_t p = 0; p < mProfile.size(); ++p) {
        // A line that ends before p counts neither as visible nor as blank there, so the occupancy
        // is the share among the lines that reach p.
        const double all = static_cast<double>(mProfile[p].visible) + mProfile[p].blanks;
        occupancy[p] = all == 0 ? 0 : mProfile[p].visible / all;
    }
    std::vector<int32_t> gaps;
    double e = 0;
    double f = 0;
    bool open = false;
    int32_t start = 0;
    for (size_t i = 0; i < occupancy.size(); ++i) {
        const auto p = static_cast<int32_t>(i);
        const double occ = occupancy[i];
        // e and f are the occupancies one and two positions back. A column ends where the
        // occupancy drops below half, or in a valley between two touching columns: with 0.8, 0.45,
        // 1.0 the drop is too small to end it, but the rise to more than double does, and the
        // second column starts at the 1.0.
        if (open && (e * 0.5 > occ || (occ > 2 * e && e < f))) {
            mIntervals[start] = p - 1;
            open = false;
        }
        // Tested again after a close, because the position that ends one column may begin the
        // next. One that does neither is a gap.
        if (!open) {
            if (occ > 2 * e) {
                open = true;
                start = p;
            } else {
                gaps.push_back(p);
            }
        }
        f = e;
        e = occ;
    }
    // The gaps go, fullest first, to a neighbouring column or become columns of their own.
    while (!gaps.empty()) {
        // The order matters. With a column ending at 6 and gaps of 0.4 at 7 and 0.1 at 8, taking 7
        // first extends the column to 7 and then to 8; taking 8 first would make it a column of
        // its own.
        size_t best = 0;
        for (size_t k = 1; k < gaps.size(); ++k)
            if (occupancy[static_cast<size_t>(gaps[k])] > occupancy[static_cast<size_t>(gaps[best])])
                best = k;
        const int32_t p = gaps[best];
        // The fullest gap left is empty, so the others are too; they stay outside the columns.
        if (occupancy[static_cast<size_t>(p)] == 0)
            break;
        gaps.erase(gaps.begin() + static_cast<std::ptrdiff_t>(best));
        const auto left = IntervalAt(p - 1);
        const auto right = IntervalAt(p + 1);
        if (left != mIntervals.end())
            mIntervals[left->first] = p;
        else if (right != mIntervals.end()) {
            // Intervals are keyed by their first position, so growing to the left takes a new
            // entry. The end is copied first because erasing invalidates the iterator.
            const int32_t last = right->second;
            mIntervals.erase(right);
            mIntervals[p] = last;
        } else {
            mIntervals[p] = p;
        }
    }
}

std::map<int32_t, int32_t>::const_iterator vl_CPlainSpaceTextImporter::IntervalAt(int32_t position) const
{
    // The intervals do not overlap, so only the last one that starts at or before the position can
    // hold it. With 0 to 4 and 8 to 10, position 6 leads to the first, which ends too early.
    auto it = mIntervals.upper_bound(position);
    if (it == mIntervals.begin())
        return mIntervals.end();
    --it;
    return position <= it->second ? it : mIntervals.end();
}

void vl_CPlainSpaceTextImporter::FindHeaderLines()
{
    std::vector<std::pair<int32_t, int32_t>> runs;
    int32_t runStart = -1;
    for (size_t i = 0; i < mLines.size(); ++i) {
        const float w = mLines[i].weight;
        // A run starts above 0.5 and ends below it; a weight of exactly 0.5 does neither.
        if (runStart < 0) {
            if (w > 0.5f)
                runStart = static_cast<int32_t>(i);
        } else if (w < 0.5f) {
            runs.emplace_back(runStart, static_cast<int32_t>(i) - 1);
            runStart = -1;
        }
    }
    if (runs.size() >= 2 && runs[0].second - runs[0].first < 3) {
        mBlockFirst = runs[0].first;
        mBlockLast = runs[0].second;
    }
    SetLineIndex(-1);
    while (!Tokenizer().AtEndOfInput()) {
        ReadNextLine();
        const int32_t line = LineIndex();
        if (mBlockFirst >= 0) {
            if (line >= mBlockFirst && line <= mBlockLast) {
                mHeaderLines.push_back(GetLineText());
                mHeaderIndices.push_back(line);
            }
            continue;
        }
        // A line of names for more columns than most lines fill weighs little for its
        // field count alone: before the data it may still be the header.
        const bool wide = mHeaderLines.empty() && mModeFields > 0 && mLines[static_cast<size_t>(line)].fields > mModeFields;
        if (Weight(line) <= 0.5f && !wide)
            continue;
        // A further line joins the names only when it holds no digit: a data line that
        // happens to pass the name test (a text column of two words) is not a name.
        const bool further = !mHeaderLines.empty();
        if (vl_CSpaceDelimTextImporter::IsHeaderLine(line) && !(further && Stat(line, 3) > 0)) {
            // Only the last three lines of names are kept, so a title that passes the name test
            // gives way to the names nearer the data.
            if (mHeaderLines.size() == 3) {
                mHeaderLines.erase(mHeaderLines.begin());
                mHeaderIndices.erase(mHeaderIndices.begin());
            }
            mHeaderLines.push_back(GetLineText());
            mHeaderIndices.push_back(line);
        } else if (Weight(line) > 0.5f && vl_CSpaceDelimTextImporter::IsContentLine(line)) {
            break;
        }
    }
    // Without a header the search for the first data line starts at the top; mFirstData stays -1
    // when no line is heavy enough.
    const int32_t after = mHeaderIndices.empty() ? 0 : mHeaderIndices.back() + 1;
    for (size_t i = static_cast<size_t>(after); i < mLines.size(); ++i)
        if (mLines[i].weight > 0.5f) {
            mFirstData = static_cast<int32_t>(i);
            break;
        }
}

bool vl_CPlainSpaceTextImporter::IsHeaderIndex(int32_t line) const
{
    return std::find(mHeaderIndices.begin(), mHeaderIndices.end(), line) != mHeaderIndices.end();
}

// FindColumns and IsContentLine share this test, so the lines that shape the columns are the ones
// later read as cases. Lines above the header are refused whatever they weigh.
bool vl_CPlainSpaceTextImporter::IsCaseLine(int32_t line) const
{
    if (IsHeaderIndex(line) || (!mHeaderIndices.empty() && line < mHeaderIndices.front()))
        return false;
    if (Weight(line) > 0.5f)
        return true;
    // Once the table has begun, a line with visible text is data, whatever it weighs: a
    // line of more fields than most, or one longer than most, is a case all the same.
    const int32_t begun = mHeaderIndices.empty() ? mFirstData : mHeaderIndices.front();
    // A line of spaces alone is still refused, and so is everything light when no table was found
    // and begun is -1.
    return begun >= 0 && line > begun && Stat(line, 1) > Stat(line, 5);
}

bool vl_CPlainSpaceTextImporter::IsContentLine(int32_t line)
{
    if (!mColumnMode)
        return vl_CSpaceDelimTextImporter::IsContentLine(line);
    // The header's first line names the columns; its other lines are read with it.
    if (!mHeaderIndices.empty() && line == mHeaderIndices.front())
        return true;
    return IsCaseLine(line);
}

bool vl_CPlainSpaceTextImporter::IsHeaderLine(int32_t line)
{
    if (mColumnMode)
        return !mHeaderIndices.empty() && line == mHeaderIndices.front();
    return vl_CSpaceDelimTextImporter::IsHeaderLine(line);
}

bool vl_CPlainSpaceTextImporter::ReadHeaderLine(int32_t /*line*/)
{
    // Each word of the header lines names the column it lies over most, or the nearest one
    // (the right one of two as near: names set flush left over numbers set flush right
    // stand before their column). Cut at the columns' borders instead, a name that sticks
    // out of its column ("THETA1" over a column that begins at its "H") lost its first
    // letters to the column before.
    std::vector<std::vector<std::string>> pieces(mIntervals.size());
    for (const std::string& text : mHeaderLines) {
        std::vector<std::string> lineWords(mIntervals.size());
        for (size_t at = 0; at < text.size();) {
            if (!IsVisible(static_cast<unsigned char>(text[at]))) {
                ++at;
                continue;
            }
            size_t end = at;
            while (end < text.size() && IsVisible(static_cast<unsigned char>(text[end])))
                ++end;
            const auto a = static_cast<int32_t>(at);
            const auto b = static_cast<int32_t>(end) - 1;
            size_t best = 0;
            int64_t bestOverlap = -1;
            int64_t bestDistance = INT64_MAX;
            size_t k = 0;
            for (const auto& [first, last] : mIntervals) {
                const int64_t overlap = std::max<int64_t>(0, int64_t{std::min(b, last)} - std::max(a, first) + 1);
                const int64_t distance = overlap > 0 ? 0 : (first > b ? int64_t{first} - b : int64_t{a} - last);
                // More overlap wins: a word at 5 to 10 covers two positions of a column at 3 to 6
                // and three of one at 8 to 12, and goes to the second. With no overlap the
                // distance decides, and <= favours the right: a word at 8 is 2 away from both 4 to
                // 6 and 10 to 12 and goes to the latter.
                if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance <= bestDistance)) {
                    best = k;
                    bestOverlap = overlap;
                    bestDistance = distance;
                }
                ++k;
            }
            // Without columns lineWords is empty and best names no element of it.
            if (!mIntervals.empty()) {
                std::string& words = lineWords[best];
                if (!words.empty())
                    words += ' ';
                words.append(text, at, end - at);
            }
            at = end;
        }
        for (size_t k = 0; k < lineWords.size(); ++k)
            if (!lineWords[k].empty())
                pieces[k].push_back(std::move(lineWords[k]));
    }
    // The pieces of a column are joined from the top line down: "Body" over "Weight" becomes "Body
    // Weight". A column that got no word keeps an empty name, so that names and columns stay in
    // step.
    std::vector<std::string> names;
    names.reserve(pieces.size());
    for (const std::vector<std::string>& column : pieces) {
        std::string name;
        for (const std::string& piece : column)
            name += (name.empty() ? "" : " ") + piece;
        names.push_back(std::move(name));
    }
    NameAttributes(std::move(names));
    return true;
}

char vl_CPlainSpaceTextImporter::ScanField(int32_t& start, int32_t& length)
{
    if (!mColumnMode)
        return vl_CSpaceDelimTextImporter::ScanField(start, length);
    const std::string& text = LineBuffer();
    const auto size = static_cast<int32_t>(text.size());
    while (ReadPosition() < size && IntervalAt(ReadPosition()) == mIntervals.end())
        NextChar();
    // A start of -1 with length 0 reports that no column is left on this line.
    start = -1;
    length = 0;
    if (ReadPosition() >= size)
        return '\n';
    const auto interval = IntervalAt(ReadPosition());
    start = interval->first;
    // A short line cuts its last field: with a column at 8 to 12 and a text of 10 characters, the
    // field starts at 8 and is 2 long.
    length = std::min(interval->second - interval->first + 1, size - start);
    SetReadPosition(start + length);
    const char last = text[static_cast<size_t>(start + length - 1)];
    // A line end inside the column is not part of the value. The read position stays behind it, so
    // it is not scanned again.
    if (IsLineEnd(last))
        --length;
    return ReadPosition() < size ? text[static_cast<size_t>(ReadPosition())] : '\n';
}

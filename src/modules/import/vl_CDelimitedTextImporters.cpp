#include "vl_CDelimitedTextImporters.h"

#include "vl_UTextThreads.h"

#include "vl_CImportTokenizer.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

enum ECounter : int32_t {
    kAll = 0,
    kPrintable = 1,
    kDigits = 3,
    kWhite = 4,
    kSpaces = 5,
    kTabs = 6,
    kCommas = 8,
    kCommasOutsideQuotes = 9,
};

// A line of nothing but blanks (and its line end): it holds no field, and the scores leave
// it out, so that blank lines around or between the rows do not lower a text's purity.
bool IsBlankLine(const std::array<uint32_t, vl_CTextToken::kCounterCount>& counts)
{
    return counts[kPrintable] == counts[kSpaces] && counts[kTabs] == 0;
}

// Places in a line where a space follows a space.
int32_t DoubleSpaces(std::string_view text)
{
    int32_t n = 0;
    for (size_t i = 1; i < text.size(); ++i)
        n += text[i] == ' ' && text[i - 1] == ' ';
    return n;
}

} // namespace

// The name-line test the delimited importers share: the line has a valid name among its
// items, and its share of valid names beats that of the sample of (at most 5) later lines
// that pass the filter; with no sample, or no valid name in it, the line holds names. The
// line's items are judged without their padding and quotes (a header of quoted names is
// one), the sample's as they stand (quoted texts among the data are values, not names).
static bool IsNameLine(vl_CImportTokenizer& tokenizer, const std::string& text, int32_t line, char separator,
                       const std::function<bool(int32_t)>& inSample)
{
    int32_t valid = 0;
    int32_t count = 0;
    vl_CLineBasedTextImporter::CountNameItems(text, separator, valid, count, true);
    if (valid == 0)
        return false;
    int64_t sampleValid = 0;
    int64_t sampleCount = 0;
    int32_t taken = 0;
    vl_CTextToken token;
    for (int32_t j = line + 1; j < tokenizer.GetUsableLineCount() && taken < 5; ++j) {
        if (!inSample(j))
            continue;
        ++taken;
        tokenizer.GetLine(j, token);
        int32_t v = 0;
        int32_t c = 0;
        vl_CLineBasedTextImporter::CountNameItems(token.GetText(), separator, v, c);
        sampleValid += v;
        sampleCount += c;
    }
    if (taken == 0 || sampleValid == 0)
        return true;
    return static_cast<double>(valid) / count > static_cast<double>(sampleValid) / static_cast<double>(sampleCount);
}

namespace {

using SCounters = std::array<uint32_t, vl_CTextToken::kCounterCount>;

// What the tab score counts in a stretch of lines, read from a given quote state at its
// start: the sums over its lines, the tab counts of the lines that end in it, and at each
// end the part of a line that runs over the border (a value that holds a line break comes
// quoted, as spreadsheets and our own writer put it, and the physical lines it spans count
// as one line, or its pieces would look like lines of their own with too few tabs).
struct STabStretch {
    bool startsInQuotes = false;
    double total = 0;
    double good = 0;
    std::array<uint32_t, 256> histogram{};
    int64_t counted = 0;
    int32_t maxTabs = 0;
    // The lines that finish a line begun before the stretch (when it starts inside
    // quotes), and whether that line ends in the stretch.
    uint32_t headTabs = 0;
    uint32_t headPrintable = 0;
    bool headEnds = false;
    // The line still open at the stretch's end.
    bool endsInQuotes = false;
    uint32_t tabs = 0;
    uint32_t printable = 0;

    void EndLine(uint32_t lineTabs, uint32_t linePrintable)
    {
        if (linePrintable == 0)
            return;
        ++counted;
        if (lineTabs < 256)
            ++histogram[lineTabs];
        maxTabs = std::max<int32_t>(maxTabs, static_cast<int32_t>(std::min<uint32_t>(lineTabs, INT32_MAX)));
    }
};

// Reads a stretch's lines into an STabStretch, a line at a time, from a quote state;
// leavesOpen(text, inQuotes, tabs) says whether a line leaves a quoted field open.
template <class LeavesOpen>
class CTabStretchReader {
public:
    CTabStretchReader(STabStretch& part, bool inQuotes, const LeavesOpen& leavesOpen)
        : mPart(part), mLeavesOpen(leavesOpen), mInQuotes(inQuotes), mHead(inQuotes)
    {
        mPart = STabStretch();
        mPart.startsInQuotes = inQuotes;
    }
    void Line(const SCounters& counts, std::string_view text)
    {
        if (!mInQuotes && IsBlankLine(counts))
            return;
        mPart.total += counts[kAll];
        const uint32_t lineTabs = counts[kTabs];
        const uint32_t linePrintable = counts[kPrintable];
        mPart.good += linePrintable + static_cast<double>(lineTabs);
        mTabs = mInQuotes ? mTabs + lineTabs : lineTabs;
        mPrintable = mInQuotes ? mPrintable + linePrintable : linePrintable;
        mInQuotes = mLeavesOpen(text, mInQuotes, lineTabs);
        if (mInQuotes)
            return;
        if (mHead) {
            mPart.headTabs = mTabs;
            mPart.headPrintable = mPrintable;
            mPart.headEnds = true;
            mHead = false;
        } else {
            mPart.EndLine(mTabs, mPrintable);
        }
    }
    void End()
    {
        if (mHead) {
            mPart.headTabs = mTabs;
            mPart.headPrintable = mPrintable;
        }
        mPart.endsInQuotes = mInQuotes;
        mPart.tabs = mTabs;
        mPart.printable = mPrintable;
    }

private:
    STabStretch& mPart;
    const LeavesOpen& mLeavesOpen;
    bool mInQuotes;
    bool mHead;
    uint32_t mTabs = 0;
    uint32_t mPrintable = 0;
};

// The tab score and the counts it sets.
struct STabScore {
    double score = 0;
    int32_t modeTabs = 0;
    int32_t maxTabs = 0;
};

// The tab score of the stretches read each from outside quotes, in order; reread(k,
// inQuotes, part) reads stretch k again from inside quotes where it in fact begins there.
// Every sum is of whole numbers, so that its order does not change it.
template <class Reread>
STabScore JoinTabStretches(std::vector<STabStretch>& parts, const Reread& reread)
{
    STabStretch all;
    bool inQuotes = false;
    uint32_t tabs = 0;
    uint32_t printable = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        STabStretch& part = parts[k];
        if (part.startsInQuotes != inQuotes)
            reread(k, inQuotes, part);
        all.total += part.total;
        all.good += part.good;
        all.counted += part.counted;
        all.maxTabs = std::max(all.maxTabs, part.maxTabs);
        for (size_t t = 0; t < all.histogram.size(); ++t)
            all.histogram[t] += part.histogram[t];
        if (inQuotes) {
            if (!part.headEnds) {
                // The whole stretch lies inside one line.
                tabs += part.headTabs;
                printable += part.headPrintable;
                continue;
            }
            all.EndLine(tabs + part.headTabs, printable + part.headPrintable);
        }
        inQuotes = part.endsInQuotes;
        tabs = part.tabs;
        printable = part.printable;
    }
    if (inQuotes)
        all.EndLine(tabs, printable);
    STabScore result;
    result.maxTabs = all.maxTabs;
    const double purity = all.total == 0 ? 0 : all.good / all.total;
    for (int32_t k = 0; k < 256; ++k)
        if (all.histogram[static_cast<size_t>(k)] >= all.histogram[static_cast<size_t>(result.modeTabs)])
            result.modeTabs = k;
    const double spread = result.maxTabs == 0 ? 0 : (static_cast<double>(result.modeTabs) / result.maxTabs + 1) * 0.5;
    const double agreement =
        all.counted == 0
            ? 0
            : (static_cast<double>(all.histogram[static_cast<size_t>(result.modeTabs)]) /
                   static_cast<double>(all.counted) +
               1) *
                  0.5;
    result.score = agreement * purity * spread;
    return result;
}

// The blanks of a line outside double quotes, every quote toggling from outside at the
// line's start.
uint32_t SpacesOutsideQuotes(std::string_view text)
{
    uint32_t n = 0;
    bool inQuotes = false;
    for (const char c : text) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == ' ' && !inQuotes)
            ++n;
    }
    return n;
}

// The statistics the comma score reads of a line, or of a line joined over quoted line
// breaks.
struct SCommaLine {
    double all = 0;
    double printable = 0;
    double spaces = 0;
    uint32_t commas = 0;

    void Add(const SCommaLine& more)
    {
        all += more.all;
        printable += more.printable;
        spaces += more.spaces;
        commas += more.commas;
    }
};

// The comma score's sums over lines in order, which join end to end: the lines that count
// (fewer commas than printable characters) with their commas, those with as many commas
// (not none) as the counting line before, and the first and last counting line's commas,
// where two runs meet.
struct SCommaSums {
    double total = 0;
    double printable = 0;
    double spaces = 0;
    double commas = 0;
    int64_t qualifying = 0;
    int64_t repeats = 0;
    int64_t first = -1;
    int64_t previous = -1;
    uint32_t maximum = 0;

    void Take(const SCommaLine& line)
    {
        total += line.all;
        printable += line.printable;
        spaces += line.spaces;
        const uint32_t f = line.commas;
        if (f < line.printable) {
            ++qualifying;
            commas += f;
            if (f > 0 && static_cast<int64_t>(f) == previous)
                ++repeats;
            previous = f;
            if (first < 0)
                first = f;
        }
        maximum = std::max(maximum, f);
    }
    void Add(const SCommaSums& after)
    {
        total += after.total;
        printable += after.printable;
        spaces += after.spaces;
        commas += after.commas;
        if (after.qualifying > 0) {
            if (after.first > 0 && after.first == previous)
                ++repeats;
            previous = after.previous;
            if (first < 0)
                first = after.first;
        }
        qualifying += after.qualifying;
        repeats += after.repeats;
        maximum = std::max(maximum, after.maximum);
    }
};

// A stretch of lines read from a given quote state: the lines that finish a line begun
// before it (when it starts inside quotes), the sums of the lines that begin and end in
// it, and the last line begun in it, which the next stretch may go on.
struct SCommaStretch {
    bool startsInQuotes = false;
    SCommaLine head;
    bool begins = false;
    SCommaSums sums;
    SCommaLine last;
    bool endsInQuotes = false;
};

// Reads a stretch's lines into an SCommaStretch, a line at a time, from a quote state:
// the commas of counter, and with joins the lines a quoted line break joins taken as one.
class CCommaStretchReader {
public:
    CCommaStretchReader(SCommaStretch& part, bool inQuotes, int32_t counter, bool joins)
        : mPart(part), mCounter(static_cast<size_t>(counter)), mJoins(joins), mInQuotes(inQuotes), mJoining(inQuotes)
    {
        mPart = SCommaStretch();
        mPart.startsInQuotes = inQuotes;
    }
    // The line's counters and text, and whether its quotes are odd in number.
    void Line(const SCounters& counts, std::string_view text, bool oddQuotes)
    {
        if (!mJoining && IsBlankLine(counts))
            return;
        SCommaLine line{static_cast<double>(counts[kAll]), static_cast<double>(counts[kPrintable]),
                        static_cast<double>(counts[kSpaces]), 0};
        if (!mJoins) {
            line.commas = counts[mCounter];
        } else if (!mInQuotes) {
            // A line that starts outside quotes has the commas outside quotes the pre-scan
            // counted for it (with quotes toggling from the line's start); only whether it
            // ends inside quotes is left to find, from its quotes. Blanks inside quotes
            // belong to a value, not to the text around the commas.
            line.commas = counts[mCounter];
            mInQuotes = oddQuotes;
            if (counts[kSpaces] > 0 && text.find('"') != std::string_view::npos)
                line.spaces = SpacesOutsideQuotes(text);
        } else {
            uint32_t spaces = 0;
            for (const char c : text) {
                if (c == '"')
                    mInQuotes = !mInQuotes;
                else if (c == ',' && !mInQuotes)
                    ++line.commas;
                else if (c == ' ' && !mInQuotes)
                    ++spaces;
            }
            line.spaces = spaces;
        }
        if (mJoining) {
            (mPart.begins ? mPart.last : mPart.head).Add(line);
        } else {
            if (mPart.begins)
                mPart.sums.Take(mPart.last);
            mPart.last = line;
            mPart.begins = true;
        }
        mJoining = mInQuotes;
    }
    void End() { mPart.endsInQuotes = mInQuotes; }

private:
    SCommaStretch& mPart;
    size_t mCounter;
    bool mJoins;
    bool mInQuotes;
    bool mJoining;
};

// The comma score of the stretches read each from outside quotes, in order, rereading
// (as for the tab score) those that begin inside quotes.
template <class Reread>
SCommaSums JoinCommaStretches(std::vector<SCommaStretch>& parts, const Reread& reread)
{
    SCommaSums all;
    SCommaLine last;
    bool pending = false;
    bool inQuotes = false;
    for (size_t k = 0; k < parts.size(); ++k) {
        SCommaStretch& part = parts[k];
        if (part.startsInQuotes != inQuotes)
            reread(k, inQuotes, part);
        if (part.startsInQuotes)
            last.Add(part.head);
        if (part.begins) {
            if (pending)
                all.Take(last);
            all.Add(part.sums);
            last = part.last;
            pending = true;
        }
        inQuotes = part.endsInQuotes;
    }
    if (pending)
        all.Take(last);
    return all;
}

// The comma score of the sums, with spaces the blanks that count against the commas.
double CommaScoreOf(const SCommaSums& all, double spaces)
{
    const double purity = all.total == 0 ? 0 : all.printable / all.total;
    const double regularity =
        all.qualifying == 0 ? 0 : static_cast<double>(all.repeats + 1) / static_cast<double>(all.qualifying);
    const double average = all.qualifying == 0 ? 0 : all.commas / static_cast<double>(all.qualifying);
    const double spread = all.maximum == 0 ? 0 : (average / all.maximum + 1) * 0.5;
    const double spacing =
        (all.commas > 0 && all.commas < spaces) ? (2 - (spaces - all.commas) / (all.commas + spaces)) * 0.5 : 1;
    return spacing * regularity * purity * spread;
}

// Whether the window's lines are comma-separated fields padded with blanks: every line
// that is not blank has a comma outside quotes, and no field, its padding trimmed, holds a
// run of two blanks (in text aligned with spaces whose numbers have thousands separators,
// the blanks between the columns lie inside the fields between commas). innerBlanks gets
// the blanks inside the fields, those that a comma score counts against the commas.
bool ArePaddedCommaFields(vl_CImportTokenizer& tokenizer, double& innerBlanks)
{
    innerBlanks = 0;
    SCounters counts{};
    for (int32_t i = 0; i < tokenizer.GetUsableLineCount(); ++i) {
        tokenizer.GetLineCounters(i, counts);
        if (IsBlankLine(counts))
            continue;
        if (counts[kCommasOutsideQuotes] == 0)
            return false;
        const std::string_view text = tokenizer.GetLineText(i);
        bool inQuotes = false;
        size_t from = 0;
        for (size_t k = 0; k <= text.size(); ++k) {
            if (k < text.size()) {
                if (text[k] == '"')
                    inQuotes = !inQuotes;
                if (inQuotes || text[k] != ',')
                    continue;
            }
            std::string_view field = text.substr(from, k - from);
            from = k + 1;
            const size_t first = field.find_first_not_of(' ');
            if (first == std::string_view::npos)
                continue;
            field = field.substr(first, field.find_last_not_of(' ') - first + 1);
            if (field.find("  ") != std::string_view::npos)
                return false;
            innerBlanks += static_cast<double>(std::count(field.begin(), field.end(), ' '));
        }
    }
    return true;
}

// The space score's sums of whole numbers and its largest count, over a stretch.
struct SSpaceSums {
    double total = 0;
    double printable = 0;
    double spaceSum = 0;
    double whiteSum = 0;
    int64_t counted = 0;
    int32_t maxSpaces = 0;

    // The line's counters and, where it holds quotes, its text: blanks inside double quotes
    // are part of a quoted value, not the space between columns.
    void Line(const SCounters& counts, std::string_view text)
    {
        if (IsBlankLine(counts))
            return;
        total += counts[kAll];
        const uint32_t p = counts[kPrintable];
        printable += p;
        uint32_t s = counts[kSpaces];
        uint32_t white = counts[kWhite];
        if (s > 0 && text.find('"') != std::string_view::npos) {
            const uint32_t outside = SpacesOutsideQuotes(text);
            white -= s - outside;
            s = outside;
        }
        maxSpaces = std::max<int32_t>(maxSpaces, static_cast<int32_t>(std::min<uint32_t>(s, INT32_MAX)));
        if (s < p) {
            ++counted;
            spaceSum += s;
            whiteSum += white;
        }
    }

};

struct SSpaceScore {
    double score = 0;
    int32_t maxSpaces = 0;
    double averageSpaces = 0;
};

SSpaceScore JoinSpaceSums(const std::vector<SSpaceSums>& parts)
{
    SSpaceSums all;
    for (const SSpaceSums& part : parts) {
        all.total += part.total;
        all.printable += part.printable;
        all.spaceSum += part.spaceSum;
        all.whiteSum += part.whiteSum;
        all.counted += part.counted;
        all.maxSpaces = std::max(all.maxSpaces, part.maxSpaces);
    }
    SSpaceScore result;
    result.maxSpaces = all.maxSpaces;
    const double purity = all.total == 0 ? 0 : all.printable / all.total;
    const double share = all.whiteSum == 0 ? 0 : (all.spaceSum / all.whiteSum + 1) * 0.5;
    if (all.counted > 0)
        result.averageSpaces = all.spaceSum / static_cast<double>(all.counted);
    const double spread = result.maxSpaces == 0 ? 0 : (result.averageSpaces / result.maxSpaces + 1) * 0.5;
    result.score = spread * purity * share;
    return result;
}

// Whether a line leaves a quoted field open, read as the tab importers that share their
// score split it (at tabs). Split so, a line without tabs begun outside quotes has one
// field start, its first character after blanks: unless a quote stands there, the line
// leaves no quote open, however many quotes it holds later.
bool TabLineLeavesOpen(std::string_view text, bool inQuotes, uint32_t lineTabs)
{
    if (!inQuotes && lineTabs == 0) {
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string_view::npos || text[first] != '"')
            return false;
    }
    if (!inQuotes && text.find('"') == std::string_view::npos)
        return false;
    return vl_CLineBasedTextImporter::LeavesLeadingQuoteOpen(
        text, inQuotes, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
}

// The scores of the registered delimited importers of one window, worked out together in
// one pass over its lines and kept by the tokenizer until its next pre-scan: the tab score
// that the tab importers share, the comma score (every comma), the CSV score (commas
// outside quotes, quoted line breaks joining lines) and the space score. The importers
// score in turn over the same lines; each then takes its score from here.
class CDelimitedScores : public vl_CImportTokenizer::CScanMemo {
public:
    int32_t firstLine = 0;
    int32_t lines = 0;
    STabScore tab;
    double comma = 0;
    double csv = 0;
    SSpaceScore space;
    // Whether the CSV rule reads the text otherwise than every comma does: a comma inside
    // quotes (no separator to CSV), a doubled quote (one quote in a CSV value) or a line
    // whose quotes are odd in number (a quoted line break, or a quote the CSV rule takes as
    // opening a field).
    bool csvReadsOtherwise = false;
};

const CDelimitedScores& DelimitedScores(vl_CImportTokenizer& tokenizer)
{
    vl_STextRange range;
    tokenizer.GetRange(range);
    const int32_t lines = tokenizer.GetUsableLineCount();
    if (const CDelimitedScores* kept = tokenizer.FindScanMemo<CDelimitedScores>();
        kept != nullptr && kept->firstLine == range.firstLine && kept->lines == lines)
        return *kept;
    // The lines go in stretches on several threads, each read as if it began outside
    // quotes, by every score at once; a stretch that in fact begins inside quotes for a
    // score is read again here, from that state, for that score alone.
    const std::vector<int32_t> borders = vl_CLineBasedTextImporter::LineStretches(lines);
    const size_t count = borders.size() - 1;
    std::vector<STabStretch> tabs(count);
    std::vector<SCommaStretch> commas(count);
    std::vector<SCommaStretch> csvs(count);
    std::vector<SSpaceSums> spaces(count);
    std::vector<char> otherwise(count, 0);
    if (count > 1)
        tokenizer.RecallCounters();
    const bool quotes = tokenizer.HasQuotes();
    const auto tabLeavesOpen = [](std::string_view text, bool inQuotes, uint32_t lineTabs) {
        return TabLineLeavesOpen(text, inQuotes, lineTabs);
    };
    vl_UTextThreads::ForEach(count, [&](size_t k) {
        // Read into the thread's own records, copied out once: the stretches' records lie
        // side by side, and sums made in place had the threads writing into each other's
        // cache lines at every line.
        STabStretch tabPart;
        SCommaStretch commaPart;
        SCommaStretch csvPart;
        SSpaceSums spacePart;
        CTabStretchReader tab(tabPart, false, tabLeavesOpen);
        CCommaStretchReader comma(commaPart, false, kCommas, false);
        CCommaStretchReader csv(csvPart, false, kCommasOutsideQuotes, true);
        SCounters counts{};
        bool differs = false;
        for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
            tokenizer.GetLineCounters(i, counts);
            // Only quotes make a score read a line's text.
            const std::string_view text = quotes ? tokenizer.GetLineText(i) : std::string_view();
            const bool odd = tokenizer.LineHasOddQuotes(i);
            differs = differs || odd || counts[kCommas] != counts[kCommasOutsideQuotes] ||
                      tokenizer.LineHasDoubledQuote(i);
            tab.Line(counts, text);
            comma.Line(counts, text, odd);
            csv.Line(counts, text, odd);
            spacePart.Line(counts, text);
        }
        otherwise[k] = differs ? 1 : 0;
        tab.End();
        comma.End();
        csv.End();
        tabs[k] = tabPart;
        commas[k] = commaPart;
        csvs[k] = csvPart;
        spaces[k] = spacePart;
    });
    auto scores = std::make_unique<CDelimitedScores>();
    scores->firstLine = range.firstLine;
    scores->lines = lines;
    scores->csvReadsOtherwise = std::find(otherwise.begin(), otherwise.end(), 1) != otherwise.end();
    SCounters counts{};
    scores->tab = JoinTabStretches(tabs, [&](size_t k, bool inQuotes, STabStretch& part) {
        CTabStretchReader reader(part, inQuotes, tabLeavesOpen);
        for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
            tokenizer.GetLineCounters(i, counts);
            reader.Line(counts, tokenizer.GetLineText(i));
        }
        reader.End();
    });
    const auto commaReread = [&](int32_t counter, bool joins) {
        return [&, counter, joins](size_t k, bool inQuotes, SCommaStretch& part) {
            CCommaStretchReader reader(part, inQuotes, counter, joins);
            for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
                tokenizer.GetLineCounters(i, counts);
                reader.Line(counts, tokenizer.GetLineText(i), tokenizer.LineHasOddQuotes(i));
            }
            reader.End();
        };
    };
    const SCommaSums commaSums = JoinCommaStretches(commas, commaReread(kCommas, false));
    const SCommaSums csvSums = JoinCommaStretches(csvs, commaReread(kCommasOutsideQuotes, true));
    scores->space = JoinSpaceSums(spaces);
    // Blanks that pad comma-separated fields are not the spaces of text whose commas are
    // incidental: only those inside the fields count against the commas, and the commas,
    // not the alignment the padding gives, separate the fields. Texts without blanks or
    // commas skip the look at the fields.
    double commaSpaces = commaSums.spaces;
    double csvSpaces = csvSums.spaces;
    double innerBlanks = 0;
    if (csvSums.commas > 0 && csvSums.commas < csvSums.spaces && ArePaddedCommaFields(tokenizer, innerBlanks)) {
        commaSpaces = innerBlanks;
        csvSpaces = innerBlanks;
        scores->space.score = 0;
    }
    scores->comma = CommaScoreOf(commaSums, commaSpaces);
    scores->csv = CommaScoreOf(csvSums, csvSpaces);
    return tokenizer.KeepScanMemo(std::move(scores));
}

} // namespace

// --- Tab

double vl_CTabDelimTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    return TabScore(tokenizer);
}

double vl_CTabDelimTextImporter::TabScore(vl_CImportTokenizer& tokenizer)
{
    // The tab, DASL and tagged-text importers all score a text by its tabs, each in turn
    // over the same pre-scan: worked out once, with the other scores, for all of them.
    STabScore score;
    if (SharesTabScore()) {
        score = DelimitedScores(tokenizer).tab;
    } else {
        const std::vector<int32_t> borders = LineStretches(tokenizer.GetUsableLineCount());
        std::vector<STabStretch> parts(borders.size() - 1);
        const auto leavesOpen = [this](std::string_view text, bool inQuotes, uint32_t /*lineTabs*/) {
            return LeavesLeadingQuoteOpen(text, inQuotes);
        };
        const auto read = [&](size_t k, bool inQuotes, STabStretch& part) {
            CTabStretchReader reader(part, inQuotes, leavesOpen);
            SCounters counts{};
            for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
                tokenizer.GetLineCounters(i, counts);
                reader.Line(counts, tokenizer.GetLineText(i));
            }
            reader.End();
        };
        if (parts.size() > 1)
            tokenizer.RecallCounters();
        vl_UTextThreads::ForEach(parts.size(), [&](size_t k) {
            STabStretch part;
            read(k, false, part);
            parts[k] = part;
        });
        score = JoinTabStretches(parts, read);
    }
    mModeTabs = score.modeTabs;
    mMaxTabs = score.maxTabs;
    return score.score;
}

int32_t vl_CTabDelimTextImporter::GetColumnCount()
{
    return (mModeTabs == 0 ? mMaxTabs : mModeTabs) + 1;
}

bool vl_CTabDelimTextImporter::IsContentLine(int32_t line)
{
    // The line without its final line feed, as GetLineText gives it, without a copy.
    std::string_view text(LineBuffer());
    if (!text.empty())
        text.remove_suffix(1);
    return IsTabContentText(line, text);
}

bool vl_CTabDelimTextImporter::IsTabContentText(int32_t line, std::string_view text) const
{
    // The line read may go on over the next physical lines (a quoted line break): its
    // tabs may all lie after its first one.
    return Stat(line, kPrintable) > 0 &&
           (Stat(line, kTabs) > 0 || mMaxTabs == 0 || text.find('\t') != std::string_view::npos);
}

bool vl_CTabDelimTextImporter::IsHeaderLine(int32_t line)
{
    return IsNameLine(Tokenizer(), GetLineText(), line, '\t', [this](int32_t j) {
        return Stat(j, kPrintable) > 0 && (Stat(j, kTabs) > 0 || mMaxTabs == 0);
    });
}

// --- Comma

double vl_CCommaDelimTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    return CommaScore(tokenizer);
}

double vl_CCommaDelimTextImporter::CommaScore(vl_CImportTokenizer& tokenizer)
{
    // The comma and CSV importers take theirs from the pass of all the delimited scores;
    // another choice of commas and joins reads the lines as that pass does, on its own.
    const int32_t counter = CommaCounter();
    const bool joins = JoinsQuotedLines();
    if (counter == kCommas && !joins) {
        // A text with quotes that the CSV rule reads as well as every comma does (the
        // commas outside quotes agree as well) is the CSV importer's where that rule reads
        // it otherwise: a comma inside quotes does not separate, a doubled quote inside
        // quotes stands for one quote, a quoted line break is part of its value. Where it
        // does not, both give the same cells, and the plain split, which need not follow
        // the quotes, reads them.
        const CDelimitedScores& scores = DelimitedScores(tokenizer);
        return scores.csvReadsOtherwise && scores.csv >= scores.comma ? 0 : scores.comma;
    }
    if (counter == kCommasOutsideQuotes && joins)
        return DelimitedScores(tokenizer).csv;
    const std::vector<int32_t> borders = LineStretches(tokenizer.GetUsableLineCount());
    std::vector<SCommaStretch> parts(borders.size() - 1);
    const auto read = [&](size_t k, bool inQuotes, SCommaStretch& part) {
        CCommaStretchReader reader(part, inQuotes, counter, joins);
        SCounters counts{};
        for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
            tokenizer.GetLineCounters(i, counts);
            reader.Line(counts, tokenizer.GetLineText(i), tokenizer.LineHasOddQuotes(i));
        }
        reader.End();
    };
    if (parts.size() > 1)
        tokenizer.RecallCounters();
    vl_UTextThreads::ForEach(parts.size(), [&](size_t k) {
        SCommaStretch part;
        read(k, false, part);
        parts[k] = part;
    });
    const SCommaSums sums = JoinCommaStretches(parts, read);
    return CommaScoreOf(sums, sums.spaces);
}

int32_t vl_CCommaDelimTextImporter::GetColumnCount()
{
    return CountFields(LineBuffer());
}

bool vl_CCommaDelimTextImporter::IsContentLine(int32_t line)
{
    std::string_view text(LineBuffer());
    if (!text.empty())
        text.remove_suffix(1);
    return IsCommaContentText(line, text);
}

bool vl_CCommaDelimTextImporter::IsCommaContentText(int32_t line, std::string_view text) const
{
    if (Stat(line, kSpaces) >= Stat(line, kPrintable))
        return false;
    if (Stat(line, CommaCounter()) > 0)
        return true;
    // A record whose quoted field holds a line break goes on over the next lines, and its
    // commas outside quotes may all lie past its first line (a first field that holds the
    // break): the record's own text tells.
    if (!HonoursQuotes() || text.find('"') == std::string_view::npos)
        return false;
    bool inQuotes = false;
    for (const char c : text) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == ',' && !inQuotes)
            return true;
    }
    return false;
}

bool vl_CCommaDelimTextImporter::IsHeaderLine(int32_t line)
{
    return IsNameLine(Tokenizer(), GetLineText(), line, ',',
                      [this](int32_t j) { return Stat(j, kPrintable) > 0 && Stat(j, CommaCounter()) > 0; });
}

// --- Space

double vl_CSpaceDelimTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    const SSpaceScore& score = DelimitedScores(tokenizer).space;
    mMaxSpaces = score.maxSpaces;
    mAverageSpaces = score.averageSpaces;
    return score.score;
}

double vl_CSpaceDelimTextImporter::SpaceScore(vl_CImportTokenizer& tokenizer)
{
    return DelimitedScores(tokenizer).space.score;
}

int32_t vl_CSpaceDelimTextImporter::GetColumnCount()
{
    return CountFields(LineBuffer());
}

bool vl_CSpaceDelimTextImporter::IsContentLine(int32_t line)
{
    if (Stat(line, kSpaces) >= Stat(line, kPrintable))
        return false;
    vl_CTextToken token;
    Tokenizer().GetLine(line, token);
    return DoubleSpaces(token.GetText()) > 3;
}

bool vl_CSpaceDelimTextImporter::IsHeaderLine(int32_t line)
{
    if (Stat(line, kPrintable) == 0)
        return false;
    return IsNameLine(Tokenizer(), GetLineText(), line, ' ', [this](int32_t j) {
        return Stat(j, kSpaces) > 0 && Stat(j, kSpaces) < Stat(j, kPrintable);
    });
}

// --- Single attribute

double vl_CSingleAttributeImporter::Score(vl_CImportTokenizer& tokenizer)
{
    // A single line without delimiters is one value, not a message to show.
    return tokenizer.GetUsableLineCount() < 1 ? 0 : 0.5;
}

bool vl_CSingleAttributeImporter::IsHeaderLine(int32_t line)
{
    bool followed = false;
    for (int32_t j = line + 1; j <= line + 5 && j < LineCount(); ++j)
        if (Stat(j, kPrintable) > 0)
            followed = true;
    return followed && 2 * static_cast<uint64_t>(Stat(line, kDigits)) < Stat(line, kAll);
}

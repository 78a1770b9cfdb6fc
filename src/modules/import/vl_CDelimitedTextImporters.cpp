#include "vl_CDelimitedTextImporters.h"

#include "vl_UTextThreads.h"

#include "vl_CImportTokenizer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>

namespace {

enum ECounter : int32_t {
    kAll = 0,
    kPrintable = 1,
    kDigits = 3,
    kWhite = 4,
    kSpaces = 5,
    kTabs = 6,
    kCommas = 8,
};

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
// that pass the filter; with no sample, or no valid name in it, the line holds names.
static bool IsNameLine(vl_CImportTokenizer& tokenizer, const std::string& text, int32_t line, char separator,
                       const std::function<bool(int32_t)>& inSample)
{
    int32_t valid = 0;
    int32_t count = 0;
    vl_CLineBasedTextImporter::CountNameItems(text, separator, valid, count);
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

// --- Tab

double vl_CTabDelimTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    return TabScore(tokenizer);
}

namespace {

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

// The last tab score worked out for importers that share it: the pre-scan and the window's
// lines it read, the score and the counts it set.
struct SSharedTabScore {
    uint64_t serial = 0;
    int32_t firstLine = 0;
    int32_t lines = 0;
    double score = 0;
    int32_t modeTabs = 0;
    int32_t maxTabs = 0;
};

std::mutex sSharedTabScoreMutex;
SSharedTabScore sSharedTabScore;

} // namespace

double vl_CTabDelimTextImporter::TabScore(vl_CImportTokenizer& tokenizer)
{
    // The tab, DASL and tagged-text importers all score a text by its tabs, each in turn
    // over the same pre-scan: the second and third take the first's score.
    vl_STextRange range;
    tokenizer.GetRange(range);
    const SSharedTabScore key{tokenizer.GetScanSerial(), range.firstLine, tokenizer.GetUsableLineCount()};
    if (SharesTabScore() && key.serial != 0) {
        const std::lock_guard<std::mutex> lock(sSharedTabScoreMutex);
        const SSharedTabScore& last = sSharedTabScore;
        if (last.serial == key.serial && last.firstLine == key.firstLine && last.lines == key.lines) {
            mModeTabs = last.modeTabs;
            mMaxTabs = last.maxTabs;
            return last.score;
        }
    }
    const double score = WorkOutTabScore(tokenizer);
    if (SharesTabScore() && key.serial != 0) {
        const std::lock_guard<std::mutex> lock(sSharedTabScoreMutex);
        sSharedTabScore = key;
        sSharedTabScore.score = score;
        sSharedTabScore.modeTabs = mModeTabs;
        sSharedTabScore.maxTabs = mMaxTabs;
    }
    return score;
}

double vl_CTabDelimTextImporter::WorkOutTabScore(vl_CImportTokenizer& tokenizer)
{
    // The lines go in stretches on several threads, each read as if it began outside
    // quotes; a stretch that in fact begins inside them is read again here, from that
    // state. Every sum is of whole numbers, so that its order does not change it.
    const std::vector<int32_t> borders = LineStretches(tokenizer.GetUsableLineCount());
    const size_t count = borders.size() - 1;
    // Split as this class splits, a line without tabs begun outside quotes has one field
    // start, its first character after blanks: unless a quote stands there, the line
    // leaves no quote open, however many quotes it holds later.
    const bool tabsAlone = SharesTabScore();
    const auto leavesOpen = [&](std::string_view text, bool inQuotes, uint32_t lineTabs) {
        if (tabsAlone && !inQuotes && lineTabs == 0) {
            const size_t first = text.find_first_not_of(' ');
            if (first == std::string_view::npos || text[first] != '"')
                return false;
        }
        return LeavesLeadingQuoteOpen(text, inQuotes);
    };
    const auto readStretch = [&](size_t k, bool inQuotes, STabStretch& part) {
        part = STabStretch();
        part.startsInQuotes = inQuotes;
        bool head = inQuotes;
        uint32_t tabs = 0;
        uint32_t printable = 0;
        for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
            part.total += tokenizer.GetLineCount(i, kAll);
            const uint32_t lineTabs = tokenizer.GetLineCount(i, kTabs);
            const uint32_t linePrintable = tokenizer.GetLineCount(i, kPrintable);
            part.good += linePrintable + static_cast<double>(lineTabs);
            tabs = inQuotes ? tabs + lineTabs : lineTabs;
            printable = inQuotes ? printable + linePrintable : linePrintable;
            inQuotes = leavesOpen(tokenizer.GetLineText(i), inQuotes, lineTabs);
            if (inQuotes)
                continue;
            if (head) {
                part.headTabs = tabs;
                part.headPrintable = printable;
                part.headEnds = true;
                head = false;
            } else {
                part.EndLine(tabs, printable);
            }
        }
        if (head) {
            part.headTabs = tabs;
            part.headPrintable = printable;
        }
        part.endsInQuotes = inQuotes;
        part.tabs = tabs;
        part.printable = printable;
    };
    std::vector<STabStretch> parts(count);
    if (count > 1)
        tokenizer.RecallCounters();
    vl_UTextThreads::ForEach(count, [&](size_t k) { readStretch(k, false, parts[k]); });
    STabStretch all;
    bool inQuotes = false;
    uint32_t tabs = 0;
    uint32_t printable = 0;
    for (size_t k = 0; k < count; ++k) {
        STabStretch& part = parts[k];
        if (part.startsInQuotes != inQuotes)
            readStretch(k, inQuotes, part);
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
    mMaxTabs = all.maxTabs;
    mModeTabs = 0;
    const double purity = all.total == 0 ? 0 : all.good / all.total;
    for (int32_t k = 0; k < 256; ++k)
        if (all.histogram[static_cast<size_t>(k)] >= all.histogram[static_cast<size_t>(mModeTabs)])
            mModeTabs = k;
    const double spread = mMaxTabs == 0 ? 0 : (static_cast<double>(mModeTabs) / mMaxTabs + 1) * 0.5;
    const double agreement =
        all.counted == 0
            ? 0
            : (static_cast<double>(all.histogram[static_cast<size_t>(mModeTabs)]) / static_cast<double>(all.counted) + 1) *
                  0.5;
    return agreement * purity * spread;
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

namespace {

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

} // namespace

double vl_CCommaDelimTextImporter::CommaScore(vl_CImportTokenizer& tokenizer)
{
    // As the tab score: stretches on several threads, each read from outside quotes, and
    // read again here from inside them where it begins there; sums of whole numbers.
    const std::vector<int32_t> borders = LineStretches(tokenizer.GetUsableLineCount());
    const size_t count = borders.size() - 1;
    const bool joins = JoinsQuotedLines();
    const int32_t counter = CommaCounter();
    const auto readStretch = [&](size_t k, bool inQuotes, SCommaStretch& part) {
        part = SCommaStretch();
        part.startsInQuotes = inQuotes;
        bool joining = inQuotes;
        for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
            SCommaLine line{static_cast<double>(tokenizer.GetLineCount(i, kAll)),
                            static_cast<double>(tokenizer.GetLineCount(i, kPrintable)),
                            static_cast<double>(tokenizer.GetLineCount(i, kSpaces)), 0};
            if (!joins) {
                line.commas = tokenizer.GetLineCount(i, counter);
            } else if (!inQuotes) {
                // A line that starts outside quotes has the commas outside quotes the
                // pre-scan counted for it (with quotes toggling from the line's start);
                // only whether it ends inside quotes is left to find, from its quotes.
                const std::string_view text = tokenizer.GetLineText(i);
                line.commas = tokenizer.GetLineCount(i, counter);
                inQuotes = std::count(text.begin(), text.end(), '"') % 2 != 0;
            } else {
                for (const char c : tokenizer.GetLineText(i)) {
                    if (c == '"')
                        inQuotes = !inQuotes;
                    else if (c == ',' && !inQuotes)
                        ++line.commas;
                }
            }
            if (joining) {
                (part.begins ? part.last : part.head).Add(line);
            } else {
                if (part.begins)
                    part.sums.Take(part.last);
                part.last = line;
                part.begins = true;
            }
            joining = inQuotes;
        }
        part.endsInQuotes = inQuotes;
    };
    std::vector<SCommaStretch> parts(count);
    if (count > 1)
        tokenizer.RecallCounters();
    vl_UTextThreads::ForEach(count, [&](size_t k) { readStretch(k, false, parts[k]); });
    SCommaSums all;
    SCommaLine last;
    bool pending = false;
    bool inQuotes = false;
    for (size_t k = 0; k < count; ++k) {
        SCommaStretch& part = parts[k];
        if (part.startsInQuotes != inQuotes)
            readStretch(k, inQuotes, part);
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
    const double purity = all.total == 0 ? 0 : all.printable / all.total;
    const double regularity =
        all.qualifying == 0 ? 0 : static_cast<double>(all.repeats + 1) / static_cast<double>(all.qualifying);
    const double average = all.qualifying == 0 ? 0 : all.commas / static_cast<double>(all.qualifying);
    const double spread = all.maximum == 0 ? 0 : (average / all.maximum + 1) * 0.5;
    const double spacing = (all.commas > 0 && all.commas < all.spaces)
                               ? (2 - (all.spaces - all.commas) / (all.commas + all.spaces)) * 0.5
                               : 1;
    return spacing * regularity * purity * spread;
}

int32_t vl_CCommaDelimTextImporter::GetColumnCount()
{
    return CountFields(LineBuffer());
}

bool vl_CCommaDelimTextImporter::IsContentLine(int32_t line)
{
    return Stat(line, kSpaces) < Stat(line, kPrintable) && Stat(line, CommaCounter()) > 0;
}

bool vl_CCommaDelimTextImporter::IsHeaderLine(int32_t line)
{
    return IsNameLine(Tokenizer(), GetLineText(), line, ',',
                      [this](int32_t j) { return Stat(j, kPrintable) > 0 && Stat(j, CommaCounter()) > 0; });
}

// --- Space

double vl_CSpaceDelimTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    // Sums of whole numbers and a largest count, over stretches on several threads.
    struct SSums {
        double total = 0;
        double printable = 0;
        double spaceSum = 0;
        double whiteSum = 0;
        int64_t counted = 0;
        int32_t maxSpaces = 0;
    };
    const std::vector<int32_t> borders = LineStretches(tokenizer.GetUsableLineCount());
    std::vector<SSums> parts(borders.size() - 1);
    if (parts.size() > 1)
        tokenizer.RecallCounters();
    vl_UTextThreads::ForEach(parts.size(), [&](size_t k) {
        SSums& part = parts[k];
        for (int32_t i = borders[k]; i < borders[k + 1]; ++i) {
            part.total += tokenizer.GetLineCount(i, kAll);
            const uint32_t p = tokenizer.GetLineCount(i, kPrintable);
            part.printable += p;
            const uint32_t s = tokenizer.GetLineCount(i, kSpaces);
            part.maxSpaces = std::max<int32_t>(part.maxSpaces, static_cast<int32_t>(std::min<uint32_t>(s, INT32_MAX)));
            if (s < p) {
                ++part.counted;
                part.spaceSum += s;
                part.whiteSum += tokenizer.GetLineCount(i, kWhite);
            }
        }
    });
    SSums all;
    for (const SSums& part : parts) {
        all.total += part.total;
        all.printable += part.printable;
        all.spaceSum += part.spaceSum;
        all.whiteSum += part.whiteSum;
        all.counted += part.counted;
        all.maxSpaces = std::max(all.maxSpaces, part.maxSpaces);
    }
    const double total = all.total;
    const double printable = all.printable;
    const double spaceSum = all.spaceSum;
    const double whiteSum = all.whiteSum;
    const int64_t counted = all.counted;
    mMaxSpaces = all.maxSpaces;
    mAverageSpaces = 0;
    const double purity = total == 0 ? 0 : printable / total;
    const double share = whiteSum == 0 ? 0 : (spaceSum / whiteSum + 1) * 0.5;
    if (counted > 0)
        mAverageSpaces = spaceSum / static_cast<double>(counted);
    const double spread = mMaxSpaces == 0 ? 0 : (mAverageSpaces / mMaxSpaces + 1) * 0.5;
    return spread * purity * share;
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

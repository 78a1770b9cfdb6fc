#include "vl_CDelimitedTextImporters.h"

#include "vl_CImportTokenizer.h"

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

double vl_CTabDelimTextImporter::TabScore(vl_CImportTokenizer& tokenizer)
{
    mModeTabs = 0;
    mMaxTabs = 0;
    std::array<uint32_t, 256> histogram{};
    double total = 0;
    double good = 0;
    int64_t counted = 0;
    // A value that holds a line break comes quoted (as spreadsheets and our own writer put
    // it); the physical lines it spans count as one line, or its pieces would look like
    // lines of their own with too few tabs.
    uint32_t tabs = 0;
    uint32_t printable = 0;
    bool inQuotes = false;
    const auto endLine = [&] {
        if (printable == 0)
            return;
        ++counted;
        if (tabs < 256)
            ++histogram[tabs];
        mMaxTabs = std::max<int32_t>(mMaxTabs, static_cast<int32_t>(std::min<uint32_t>(tabs, INT32_MAX)));
    };
    const int32_t lines = tokenizer.GetUsableLineCount();
    for (int32_t i = 0; i < lines; ++i) {
        total += tokenizer.GetLineCount(i, kAll);
        const uint32_t lineTabs = tokenizer.GetLineCount(i, kTabs);
        const uint32_t linePrintable = tokenizer.GetLineCount(i, kPrintable);
        good += linePrintable + static_cast<double>(lineTabs);
        tabs = inQuotes ? tabs + lineTabs : lineTabs;
        printable = inQuotes ? printable + linePrintable : linePrintable;
        inQuotes = LeavesLeadingQuoteOpen(tokenizer.GetLineText(i), inQuotes);
        if (!inQuotes)
            endLine();
    }
    if (inQuotes)
        endLine();
    const double purity = total == 0 ? 0 : good / total;
    for (int32_t k = 0; k < 256; ++k)
        if (histogram[static_cast<size_t>(k)] >= histogram[static_cast<size_t>(mModeTabs)])
            mModeTabs = k;
    const double spread = mMaxTabs == 0 ? 0 : (static_cast<double>(mModeTabs) / mMaxTabs + 1) * 0.5;
    const double agreement =
        counted == 0 ? 0 : (static_cast<double>(histogram[static_cast<size_t>(mModeTabs)]) / counted + 1) * 0.5;
    return agreement * purity * spread;
}

int32_t vl_CTabDelimTextImporter::GetColumnCount()
{
    return (mModeTabs == 0 ? mMaxTabs : mModeTabs) + 1;
}

bool vl_CTabDelimTextImporter::IsContentLine(int32_t line)
{
    // The line read may go on over the next physical lines (a quoted line break): its
    // tabs may all lie after its first one.
    return Stat(line, kPrintable) > 0 &&
           (Stat(line, kTabs) > 0 || mMaxTabs == 0 || GetLineText().find('\t') != std::string::npos);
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

void vl_CCommaDelimTextImporter::CountLines(vl_CImportTokenizer& tokenizer, const CLineSink& take)
{
    const int32_t n = tokenizer.GetUsableLineCount();
    for (int32_t i = 0; i < n; ++i)
        take({static_cast<double>(tokenizer.GetLineCount(i, kAll)),
              static_cast<double>(tokenizer.GetLineCount(i, kPrintable)),
              static_cast<double>(tokenizer.GetLineCount(i, kSpaces)), tokenizer.GetLineCount(i, CommaCounter())});
}

void vl_CCSVTextImporter::CountLines(vl_CImportTokenizer& tokenizer, const CLineSink& take)
{
    const int32_t n = tokenizer.GetUsableLineCount();
    bool inQuotes = false;
    bool joining = false;
    bool pending = false;
    SLineCounts last{};
    for (int32_t i = 0; i < n; ++i) {
        const std::string_view text = tokenizer.GetLineText(i);
        uint32_t commas = 0;
        if (!inQuotes && text.find('"') == std::string_view::npos) {
            // No quote opens or closes: every comma of the line counts, as the pre-scan counted.
            commas = tokenizer.GetLineCount(i, kCommas);
        } else {
            for (const char c : text) {
                if (c == '"')
                    inQuotes = !inQuotes;
                else if (c == ',' && !inQuotes)
                    ++commas;
            }
        }
        const SLineCounts line{static_cast<double>(tokenizer.GetLineCount(i, kAll)),
                               static_cast<double>(tokenizer.GetLineCount(i, kPrintable)),
                               static_cast<double>(tokenizer.GetLineCount(i, kSpaces)), commas};
        if (joining) {
            last.all += line.all;
            last.printable += line.printable;
            last.spaces += line.spaces;
            last.commas += line.commas;
        } else {
            if (pending)
                take(last);
            last = line;
            pending = true;
        }
        joining = inQuotes;
    }
    if (pending)
        take(last);
}

double vl_CCommaDelimTextImporter::CommaScore(vl_CImportTokenizer& tokenizer)
{
    double total = 0;
    double printable = 0;
    double spaces = 0;
    double commas = 0;
    int64_t qualifying = 0;
    int64_t sameCount = 1;
    int64_t previous = -1;
    uint32_t maximum = 0;
    CountLines(tokenizer, [&](const SLineCounts& line) {
        total += line.all;
        printable += line.printable;
        spaces += line.spaces;
        const uint32_t f = line.commas;
        if (f < line.printable) {
            ++qualifying;
            commas += f;
            if (f > 0 && static_cast<int64_t>(f) == previous)
                ++sameCount;
            else
                previous = f;
        }
        maximum = std::max(maximum, f);
    });
    const double purity = total == 0 ? 0 : printable / total;
    const double regularity = qualifying == 0 ? 0 : static_cast<double>(sameCount) / static_cast<double>(qualifying);
    const double average = qualifying == 0 ? 0 : commas / static_cast<double>(qualifying);
    const double spread = maximum == 0 ? 0 : (average / maximum + 1) * 0.5;
    const double spacing =
        (commas > 0 && commas < spaces) ? (2 - (spaces - commas) / (commas + spaces)) * 0.5 : 1;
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
    mMaxSpaces = 0;
    mAverageSpaces = 0;
    double total = 0;
    double printable = 0;
    double spaceSum = 0;
    double whiteSum = 0;
    int64_t counted = 0;
    const int32_t lines = tokenizer.GetUsableLineCount();
    for (int32_t i = 0; i < lines; ++i) {
        total += tokenizer.GetLineCount(i, kAll);
        const uint32_t p = tokenizer.GetLineCount(i, kPrintable);
        printable += p;
        const uint32_t s = tokenizer.GetLineCount(i, kSpaces);
        mMaxSpaces = std::max<int32_t>(mMaxSpaces, static_cast<int32_t>(std::min<uint32_t>(s, INT32_MAX)));
        if (s < p) {
            ++counted;
            spaceSum += s;
            whiteSum += tokenizer.GetLineCount(i, kWhite);
        }
    }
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

#include "vl_CLineBasedTextImporter.h"

#include "vl_UTextThreads.h"

#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CImportColumns.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UTextBytes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// The longest attribute name (MakeAttributeName cuts a name to it).
constexpr size_t kMaxNameLength = 63;

bool IsPrintable(unsigned char c)
{
    return c >= 0x20 && c != 0x7F;
}

} // namespace

vl_CLineBasedTextImporter::vl_CLineBasedTextImporter(EQuotes quotes)
    : mQuotes(quotes), mColumns(std::make_unique<vl_CImportColumns>(*this))
{
}

vl_CLineBasedTextImporter::~vl_CLineBasedTextImporter() = default;

void vl_CLineBasedTextImporter::Reset(vl_CImportTokenizer& /*tokenizer*/) {}

int32_t vl_CLineBasedTextImporter::LineCount() const
{
    return mTokenizer->GetUsableLineCount();
}

void vl_CLineBasedTextImporter::Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results, bool stripTags)
{
    mTokenizer = &tokenizer;
    mResults = &results;
    BeginParse();
    while (!tokenizer.AtEndOfInput()) {
        ReadNextLine();
        if (stripTags)
            StripBracketed('<', '>');
        if (!HandlePreambleLine(mLineIndex))
            HandleDataLine(mLineIndex);
        if (ReadsRestInChunks(stripTags)) {
            ReadRestInChunks();
            break;
        }
    }
    EndParse();
}

void vl_CLineBasedTextImporter::BeginParse()
{
    mCases = std::make_unique<vl_CHomoCaseArray>();
    mReferences.clear();
    mLineIndex = -1;
    mPhysicalLine = 0;
    mPreambleDone = false;
    mAttributesCreated = false;
    mHeaderChecked = false;
    mCellCount = 0;
    mNames.Clear();
    mColumns->Begin();
}

void vl_CLineBasedTextImporter::EndParse()
{
    FlushColumns();
    // A text of names alone hands over its attributes without cases: nothing to import as
    // cases, but the text was read.
    const bool anything = mCases && (mCases->GetCaseCount() > 0 || !mReferences.empty());
    mReferences.clear();
    if (anything) {
        auto store = std::make_unique<vl_CCollectionCases>();
        std::unique_ptr<vl_CCaseDataNode> node = std::move(mCases);
        store->AdoptCases(node, 0);
        mResults->SetCases(std::move(store));
        mResults->SetImporter(this);
        mResults->SetFit(1.0 - 1.0 / (static_cast<double>(mCellCount) + 1.0));
    }
    mCases.reset();
}

void vl_CLineBasedTextImporter::CreateAttributes(int32_t n)
{
    AddAttributes(n);
}

vl_CAttributeReference vl_CLineBasedTextImporter::AddAttributes(int32_t n)
{
    vl_CAttributeReference first;
    const auto count = static_cast<int32_t>(mReferences.size());
    for (int32_t k = 1; k <= n; ++k) {
        std::string name = "Attr" + std::to_string(count + k);
        MakeUniqueAttributeName(name);
        vl_CAttributeReference ref;
        mCases->AddAttribute(ref, name, 0);
        mNames.Add(name);
        mReferences.push_back(ref);
        if (k == 1)
            first = ref;
    }
    return first;
}

bool vl_CLineBasedTextImporter::HandlePreambleLine(int32_t line)
{
    if (mPreambleDone)
        return false;
    if (IsPreambleLine(line)) {
        KeepPreambleLine(line);
        return true;
    }
    mPreambleDone = true;
    return false;
}

void vl_CLineBasedTextImporter::HandleDataLine(int32_t line)
{
    if (!IsContentLine(line))
        return;
    if (!mAttributesCreated) {
        CreateAttributes(std::max<int32_t>(GetColumnCount(), 0));
        mAttributesCreated = true;
    }
    if (!mHeaderChecked) {
        mHeaderChecked = true;
        if (IsHeaderLine(line)) {
            mHeaderChecked = ReadHeaderLine(line);
            return;
        }
    }
    ReadCaseLine();
}

bool vl_CLineBasedTextImporter::IsPreambleLine(int32_t line)
{
    return !mPreambleDone && !IsContentLine(line);
}

bool vl_CLineBasedTextImporter::IsContentLine(int32_t line)
{
    return Stat(line, 1) > 0;
}

bool vl_CLineBasedTextImporter::IsContentText(int32_t line, std::string_view text)
{
    mLine.assign(text);
    mLine.push_back('\n');
    mRead = 0;
    return IsContentLine(line);
}

void vl_CLineBasedTextImporter::KeepPreambleLine(int32_t line)
{
    if (KeepsPreambleAsComment(line))
        AppendLineToComment();
}

bool vl_CLineBasedTextImporter::KeepsPreambleAsComment(int32_t /*line*/)
{
    return true;
}

bool vl_CLineBasedTextImporter::IsHeaderLine(int32_t /*line*/)
{
    return false;
}

bool vl_CLineBasedTextImporter::ReadHeaderLine(int32_t /*line*/)
{
    std::vector<std::string> names;
    char ended = 0;
    while (!IsLineEnd(ended) && mRead < static_cast<int32_t>(mLine.size())) {
        std::string name;
        ended = ReadField(name);
        names.push_back(std::move(name));
    }
    NameAttributes(std::move(names));
    return true;
}

void vl_CLineBasedTextImporter::NameAttributes(std::vector<std::string> names)
{
    names.resize(std::min(names.size(), mReferences.size()));
    // The whole header is known before any name is given, so that a repeated name is made
    // unique without taking a name the header gives a later column: counted up by the
    // successor rule, "x1" repeated before "x2" took the "x2" of the next column, and every
    // name after it moved one column on.
    vl_CAttributeNameSet given;
    for (std::string& name : names) {
        MakeAttributeName(name);
        given.Add(name);
    }
    std::vector<qel_CString> old(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        mCases->GetAttributeName(mReferences[i], old[i]);
        mNames.Remove(old[i]);
    }
    // Where the suffixes of a repeated name go on from.
    std::map<std::string, int64_t> nextSuffix;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string name = names[i];
        if (mNames.Contains(name)) {
            int64_t& k = nextSuffix[name];
            k = std::max<int64_t>(k, 2);
            for (;; ++k) {
                const std::string suffix = "_" + std::to_string(k);
                std::string candidate = names[i].substr(0, kMaxNameLength - std::min(kMaxNameLength, suffix.size())) + suffix;
                if (!mNames.Contains(candidate) && !given.Contains(candidate)) {
                    name = std::move(candidate);
                    ++k;
                    break;
                }
            }
        }
        mCases->RenameAttribute(mReferences[i], name);
        mReferences[i].RefreshName();
        mNames.Add(name);
    }
}

bool vl_CLineBasedTextImporter::MakeUniqueAttributeName(std::string& name)
{
    MakeAttributeName(name);
    // Without regard to case, as a collection finds its attributes: "a" and "A" would be
    // one attribute there, and the cases of the second would be lost.
    name = mNames.MakeUnique(name);
    return true;
}

void vl_CLineBasedTextImporter::NameAttribute(size_t i, std::string name)
{
    if (i >= mReferences.size())
        return;
    MakeUniqueAttributeName(name);
    qel_CString old;
    mCases->GetAttributeName(mReferences[i], old);
    mCases->RenameAttribute(mReferences[i], name);
    mReferences[i].RefreshName();
    mNames.Remove(old);
    mNames.Add(name);
}

void vl_CLineBasedTextImporter::ReadCaseLine()
{
    if (const char delimiter = GetPlainDelimiter(); delimiter != 0) {
        // Quotes are ordinary characters to an importer that does not honour them.
        if (mQuotes == EQuotes::kNone || mLine.find('"') == std::string::npos) {
            ReadPlainCaseLine(delimiter);
            return;
        }
        if (mQuotes == EQuotes::kAll && mRead == 0 && ReadQuotedCaseLine(delimiter))
            return;
    }
    size_t k = 0;
    char ended = 0;
    std::string text;
    while (!IsLineEnd(ended) && mRead < static_cast<int32_t>(mLine.size())) {
        if (k >= mReferences.size())
            AddAttributes(1);
        text.clear();
        ended = ReadField(text);
        StoreCell(k, text);
        ++mCellCount;
        ++k;
    }
    mColumns->EndRow();
}

namespace {

// A field that starts and ends with a double quote, with each doubled quote inside made
// one; kept quoted, so that the cell's own conversion removes the pair and nothing else.
void UndoubleQuotes(std::string& text)
{
    if (text.size() <= 1 || text.front() != '"' || text.back() != '"')
        return;
    std::string inner;
    inner.reserve(text.size());
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        inner.push_back(text[i]);
        if (text[i] == '"' && i + 2 < text.size() && text[i + 1] == '"')
            ++i;
    }
    text = '"' + inner + '"';
}

// A field less the blanks at its ends (kept out of line: few fields have any).
[[gnu::noinline]] std::string_view BlanksTrimmed(std::string_view field)
{
    const size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// Inline at every field: most fields have no blank at either end, and go without a search.
inline std::string_view TrimmedOfBlanks(std::string_view field)
{
    if (field.empty() || (field.front() != ' ' && field.back() != ' '))
        return field;
    return BlanksTrimmed(field);
}

// The last bytes of a line from i on, fewer than eight, as the low bytes of the word that
// ends it (the bytes above them zero, which are neither quotes nor delimiters); the line
// holds eight bytes at least.
inline uint64_t LastBytes(const unsigned char* bytes, size_t size, size_t i)
{
    return vl_UTextBytes::Load(bytes + size - 8) >> (8 * (8 - (size - i)));
}

// A case line without its line break, split at every delimiter, each field trimmed of
// blanks as ReadField trims it; store(k, text) takes field k. The delimiters are found
// eight bytes at a time, as in the quoted split below.
template <class Store>
void SplitPlainLine(std::string_view line, char delimiter, Store&& store)
{
    size_t k = 0;
    size_t from = 0;
    const auto endField = [&](size_t to) {
        store(k++, TrimmedOfBlanks(line.substr(from, to - from)));
        from = to + 1;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const size_t words = line.size() / 8 * 8;
    size_t i = 0;
    for (; i < words; i += 8) {
        uint32_t ends = vl_UTextBytes::GatherMarks(
            vl_UTextBytes::ByteMarks(vl_UTextBytes::Load(bytes + i), static_cast<unsigned char>(delimiter)));
        for (; ends != 0; ends &= ends - 1)
            endField(i + static_cast<size_t>(std::countr_zero(ends)));
    }
    if (i < line.size() && line.size() >= 8) {
        const size_t rest = line.size() - i;
        const uint64_t word = LastBytes(bytes, line.size(), i);
        uint32_t ends = vl_UTextBytes::GatherMarks(vl_UTextBytes::ByteMarks(word, static_cast<unsigned char>(delimiter))) &
                        ((1U << rest) - 1);
        for (; ends != 0; ends &= ends - 1)
            endField(i + static_cast<size_t>(std::countr_zero(ends)));
        i = line.size();
    }
    for (; i < line.size(); ++i)
        if (line[i] == delimiter)
            endField(i);
    endField(line.size());
}


// Whether a field holds no double quote, or none but an enclosing pair. Byte by byte:
// a field is a few bytes, fewer than a library search's call costs.
inline bool HasNoInnerQuote(std::string_view field)
{
    size_t from = 0;
    size_t end = field.size();
    if (end >= 2 && field.front() == '"' && field.back() == '"') {
        from = 1;
        --end;
    }
    for (size_t i = from; i < end; ++i)
        if (field[i] == '"')
            return false;
    return true;
}

// A one-line record (no line break or carriage return in it) where every quote toggles,
// split at the delimiters outside quotes, each field as ReadField gives it. The
// delimiters are found eight bytes at a time: a byte's quote state is the parity of the
// quotes up to it, carried from word to word.
template <class Store>
void SplitQuotedLine(std::string_view line, char delimiter, Store&& store)
{
    size_t k = 0;
    size_t from = 0;
    std::string text;
    const auto endField = [&](size_t to) {
        const std::string_view field = TrimmedOfBlanks(line.substr(from, to - from));
        // A field without quotes, or with only its enclosing pair (a quoted name, as
        // spreadsheets write every text), has no doubled quote to make one.
        if (HasNoInnerQuote(field)) {
            store(k++, field);
        } else {
            text.assign(field);
            UndoubleQuotes(text);
            store(k++, std::string_view(text));
        }
        from = to + 1;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const size_t words = delimiter == '"' ? 0 : line.size() / 8 * 8;
    uint32_t inside = 0;
    size_t i = 0;
    for (; i < words; i += 8) {
        const uint64_t word = vl_UTextBytes::Load(bytes + i);
        const uint32_t quoted = vl_UTextBytes::QuotedBytes(word, inside);
        uint32_t ends = vl_UTextBytes::GatherMarks(vl_UTextBytes::ByteMarks(word, static_cast<unsigned char>(delimiter))) &
                        ~quoted & 0xFF;
        for (; ends != 0; ends &= ends - 1)
            endField(i + static_cast<size_t>(std::countr_zero(ends)));
        inside = (quoted & 0x80) != 0 ? 0xFF : 0;
    }
    if (words > 0 && i < line.size()) {
        const size_t rest = line.size() - i;
        const uint64_t word = LastBytes(bytes, line.size(), i);
        const uint32_t quoted = vl_UTextBytes::QuotedBytes(word, inside);
        uint32_t ends = vl_UTextBytes::GatherMarks(vl_UTextBytes::ByteMarks(word, static_cast<unsigned char>(delimiter))) &
                        ~quoted & ((1U << rest) - 1);
        for (; ends != 0; ends &= ends - 1)
            endField(i + static_cast<size_t>(std::countr_zero(ends)));
        i = line.size();
    }
    bool inQuotes = inside != 0;
    for (; i < line.size(); ++i) {
        if (line[i] == '"')
            inQuotes = !inQuotes;
        if (!inQuotes && line[i] == delimiter)
            endField(i);
    }
    endField(line.size());
}

} // namespace

void vl_CLineBasedTextImporter::StoreCaseField(size_t k, std::string_view text)
{
    if (k >= mReferences.size())
        AddAttributes(1);
    StoreCell(k, text);
    ++mCellCount;
}

void vl_CLineBasedTextImporter::ReadPlainCaseLine(char delimiter)
{
    // A line without quotes is one line of the text: its one line break ends it.
    std::string_view line(mLine);
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    SplitPlainLine(line, delimiter, [this](size_t k, std::string_view text) { StoreCaseField(k, text); });
    mRead = static_cast<int32_t>(mLine.size());
    mColumns->EndRow();
}

bool vl_CLineBasedTextImporter::ReadQuotedCaseLine(char delimiter)
{
    std::string_view line(mLine);
    if (line.empty() || line.back() != '\n')
        return false;
    line.remove_suffix(1);
    if (line.find_first_of("\r\n") != std::string_view::npos)
        return false;
    SplitQuotedLine(line, delimiter, [this](size_t k, std::string_view text) { StoreCaseField(k, text); });
    mRead = static_cast<int32_t>(mLine.size());
    mColumns->EndRow();
    return true;
}

namespace {

std::atomic<size_t> sCaseLinesPerChunk{0};
std::atomic<size_t> sChunkedReadBytes{vl_CLineBasedTextImporter::kChunkedReadBytes};
// Enough lines for a chunk's start to pay, few enough that the threads share a large
// text's chunks evenly and a chunk that changes a column's kind holds a small part of it.
constexpr size_t kCaseLinesPerChunk = 16384;

// The start of a case line of the chunked read that the splitters do not cover: its fields
// are split on the main thread.
constexpr uint32_t kSplitLine = UINT32_MAX;
// The start of a joined line that its test drops, until the lines are closed up.
constexpr uint32_t kDroppedLine = UINT32_MAX - 1;

} // namespace

namespace {

// The end of the physical line at from (its first CR or LF, or end) and where the next one
// starts, as the tokenizer reads line ends: CR LF is one when folded.
size_t LineBreakAfter(std::string_view text, size_t from, bool hasCR, bool fold, size_t& next)
{
    const std::string_view rest = text.substr(from);
    size_t at = 0;
    if (hasCR) {
        at = vl_CImportTokenizer::FindLineBreak(rest);
    } else {
        const void* lf = std::memchr(rest.data(), '\n', rest.size());
        at = lf == nullptr ? rest.size() : static_cast<size_t>(static_cast<const char*>(lf) - rest.data());
    }
    at += from;
    next = at;
    if (at < text.size()) {
        ++next;
        if (text[at] == '\r' && fold && next < text.size() && text[next] == '\n')
            ++next;
    }
    return at;
}

} // namespace

namespace {

// The stretches of a text that its lines are found in, one a thread: their borders (the
// first the start, the last the end), whether the quotes before each are odd in number, and
// the number of each one's first physical line.
struct STextStretches {
    std::vector<size_t> borders;
    std::vector<bool> oddBefore;
    std::vector<int32_t> lineBefore;
};

// text from from to its end in count stretches, its first line numbered firstLine; false
// when a line number would pass the largest a line number holds.
bool SplitIntoStretches(std::string_view text, size_t from, size_t count, bool quoted, bool hasCR, bool fold,
                        int32_t firstLine, STextStretches& out)
{
    const size_t end = text.size();
    // Stretches end after a line feed (so that CR LF stays in one), or at the end.
    std::vector<size_t>& borders = out.borders;
    borders.assign(count + 1, end);
    borders[0] = from;
    for (size_t k = 1; k < count; ++k) {
        const size_t nominal = std::max(borders[k - 1], from + (end - from) / count * k);
        const void* lf = std::memchr(text.data() + nominal, '\n', end - nominal);
        borders[k] = lf == nullptr ? end : static_cast<size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    }
    // Each stretch's quotes and line breaks.
    std::vector<size_t> quotes(count, 0);
    std::vector<size_t> breaks(count, 0);
    vl_UTextThreads::ForEach(count, [&](size_t k) {
        const std::string_view stretch = text.substr(borders[k], borders[k + 1] - borders[k]);
        if (quoted)
            quotes[k] = static_cast<size_t>(std::count(stretch.begin(), stretch.end(), '"'));
        if (!hasCR) {
            breaks[k] = static_cast<size_t>(std::count(stretch.begin(), stretch.end(), '\n'));
            return;
        }
        for (size_t pos = borders[k]; pos < borders[k + 1];) {
            size_t next = 0;
            if (LineBreakAfter(text, pos, true, fold, next) < end)
                ++breaks[k];
            pos = next;
        }
    });
    std::vector<bool>& oddBefore = out.oddBefore;
    std::vector<int32_t>& lineBefore = out.lineBefore;
    oddBefore.assign(count, false);
    lineBefore.assign(count, firstLine);
    for (size_t k = 1; k < count; ++k) {
        oddBefore[k] = oddBefore[k - 1] != (quotes[k - 1] % 2 != 0);
        const size_t line = static_cast<size_t>(lineBefore[k - 1]) + breaks[k - 1];
        if (line > static_cast<size_t>(INT32_MAX))
            return false;
        lineBefore[k] = static_cast<int32_t>(line);
    }
    return true;
}

} // namespace

bool vl_CLineBasedTextImporter::FindRestLines(std::vector<SFoundStretch>& found) const
{
    // The physical lines are split at their breaks in stretches, one a thread, and joined
    // as ReadNextLine joins them: with every quote toggling, a line whose quotes leave a
    // field open continues over the next while a quote follows somewhere after its break.
    // Counted from the first line left (a line's start), a break is then inside a line
    // exactly when the quotes before it are odd in number and a quote follows, so that a
    // first pass counting each stretch's quotes and breaks tells every stretch where its
    // first line starts and its line number; a line that runs past its stretch's end is
    // read on by that stretch and skipped by the next. A leading quote (kLeading) opens a
    // field only at a field's start, which the quote count does not tell: such a text read
    // with its quotes goes line by line.
    const std::string_view whole = mTokenizer->GetText();
    vl_STextRange at;
    vl_STextRange range;
    mTokenizer->GetPosition(at);
    mTokenizer->GetRange(range);
    const size_t from = static_cast<size_t>(std::max(at.start, 0));
    const size_t end = whole.size() - static_cast<size_t>(std::max(range.endCut, 0));
    if (from >= end)
        return false;
    const std::string_view text = whole.substr(0, end);
    const bool quoted =
        mQuotes != EQuotes::kNone && mTokenizer->HasQuotes() && text.find('"', from) != std::string_view::npos;
    if (quoted && mQuotes != EQuotes::kAll)
        return false;
    // ReadNextLine looks for a closing quote in the whole text, past the window too.
    const size_t lastQuote = quoted ? whole.rfind('"') : 0;
    if (FindRestLinesOfScan(from, end, quoted, lastQuote, found))
        return true;
    // Only a read of the text itself asks whether it holds carriage returns: a pass over it.
    const bool fold = mTokenizer->FoldsCRLF();
    const bool hasCR = std::memchr(text.data() + from, '\r', end - from) != nullptr;
    // A stretch a thread, of a quarter megabyte at least; the setting for tests puts a
    // border after every line feed.
    const size_t threads = vl_UTextThreads::Count();
    const size_t count = sCaseLinesPerChunk > 0 ? end - from
                                                : std::clamp<size_t>((end - from) >> 18, 1, threads);
    STextStretches stretches;
    if (!SplitIntoStretches(text, from, count, quoted, hasCR, fold, mPhysicalLine, stretches))
        return false;
    const std::vector<size_t>& borders = stretches.borders;
    const std::vector<bool>& oddBefore = stretches.oddBefore;
    const std::vector<int32_t>& lineBefore = stretches.lineBefore;
    found.assign(count, {});
    vl_UTextThreads::ForEach(count, [&](size_t k) {
        size_t pos = borders[k];
        bool odd = oddBefore[k];
        int32_t line = lineBefore[k];
        // Whether the break before pos lies inside a line.
        const auto continues = [&] { return quoted && odd && pos < end && pos <= lastQuote; };
        // One physical line read; answers where its text ends.
        const auto readOne = [&] {
            size_t next = 0;
            const size_t lineEnd = LineBreakAfter(text, pos, hasCR, fold, next);
            if (quoted) {
                const std::string_view piece = text.substr(pos, lineEnd - pos);
                odd = odd != (std::count(piece.begin(), piece.end(), '"') % 2 != 0);
            }
            pos = next;
            ++line;
            return lineEnd;
        };
        // The lines of an earlier stretch's last line.
        while (pos < borders[k + 1] && continues())
            readOne();
        SFoundStretch& stretch = found[k];
        stretch.firstLine = line;
        while (pos < borders[k + 1]) {
            const int32_t number = line;
            SFoundLine record{static_cast<uint32_t>(pos), 0};
            record.end = static_cast<uint32_t>(readOne());
            uint32_t joins = 0;
            while (continues()) {
                record.end = static_cast<uint32_t>(readOne());
                ++joins;
            }
            if (joins > 0)
                stretch.joined.push_back({stretch.lines.size(), number, joins});
            stretch.lines.push_back(record);
        }
    });
    return true;
}

bool vl_CLineBasedTextImporter::FindRestLinesOfScan(size_t from, size_t end, bool quoted, size_t lastQuote,
                                                    std::vector<SFoundStretch>& found) const
{
    // The pre-scan split the window into its physical lines, as LineBreakAfter splits them,
    // and knows whether each holds an odd number of quotes: the lines left are joined from
    // those alone, without reading the text again. Only when the pre-scan's lines are those
    // of the text from here to its end.
    const vl_CImportTokenizer& tokenizer = *mTokenizer;
    const int32_t first = mPhysicalLine;
    const int32_t lines = tokenizer.GetUsableLineCount();
    if (first < 0 || first >= lines || tokenizer.GetLineStart(first) != static_cast<int32_t>(from) ||
        tokenizer.GetLineStart(lines) != static_cast<int32_t>(end))
        return false;
    const auto left = static_cast<size_t>(lines - first);
    const size_t pieces = vl_UTextThreads::PieceCount();
    const size_t count = sCaseLinesPerChunk > 0 ? left : std::clamp<size_t>((end - from) >> 18, 1, std::min(pieces, left));
    std::vector<int32_t> borders(count + 1);
    for (size_t k = 0; k <= count; ++k)
        borders[k] = first + static_cast<int32_t>(left / count * k + std::min(k, left % count));
    // Whether the quotes before each stretch's first line are odd in number.
    std::vector<char> oddBefore(count + 1, 0);
    if (quoted) {
        vl_UTextThreads::ForEach(count, [&](size_t k) {
            bool odd = false;
            for (int32_t j = borders[k]; j < borders[k + 1]; ++j)
                odd = odd != tokenizer.LineHasOddQuotes(j);
            oddBefore[k + 1] = odd ? 1 : 0;
        });
        for (size_t k = 1; k <= count; ++k)
            oddBefore[k] = (oddBefore[k - 1] != 0) != (oddBefore[k] != 0) ? 1 : 0;
    }
    found.assign(count, {});
    vl_UTextThreads::ForEach(count, [&](size_t k) {
        int32_t j = borders[k];
        bool odd = oddBefore[k] != 0;
        // Whether the break before line j lies inside a line.
        const auto continues = [&] {
            const auto pos = static_cast<size_t>(tokenizer.GetLineStart(j));
            return quoted && odd && pos < end && pos <= lastQuote;
        };
        // One physical line read; answers where its text ends.
        const auto readOne = [&] {
            const size_t lineEnd = static_cast<size_t>(tokenizer.GetLineStart(j)) + tokenizer.GetLineText(j).size();
            odd = odd != tokenizer.LineHasOddQuotes(j);
            ++j;
            return lineEnd;
        };
        // The lines of an earlier stretch's last line.
        while (j < borders[k + 1] && continues())
            readOne();
        SFoundStretch& stretch = found[k];
        stretch.firstLine = j;
        // At most one found line a physical line: the room is taken once, and each of its
        // pages first touched by the line written there (grown by doubling, a large text's
        // lines were copied on and written twice over).
        stretch.lines.reserve(static_cast<size_t>(borders[k + 1] - j));
        while (j < borders[k + 1]) {
            const int32_t number = j;
            SFoundLine record{static_cast<uint32_t>(tokenizer.GetLineStart(j)), 0};
            record.end = static_cast<uint32_t>(readOne());
            uint32_t joins = 0;
            while (j < lines && continues()) {
                record.end = static_cast<uint32_t>(readOne());
                ++joins;
            }
            if (joins > 0)
                stretch.joined.push_back({stretch.lines.size(), number, joins});
            stretch.lines.push_back(record);
        }
    });
    return true;
}

void vl_CLineBasedTextImporter::SetCaseLinesPerChunk(size_t lines)
{
    sCaseLinesPerChunk = lines;
}

void vl_CLineBasedTextImporter::SetChunkedReadBytes(size_t bytes)
{
    sChunkedReadBytes = bytes;
}

std::vector<int32_t> vl_CLineBasedTextImporter::LineStretches(int32_t lines)
{
    const auto n = static_cast<size_t>(std::max(lines, 0));
    const size_t pieces = vl_UTextThreads::PieceCount();
    const size_t count = sCaseLinesPerChunk > 0 ? std::max<size_t>((n + sCaseLinesPerChunk - 1) / sCaseLinesPerChunk, 1)
                         : n < (size_t{1} << 16) ? 1
                                                  : std::clamp<size_t>(n >> 14, 1, pieces);
    std::vector<int32_t> borders(count + 1);
    for (size_t k = 0; k <= count; ++k)
        borders[k] = static_cast<int32_t>(n / count * k + std::min(k, n % count));
    return borders;
}

bool vl_CLineBasedTextImporter::ReadsRestInChunks(bool stripTags) const
{
    if (stripTags || !ReadsCaseLinesAlike() || GetPlainDelimiter() == 0 || !mPreambleDone || !mAttributesCreated ||
        !mHeaderChecked || mColumns->GetRowCount() == 0 || mTokenizer->AtEndOfInput())
        return false;
    if (sCaseLinesPerChunk > 0)
        return true;
    vl_STextRange left;
    mTokenizer->GetRemaining(left);
    return static_cast<size_t>(std::max(left.endCut, 0)) >= sChunkedReadBytes;
}

namespace {

// The lines of a stretch that keep(line, number, breaks) keeps, in order, with the joined
// lines kept told apart again (their index among the lines kept).
template <class Stretch, class Keep>
void KeepLines(Stretch& stretch, const Keep& keep)
{
    int32_t number = stretch.firstLine;
    size_t join = 0;
    size_t kept = 0;
    size_t joinsKept = 0;
    for (size_t i = 0; i < stretch.lines.size(); ++i) {
        uint32_t breaks = 0;
        if (join < stretch.joined.size() && stretch.joined[join].index == i)
            breaks = stretch.joined[join++].breaks;
        auto line = stretch.lines[i];
        if (keep(line, number, breaks)) {
            if (breaks > 0)
                stretch.joined[joinsKept++] = {kept, number, breaks};
            stretch.lines[kept++] = line;
        }
        number += static_cast<int32_t>(breaks) + 1;
    }
    stretch.lines.resize(kept);
    stretch.joined.resize(joinsKept);
}

// The stretch that holds case line i, and where in it, from where each stretch's case
// lines start among all of them.
void LocateCaseLine(const std::vector<size_t>& firstLines, size_t i, size_t& stretch, size_t& at)
{
    stretch = static_cast<size_t>(std::upper_bound(firstLines.begin(), firstLines.end(), i) - firstLines.begin()) - 1;
    at = i - firstLines[stretch];
}

} // namespace

bool vl_CLineBasedTextImporter::TakeCaseLine(int32_t start, SFoundLine& taken, SRestLines& rest)
{
    if (!IsContentLine(mLineIndex))
        return false;
    // A line of one physical line (its line break, folded or not, after its text) lies in
    // the text as it stands; joined lines hold carriage returns.
    const bool inText = mLine.find('\r') == std::string::npos;
    const bool splits = mQuotes == EQuotes::kNone || mQuotes == EQuotes::kAll || mLine.find('"') == std::string::npos;
    if (inText && splits) {
        taken.start = static_cast<uint32_t>(start);
        taken.end = static_cast<uint32_t>(start) + static_cast<uint32_t>(mLine.size() - 1);
        return true;
    }
    taken.start = kSplitLine;
    taken.end = static_cast<uint32_t>(rest.splitEnds.size());
    char ended = 0;
    std::string field;
    while (!IsLineEnd(ended) && mRead < static_cast<int32_t>(mLine.size())) {
        field.clear();
        ended = ReadField(field);
        rest.splitFields.push_back(field);
    }
    rest.splitEnds.push_back(static_cast<uint32_t>(rest.splitFields.size()));
    return true;
}

void vl_CLineBasedTextImporter::TakeRestLines(SRestLines& rest)
{
    std::vector<SFoundStretch>& found = rest.stretches;
    const std::string_view text = mTokenizer->GetText();
    if (!FindRestLines(found)) {
        found.assign(1, {});
        while (!mTokenizer->AtEndOfInput()) {
            vl_STextRange at;
            mTokenizer->GetPosition(at);
            ReadNextLine();
            SFoundLine line{0, 0};
            if (TakeCaseLine(at.start, line, rest))
                found[0].lines.push_back(line);
        }
        return;
    }
    // The lines of one physical line are tested on the threads where the test allows, and
    // those that hold no content dropped there; the others, and the lines joined over line
    // breaks inside quotes, are tested here, in order.
    const bool tested = TestsContentTextOnThreads();
    if (tested) {
        mTokenizer->RecallCounters();
        vl_UTextThreads::ForEach(found.size(), [&](size_t k) {
            KeepLines(found[k], [&](const SFoundLine& line, int32_t number, uint32_t breaks) {
                return breaks > 0 || IsContentText(number, text.substr(line.start, line.end - line.start));
            });
        });
    }
    const auto keep = [&](SFoundLine& line, int32_t number, uint32_t breaks) {
        const std::string_view body = text.substr(line.start, line.end - line.start);
        SetLineIndex(number);
        mPhysicalLine = number + static_cast<int32_t>(breaks) + 1;
        if (breaks == 0)
            return tested || IsContentText(number, body);
        // A line joined over line breaks inside quotes, as ReadNextLine joins it.
        mLine.clear();
        for (size_t i = 0; i < body.size(); ++i) {
            const char c = body[i];
            if (c == '\n' || c == '\r') {
                if (c == '\r' && mTokenizer->FoldsCRLF() && i + 1 < body.size() && body[i + 1] == '\n')
                    ++i;
                mLine.push_back('\r');
            } else {
                mLine.push_back(c);
            }
        }
        mLine.push_back('\n');
        mRead = 0;
        mInQuotes = false;
        return TakeCaseLine(static_cast<int32_t>(line.start), line, rest);
    };
    for (SFoundStretch& stretch : found) {
        if (!tested) {
            KeepLines(stretch, keep);
            continue;
        }
        // Only the joined lines are left to test: they are kept, split or dropped in place,
        // and the lines closed up where one is dropped.
        bool dropped = false;
        for (const SJoinedLine& joined : stretch.joined) {
            SFoundLine& line = stretch.lines[joined.index];
            if (!keep(line, joined.line, joined.breaks)) {
                line.start = kDroppedLine;
                dropped = true;
            }
        }
        if (dropped)
            std::erase_if(stretch.lines, [](const SFoundLine& line) { return line.start == kDroppedLine; });
        stretch.joined = std::vector<SJoinedLine>();
    }
}

std::vector<size_t> vl_CLineBasedTextImporter::ChunkTextStarts(const SRestLines& rest,
                                                               const std::vector<size_t>& firstLines,
                                                               size_t perChunk, size_t textEnd)
{
    // The text a chunk and those after it read starts at its first line that lies in the
    // text (lines split here read none).
    const std::vector<SFoundStretch>& found = rest.stretches;
    const size_t lineCount = firstLines.back();
    const size_t chunkCount = (lineCount + perChunk - 1) / perChunk;
    std::vector<size_t> starts(chunkCount + 1, textEnd);
    for (size_t c = chunkCount; c-- > 0;) {
        starts[c] = starts[c + 1];
        const size_t end = std::min(lineCount, (c + 1) * perChunk);
        size_t stretch = 0;
        size_t at = 0;
        LocateCaseLine(firstLines, c * perChunk, stretch, at);
        for (size_t i = c * perChunk; i < end; ++i, ++at) {
            while (at >= found[stretch].lines.size()) {
                ++stretch;
                at = 0;
            }
            if (found[stretch].lines[at].start != kSplitLine) {
                starts[c] = found[stretch].lines[at].start;
                break;
            }
        }
    }
    return starts;
}

struct vl_CLineBasedTextImporter::SChunk {
    std::unique_ptr<vl_CImportColumns> columns;
    size_t fields = 0;
    int64_t cells = 0;
    bool converted = true;
};

void vl_CLineBasedTextImporter::ReadChunk(SChunk& chunk, const SRestLines& rest, const std::vector<size_t>& firstLines,
                                          size_t first, size_t end, bool convert)
{
    const char delimiter = GetPlainDelimiter();
    const std::string_view text = mTokenizer->GetText();
    const std::vector<SFoundStretch>& found = rest.stretches;
    if (!chunk.columns)
        chunk.columns = std::make_unique<vl_CImportColumns>(*this);
    chunk.columns->BeginPlaced(*mColumns, first, end - first);
    chunk.columns->ExpectRows(mReferences.size(), end - first);
    // The counts are kept here and written to the chunk once it is read: the chunks lie
    // side by side, so counting in them would have the threads writing into each other's
    // cache lines at every cell.
    size_t fields = 0;
    int64_t cells = 0;
    bool converted = true;
    vl_CImportColumns& columns = *chunk.columns;
    const auto store = [&](size_t k, std::string_view cell) {
        fields = std::max(fields, k + 1);
        ++cells;
        if (convert)
            columns.Store(k, cell);
        else if (converted)
            converted = columns.TryStore(k, cell);
    };
    size_t stretch = 0;
    size_t at = 0;
    LocateCaseLine(firstLines, first, stretch, at);
    for (size_t i = first; i < end && converted; ++i, ++at) {
        while (at >= found[stretch].lines.size()) {
            ++stretch;
            at = 0;
        }
        const SFoundLine& line = found[stretch].lines[at];
        if (line.start == kSplitLine) {
            const uint32_t from = line.end == 0 ? 0 : rest.splitEnds[line.end - 1];
            for (uint32_t f = from; f < rest.splitEnds[line.end]; ++f)
                store(f - from, rest.splitFields[f]);
        } else {
            const std::string_view body = text.substr(line.start, line.end - line.start);
            if (mQuotes == EQuotes::kNone || body.find('"') == std::string_view::npos)
                SplitPlainLine(body, delimiter, store);
            else
                SplitQuotedLine(body, delimiter, store);
        }
        columns.EndRow();
    }
    chunk.fields = fields;
    chunk.cells = cells;
    chunk.converted = converted;
}

void vl_CLineBasedTextImporter::ReadRestInChunks()
{
    // The lines are found and tested here, in order, as the serial read finds them (its
    // line joins and content tests read the tokenizer's counters); the splitting and the
    // conversion of the cells, most of the work, go to the threads, a chunk of lines each.
    // The columns keep room for every case line, and a chunk writes the cells that keep
    // their column's kind straight into their place there, the rows made as the chunk
    // begins; only a column whose kind a chunk changes is joined from the chunks' parts at
    // the end. A chunk with a cell only the importer's own conversion reads (which may
    // look at the user's settings) is read again here, after the threads, with that
    // conversion. The text is let go behind the chunks as they are done.
    const std::string_view text = mTokenizer->GetText();
    vl_STextRange window;
    mTokenizer->GetRange(window);
    SRestLines rest;
    TakeRestLines(rest);
    const std::vector<SFoundStretch>& found = rest.stretches;
    // Where each stretch's case lines start among all of them.
    std::vector<size_t> firstLines(found.size() + 1, 0);
    for (size_t k = 0; k < found.size(); ++k)
        firstLines[k + 1] = firstLines[k] + found[k].lines.size();
    const size_t lineCount = firstLines.back();
    // The lines are found and tested: the pre-scan's counters and line starts go before the
    // columns fill.
    mTokenizer->ForgetLines();
    mColumns->PlaceRows(mReferences.size(), lineCount);
    const size_t perChunk = sCaseLinesPerChunk > 0 ? sCaseLinesPerChunk.load() : kCaseLinesPerChunk;
    const size_t chunkCount = (lineCount + perChunk - 1) / perChunk;
    std::vector<SChunk> chunks(chunkCount);
    // The words the plain conversion compares with are looked up once before the threads.
    (void)vl_CDataElement::IsTrueWord("");
    (void)vl_CDataElement::IsFalseWord("");
    const auto readChunk = [&](size_t c, bool convert) {
        ReadChunk(chunks[c], rest, firstLines, c * perChunk, std::min(lineCount, (c + 1) * perChunk), convert);
    };
    // What lies before the first chunk still to be read is let go as the chunks are done,
    // in order, so that the text shrinks as the columns grow. A chunk read again here after
    // the threads holds its text, and all after it, to then.
    const std::vector<size_t> chunkTexts =
        ChunkTextStarts(rest, firstLines, perChunk, text.size() - static_cast<size_t>(std::max(window.endCut, 0)));
    std::mutex releasing;
    std::vector<char> done(chunkCount, 0);
    size_t undone = 0;
    vl_UTextThreads::ForEach(chunkCount, [&](size_t c) {
        readChunk(c, false);
        const std::lock_guard<std::mutex> lock(releasing);
        done[c] = chunks[c].converted ? 1 : 2;
        const size_t before = undone;
        while (undone < chunkCount && done[undone] == 1)
            ++undone;
        if (undone > before)
            mTokenizer->ReleaseTextBefore(chunkTexts[undone]);
    });
    // A chunk with a cell only the importer's own conversion reads goes again, here.
    size_t fields = 0;
    std::vector<std::unique_ptr<vl_CImportColumns>> stores;
    stores.reserve(chunkCount);
    for (size_t c = 0; c < chunkCount; ++c) {
        if (!chunks[c].converted)
            readChunk(c, true);
        mTokenizer->ReleaseTextBefore(chunkTexts[c + 1]);
        fields = std::max(fields, chunks[c].fields);
        mCellCount += chunks[c].cells;
        stores.push_back(std::move(chunks[c].columns));
    }
    chunks.clear();
    mColumns->JoinPlaced(stores);
    // The attributes a longer line adds, as the serial read adds them, in order.
    if (fields > mReferences.size())
        AddAttributes(static_cast<int32_t>(fields - mReferences.size()));
}

void vl_CLineBasedTextImporter::StoreCell(size_t column, std::string_view text)
{
    // The first case line's columns make room for every line left (asked at the parse's
    // first cell only: every cell is counted once stored).
    if (mCellCount == 0 && mColumns->GetRowCount() == 0 && !mColumns->ExpectsRows())
        mColumns->ExpectRows(mReferences.size(),
                             static_cast<size_t>(std::max(LineCount() - std::max(mLineIndex, 0), 1)));
    mColumns->Store(column, text);
}

void vl_CLineBasedTextImporter::FlushColumns()
{
    if (!mCases || mColumns->GetRowCount() == 0) {
        mColumns->Begin();
        return;
    }
    // A new array whose attributes take the names, in order, and the columns as read.
    std::vector<qel_CString> names(mReferences.size());
    for (size_t k = 0; k < mReferences.size(); ++k)
        mCases->GetAttributeName(mReferences[k], names[k]);
    mCases = mColumns->MakeCaseArray(names, mReferences);
}

bool vl_CLineBasedTextImporter::LeavesLeadingQuoteOpen(std::string_view text, bool inQuotes) const
{
    if (!inQuotes && text.find('"') == std::string_view::npos)
        return false;
    return LeavesLeadingQuoteOpen(text, inQuotes, [this](char c) { return IsDelimiter(c); });
}

bool vl_CLineBasedTextImporter::LeavesLeadingQuoteOpen(std::string_view text, bool inQuotes,
                                                       const std::function<bool(char)>& isDelimiter)
{
    if (!inQuotes && text.find('"') == std::string_view::npos)
        return false;
    // Only quotes can change the answer, so the text is walked from quote to quote rather
    // than character by character: a quote outside quotes opens a field when it stands at a
    // field's start (after the text's start or a delimiter, blanks between), and a field
    // open runs to the next quote that is not doubled. The tab score asks this of every
    // line of a CSV file with quoted names, where a walk through each character (and the
    // virtual delimiter test on it) took a third of the import.
    const auto closing = [&text](size_t from) {
        for (;;) {
            const size_t at = text.find('"', from);
            if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] != '"')
                return at;
            from = at + 2;
        }
    };
    size_t region = 0;
    // Whether the region's start is a field start: the text's start outside quotes; after a
    // quote, ordinary or closing, only when a quote is a delimiter of its own.
    bool regionStartsField = !inQuotes;
    const bool quoteDelimits = isDelimiter('"');
    if (inQuotes) {
        const size_t close = closing(0);
        if (close == std::string_view::npos)
            return true;
        region = close + 1;
    }
    const bool blankDelimits = isDelimiter(' ');
    for (;;) {
        const size_t quote = text.find('"', region);
        if (quote == std::string_view::npos)
            return false;
        size_t before = quote;
        while (before > region && text[before - 1] == ' ')
            --before;
        const bool startsField = (before < quote && blankDelimits) ||
                                 (before == region ? regionStartsField : isDelimiter(text[before - 1]));
        regionStartsField = quoteDelimits;
        if (!startsField) {
            region = quote + 1;
            continue;
        }
        const size_t close = closing(quote + 1);
        if (close == std::string_view::npos)
            return true;
        region = close + 1;
    }
}

bool vl_CLineBasedTextImporter::LeavesQuoteOpen() const
{
    if (mLine.find('"') == std::string::npos)
        return false;
    bool inQuotes = false;
    if (mQuotes == EQuotes::kAll)
        inQuotes = std::count(mLine.begin(), mLine.end(), '"') % 2 != 0;
    else
        inQuotes = LeavesLeadingQuoteOpen(mLine, false);
    if (!inQuotes)
        return false;
    // Join lines only when a quote further on can close the field.
    vl_STextRange position;
    mTokenizer->GetPosition(position);
    return mTokenizer->GetText().find('"', static_cast<size_t>(position.start)) != std::string::npos;
}

int32_t vl_CLineBasedTextImporter::ReadNextLine()
{
    mInQuotes = false;
    mLine.clear();
    mLineIndex = mPhysicalLine;
    const auto readOne = [&] {
        mTokenizer->ReadLine(mLine, INT32_MAX);
        ++mPhysicalLine;
        if (mLine.empty() || mLine.back() != '\n')
            mLine.push_back('\n');
    };
    readOne();
    // A line break inside quotes belongs to the value: it is kept as the CR that breaks
    // lines in every text the program holds, and the next line continues this one.
    if (mQuotes != EQuotes::kNone)
        while (!mTokenizer->AtEndOfInput() && LeavesQuoteOpen()) {
            mLine.back() = '\r';
            readOne();
        }
    mRead = 0;
    return static_cast<int32_t>(mLine.size());
}

void vl_CLineBasedTextImporter::UpdateQuote(char c)
{
    if (c == '"')
        mInQuotes = !mInQuotes;
}

char vl_CLineBasedTextImporter::NextChar()
{
    const char c = mRead < static_cast<int32_t>(mLine.size()) ? mLine[static_cast<size_t>(mRead)] : '\n';
    ++mRead;
    UpdateQuote(c);
    return c;
}

char vl_CLineBasedTextImporter::ReadField(std::string& text)
{
    int32_t start = 0;
    int32_t length = 0;
    const char ended = ScanField(start, length);
    text.clear();
    if (length >= 1)
        TrimField(start, length, text);
    // A doubled quote inside a quoted field stands for one, in CSV as in our own text.
    if (mQuotes != EQuotes::kNone)
        UndoubleQuotes(text);
    return ended;
}

char vl_CLineBasedTextImporter::ScanField(int32_t& start, int32_t& length)
{
    const auto size = static_cast<int32_t>(mLine.size());
    start = -1;
    length = 0;
    if (mRead >= size)
        return '\n';
    char c = 0;
    do {
        c = NextChar();
    } while (c == ' ' && mRead < size);
    start = mRead - 1;
    if (mQuotes == EQuotes::kLeading && c == '"') {
        // A quoted field: through its closing quote (a doubled quote stands for one), then on
        // to the delimiter, when such a quote closes it; otherwise an ordinary field.
        int32_t j = mRead;
        bool closed = false;
        while (j < size) {
            if (mLine[static_cast<size_t>(j)] == '"') {
                if (j + 1 < size && mLine[static_cast<size_t>(j + 1)] == '"') {
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            ++j;
        }
        if (closed) {
            mRead = j + 1;
            c = '"';
            while (mRead < size) {
                c = NextChar();
                if (IsDelimiter(c))
                    break;
            }
            length = mRead - start - (IsDelimiter(c) ? 1 : 0);
            return c;
        }
    }
    int32_t n = 1;
    while (mRead < size) {
        if (!(HonoursQuotes() && mInQuotes) && EndsField(mLine, start, n))
            break;
        c = NextChar();
        ++n;
    }
    length = n - (IsDelimiter(c) ? 1 : 0);
    return c;
}

void vl_CLineBasedTextImporter::TrimField(int32_t start, int32_t length, std::string& text)
{
    int32_t end = start + length;
    while (end > start && mLine[static_cast<size_t>(end - 1)] == ' ')
        --end;
    while (start < end && mLine[static_cast<size_t>(start)] == ' ')
        ++start;
    text.assign(mLine, static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int32_t vl_CLineBasedTextImporter::CountFields(std::string_view text)
{
    bool inQuotes = false;
    bool open = false;
    int32_t count = 0;
    for (const char ch : text) {
        if (HonoursQuotes()) {
            if (ch == '"')
                inQuotes = !inQuotes;
            if (inQuotes)
                continue;
        }
        if (IsDelimiter(ch)) {
            if (open)
                ++count;
            open = false;
        } else if (!open && IsPrintable(static_cast<unsigned char>(ch)) && ch != ' ') {
            open = true;
        }
    }
    return open ? count + 1 : count;
}

bool vl_CLineBasedTextImporter::EndsField(std::string_view text, int32_t offset, int32_t length)
{
    const int64_t at = static_cast<int64_t>(offset) + length - 1;
    return at >= 0 && at < static_cast<int64_t>(text.size()) && IsDelimiter(text[static_cast<size_t>(at)]);
}

std::string vl_CLineBasedTextImporter::GetLineText() const
{
    return mLine.empty() ? std::string() : mLine.substr(0, mLine.size() - 1);
}

void vl_CLineBasedTextImporter::CountNameItems(std::string_view text, char separator, int32_t& valid, int32_t& count,
                                               bool unwrapped)
{
    // Items are the runs between separators: a run of separators makes one break.
    valid = 0;
    count = 0;
    size_t from = 0;
    while (from < text.size()) {
        if (text[from] == separator) {
            ++from;
            continue;
        }
        size_t to = text.find(separator, from);
        if (to == std::string_view::npos)
            to = text.size();
        ++count;
        std::string_view item = text.substr(from, to - from);
        if (unwrapped) {
            // A name as the header gives it once its padding and quotes are off:
            // spreadsheets and statistics programs write every name of a header quoted,
            // and padded columns pad their names too.
            const size_t first = item.find_first_not_of(' ');
            item = first == std::string_view::npos ? std::string_view()
                                                   : item.substr(first, item.find_last_not_of(' ') - first + 1);
            if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
                item = item.substr(1, item.size() - 2);
        }
        if (IsValidAttributeName(std::string(item)))
            ++valid;
        from = to;
    }
}

void vl_CLineBasedTextImporter::StripBracketed(char open, char close)
{
    std::string kept;
    kept.reserve(mLine.size());
    int32_t depth = 0;
    for (const char c : mLine) {
        if (c == open) {
            ++depth;
        } else if (c == close) {
            if (depth > 0)
                --depth;
        } else if (depth == 0) {
            kept.push_back(c);
        }
    }
    if (kept.empty() || kept.back() != '\n')
        kept.push_back('\n');
    mLine = std::move(kept);
    mRead = 0;
}

void vl_CLineBasedTextImporter::AppendLineToComment()
{
    std::string text = mLine;
    if (!text.empty() && text.back() == '\n')
        text.back() = '\r';
    mResults->AppendNotes(text);
}

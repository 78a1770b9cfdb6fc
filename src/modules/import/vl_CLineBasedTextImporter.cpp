#include "vl_CLineBasedTextImporter.h"

#include "vl_CCollectionCases.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CImportColumns.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"

#include <algorithm>

namespace {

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

uint32_t vl_CLineBasedTextImporter::Stat(int32_t line, int32_t k) const
{
    return mTokenizer->GetLineCount(line, k);
}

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
    size_t i = 0;
    char ended = 0;
    while (!IsLineEnd(ended) && mRead < static_cast<int32_t>(mLine.size())) {
        std::string name;
        ended = ReadField(name);
        NameAttribute(i, std::move(name));
        ++i;
    }
    return true;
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

void vl_CLineBasedTextImporter::ReadPlainCaseLine(char delimiter)
{
    // A line without quotes is one line of the text: its one line break ends it.
    std::string_view line(mLine);
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    const auto trimmed = [](std::string_view field) {
        const size_t first = field.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return std::string_view();
        return field.substr(first, field.find_last_not_of(' ') - first + 1);
    };
    size_t k = 0;
    size_t from = 0;
    for (;;) {
        const size_t to = line.find(delimiter, from);
        if (k >= mReferences.size())
            AddAttributes(1);
        StoreCell(k, trimmed(line.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from)));
        ++mCellCount;
        ++k;
        if (to == std::string_view::npos)
            break;
        from = to + 1;
    }
    mRead = static_cast<int32_t>(mLine.size());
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

} // namespace

bool vl_CLineBasedTextImporter::ReadQuotedCaseLine(char delimiter)
{
    std::string_view line(mLine);
    if (line.empty() || line.back() != '\n')
        return false;
    line.remove_suffix(1);
    if (line.find_first_of("\r\n") != std::string_view::npos)
        return false;
    // The field ends: each delimiter outside quotes, every quote toggling, as NextChar does.
    std::vector<size_t> ends;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && line[i] == delimiter)
            ends.push_back(i);
    }
    ends.push_back(line.size());
    size_t k = 0;
    size_t from = 0;
    std::string text;
    for (const size_t to : ends) {
        if (k >= mReferences.size())
            AddAttributes(1);
        std::string_view field = line.substr(from, to - from);
        const size_t first = field.find_first_not_of(' ');
        field = first == std::string_view::npos ? std::string_view()
                                                : field.substr(first, field.find_last_not_of(' ') - first + 1);
        text.assign(field);
        UndoubleQuotes(text);
        StoreCell(k, text);
        ++mCellCount;
        ++k;
        from = to + 1;
    }
    mRead = static_cast<int32_t>(mLine.size());
    mColumns->EndRow();
    return true;
}

void vl_CLineBasedTextImporter::StoreCell(size_t column, std::string_view text)
{
    // The first case line's columns make room for every line left.
    if (mColumns->GetRowCount() == 0 && !mColumns->ExpectsRows())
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
    bool fieldStart = !inQuotes;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    inQuotes = false;
            }
            continue;
        }
        if (fieldStart && c == ' ')
            continue;
        if (fieldStart && c == '"')
            inQuotes = true;
        fieldStart = IsDelimiter(c);
    }
    return inQuotes;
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

void vl_CLineBasedTextImporter::CountNameItems(std::string_view text, char separator, int32_t& valid, int32_t& count)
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
        if (IsValidAttributeName(std::string(text.substr(from, to - from))))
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

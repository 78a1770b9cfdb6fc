#include "vl_CLineBasedTextImporter.h"

#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_CNumericCaseData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool IsPrintable(unsigned char c)
{
    return c >= 0x20 && c != 0x7F;
}

} // namespace

// Cases are read into plain columns that become the case array's columns as they stand:
// a column of numbers (and empty cells) is a numeric column, one of texts alone a string
// column, any other a column of value cells, so that no cell of a number or short text
// takes a value cell with its own allocation, no column grows case by case while the text
// is read and none is copied at the end.
struct vl_CLineBasedTextImporter::SColumns {
    struct SColumn {
        enum class EKind { kNumbers, kStrings, kCells };
        EKind kind = EKind::kNumbers;
        std::vector<double> numbers;
        std::vector<qel_CString> strings;
        std::vector<vl_CDataElement> cells;
        size_t Size() const
        {
            return kind == EKind::kNumbers ? numbers.size() : kind == EKind::kStrings ? strings.size() : cells.size();
        }
    };
    std::vector<SColumn> columns;
    int32_t rows = 0;
    // Cases a column can expect (the lines left when the first case line is read), and how
    // many columns are made room for at once: those of the first case line.
    size_t expectedRows = 0;
    size_t reservedColumns = 0;
    bool plainNumbers = false;
    bool plainWords = false;
};

namespace {

// A number as a value cell, as ConvertCell makes it: an integer when it is one.
void MakeNumberCell(double x, vl_CDataElement& cell)
{
    cell = vl_CDataElement();
    if (std::isnan(x))
        return;
    if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max() && x == std::trunc(x))
        cell.SetInteger(static_cast<int32_t>(x));
    else
        cell.SetReal(x);
}

} // namespace

vl_CLineBasedTextImporter::vl_CLineBasedTextImporter(EQuotes quotes)
    : mQuotes(quotes), mColumns(std::make_unique<SColumns>())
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
    mColumns = std::make_unique<SColumns>();
    mColumns->plainNumbers = PlainNumbersRead();
    mColumns->plainWords = PlainWordsRead();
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
        if (i < mReferences.size()) {
            MakeUniqueAttributeName(name);
            mCases->RenameAttribute(mReferences[i], name);
            mReferences[i].RefreshName();
        }
        ++i;
    }
    return true;
}

std::string vl_CLineBasedTextImporter::NextName(const std::string& name)
{
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    if (digits == name.size())
        return name + "_2";
    std::string number = name.substr(digits);
    int k = static_cast<int>(number.size()) - 1;
    for (; k >= 0; --k) {
        if (number[static_cast<size_t>(k)] == '9') {
            number[static_cast<size_t>(k)] = '0';
        } else {
            ++number[static_cast<size_t>(k)];
            break;
        }
    }
    if (k < 0)
        number.insert(number.begin(), '1');
    return name.substr(0, digits) + number;
}

bool vl_CLineBasedTextImporter::MakeUniqueAttributeName(std::string& name)
{
    MakeAttributeName(name);
    const auto inUse = [&](const std::string& candidate) {
        for (const vl_CAttributeReference& ref : mReferences) {
            qel_CString existing;
            mCases->GetAttributeName(ref, existing);
            if (existing == candidate)
                return true;
        }
        return false;
    };
    while (inUse(name))
        name = NextName(name);
    return true;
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
    ++mColumns->rows;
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
    ++mColumns->rows;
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
    ++mColumns->rows;
    return true;
}

namespace {

using SColumn = vl_CLineBasedTextImporter::SColumns::SColumn;

// Every value of the column as a value cell; the column then holds cells.
void MakeCellColumn(SColumn& column)
{
    if (column.kind == SColumn::EKind::kCells)
        return;
    std::vector<vl_CDataElement> cells;
    cells.reserve(std::max(column.numbers.capacity(), column.strings.capacity()));
    if (column.kind == SColumn::EKind::kNumbers) {
        cells.resize(column.numbers.size());
        for (size_t i = 0; i < column.numbers.size(); ++i)
            MakeNumberCell(column.numbers[i], cells[i]);
        column.numbers = std::vector<double>();
    } else {
        cells.resize(column.strings.size());
        for (size_t i = 0; i < column.strings.size(); ++i)
            cells[i].SetString(column.strings[i]);
        column.strings = std::vector<qel_CString>();
    }
    column.cells = std::move(cells);
    column.kind = SColumn::EKind::kCells;
}

// A text the string column holds as it stands: a string cell without unit.
bool IsPlainString(const vl_CDataElement& cell)
{
    return cell.IsString() && !cell.HasUnit() && !cell.IsExternalObject();
}

template <class T>
void ShrinkIfLoose(std::vector<T>& values)
{
    if (values.capacity() - values.size() > values.size() / 8)
        values.shrink_to_fit();
}

} // namespace

void vl_CLineBasedTextImporter::StoreCell(size_t column, std::string_view text)
{
    if (column >= mColumns->columns.size())
        mColumns->columns.resize(column + 1);
    SColumn& target = mColumns->columns[column];
    const auto row = static_cast<size_t>(mColumns->rows);
    if (row == 0 && target.Size() == 0 && column < std::max(mColumns->reservedColumns, size_t{1})) {
        if (mColumns->reservedColumns == 0) {
            // The first case line: its columns make room for every line left.
            mColumns->reservedColumns = mReferences.size();
            mColumns->expectedRows =
                static_cast<size_t>(std::max(LineCount() - std::max(mLineIndex, 0), 1));
        }
        target.numbers.reserve(mColumns->expectedRows);
    }
    // Cells a shorter line left out are missing, which a string column cannot hold.
    if (target.kind == SColumn::EKind::kStrings && target.strings.size() < row)
        MakeCellColumn(target);
    if (target.kind == SColumn::EKind::kNumbers) {
        target.numbers.resize(row, std::numeric_limits<double>::quiet_NaN());
        double x = 0;
        if (ConvertNumberCell(text, x, mColumns->plainNumbers)) {
            target.numbers.push_back(x);
            return;
        }
    } else if (target.kind == SColumn::EKind::kCells) {
        target.cells.resize(row);
    }
    std::string_view word;
    if (ConvertWordCell(text, word, mColumns->plainWords)) {
        if (target.kind == SColumn::EKind::kNumbers && target.numbers.empty()) {
            target.strings.reserve(target.numbers.capacity());
            target.numbers = std::vector<double>();
            target.kind = SColumn::EKind::kStrings;
        }
        if (target.kind == SColumn::EKind::kStrings) {
            target.strings.emplace_back(word);
            return;
        }
        MakeCellColumn(target);
        target.cells.emplace_back().SetString(word);
        return;
    }
    vl_CDataElement cell;
    ConvertCell(text, cell);
    if (target.kind == SColumn::EKind::kNumbers && target.numbers.empty() && IsPlainString(cell)) {
        // Texts from the first case on: a column of strings, with the room the numbers had.
        target.strings.reserve(target.numbers.capacity());
        target.numbers = std::vector<double>();
        target.kind = SColumn::EKind::kStrings;
    }
    if (target.kind == SColumn::EKind::kStrings) {
        if (IsPlainString(cell)) {
            target.strings.emplace_back();
            cell.GetString(target.strings.back());
            return;
        }
    }
    MakeCellColumn(target);
    target.cells.push_back(std::move(cell));
}

void vl_CLineBasedTextImporter::FlushColumns()
{
    const int32_t rows = mColumns->rows;
    if (!mCases || rows == 0) {
        mColumns = std::make_unique<SColumns>();
        return;
    }
    // A new array whose attributes take the names, in order, and the columns as read.
    auto array = std::make_unique<vl_CHomoCaseArray>();
    array->InsertCases(0, rows, 0);
    const auto n = static_cast<size_t>(rows);
    std::vector<vl_CAttributeReference> references(mReferences.size());
    for (size_t k = 0; k < mReferences.size(); ++k) {
        SColumn column;
        if (k < mColumns->columns.size())
            std::swap(column, mColumns->columns[k]);
        if (column.kind == SColumn::EKind::kStrings && column.strings.size() < n)
            MakeCellColumn(column);
        std::unique_ptr<vl_CHomoCaseData> data;
        switch (column.kind) {
        case SColumn::EKind::kNumbers: {
            column.numbers.resize(n, vl_LNumericTraits<double>::kMissing);
            for (double& x : column.numbers)
                if (std::isnan(x))
                    x = vl_LNumericTraits<double>::kMissing;
            ShrinkIfLoose(column.numbers);
            auto numbers = std::make_unique<vl_CRealCaseData>();
            numbers->TakeValues(column.numbers);
            data = std::move(numbers);
            break;
        }
        case SColumn::EKind::kStrings: {
            ShrinkIfLoose(column.strings);
            auto strings = std::make_unique<vl_CStringCaseData>();
            strings->TakeValues(column.strings);
            data = std::move(strings);
            break;
        }
        case SColumn::EKind::kCells: {
            column.cells.resize(n);
            ShrinkIfLoose(column.cells);
            auto cells = std::make_unique<vl_CGenericCaseData>();
            cells->TakeValues(column.cells);
            data = std::move(cells);
            break;
        }
        }
        qel_CString name;
        mCases->GetAttributeName(mReferences[k], name);
        auto attribute = std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, std::move(data));
        attribute->SetName(name);
        std::unique_ptr<vl_CAttribute> adopted = std::move(attribute);
        array->GetAttributeList()->AdoptAppend(adopted, references[k]);
    }
    mCases = std::move(array);
    mReferences = std::move(references);
    mColumns = std::make_unique<SColumns>();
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

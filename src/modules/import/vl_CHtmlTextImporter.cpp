/*
 * Reads the first HTML table of the tokenizer's window into cases and the text around it into
 * notes, or a survey page's questions into a question map. Reset registers the keywords whose
 * counts Score and BeginParse ask for, so it has to run before they are counted. Parse finds the
 * table; ReadTable reads ahead for digit statistics, goes back, and passes rows to ProcessRow,
 * which takes each as names, categories or a case. State lives in SImpl, where slots tell which
 * cell covers a column, so that spanning cells reach later rows. EndParse hands cases, fit and
 * categorizations to the results.
 */
#include "vl_CHtmlTextImporter.h"

#include "vl_CAttributeNameSet.h"
#include "vl_CAttributeReference.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollectionCases.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CImportColumns.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UHtmlText.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using vl_UHtmlText::TagNameEquals;

// Looked for inside the tags that ReadTable reads, not through keyword counts, so Reset does not
// register it.
constexpr std::string_view kPreferredMarker = "__QuarloPreferredDataTable_";
constexpr std::string_view kCategoriesMarker = "__QuarloFirstRowHasCategories_";
constexpr std::string_view kSurveyMarker = "<!-- Survey Questions";
constexpr std::string_view kCommentStart = "<comment_>";
constexpr std::string_view kCommentEnd = "</comment_>";
constexpr std::string_view kQuestionStart = "<question_";
constexpr std::string_view kQuestionEnd = "</question_>";
// Rows the table's statistics are gathered from before it is read.
constexpr int32_t kStatisticRows = 20;

// What a tag does in a table: ends a row (0), stands between cells (2), opens a header
// cell (3), a data cell (4) or the caption (5).
enum EKind : int { kRowEnd = 0, kBetween = 2, kHeaderCell = 3, kDataCell = 4, kCaption = 5 };

// kRowEnd also stands for a tag that opens neither a cell nor a caption, such as tbody: ReadTable
// skips those, and ReadRowCells turns them back into kBetween.
int CellKind(std::string_view tag)
{
    if (TagNameEquals(tag, "<td"))
        return kDataCell;
    if (TagNameEquals(tag, "<th"))
        return kHeaderCell;
    if (TagNameEquals(tag, "<caption"))
        return kCaption;
    return kRowEnd;
}

// An opening tr ends a row as well, because HTML lets a row go without its end tag.
bool EndsRow(std::string_view tag)
{
    return TagNameEquals(tag, "<tr") || TagNameEquals(tag, "</tr") || TagNameEquals(tag, "</table");
}

// Empty text counts as blank too; only the space is tested, so a tab makes text non-blank.
bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// A cell's text as the page shows it: references decoded, non-breaking spaces and control
// characters as spaces, runs of spaces as one, none at either end.
void CleanCellText(std::string& text)
{
    // Decoding comes first so that a non-breaking space written as a reference is folded by the
    // loop below like a literal one.
    vl_UHtmlText::DecodeEntities(text);
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because a plain char may be signed and the bytes of non-ASCII characters would
        // then compare as below 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        const bool nbsp = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0;
        if (c <= 0x20 || c == 0x7F || nbsp) {
            // A space is only noted here and written before the next visible character. Leading
            // ones are lost because out is still empty, trailing ones because nothing follows: two
            // spaces, a, tab, space, b, space gives "a b".
            space = !out.empty();
            i += nbsp ? 1 : 0;
            continue;
        }
        if (space)
            out.push_back(' ');
        space = false;
        out.push_back(static_cast<char>(c));
    }
    text = std::move(out);
}

// Counts the characters other than white space, and the digits among them.
void CountText(std::string_view text, uint64_t& printable, uint64_t& digits)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0xBF continue a UTF-8 character, so skipping them counts a character of
        // several bytes once.
        if (u <= 0x20 || u == 0x7F || (u >= 0x80 && u < 0xC0))
            continue;
        ++printable;
        digits += c >= '0' && c <= '9';
    }
}

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

} // namespace

// A cell of the table: its text and spans, and whether it is a header cell.
struct SHtmlCell {
    std::string text;
    int32_t rowSpan = 1;
    int32_t columnSpan = 1;
    bool header = false;
};

// A column's place in the rows: the cell that covers it and for how many more rows
// (counting the current one).
struct SHtmlSlot {
    // Set to the cell's row span when it is placed and lowered at the start of each later row; at
    // 0 the column is free again.
    int32_t rows = 0;
    // Index into SImpl::cells, which ReadRowCells renumbers at every row; -1 when no cell covers
    // the column.
    int32_t cell = -1;
    int64_t row = -1; // the row in which the cell was placed
};

struct vl_CHtmlTextImporter::SImpl {
    explicit SImpl(const vl_CTextImporterImp& importer) : columns(importer) {}

    // Borrowed from the caller of Parse, as is results; both are set before BeginParse, which
    // already asks for keyword counts.
    vl_CImportTokenizer* tokenizer = nullptr;
    vl_CImportResults* results = nullptr;
    vl_CImportColumns columns;
    bool found = false;
    // One name per column. The index is the column number used by slots, categoryOf and columns
    // too.
    std::vector<std::string> names;
    // For each column, the name of the category set that ReadCategoryRow gave it, empty for none.
    std::vector<std::string> categoryOf;
    std::unique_ptr<vl_CCategorizationList> categorizations;
    // True until the first case is added. Until then rows may still widen the table through
    // EnsureColumnCount, and the digit test may pick a name row.
    bool firstRowPending = true;
    // A row has already given names, so a further name row extends them instead of replacing them.
    bool namesRowSeen = false;
    // No more name rows are looked for. Set by a header row without spans or by the first case.
    bool namesDecided = false;
    bool categoriesMarker = false;
    bool surveyMarker = false;
    bool categoriesRead = false;
    bool preferred = false;
    std::vector<SHtmlSlot> slots;
    // The cells of the current row from rowFirstCell on, preceded by those of earlier rows that
    // still reach into it.
    std::vector<SHtmlCell> cells;
    size_t rowFirstCell = 0;
    int64_t row = -1;
    size_t place = 0;
    int64_t cellCount = 0;
    // Counts over the rows read ahead, which IsNameRow compares with those of a single row.
    uint64_t tablePrintable = 0;
    uint64_t tableDigits = 0;
    std::string comment;
    // The tag that ended the last row ("<tr", "</tr" or "</table"), empty when the input
    // ended or nothing ended it.
    std::string lastTag;

    void BeginParse();
    void EndParse(const vl_CTextImporter* importer);
    void ReadTable(const std::string& tableTag);
    void ProcessRow(int kind, const std::string& tag);
    size_t ReadRowCells(int kind, std::string tag);
    void ReadCaption();
    void PlaceCell(std::string text, int32_t rowSpan, int32_t columnSpan, bool header);
    bool IsNameRow();
    void SetNamesFromRow();
    bool AddCaseFromRow();
    void ReadCategoryRow();
    void ReadSurveyQuestions();
    void EnsureColumnCount(size_t n);
    void AddAttributes(size_t n);
    void MakeNamesUnique();
    // The cell that covers column k in the current row, or null.
    const SHtmlCell* CoveringCell(size_t k) const
    {
        // The index test matters on its own: a row's slots may be fewer than the names, as when
        // ReadCategoryRow asks for every named column.
        if (k >= slots.size() || slots[k].rows <= 0 || slots[k].cell < 0)
            return nullptr;
        return &cells[static_cast<size_t>(slots[k].cell)];
    }
};

vl_CHtmlTextImporter::vl_CHtmlTextImporter() : mImpl(std::make_unique<SImpl>(*this)) {}

// Defined here, where SImpl is complete, since destroying the pointer to it needs the full type.
vl_CHtmlTextImporter::~vl_CHtmlTextImporter() = default;

void vl_CHtmlTextImporter::Reset(vl_CImportTokenizer& tokenizer)
{
    // Includes each string that Score and BeginParse later pass to GetKeywordCount.
    for (const std::string_view keyword : {std::string_view("<table"), std::string_view("</table"),
                                           std::string_view("<tr"), std::string_view("</tr"), std::string_view("<td"),
                                           std::string_view("<th"), kCategoriesMarker, kSurveyMarker})
        tokenizer.AddSearchString(keyword);
}

double vl_CHtmlTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    // The cheap counts rule out most text before any tag is read. The score is all or nothing: 1
    // only if the first tag ReadHtmlTag returns opens a table.
    if (tokenizer.GetKeywordCount("<table") == 0 || tokenizer.GetKeywordCount("</table") == 0 ||
        tokenizer.GetKeywordCount("<tr") == 0)
        return 0;
    std::string tag;
    return vl_UHtmlText::ReadHtmlTag(tokenizer, tag, nullptr) && TagNameEquals(tag, "<table") ? 1.0 : 0.0;
}

void vl_CHtmlTextImporter::Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results, bool /*stripTags*/)
{
    SImpl& d = *mImpl;
    d.tokenizer = &tokenizer;
    d.results = &results;
    d.BeginParse();
    // Only the first table of the window is read; the text before it is notes.
    std::string tag;
    while (vl_UHtmlText::ReadHtmlTag(tokenizer, tag, &d.comment)) {
        if (TagNameEquals(tag, "<table")) {
            d.found = true;
            d.ReadTable(tag);
            break;
        }
    }
    if (d.surveyMarker) {
        // On a survey page the text gathered before the table is dropped; the notes come from the
        // page's own comment element instead.
        d.comment.clear();
        d.ReadSurveyQuestions();
    } else {
        // Separates the text before the table from the text after it, which the empty loop below
        // gathers to the end of the window.
        d.comment.push_back('\r');
        while (vl_UHtmlText::ReadHtmlTag(tokenizer, tag, &d.comment)) {
        }
    }
    results.AppendNotes(d.comment);
    d.EndParse(this);
}

// Clears what lasts for a whole parse; ReadTable resets the state of the table itself.
void vl_CHtmlTextImporter::SImpl::BeginParse()
{
    columns.Begin();
    found = false;
    names.clear();
    categoryOf.clear();
    categorizations.reset();
    cellCount = 0;
    comment.clear();
    categoriesMarker = tokenizer->GetKeywordCount(kCategoriesMarker) > 0;
    surveyMarker = tokenizer->GetKeywordCount(kSurveyMarker) > 0;
}

void vl_CHtmlTextImporter::SImpl::EndParse(const vl_CTextImporter* importer)
{
    const bool hasCases = columns.GetRowCount() > 0;
    // A preferred table is delivered even without cases; any other needs at least one row.
    if (found && (hasCases || preferred)) {
        std::vector<qel_CString> attributeNames(names.begin(), names.end());
        std::vector<vl_CAttributeReference> references;
        std::unique_ptr<vl_CCaseDataNode> array = columns.MakeCaseArray(attributeNames, references);
        auto store = std::make_unique<vl_CCollectionCases>();
        store->AdoptCases(array, 0);
        results->SetCases(std::move(store));
        results->SetImporter(importer);
        // The fit grows with the number of stored cells and stays below 1, the value kept for a
        // preferred table: 0 cells give 0, 1 gives 0.5 and 9 give 0.9.
        results->SetFit(preferred ? 1.0 : 1.0 - 1.0 / (static_cast<double>(cellCount) + 1.0));
        if (categorizations && !categorizations->IsEmpty()) {
            vl_CImportResults::CNameMap map;
            // The map is built only now because MakeNamesUnique may have changed the names since
            // the category row was read.
            for (size_t k = 0; k < names.size() && k < categoryOf.size(); ++k)
                if (!categoryOf[k].empty())
                    map[qel_CString(names[k])] = qel_CString(categoryOf[k]);
            results->SetCategorizations(std::move(categorizations));
            results->SetCategorizationMap(std::move(map));
        }
    }
    // Releases the table's data, so that the importer does not hold it until its next parse.
    columns.Begin();
    names.clear();
    slots.clear();
    cells.clear();
}

void vl_CHtmlTextImporter::SImpl::ReadTable(const std::string& tableTag)
{
    firstRowPending = true;
    namesRowSeen = false;
    namesDecided = false;
    categoriesRead = false;
    preferred = tableTag.find(kPreferredMarker) != std::string::npos;
    slots.clear();
    cells.clear();
    rowFirstCell = 0;
    row = -1;
    tablePrintable = 0;
    tableDigits = 0;

    // The statistics of the first rows, read ahead, and the preferred marker.
    vl_STextRange start;
    // Remembered so that the rows read ahead for the statistics can be read a second time as data.
    tokenizer->GetPosition(start);
    std::string tag;
    std::string text;
    int32_t rows = 0;
    // The count rises at each opening tr, so the loop runs until the 21st one and takes in 20
    // whole rows, or stops at the table's end.
    while (rows <= kStatisticRows && vl_UHtmlText::ReadTagOutsideTables(*tokenizer, tag, &text)) {
        CountText(text, tablePrintable, tableDigits);
        text.clear();
        if (TagNameEquals(tag, "</table"))
            break;
        if (TagNameEquals(tag, "<tr"))
            ++rows;
        if (tag.find(kPreferredMarker) != std::string::npos)
            preferred = true;
    }
    vl_STextRange window;
    tokenizer->GetRange(window);
    // Rewind goes to the start of the range, so that start is first moved to just after the table
    // tag; the end stays as it was.
    window.start = start.start;
    window.firstLine = start.firstLine;
    tokenizer->SetRange(window);
    tokenizer->Rewind();

    std::string between;
    for (;;) {
        between.clear();
        if (!vl_UHtmlText::ReadTagOutsideTables(*tokenizer, tag, &between))
            break;
        // Text inside the table but outside its cells is kept for the notes.
        if (!IsBlank(between))
            comment += between;
        // A row, and the rows its end tag starts.
        bool done = false;
        for (;;) {
            if (TagNameEquals(tag, "</table")) {
                done = true;
                break;
            }
            const int kind = TagNameEquals(tag, "<tr") ? kBetween : CellKind(tag);
            // A tag that begins no row, cell or caption is skipped. A cell tag without a tr before
            // it starts a row of its own.
            if (kind == kRowEnd)
                break;
            ProcessRow(kind, tag);
            // After an end tag, a caption or the end of input, the outer loop reads on. An opening
            // tr or the table's end has already been consumed, so it is handled here by another
            // turn.
            if (lastTag.empty() || TagNameEquals(lastTag, "</tr"))
                break;
            // Moved out first because ProcessRow clears lastTag before it uses its tag argument.
            // The clear that follows is needed since a moved-from string has no defined content.
            tag = std::move(lastTag);
            lastTag.clear();
        }
        if (done)
            break;
    }
    MakeNamesUnique();
}

// The order of the tests matters: once names are decided, even a row of header cells is a case.
// Before that, IsNameRow may itself set namesDecided.
void vl_CHtmlTextImporter::SImpl::ProcessRow(int kind, const std::string& tag)
{
    lastTag.clear();
    if (kind == kCaption) {
        ReadCaption();
        return;
    }
    const size_t n = ReadRowCells(kind, tag);
    if (firstRowPending)
        EnsureColumnCount(n);
    bool added = false;
    if (namesDecided) {
        added = AddCaseFromRow();
    } else if (IsNameRow()) {
        SetNamesFromRow();
        namesRowSeen = true;
        return;
    } else {
        added = AddCaseFromRow();
        // A row that adds no case, being empty or the category row, leaves the question of names
        // open for the next one.
        namesDecided = added;
    }
    if (added)
        firstRowPending = false;
}

void vl_CHtmlTextImporter::SImpl::ReadCaption()
{
    std::string tag;
    std::string text;
    // The text piles up over all tags inside the caption, so formatted parts of it are kept
    // together.
    while (vl_UHtmlText::ReadTagOutsideTables(*tokenizer, tag, &text) && !TagNameEquals(tag, "</caption")) {
    }
    CleanCellText(text);
    if (!text.empty())
        results->SetCollectionName(qel_CString(text));
}

// Reads one row into cells and slots, starting from the tag already read, and returns the column
// after its last own cell. Columns to the right that only cells from above cover are not in that
// number. The tag is a copy because it serves as the read buffer.
size_t vl_CHtmlTextImporter::SImpl::ReadRowCells(int kind, std::string tag)
{
    // A new row: the cells from above cover one row less, and those that cover none go.
    ++row;
    // Maps old cell indexes to new ones. A cell that spans several columns is met once per slot
    // but must be moved only once; later slots take the index noted here.
    std::vector<int32_t> kept(cells.size(), -1);
    std::vector<SHtmlCell> still;
    for (SHtmlSlot& slot : slots) {
        // A cell with a row span of 2 has 1 left in the next row and still covers it; in the row
        // after that it reaches 0 and is dropped.
        if (slot.rows > 0)
            --slot.rows;
        if (slot.rows <= 0 || slot.cell < 0) {
            slot.cell = -1;
            continue;
        }
        int32_t& to = kept[static_cast<size_t>(slot.cell)];
        if (to < 0) {
            to = static_cast<int32_t>(still.size());
            still.push_back(std::move(cells[static_cast<size_t>(slot.cell)]));
        }
        slot.cell = to;
    }
    cells = std::move(still);
    // Cells before this index come from earlier rows; IsNameRow judges only those from here on.
    rowFirstCell = cells.size();
    place = 0;
    bool rowText = false;
    std::string between;
    while (kind != kRowEnd) {
        if (kind == kBetween) {
            between.clear();
            if (!vl_UHtmlText::ReadTagOutsideTables(*tokenizer, tag, &between)) {
                kind = kRowEnd;
            } else if (EndsRow(tag)) {
                kind = kRowEnd;
                // Kept for ReadTable, because the tag may also open the next row or end the table.
                lastTag = tag;
            } else {
                kind = CellKind(tag);
                // The caption belongs before the rows; inside one it is text.
                if (kind == kRowEnd || kind == kCaption)
                    kind = kBetween;
            }
            if (!IsBlank(between)) {
                comment += between;
                rowText = true;
            }
            continue;
        }
        // A cell: its text runs to its end tag or to the next cell, row or table end,
        // tags inside dropped (a line break as a space).
        int32_t rowSpan = 1;
        int32_t columnSpan = 1;
        vl_UHtmlText::GetCellSpans(tag, rowSpan, columnSpan);
        const bool header = kind == kHeaderCell;
        std::string text;
        // Stays kRowEnd if the input ends inside the cell, so the row ends with the text read so
        // far.
        int next = kRowEnd;
        while (vl_UHtmlText::ReadTagOutsideTables(*tokenizer, tag, &text)) {
            if (TagNameEquals(tag, "</td") || TagNameEquals(tag, "</th")) {
                next = kBetween;
                break;
            }
            if (const int k = CellKind(tag); k == kDataCell || k == kHeaderCell) {
                // The tag now holds the next cell's opening tag, from which the next turn reads
                // its spans.
                next = k;
                break;
            }
            if (EndsRow(tag)) {
                lastTag = tag;
                break;
            }
            if (vl_UHtmlText::IsLineBreakTag(tag))
                text.push_back(' ');
        }
        // References are decoded only after the tags were split off, so a decoded less-than sign
        // stays text.
        CleanCellText(text);
        PlaceCell(std::move(text), rowSpan, columnSpan, header);
        kind = next;
    }
    // Ends the stray text of this row in the notes.
    if (rowText)
        comment.push_back('\r');
    return place;
}

void vl_CHtmlTextImporter::SImpl::PlaceCell(std::string text, int32_t rowSpan, int32_t columnSpan, bool header)
{
    // Steps over columns held by cells from above. If column 0 is held, a first cell with a column
    // span of 2 takes columns 1 and 2, and place ends at 3.
    while (place < slots.size() && slots[place].rows > 0 && slots[place].row != row)
        ++place;
    const auto index = static_cast<int32_t>(cells.size());
    cells.push_back({std::move(text), rowSpan, columnSpan, header});
    // The first column is taken in any case; further ones only while place is below
    // kMaxSpannedColumns, which keeps a huge span from growing the slots without bound.
    for (int32_t c = 0; c < columnSpan && (c == 0 || place < static_cast<size_t>(kMaxSpannedColumns)); ++c, ++place) {
        if (place >= slots.size())
            slots.emplace_back();
        slots[place] = {rowSpan, index, row};
    }
}

// Decides whether the row just read holds names: either all its own cells are header cells, or,
// for the first candidate row only, its text has clearly fewer digits than the table's. It also
// sets namesDecided, so it is to be asked once per row.
bool vl_CHtmlTextImporter::SImpl::IsNameRow()
{
    if (cells.size() > rowFirstCell) {
        bool allHeaders = true;
        int32_t largest = 1;
        for (size_t i = rowFirstCell; i < cells.size(); ++i) {
            allHeaders = allHeaders && cells[i].header;
            largest = std::max({largest, cells[i].rowSpan, cells[i].columnSpan});
        }
        if (allHeaders) {
            // Header cells that span leave the next row to continue the names.
            if (largest <= 1)
                namesDecided = true;
            return true;
        }
    }
    if (!firstRowPending || namesRowSeen)
        return false;
    uint64_t printable = 0;
    uint64_t digits = 0;
    for (size_t i = rowFirstCell; i < cells.size(); ++i)
        CountText(cells[i].text, printable, digits);
    // Guards both divisions below; a row without text is never a name row by its digits.
    if (printable == 0 || tablePrintable == 0)
        return false;
    // With 300 digits in 600 characters the table's share is 0.5. A row with 4 digits in 40 gives
    // 1.3 x 0.1 = 0.13 and names the columns; one with 16 in 40 gives 0.52 and is data. A table
    // without digits never passes, as 0 is not above 0.
    return static_cast<double>(tableDigits) / static_cast<double>(tablePrintable) >
           1.3 * static_cast<double>(digits) / static_cast<double>(printable);
}

void vl_CHtmlTextImporter::SImpl::SetNamesFromRow()
{
    for (size_t k = 0; k < names.size() && k < slots.size(); ++k) {
        // Only the cells of this row name: one from above has named its columns already.
        const SHtmlCell* cell = CoveringCell(k);
        if (cell == nullptr || slots[k].row != row || cell->text.empty())
            continue;
        std::string name = cell->text;
        // Joins a spanning header with the names below it: "Score" over two columns, then "Math"
        // and "Art", gives "Score_Math" and "Score_Art". No second underscore is added after a
        // name that ends in one.
        if (namesRowSeen)
            name = names[k] + (!names[k].empty() && names[k].back() == '_' ? "" : "_") + name;
        vl_CTextImporterImp::MakeAttributeName(name);
        names[k] = std::move(name);
    }
}

bool vl_CHtmlTextImporter::SImpl::AddCaseFromRow()
{
    // The first row that is not a name row is consumed as the category row and adds no case.
    if (categoriesMarker && !categoriesRead) {
        ReadCategoryRow();
        return false;
    }
    // A later row may be wider than the first; every stored column needs a name, since EndParse
    // passes the names along with the columns.
    if (slots.size() > names.size())
        AddAttributes(slots.size() - names.size());
    bool any = false;
    for (size_t k = 0; k < slots.size() && !any; ++k)
        if (const SHtmlCell* cell = CoveringCell(k); cell != nullptr && !cell->text.empty())
            any = true;
    // A row counts as long as some column has text, even if only a cell from above supplies it.
    if (!any)
        return false;
    for (size_t k = 0; k < slots.size(); ++k) {
        const SHtmlCell* cell = CoveringCell(k);
        if (cell == nullptr || cell->text.empty())
            continue;
        // A spanning cell's text is stored in each column and row it covers. Columns without text
        // are skipped, and cellCount counts the stored values, not the cells.
        columns.Store(k, cell->text);
        ++cellCount;
    }
    columns.EndRow();
    return true;
}

// Reads cells of the form "Size: small, large" as a category set and its categories. A cell
// without a colon gives its column none, and one with nothing before the colon names the set after
// the column.
void vl_CHtmlTextImporter::SImpl::ReadCategoryRow()
{
    if (!categorizations)
        categorizations = std::make_unique<vl_CCategorizationList>();
    categoryOf.resize(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        const SHtmlCell* cell = CoveringCell(k);
        if (cell == nullptr)
            continue;
        const std::string text = Trimmed(cell->text);
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
            continue;
        std::string set = Trimmed(std::string_view(text).substr(0, colon));
        if (set.empty())
            set = names[k];
        vl_CTextImporterImp::MakeAttributeName(set);
        // Columns that name the same set share one categorization, and a category already in it is
        // not added twice.
        vl_CCategorization* categorization = categorizations->FindByName(qel_CString(set));
        if (categorization == nullptr)
            categorization = categorizations->NewCategorization(qel_CString(set));
        const std::string_view list = std::string_view(text).substr(colon + 1);
        size_t from = 0;
        while (from <= list.size()) {
            // Without a further comma this is the list's end, and from then passes the size and
            // ends the loop: for "a,b" from goes 0, 2, 4.
            const size_t comma = std::min(list.find(',', from), list.size());
            const std::string category = Trimmed(list.substr(from, comma - from));
            if (!category.empty() && categorization->FindCategory(qel_CString(category)) < 0)
                categorization->AddCategory(qel_CString(category), false);
            from = comma + 1;
        }
        categoryOf[k] = set;
    }
    categoriesRead = true;
}

void vl_CHtmlTextImporter::SImpl::ReadSurveyQuestions()
{
    // The questions belong to the page, wherever they stand in it: the whole text is
    // searched, not only the window of the table.
    const std::string_view page = tokenizer->GetText();
    const size_t comment = page.find(kCommentStart);
    if (comment != std::string_view::npos) {
        const size_t from = comment + kCommentStart.size();
        // Without an end marker the count is still larger than the rest of the page, which substr
        // cuts to what is there.
        std::string text(page.substr(from, page.find(kCommentEnd, from) - from));
        CleanCellText(text);
        results->SetNotes(qel_CString(text));
    }
    vl_CImportResults::CNameMap questions;
    for (size_t at = page.find(kQuestionStart); at != std::string_view::npos; at = page.find(kQuestionStart, at)) {
        at += kQuestionStart.size();
        const size_t close = page.find('>', at);
        if (close == std::string_view::npos)
            break;
        // The name stands between the underscore and the closing bracket. If a name occurs twice,
        // the later question replaces the earlier one.
        const std::string name = Trimmed(page.substr(at, close - at));
        at = close + 1;
        if (name.empty())
            continue;
        const size_t end = page.find(kQuestionEnd, at);
        std::string question(page.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        CleanCellText(question);
        questions[qel_CString(name)] = qel_CString(question);
    }
    if (!questions.empty())
        results->SetQuestionMap(std::move(questions));
}

void vl_CHtmlTextImporter::SImpl::EnsureColumnCount(size_t n)
{
    if (n > names.size())
        AddAttributes(n - names.size());
}

void vl_CHtmlTextImporter::SImpl::AddAttributes(size_t n)
{
    if (n == 0)
        return;
    vl_CAttributeNameSet taken;
    // Existing names are entered first, so that a generated one cannot repeat a name the table
    // already has.
    for (const std::string& name : names)
        taken.Add(name);
    for (size_t k = 0; k < n; ++k) {
        // The number is the column's place counted from 1 and grows with names: two columns added
        // to three start as Attr4 and Attr5.
        std::string name = "Attr" + std::to_string(names.size() + 1);
        vl_CTextImporterImp::MakeAttributeName(name);
        name = taken.MakeUnique(name);
        taken.Add(name);
        names.push_back(std::move(name));
    }
}

// Runs once the table is read, when no row can change a name any more. Earlier columns go first,
// so the first of equal names has priority.
void vl_CHtmlTextImporter::SImpl::MakeNamesUnique()
{
    vl_CAttributeNameSet taken;
    for (std::string& name : names) {
        vl_CTextImporterImp::MakeAttributeName(name);
        name = taken.MakeUnique(name);
        taken.Add(name);
    }
}

#include "vl_CImportColumns.h"

#include "vl_UTextThreads.h"

#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CLineBasedTextImporter.h"
#include "vl_CNumericCaseData.h"
#include "vl_CTextImporterImp.h"

#include "qel_ULargeBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <utility>

struct vl_CImportColumns::SColumn {
    enum class EKind { kNumbers, kStrings, kCells };
    EKind kind = EKind::kNumbers;
    std::vector<double> numbers;
    std::vector<qel_CString> strings;
    std::vector<vl_CDataElement> cells;
    // In a store begun by BeginPlaced: whether the column's cells go into the whole
    // store's column, and how many strings went there (one a row while it stays complete).
    bool placed = false;
    size_t written = 0;
    size_t Size() const
    {
        return kind == EKind::kNumbers ? numbers.size() : kind == EKind::kStrings ? strings.size() : cells.size();
    }
};

struct vl_CImportColumns::SState {
    std::vector<SColumn> columns;
    int32_t rows = 0;
    // Rows a column can expect, and how many columns of the first row make room for them.
    size_t expectedRows = 0;
    size_t reservedColumns = 0;
    bool expecting = false;
    bool plainNumbers = false;
    bool plainWords = false;
    bool decimals = false;
    // A placed store: the whole store and where its rows start there. The whole store: the
    // rows read before the placed ones.
    SState* whole = nullptr;
    size_t first = 0;
    size_t placedFrom = 0;
    // The whole store: its placed columns' rows made so far (the rows of every store begun),
    // grown by one store at a time.
    size_t placedMade = 0;
    std::mutex placing;
};

namespace {

using SColumn = vl_CImportColumns::SColumn;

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

// Every value of the column as a value cell; the column then holds cells.
void MakeCellColumn(SColumn& column)
{
    if (column.kind == SColumn::EKind::kCells)
        return;
    std::vector<vl_CDataElement> cells;
    qel_ULargeBlocks::Reserve(cells, std::max(column.numbers.capacity(), column.strings.capacity()));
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

vl_CImportColumns::vl_CImportColumns(const vl_CTextImporterImp& importer)
    : mImporter(importer), mState(std::make_unique<SState>())
{
}

vl_CImportColumns::~vl_CImportColumns() = default;

void vl_CImportColumns::Begin()
{
    mState = std::make_unique<SState>();
    mState->plainNumbers = vl_CTextImporterImp::PlainNumbersRead();
    mState->plainWords = vl_CTextImporterImp::PlainWordsRead();
    mState->decimals = vl_CTextImporterImp::DecimalsRead();
}

void vl_CImportColumns::ExpectRows(size_t columns, size_t rows)
{
    if (mState->expecting || mState->rows > 0)
        return;
    mState->expecting = true;
    mState->reservedColumns = std::max<size_t>(columns, 1);
    mState->expectedRows = std::max<size_t>(rows, 1);
}

bool vl_CImportColumns::ExpectsRows() const
{
    return mState->expecting;
}

void vl_CImportColumns::EndRow()
{
    ++mState->rows;
}

int32_t vl_CImportColumns::GetRowCount() const
{
    return mState->rows;
}

void vl_CImportColumns::BeginAs(const vl_CImportColumns& other)
{
    mState = std::make_unique<SState>();
    mState->plainNumbers = other.mState->plainNumbers;
    mState->plainWords = other.mState->plainWords;
    mState->decimals = other.mState->decimals;
}

void vl_CImportColumns::Store(size_t column, std::string_view text)
{
    StoreCell(column, text, true);
}

bool vl_CImportColumns::TryStore(size_t column, std::string_view text)
{
    return StoreCell(column, text, false);
}

bool vl_CImportColumns::StoreCell(size_t column, std::string_view text, bool convert)
{
    SState& state = *mState;
    if (column >= state.columns.size())
        state.columns.resize(column + 1);
    SColumn& target = state.columns[column];
    const auto row = static_cast<size_t>(state.rows);
    if (target.placed) {
        if (StorePlaced(column, text))
            return true;
    } else if (row == 0 && target.Size() == 0 && state.expecting && column < state.reservedColumns) {
        qel_ULargeBlocks::Reserve(target.numbers, state.expectedRows);
    }
    // Cells a shorter row left out are missing, which a string column cannot hold.
    if (target.kind == SColumn::EKind::kStrings && target.strings.size() < row)
        MakeCellColumn(target);
    if (target.kind == SColumn::EKind::kNumbers) {
        target.numbers.resize(row, std::numeric_limits<double>::quiet_NaN());
        double x = 0;
        if (vl_CTextImporterImp::ConvertNumberCell(text, x, state.plainNumbers)) {
            target.numbers.push_back(x);
            return true;
        }
    } else if (target.kind == SColumn::EKind::kCells) {
        target.cells.resize(row);
    }
    std::string_view word;
    if (vl_CTextImporterImp::ConvertWordCell(text, word, state.plainWords)) {
        if (target.kind == SColumn::EKind::kNumbers && target.numbers.empty()) {
            qel_ULargeBlocks::Reserve(target.strings, target.numbers.capacity());
            target.numbers = std::vector<double>();
            target.kind = SColumn::EKind::kStrings;
        }
        if (target.kind == SColumn::EKind::kStrings) {
            target.strings.emplace_back(word);
            return true;
        }
        MakeCellColumn(target);
        target.cells.emplace_back().SetString(word);
        return true;
    }
    vl_CDataElement cell;
    if (convert)
        mImporter.ConvertCell(text, cell);
    else if (!vl_CTextImporterImp::ConvertDecimalCell(text, cell, state.decimals))
        return false;
    if (target.kind == SColumn::EKind::kNumbers && target.numbers.empty() && IsPlainString(cell)) {
        // Texts from the first case on: a column of strings, with the room the numbers had.
        qel_ULargeBlocks::Reserve(target.strings, target.numbers.capacity());
        target.numbers = std::vector<double>();
        target.kind = SColumn::EKind::kStrings;
    }
    if (target.kind == SColumn::EKind::kStrings) {
        if (IsPlainString(cell)) {
            target.strings.emplace_back();
            cell.GetString(target.strings.back());
            return true;
        }
    }
    MakeCellColumn(target);
    target.cells.push_back(std::move(cell));
    return true;
}

namespace {

// A column of a store with rows rows, brought to their length: numbers and cells padded
// with missing values, strings that miss rows made cells (a string column cannot hold a
// missing value).
void CompleteColumn(SColumn& column, size_t rows)
{
    if (column.kind == SColumn::EKind::kStrings && column.strings.size() < rows)
        MakeCellColumn(column);
    if (column.kind == SColumn::EKind::kNumbers)
        column.numbers.resize(rows, std::numeric_limits<double>::quiet_NaN());
    else if (column.kind == SColumn::EKind::kCells)
        column.cells.resize(rows);
}

template <class T>
void AppendValues(std::vector<T>& to, std::vector<T>& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from = std::vector<T>();
}

// A part of a column: its values and the rows it stands for.
struct SPart {
    SColumn* column;
    size_t rows;
};

// The parts of one column, in order, joined into the first: a cell reads alike in every
// kind of column (a number is the number cell the importer's conversion makes; a word, the
// string), so what differs is only the kind, and a read of all parts in one keeps numbers
// or strings only where every part holds them. A part that stops short holds missing
// values in the rows after it; the first part takes room for room rows.
void JoinColumn(const std::vector<SPart>& parts, size_t room)
{
    bool mixed = false;
    for (const SPart& part : parts) {
        CompleteColumn(*part.column, part.rows);
        mixed = mixed || part.column->kind != parts.front().column->kind;
    }
    SColumn& to = *parts.front().column;
    if (mixed)
        for (const SPart& part : parts)
            MakeCellColumn(*part.column);
    switch (to.kind) {
    case SColumn::EKind::kNumbers:
        qel_ULargeBlocks::Reserve(to.numbers, room);
        break;
    case SColumn::EKind::kStrings:
        qel_ULargeBlocks::Reserve(to.strings, room);
        break;
    case SColumn::EKind::kCells:
        qel_ULargeBlocks::Reserve(to.cells, room);
        break;
    }
    for (size_t p = 1; p < parts.size(); ++p) {
        SColumn& from = *parts[p].column;
        switch (to.kind) {
        case SColumn::EKind::kNumbers:
            AppendValues(to.numbers, from.numbers);
            break;
        case SColumn::EKind::kStrings:
            AppendValues(to.strings, from.strings);
            break;
        case SColumn::EKind::kCells:
            AppendValues(to.cells, from.cells);
            break;
        }
    }
}

// Rows [from, from + rows) of a placed column, taken out of it as a column of their own:
// numbers copied, strings moved (the placed column is joined from its parts afterwards).
SColumn TakePlacedRows(SColumn& placed, size_t from, size_t rows)
{
    SColumn part;
    part.kind = placed.kind;
    if (placed.kind == SColumn::EKind::kNumbers) {
        const auto begin = placed.numbers.begin() + static_cast<std::ptrdiff_t>(from);
        part.numbers.assign(begin, begin + static_cast<std::ptrdiff_t>(rows));
    } else {
        const auto begin = placed.strings.begin() + static_cast<std::ptrdiff_t>(from);
        part.strings.assign(std::make_move_iterator(begin), std::make_move_iterator(begin + static_cast<std::ptrdiff_t>(rows)));
    }
    return part;
}

} // namespace

void vl_CImportColumns::PlaceRows(size_t columns, size_t rows)
{
    SState& state = *mState;
    const auto before = static_cast<size_t>(state.rows);
    state.placedFrom = before;
    state.placedMade = before;
    if (state.columns.size() < columns)
        state.columns.resize(columns);
    // Room only: a column's rows are made as the stores that write them begin (GrowPlaced),
    // never moving, since the room holds them all.
    for (SColumn& column : state.columns) {
        // A column a row left out is missing there, which only numbers keep in place.
        if (!column.placed && column.kind != SColumn::EKind::kNumbers &&
            !(column.kind == SColumn::EKind::kStrings && column.strings.size() == before))
            continue;
        if (column.kind == SColumn::EKind::kNumbers) {
            column.numbers.resize(before, std::numeric_limits<double>::quiet_NaN());
            qel_ULargeBlocks::Reserve(column.numbers, before + rows);
        } else {
            qel_ULargeBlocks::Reserve(column.strings, before + rows);
        }
        column.placed = true;
    }
}

void vl_CImportColumns::GrowPlaced(size_t end)
{
    SState& state = *mState;
    const std::lock_guard<std::mutex> lock(state.placing);
    if (end <= state.placedMade)
        return;
    // The rows up to end are made here, the memory's first touch, while the stores that
    // took rows before write theirs: none of them reads a row this makes, and the columns
    // stay where they are (their room holds end rows), so only the lengths change.
    for (SColumn& column : state.columns) {
        if (!column.placed)
            continue;
        if (column.kind == SColumn::EKind::kNumbers)
            column.numbers.resize(std::min(end, column.numbers.capacity()), std::numeric_limits<double>::quiet_NaN());
        else
            column.strings.resize(std::min(end, column.strings.capacity()));
    }
    state.placedMade = end;
}

void vl_CImportColumns::BeginPlaced(vl_CImportColumns& whole, size_t first, size_t rows)
{
    BeginAs(whole);
    SState& state = *mState;
    state.whole = whole.mState.get();
    state.first = state.whole->placedFrom + first;
    state.columns.resize(state.whole->columns.size());
    for (size_t k = 0; k < state.columns.size(); ++k)
        state.columns[k].placed = state.whole->columns[k].placed;
    whole.GrowPlaced(state.first + rows);
}

bool vl_CImportColumns::StorePlaced(size_t column, std::string_view text)
{
    SState& state = *mState;
    SColumn& mine = state.columns[column];
    SColumn& whole = state.whole->columns[column];
    const auto row = static_cast<size_t>(state.rows);
    const size_t at = state.first + row;
    if (whole.kind == SColumn::EKind::kNumbers) {
        if (vl_CTextImporterImp::ConvertNumberCell(text, whole.numbers[at], state.plainNumbers))
            return true;
    } else {
        std::string_view word;
        if (mine.written == row && vl_CTextImporterImp::ConvertWordCell(text, word, state.plainWords)) {
            whole.strings[at].assign(word);
            ++mine.written;
            return true;
        }
    }
    // A cell of another kind: the rows so far go on as a column of this store's own.
    const size_t kept = whole.kind == SColumn::EKind::kNumbers ? row : mine.written;
    mine = TakePlacedRows(whole, state.first, kept);
    if (state.expecting) {
        if (mine.kind == SColumn::EKind::kNumbers)
            qel_ULargeBlocks::Reserve(mine.numbers, state.expectedRows);
        else
            qel_ULargeBlocks::Reserve(mine.strings, state.expectedRows);
    }
    return false;
}

void vl_CImportColumns::JoinPlaced(std::vector<std::unique_ptr<vl_CImportColumns>>& placed)
{
    SState& state = *mState;
    const size_t before = state.placedFrom;
    size_t count = state.columns.size();
    size_t rows = before;
    for (const std::unique_ptr<vl_CImportColumns>& store : placed) {
        count = std::max(count, store->mState->columns.size());
        rows += static_cast<size_t>(store->mState->rows);
    }
    state.columns.resize(count);
    const auto join = [&](size_t k) {
        SColumn& column = state.columns[k];
        // Whether every store's cells went into place: numbers always do while the store
        // keeps the column in place; strings only when there is one in every row.
        bool inPlace = column.placed;
        for (size_t s = 0; s < placed.size() && inPlace; ++s) {
            const SState& part = *placed[s]->mState;
            const SColumn& mine = part.columns[k];
            inPlace = mine.placed &&
                      (column.kind == SColumn::EKind::kNumbers || mine.written == static_cast<size_t>(part.rows));
        }
        if (inPlace) {
            column.placed = false;
            if (column.kind == SColumn::EKind::kNumbers)
                column.numbers.resize(rows);
            else
                column.strings.resize(rows);
            return;
        }
        // Otherwise the column is joined from its parts as one read of them would keep it.
        std::vector<SColumn> taken;
        taken.reserve(placed.size() + 1);
        std::vector<SPart> parts;
        parts.reserve(placed.size() + 1);
        if (before > 0) {
            taken.push_back(column.placed ? TakePlacedRows(column, 0, before) : std::move(column));
            parts.push_back({&taken.back(), before});
        }
        for (const std::unique_ptr<vl_CImportColumns>& store : placed) {
            SState& part = *store->mState;
            if (part.rows == 0)
                continue;
            SColumn* mine = nullptr;
            if (k < part.columns.size()) {
                mine = &part.columns[k];
                if (mine->placed) {
                    const size_t kept = column.kind == SColumn::EKind::kNumbers ? static_cast<size_t>(part.rows)
                                                                                : mine->written;
                    taken.push_back(TakePlacedRows(column, part.first, kept));
                    mine = &taken.back();
                }
            } else {
                taken.emplace_back();
                mine = &taken.back();
            }
            parts.push_back({mine, static_cast<size_t>(part.rows)});
        }
        column = SColumn();
        if (parts.empty())
            return;
        JoinColumn(parts, rows);
        column = std::move(*parts.front().column);
    };
    vl_UTextThreads::ForEach(count, join);
    state.rows = static_cast<int32_t>(rows);
    placed.clear();
}

std::unique_ptr<vl_CHomoCaseArray> vl_CImportColumns::MakeCaseArray(const std::vector<qel_CString>& names,
                                                                    std::vector<vl_CAttributeReference>& references)
{
    const int32_t rows = mState->rows;
    auto array = std::make_unique<vl_CHomoCaseArray>();
    array->InsertCases(0, rows, 0);
    const auto n = static_cast<size_t>(rows);
    references.assign(names.size(), vl_CAttributeReference());
    // The numbers take their length and the missing value for every gap, a column a
    // thread: a large text's columns are millions of values each.
    vl_UTextThreads::ForEach(std::min(names.size(), mState->columns.size()), [&](size_t k) {
        SColumn& column = mState->columns[k];
        if (column.kind != SColumn::EKind::kNumbers)
            return;
        column.numbers.resize(n, vl_LNumericTraits<double>::kMissing);
        for (double& x : column.numbers)
            if (std::isnan(x))
                x = vl_LNumericTraits<double>::kMissing;
        ShrinkIfLoose(column.numbers);
    });
    for (size_t k = 0; k < names.size(); ++k) {
        SColumn column;
        if (k < mState->columns.size())
            std::swap(column, mState->columns[k]);
        if (column.kind == SColumn::EKind::kStrings && column.strings.size() < n)
            MakeCellColumn(column);
        std::unique_ptr<vl_CHomoCaseData> data;
        switch (column.kind) {
        case SColumn::EKind::kNumbers: {
            // Made whole above, or a column past the store's (no values).
            column.numbers.resize(n, vl_LNumericTraits<double>::kMissing);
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
        auto attribute = std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, std::move(data));
        attribute->SetName(names[k]);
        std::unique_ptr<vl_CAttribute> adopted = std::move(attribute);
        array->GetAttributeList()->AdoptAppend(adopted, references[k]);
    }
    mState = std::make_unique<SState>();
    return array;
}

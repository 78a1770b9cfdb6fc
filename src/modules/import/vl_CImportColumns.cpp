#include "vl_CImportColumns.h"

#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseAttribute.h"
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CNumericCaseData.h"
#include "vl_CTextImporterImp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>

struct vl_CImportColumns::SColumn {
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

struct vl_CImportColumns::SState {
    std::vector<SColumn> columns;
    int32_t rows = 0;
    // Rows a column can expect, and how many columns of the first row make room for them.
    size_t expectedRows = 0;
    size_t reservedColumns = 0;
    bool expecting = false;
    bool plainNumbers = false;
    bool plainWords = false;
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
    if (row == 0 && target.Size() == 0 && state.expecting && column < state.reservedColumns)
        target.numbers.reserve(state.expectedRows);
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
            target.strings.reserve(target.numbers.capacity());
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
    if (!convert)
        return false;
    vl_CDataElement cell;
    mImporter.ConvertCell(text, cell);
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

} // namespace

void vl_CImportColumns::Append(std::vector<std::unique_ptr<vl_CImportColumns>>& later, size_t threads,
                               size_t expectedRows)
{
    // The parts after the first that hold rows, and where each part's rows start.
    std::vector<SState*> parts{mState.get()};
    for (const std::unique_ptr<vl_CImportColumns>& store : later)
        if (store->mState->rows > 0)
            parts.push_back(store->mState.get());
    if (mState->rows == 0 && parts.size() > 1) {
        // Nothing read before: the first part with rows is the read from its start.
        mState->columns = std::move(parts[1]->columns);
        mState->rows = parts[1]->rows;
        parts.erase(parts.begin() + 1);
    }
    size_t count = 0;
    size_t rows = 0;
    for (const SState* part : parts) {
        count = std::max(count, part->columns.size());
        rows += static_cast<size_t>(part->rows);
    }
    for (SState* part : parts)
        part->columns.resize(count);
    // A cell reads alike in every kind of column (a number is the number cell the
    // importer's conversion makes; a word, the string); what differs is only the kind, and
    // a read of all parts in one keeps numbers or strings only where every part holds them.
    // A column a part never reaches holds missing values there. Each column is joined on
    // its own, so the columns share the threads.
    const auto join = [&](size_t k) {
        bool mixed = false;
        for (SState* part : parts) {
            CompleteColumn(part->columns[k], static_cast<size_t>(part->rows));
            mixed = mixed || part->columns[k].kind != parts.front()->columns[k].kind;
        }
        SColumn& to = parts.front()->columns[k];
        if (mixed)
            for (SState* part : parts)
                MakeCellColumn(part->columns[k]);
        const size_t room = std::max(rows, expectedRows);
        switch (to.kind) {
        case SColumn::EKind::kNumbers:
            to.numbers.reserve(room);
            break;
        case SColumn::EKind::kStrings:
            to.strings.reserve(room);
            break;
        case SColumn::EKind::kCells:
            to.cells.reserve(room);
            break;
        }
        for (size_t p = 1; p < parts.size(); ++p) {
            SColumn& from = parts[p]->columns[k];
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
    };
    const size_t used = std::clamp<size_t>(threads, 1, std::max<size_t>(count, 1));
    if (used == 1) {
        for (size_t k = 0; k < count; ++k)
            join(k);
    } else {
        std::vector<std::thread> workers;
        workers.reserve(used);
        for (size_t t = 0; t < used; ++t)
            workers.emplace_back([&, t] {
                for (size_t k = t; k < count; k += used)
                    join(k);
            });
        for (std::thread& worker : workers)
            worker.join();
    }
    mState->rows = static_cast<int32_t>(rows);
    for (std::unique_ptr<vl_CImportColumns>& store : later)
        store->BeginAs(*this);
}

std::unique_ptr<vl_CHomoCaseArray> vl_CImportColumns::MakeCaseArray(const std::vector<qel_CString>& names,
                                                                    std::vector<vl_CAttributeReference>& references)
{
    const int32_t rows = mState->rows;
    auto array = std::make_unique<vl_CHomoCaseArray>();
    array->InsertCases(0, rows, 0);
    const auto n = static_cast<size_t>(rows);
    references.assign(names.size(), vl_CAttributeReference());
    for (size_t k = 0; k < names.size(); ++k) {
        SColumn column;
        if (k < mState->columns.size())
            std::swap(column, mState->columns[k]);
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
        auto attribute = std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, std::move(data));
        attribute->SetName(names[k]);
        std::unique_ptr<vl_CAttribute> adopted = std::move(attribute);
        array->GetAttributeList()->AdoptAppend(adopted, references[k]);
    }
    mState = std::make_unique<SState>();
    return array;
}

/*
 * Answers for a whole column from one default cell, one missing cell and the set of missing rows,
 * until mInner exists and takes over. Reads pick one of the two cells through CellOf. Most writes
 * go through Store, which tries the value on a spare cell and calls HoldEachCase only when the
 * shared state cannot express the result; rearrangements edit the set or expand in the same way.
 * GetArchiveID, GetStreamedSize and Write all follow GetStoredForm, whose cached expansion is
 * dropped by Forget whenever the shared state changes.
 */
#include "vl_CDefaultAppearanceData.h"

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_CCaseIterator.h"
#include "vl_CDataElement.h"
#include "vl_CNumericCaseData.h"
#include "vl_UCaseGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGridColumns = 5;
// The compact form's flag: every case is missing (else every case shows the default).
constexpr int16_t kEveryCaseMissing = 1;

// A count, not a flag, so that nested StWriteEachCase objects keep their effect until the
// outermost one goes.
thread_local int sWriteEachCase = 0;

// The bytes a cell is stored as.
std::vector<unsigned char> StoredBytes(const vl_CDataElement& value)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(value.GetStreamSize()));
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    qel_CWriteStream stream(sink, false);
    value.Write(stream);
    return bytes;
}

// Compares representations, not numbers: 0.0 and -0.0 differ here although == calls them equal,
// and a NaN equals a NaN of the same bits. A case taken as the default must be written back with
// the very same bytes.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether case a of one column and case b of another (columns of the same kind) hold the
// same value, as their stored bytes tell.
bool SameCase(const vl_CHomoCaseData& one, int32_t a, const vl_CHomoCaseData& other, int32_t b)
{
    // Two missing cases are the same whatever else they hold; one missing case never equals a
    // present one.
    if (one.IsMissing(a) || other.IsMissing(b))
        return one.IsMissing(a) && other.IsMissing(b);
    uint16_t unitA = 0;
    uint16_t unitB = 0;
    if (one.HasUnit(a) != other.HasUnit(b) || one.GetUnit(a, unitA) != other.GetUnit(b, unitB) || unitA != unitB)
        return false;
    if (one.IsNumeric(a) || other.IsNumeric(b))
        return one.IsNumeric(a) && other.IsNumeric(b) && SameBits(one.GetReal(a), other.GetReal(b));
    vl_CDataElement x;
    vl_CDataElement y;
    one.GetValue(a, x);
    other.GetValue(b, y);
    if (x.GetTypeCode() != y.GetTypeCode() || x.IsExternalObject() != y.IsExternalObject())
        return false;
    if (x.IsString())
        return x.GetString() == y.GetString();
    // Equal bytes under different codes are still different objects, so the code is compared
    // before the bytes.
    if (x.IsExternalObject() && x.GetExternalObject().mCode != y.GetExternalObject().mCode)
        return false;
    return StoredBytes(x) == StoredBytes(y);
}

// Cloning first keeps whatever the model column has besides its cases. The inserted case is the
// missing one, which is why the result can serve as mBlank.
std::unique_ptr<vl_CHomoCaseData> OneCase(const vl_CHomoCaseData& kind)
{
    std::unique_ptr<vl_CHomoCaseData> column = kind.Clone();
    column->RemoveCases(0, column->GetCaseCount());
    column->InsertCases(0, 1);
    return column;
}

} // namespace

vl_CDefaultAppearanceData::StWriteEachCase::StWriteEachCase()
{
    ++sWriteEachCase;
}

vl_CDefaultAppearanceData::StWriteEachCase::~StWriteEachCase()
{
    --sWriteEachCase;
}

vl_CDefaultAppearanceData::vl_CDefaultAppearanceData(std::unique_ptr<vl_CHomoCaseData> kind, EDefault shown)
    : mShown(shown)
{
    // Checked before OneCase, which dereferences kind. Both cells start out missing, so under
    // kCell a new column's default is the missing value until AdoptDefault changes it.
    if (kind == nullptr || kind->IsFormulaData())
        throw std::invalid_argument("vl_CDefaultAppearanceData: the stored kind must be a plain column");
    mBlank = OneCase(*kind);
    mDefault = OneCase(*kind);
    mMissing.SetEndValue(-1);
}

// Each cell column is cloned, since reads of a grid column write into mDefault and sharing it
// would mix the two objects. mExpanded is not copied; the copy builds its own when it is written.
vl_CDefaultAppearanceData::vl_CDefaultAppearanceData(const vl_CDefaultAppearanceData& other)
    : vl_CHomoCaseData(other), mShown(other.mShown), mBase(other.mBase), mCount(other.mCount),
      mDefault(other.mDefault->Clone()), mBlank(other.mBlank->Clone()), mMissing(other.mMissing),
      mInner(other.mInner ? other.mInner->Clone() : nullptr)
{
}

vl_CDefaultAppearanceData::~vl_CDefaultAppearanceData() = default;

std::unique_ptr<vl_CHomoCaseData> vl_CDefaultAppearanceData::Create(const void* /*context*/)
{
    return std::make_unique<vl_CDefaultAppearanceData>(std::make_unique<vl_CRealCaseData>(), EDefault::kCell);
}

std::unique_ptr<vl_CHomoCaseData> vl_CDefaultAppearanceData::Clone() const
{
    return std::make_unique<vl_CDefaultAppearanceData>(*this);
}

// --- Defaults

double vl_CDefaultAppearanceData::GridValue(int32_t i) const
{
    // Added in 64 bits, as base plus row can leave the int32 range. With base 5, row 2 is cell 7:
    // column 7 % 5 = 2 for x, row 7 / 5 = 1 for y.
    const int64_t cell = int64_t{mBase} + i;
    if (cell < 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (mShown == EDefault::kGridX)
        return vl_UCaseGrid::kFirstX + static_cast<double>(cell % kGridColumns) * vl_UCaseGrid::kColumnStep;
    return vl_UCaseGrid::kFirstY + static_cast<double>(cell / kGridColumns) * vl_UCaseGrid::kRowStep;
}

// A range outside the cases gives false here instead of going through CheckRange. Comparing first
// with mCount - count avoids forming first + count, which could overflow.
bool vl_CDefaultAppearanceData::ReadGridReals(int32_t first, int32_t count, double* out) const
{
    // GetReal reads a grid cell through the one-case column of doubles the default is,
    // which gives back the double it was given; a cell before the grid's first (a NaN)
    // would be stored as the missing value, and is left to the reads one by one.
    if (mInner != nullptr || !IsGrid() || !mMissing.IsEmpty() || first < 0 || count < 0 || first > mCount - count ||
        int64_t{mBase} + first < 0 || dynamic_cast<const vl_CRealCaseData*>(mDefault.get()) == nullptr)
        return false;
    for (int32_t k = 0; k < count; ++k)
        out[k] = GridValue(first + k);
    return true;
}

// The caller reads row 0 of the result, not row i. For a grid default the same mDefault is
// refilled on each call, so a returned reference shows case i only until the next call; copy out
// what is needed before asking for another case.
const vl_CHomoCaseData& vl_CDefaultAppearanceData::CellOf(int32_t i) const
{
    CheckIndex(i);
    // Most columns have no missing case: no search of the set for each case read.
    if (!mMissing.IsEmpty() && mMissing.Contains(i))
        return *mBlank;
    if (IsGrid())
        mDefault->SetReal(0, GridValue(i));
    return *mDefault;
}

bool vl_CDefaultAppearanceData::ShowsDefaultEverywhere() const
{
    // Missing cases show the default too while it is the missing value; a column whose
    // cases are all missing writes compact as well.
    if (mInner == nullptr)
        return mMissing.IsEmpty() || DefaultIsMissing() || AllMissing();
    // With values held inside, each case is compared with what it would show by default, up to the
    // first difference. This can visit the whole column, and an empty one counts as showing the
    // default.
    const int32_t n = mInner->GetCaseCount();
    for (int32_t i = 0; i < n; ++i) {
        if (IsGrid())
            mDefault->SetReal(0, GridValue(i));
        if (!SameCase(*mInner, i, *mDefault, 0))
            return false;
    }
    return true;
}

bool vl_CDefaultAppearanceData::AdoptDefault(const vl_CDataElement& value)
{
    if (mInner != nullptr || IsGrid())
        return false;
    // The value is put into a spare cell first, so the comparison and the new default both use the
    // form the stored kind keeps, and a refused value leaves the column as it was.
    std::unique_ptr<vl_CHomoCaseData> cell = MakeBlank();
    if (!cell->CanStoreValue(value))
        return false;
    cell->SetValue(0, value);
    if (SameCase(*cell, 0, *mDefault, 0))
        return true;
    // The cases that show the missing value by default stay missing.
    if (DefaultIsMissing())
        mMissing.SetToRange(mCount);
    // A case that shows the old default would silently change its value with the new one.
    if (mMissing.GetCount() != mCount)
        return false;
    mDefault = std::move(cell);
    Forget();
    return true;
}

bool vl_CDefaultAppearanceData::AdoptGridBase(int32_t base)
{
    if (mInner != nullptr || !IsGrid())
        return false;
    if (base == mBase)
        return true;
    // A shown case would jump to another grid cell: with base 0 changed to 5, row 0 would go from
    // cell 0 to cell 5.
    if (mMissing.GetCount() != mCount)
        return false;
    mBase = base;
    Forget();
    return true;
}

bool vl_CDefaultAppearanceData::ShowDefault(int32_t first, int32_t count)
{
    CheckRange(first, count);
    if (mInner != nullptr)
        return false;
    // RemoveRange takes the last index inclusively, so an empty range has to be skipped.
    if (count > 0)
        mMissing.RemoveRange(first, first + count - 1);
    Forget();
    return true;
}

bool vl_CDefaultAppearanceData::NoCaseAbove(double bound) const
{
    // The missing value is tested even if no case is missing, so false can also mean not known.
    if (mInner != nullptr || mBlank->GetReal(0) > bound)
        return false;
    // A case that is not missing shows the default: for a grid default, no number before
    // cell 0 and a grid cell's x or y from it on, which this does not compare.
    if (IsGrid())
        return int64_t{mBase} + mCount <= 0 || AllMissing();
    // Written as a negated comparison so that a NaN default counts as not above the bound.
    return !(mDefault->GetReal(0) > bound) || AllMissing();
}

bool vl_CDefaultAppearanceData::CollectNotFinite(int32_t first, int32_t count, qel_CIndexSet& rows) const
{
    CheckRange(first, count);
    if (mInner != nullptr)
        return false;
    if (count == 0)
        return true;
    const int32_t last = first + count - 1;
    // The cases that show the default: a grid cell is a finite place from cell 0 on.
    if (IsGrid()) {
        // The first row at or after first that lies on the grid. With base -3, first 0 and count
        // 10 it is row 3, so rows 0 to 2 are added; the min keeps the range inside last when the
        // whole range lies before cell 0.
        const int64_t firstCell = std::max(int64_t{first}, -int64_t{mBase});
        if (firstCell > first)
            rows.AddRange(first, static_cast<int32_t>(std::min(int64_t{last}, firstCell - 1)));
    } else if (!std::isfinite(mDefault->GetReal(0))) {
        rows.AddRange(first, last);
        return true;
    }
    if (std::isfinite(mBlank->GetReal(0)))
        return true;
    // Works on a copy cut down to [first, last], since mMissing itself must keep the rows outside
    // the range.
    qel_CIndexSet missing = mMissing;
    if (last + 1 < mCount)
        missing.RemoveRange(last + 1, mCount - 1);
    if (first > 0)
        missing.RemoveRange(0, first - 1);
    qel_CIndexSet::CRunIterator runs(missing);
    for (qel_CIndexSet::SRun run = runs.First(); runs.IsValid(); run = runs.Next())
        rows.AddRange(run.start, run.start + run.count - 1);
    return true;
}

// --- Writing and rearranging

std::unique_ptr<vl_CHomoCaseData> vl_CDefaultAppearanceData::MakeBlank() const
{
    return mBlank->Clone();
}

std::unique_ptr<vl_CHomoCaseData> vl_CDefaultAppearanceData::MakeEachCase() const
{
    std::unique_ptr<vl_CHomoCaseData> column = MakeBlank();
    // The single blank case is swapped for mCount missing ones, so the loop has to write only the
    // cases that show the default.
    column->RemoveCases(0, 1);
    column->InsertCases(0, mCount);
    vl_CDataElement value;
    for (int32_t i = 0; i < mCount; ++i) {
        if (mMissing.Contains(i))
            continue;
        if (IsGrid()) {
            column->SetReal(i, GridValue(i));
        } else {
            mDefault->GetValue(0, value);
            column->SetValue(i, value);
        }
    }
    return column;
}

void vl_CDefaultAppearanceData::HoldEachCase()
{
    if (mInner != nullptr)
        return;
    // The expansion reads mMissing and mCount, so it must be complete before they are cleared; if
    // it throws, the column is unchanged. From then on GetCaseCount asks mInner, and of the
    // methods here only ReadLayer drops mInner again.
    mInner = MakeEachCase();
    mMissing.Clear();
    mCount = 0;
    Forget();
}

// write takes the column and the row, so the same action can run on row 0 of the trial cell and
// then on row i of mInner. With a default of 2.5, writing 2.5 to case 4 takes 4 out of mMissing,
// writing a missing value adds it, and writing 3 expands the column.
template <class TWrite>
void vl_CDefaultAppearanceData::Store(int32_t i, TWrite write)
{
    if (mInner != nullptr) {
        write(*mInner, i);
        return;
    }
    CheckIndex(i);
    Forget();
    // The trial shows what the stored kind makes of the value, which need not be what was passed
    // in. If the write throws, no case has changed.
    std::unique_ptr<vl_CHomoCaseData> trial = MakeBlank();
    write(*trial, 0);
    if (trial->IsMissing(0)) {
        mMissing.Add(i);
        return;
    }
    if (IsGrid())
        mDefault->SetReal(0, GridValue(i));
    if (SameCase(*trial, 0, *mDefault, 0)) {
        mMissing.Remove(i);
        return;
    }
    HoldEachCase();
    write(*mInner, i);
}

void vl_CDefaultAppearanceData::SetMissing(int32_t i)
{
    Store(i, [](vl_CHomoCaseData& column, int32_t row) { column.SetMissing(row); });
}

void vl_CDefaultAppearanceData::SetReal(int32_t i, double x)
{
    Store(i, [x](vl_CHomoCaseData& column, int32_t row) { column.SetReal(row, x); });
}

void vl_CDefaultAppearanceData::SetUnit(int32_t i, uint16_t unit)
{
    // A unit changes part of a case and keeps the rest, so trying it on a blank cell as Store does
    // would lose the case's number.
    if (mInner == nullptr && CanStoreUnit(unit)) {
        // A unit the stored kind keeps as it is (none, or the column's own) changes no case.
        CheckIndex(i);
        uint16_t current = 0;
        CellOf(i).GetUnit(0, current);
        if (current == unit)
            return;
    }
    // Does nothing when the values are already held, so both paths end in the same call on mInner.
    HoldEachCase();
    mInner->SetUnit(i, unit);
}

void vl_CDefaultAppearanceData::SetString(int32_t i, const qel_CString& text)
{
    Store(i, [&text](vl_CHomoCaseData& column, int32_t row) { column.SetString(row, text); });
}

void vl_CDefaultAppearanceData::SetValue(int32_t i, const vl_CDataElement& value)
{
    Store(i, [&value](vl_CHomoCaseData& column, int32_t row) { column.SetValue(row, value); });
}

void vl_CDefaultAppearanceData::InsertCases(int32_t at, int32_t count)
{
    if (mInner != nullptr) {
        mInner->InsertCases(at, count);
        return;
    }
    CheckCount(count);
    if (count == 0)
        return;
    // A position outside the cases is moved to the nearest end, not refused.
    at = std::clamp(at, 0, mCount);
    // Cases after the gap would move to other grid cells.
    if (IsGrid() && at < mCount && mMissing.GetCount() != mCount) {
        HoldEachCase();
        mInner->InsertCases(at, count);
        return;
    }
    // Tested in 64 bits and before any change, so a refused insertion leaves count and set as they
    // were.
    if (int64_t{mCount} + count > qel_CIndexSet::kLargestIndex)
        throw std::length_error("vl_CDefaultAppearanceData: too many cases");
    Forget();
    // The gap is opened before the new rows are marked, or the marks would be shifted as well.
    // With 3 cases and {1} missing, inserting 2 at 1 moves the mark to 3 and then gives {1, 2, 3}
    // of 5 cases: inserted cases are missing, whatever the default.
    mMissing.InsertGap(at, count);
    mMissing.AddRange(at, at + count - 1);
    mCount += count;
}

void vl_CDefaultAppearanceData::RemoveCases(int32_t first, int32_t count)
{
    if (mInner != nullptr) {
        mInner->RemoveCases(first, count);
        return;
    }
    CheckRange(first, count);
    if (count == 0)
        return;
    // Cutting off the end moves no case, so the column stays lazy. Removing the first 2 of 6 grid
    // cases would let old row 2 show cell 0 instead of cell 2, so that has to expand; under a cell
    // default the shift is harmless.
    const bool shiftsShown = first + count < mCount && mMissing.GetCount() != mCount;
    if (IsGrid() && shiftsShown) {
        HoldEachCase();
        mInner->RemoveCases(first, count);
        return;
    }
    Forget();
    mMissing.RemoveAndClose(first, count);
    mCount -= count;
}

void vl_CDefaultAppearanceData::MoveCases(int32_t first, int32_t middle, int32_t last)
{
    if (mInner != nullptr) {
        mInner->MoveCases(first, middle, last);
        return;
    }
    CheckRotation(first, middle, last);
    if (first == middle || middle == last)
        return;
    // The same value everywhere in the range (all default, or all missing) stays.
    const int32_t missingInRange = [&] {
        // Counts the missing cases of [first, last) alone, on a copy with both outer parts
        // removed.
        qel_CIndexSet part = mMissing;
        if (last < mCount)
            part.RemoveRange(last, mCount - 1);
        if (first > 0)
            part.RemoveRange(0, first - 1);
        return part.GetCount();
    }();
    if (missingInRange == last - first || (!IsGrid() && missingInRange == 0))
        return;
    // A range that mixes missing and shown cases expands even under a cell default, as the set is
    // not rotated here.
    HoldEachCase();
    mInner->MoveCases(first, middle, last);
}

void vl_CDefaultAppearanceData::SwapCases(int32_t i, int32_t j)
{
    if (mInner != nullptr) {
        mInner->SwapCases(i, j);
        return;
    }
    CheckIndex(i);
    CheckIndex(j);
    // Two missing cases are interchangeable, and so are two that show the same default cell. Two
    // shown grid cases are not: each has the place of its own row.
    if (i == j || (mMissing.Contains(i) && mMissing.Contains(j)) ||
        (!IsGrid() && !mMissing.Contains(i) && !mMissing.Contains(j)))
        return;
    HoldEachCase();
    mInner->SwapCases(i, j);
}

void vl_CDefaultAppearanceData::RemoveCasesInSet(const qel_CIndexSet& set)
{
    if (mInner != nullptr) {
        mInner->RemoveCasesInSet(set);
        return;
    }
    if (set.IsEmpty())
        return;
    // The full span is checked before the first removal, so a set that reaches outside the cases
    // removes nothing.
    CheckRange(set.GetFirst(), set.GetLast() - set.GetFirst() + 1);
    // From the last run down, so that the runs before stay where they are.
    qel_CIndexSet::CRunIterator runs(set);
    // With {1, 2, 5}, run 5 goes before run 1 to 2; the other way round, old row 5 would already
    // be row 3. If one removal expands the column, the remaining runs still hold for mInner.
    for (qel_CIndexSet::SRun run = runs.Last(); runs.IsValid(); run = runs.Prev())
        RemoveCases(run.start, run.count);
}

// --- Reading

std::unique_ptr<vl_CCaseIterator> vl_CDefaultAppearanceData::NewCaseIterator() const
{
    // While nothing is held per case, the base class's iterator serves.
    return mInner ? mInner->NewCaseIterator() : vl_CHomoCaseData::NewCaseIterator();
}

int32_t vl_CDefaultAppearanceData::GetBytesPerCase() const
{
    return mInner ? mInner->GetBytesPerCase() : 0;
}

bool vl_CDefaultAppearanceData::CanStoreReal(double x) const
{
    return mInner ? mInner->CanStoreReal(x) : mBlank->CanStoreReal(x);
}

bool vl_CDefaultAppearanceData::CanStoreString(const qel_CString& text) const
{
    return mInner ? mInner->CanStoreString(text) : mBlank->CanStoreString(text);
}

bool vl_CDefaultAppearanceData::CanStoreUnit(uint16_t unit) const
{
    return mInner ? mInner->CanStoreUnit(unit) : mDefault->CanStoreUnit(unit);
}

bool vl_CDefaultAppearanceData::CanStoreValue(const vl_CDataElement& value) const
{
    return mInner ? mInner->CanStoreValue(value) : mDefault->CanStoreValue(value);
}

// This and the readers below share one pattern: mInner is asked for row i, while CellOf checks i
// and returns a one-case column that is asked for row 0.
bool vl_CDefaultAppearanceData::IsMissing(int32_t i) const
{
    return mInner ? mInner->IsMissing(i) : CellOf(i).IsMissing(0);
}

bool vl_CDefaultAppearanceData::IsNumeric(int32_t i) const
{
    return mInner ? mInner->IsNumeric(i) : CellOf(i).IsNumeric(0);
}

bool vl_CDefaultAppearanceData::IsString(int32_t i) const
{
    return mInner ? mInner->IsString(i) : CellOf(i).IsString(0);
}

bool vl_CDefaultAppearanceData::IsTypeSix(int32_t i) const
{
    return mInner ? mInner->IsTypeSix(i) : CellOf(i).IsTypeSix(0);
}

bool vl_CDefaultAppearanceData::IsExternalPointer(int32_t i) const
{
    return mInner ? mInner->IsExternalPointer(i) : CellOf(i).IsExternalPointer(0);
}

bool vl_CDefaultAppearanceData::IsExternalPointerOfType(int32_t i, qel_FourCC handler) const
{
    return mInner ? mInner->IsExternalPointerOfType(i, handler) : CellOf(i).IsExternalPointerOfType(0, handler);
}

bool vl_CDefaultAppearanceData::HasUnit(int32_t i) const
{
    return mInner ? mInner->HasUnit(i) : CellOf(i).HasUnit(0);
}

double vl_CDefaultAppearanceData::GetReal(int32_t i) const
{
    return mInner ? mInner->GetReal(i) : CellOf(i).GetReal(0);
}

uint16_t vl_CDefaultAppearanceData::GetUnit(int32_t i, uint16_t& unit) const
{
    return mInner ? mInner->GetUnit(i, unit) : CellOf(i).GetUnit(0, unit);
}

double vl_CDefaultAppearanceData::GetRealInUnit(int32_t i, uint16_t unit) const
{
    return mInner ? mInner->GetRealInUnit(i, unit) : CellOf(i).GetRealInUnit(0, unit);
}

void vl_CDefaultAppearanceData::GetString(int32_t i, qel_CString& text) const
{
    if (mInner)
        mInner->GetString(i, text);
    else
        CellOf(i).GetString(0, text);
}

void vl_CDefaultAppearanceData::GetValue(int32_t i, vl_CDataElement& value) const
{
    if (mInner)
        mInner->GetValue(i, value);
    else
        CellOf(i).GetValue(0, value);
}

bool vl_CDefaultAppearanceData::ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const
{
    if (mInner)
        return mInner->ReadPlainNumbers(first, count, numbers);
    CheckRange(first, count);
    for (int32_t k = 0; k < count; ++k) {
        const vl_CHomoCaseData& cell = CellOf(first + k);
        if (!cell.IsNumeric(0) || cell.HasUnit(0))
            return false;
        numbers[k] = cell.GetReal(0);
        // True only for a NaN, which does not count as a plain number. On false, numbers may
        // already be filled up to this point.
        if (numbers[k] != numbers[k])
            return false;
    }
    return true;
}

const double* vl_CDefaultAppearanceData::ViewPlainNumbers(int32_t first, int32_t count) const
{
    if (mInner)
        return mInner->ViewPlainNumbers(first, count);
    // There is no array to point into, so the answer is null, but a bad range is still checked as
    // it would be for held values.
    CheckRange(first, count);
    return nullptr;
}

const double* vl_CDefaultAppearanceData::ViewNumbersWithoutNaN(int32_t first, int32_t count) const
{
    if (mInner)
        return mInner->ViewNumbersWithoutNaN(first, count);
    CheckRange(first, count);
    return nullptr;
}

// --- Streams

const vl_CHomoCaseData& vl_CDefaultAppearanceData::GetStoredForm() const
{
    if (sWriteEachCase == 0 && ShowsDefaultEverywhere())
        return *this;
    if (mInner != nullptr)
        return *mInner;
    if (mExpanded == nullptr)
        mExpanded = MakeEachCase();
    return *mExpanded;
}

qel_FourCC vl_CDefaultAppearanceData::GetArchiveID() const
{
    return GetStoredForm().GetClassID();
}

int32_t vl_CDefaultAppearanceData::GetStreamedSize() const
{
    const vl_CHomoCaseData& stored = GetStoredForm();
    // The base version is named explicitly for the compact form; a virtual call on stored would
    // come back here without end. Write does the same.
    return &stored == this ? vl_CHomoCaseData::GetStreamedSize() : stored.GetStreamedSize();
}

void vl_CDefaultAppearanceData::Write(qel_CWriteStream& stream) const
{
    const vl_CHomoCaseData& stored = GetStoredForm();
    if (&stored == this)
        vl_CHomoCaseData::Write(stream);
    else
        stored.Write(stream);
}

int32_t vl_CDefaultAppearanceData::GetLayerSize() const
{
    // Count, kind, base and flags take 12 bytes, and the cell is chosen as in WriteLayer; the two
    // must change together.
    return 4 + 2 + 4 + 2 + vl_CHomoCaseDataArchiver::Instance().GetObjectSize(IsGrid() ? *mBlank : *mDefault);
}

void vl_CDefaultAppearanceData::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(GetCaseCount());
    stream.WriteInt16(static_cast<int16_t>(mShown));
    stream.WriteInt32(mBase);
    // While mInner holds the cases, mCount is 0 and mMissing is empty, so AllMissing() alone would
    // be true and set the flag wrongly. For a grid, mBlank is written because mDefault holds
    // whichever cell was read last.
    stream.WriteInt16(AllMissing() && mCount > 0 && !mMissing.IsEmpty() ? kEveryCaseMissing : 0);
    // The default as the stored kind holds it (for the grid kinds, the kind alone).
    vl_CHomoCaseDataArchiver::Instance().WriteObject(stream, IsGrid() ? *mBlank : *mDefault);
}

void vl_CDefaultAppearanceData::ReadLayer(qel_CReadStream& stream)
{
    // The old cases are dropped before anything is read, so a failure at any later step leaves an
    // empty column.
    mInner.reset();
    Forget();
    mMissing.Clear();
    mCount = 0;
    const int32_t count = stream.ReadInt32();
    const int16_t shown = stream.ReadInt16();
    const int32_t base = stream.ReadInt32();
    const int16_t flags = stream.ReadInt16();
    if (count < 0 || count > qel_CIndexSet::kLargestIndex)
        throw qel_XFormatError("Default appearance column: " + std::to_string(count) + " cases");
    if (shown < 0 || shown > static_cast<int16_t>(EDefault::kGridY))
        throw qel_XFormatError("Default appearance column: unknown default " + std::to_string(shown));
    std::unique_ptr<vl_CHomoCaseData> cell = vl_CHomoCaseDataArchiver::Instance().ReadObject(stream);
    // A cell of this same class is refused, so one default column cannot nest in another.
    if (cell == nullptr || cell->IsFormulaData() || cell->GetClassID() == kClassID || cell->GetCaseCount() != 1)
        throw qel_XFormatError("Default appearance column: the default is not one case of a plain column");
    const auto kind = static_cast<EDefault>(shown);
    if (kind != EDefault::kCell && cell->GetClassID() != vl_CRealCaseData::kClassID)
        throw qel_XFormatError("Default appearance column: a grid default that is not a column of doubles");
    mShown = kind;
    mBase = base;
    // Made before cell is moved into mDefault, as OneCase still needs it as the model.
    mBlank = OneCase(*cell);
    mDefault = std::move(cell);
    mCount = count;
    // Marks rows 0 to count - 1 without storing a value for each.
    if ((flags & kEveryCaseMissing) != 0)
        mMissing.SetToRange(count);
}

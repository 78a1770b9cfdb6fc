// vl_CFormulaCaseData: lazy computation, structure and the 'FrCA' layer.
#include "vl_CFormulaCaseData.h"

#include "qel_CReadAhead.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ULargeBlocks.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_CUnitRegistry.h"
#include "vl_UFormulaMachine.h"
#include "vl_UNumberBlocks.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Whether every state of the range has the bit, eight states a step: a loop of bytes cost
// more than the run's arithmetic.
bool AllStatesHave(const uint8_t* state, int32_t count, uint8_t bit)
{
    const uint64_t bits = 0x0101010101010101 * bit;
    uint64_t all = bits;
    int32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        uint64_t word = 0;
        std::memcpy(&word, state + k, sizeof word);
        all &= word;
    }
    bool every = (all & bits) == bits;
    for (; k < count; ++k)
        every &= (state[k] & bit) != 0;
    return every;
}

// The stored size of a real cell without unit or flags: its type word and the number.
constexpr int32_t kPlainRealCellSize = 10;

// The number of the stored cell at bytes, as vl_CDataElement::Read reads it: true, with x,
// when the type word is the real's alone and x is no NaN, so that the cell read would be
// the one SetRealNoUnit(x) makes (a number the column may keep as its double).
bool DecodePlainReal(const unsigned char* bytes, bool swapBytes, double& x)
{
    uint16_t word;
    std::memcpy(&word, bytes, sizeof word);
    if ((swapBytes ? __builtin_bswap16(word) : word) != vl_CDataElement::kReal)
        return false;
    uint64_t bits;
    std::memcpy(&bits, bytes + sizeof word, sizeof bits);
    x = std::bit_cast<double>(swapBytes ? __builtin_bswap64(bits) : bits);
    return x == x;
}

} // namespace

vl_CFormulaCaseData::vl_CFormulaCaseData() : mFormula(std::make_unique<vl_CFormula>()) {}

vl_CFormulaCaseData::vl_CFormulaCaseData(int32_t count) : vl_CFormulaCaseData()
{
    InsertCases(0, count);
}

vl_CFormulaCaseData::~vl_CFormulaCaseData() = default;

const vl_CDataElement& vl_CFormulaCaseData::EmptyCell()
{
    static const vl_CDataElement empty;
    return empty;
}

void vl_CFormulaCaseData::Hold()
{
    if (!mBare)
        return;
    qel_ULargeBlocks::Reserve(mNumbers, static_cast<size_t>(mCount));
    mNumbers.assign(static_cast<size_t>(mCount), 0.0);
    mState.assign(static_cast<size_t>(mCount), mBareState);
    mBare = false;
    mShared = false;
    mCurrentPrefix = 0;
}

void vl_CFormulaCaseData::HoldCells() const
{
    if (mCellsHeld || mBare)
        return;
    qel_ULargeBlocks::Reserve(mValues, static_cast<size_t>(mCount));
    mValues.resize(static_cast<size_t>(mCount));
    mCellsHeld = true;
}

void vl_CFormulaCaseData::Unshare()
{
    if (!mShared)
        return;
    const auto prefix = static_cast<ptrdiff_t>(mCurrentPrefix);
    std::fill(mState.begin(), mState.begin() + prefix, kNumberBit);
    std::fill(mState.begin() + prefix, mState.end(), mSharedState);
    mShared = false;
    mCurrentPrefix = 0;
}

bool vl_CFormulaCaseData::ShareStaleNumbers()
{
    const bool numbers = mShared ? (mSharedState & kNumberBit) != 0 : AllStatesHave(mState.data(), mCount, kNumberBit);
    if (!numbers)
        return false;
    Share(kNumberBit | kStaleBit);
    return true;
}

std::unique_ptr<vl_CHomoCaseData> vl_CFormulaCaseData::Clone() const
{
    auto copy = std::make_unique<vl_CFormulaCaseData>(GetCaseCount());
    copy->mFormula = std::make_unique<vl_CFormula>(*mFormula);
    return copy;
}

void vl_CFormulaCaseData::SetFormula(std::unique_ptr<vl_CFormula> formula)
{
    mFormula = formula ? std::move(formula) : std::make_unique<vl_CFormula>();
    mFormula->PrepareForEvaluation();
    InvalidateAllValues();
}

void vl_CFormulaCaseData::SetNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    mFormula->SetNamespace(std::move(ns));
    mFormula->PrepareForEvaluation();
    InvalidateAllValues();
}

bool vl_CFormulaCaseData::HasEvaluableFormula() const { return !mFormula->IsEmpty(); }

void vl_CFormulaCaseData::CheckValues()
{
    for (int32_t i = 0; i < GetCaseCount(); ++i)
        static_cast<void>(At(i).GetReal());
}

void vl_CFormulaCaseData::UpdateValue(int32_t evaluationCase, int32_t i)
{
    if (!IsStale(i))
        return;
    Hold();
    vl_CDataElement result;
    if (HasEvaluableFormula())
        mFormula->EvaluateTo(result, evaluationCase);
    // The evaluation may have reached this column again (a formula that reads its own
    // attribute) and changed its cells; the index is checked afresh.
    CheckCell(i);
    StoreCell(i, std::move(result));
}

void vl_CFormulaCaseData::UpdateValuesAhead(int32_t evaluationCase, int32_t i, int32_t limit)
{
    if (!IsStale(i))
        return;
    Hold();
    // An aggregate evaluated for each case may cost a pass over the cases per case: values
    // nobody asked for are not computed ahead then.
    if (!CanUpdateRuns() || (HasEvaluableFormula() && mFormula->UsesPerCaseAggregates())) {
        UpdateValue(evaluationCase, i);
        return;
    }
    UpdateRun(evaluationCase, i, StaleRunLength(i, std::min(limit, GetCaseCount() - i)), false);
}

void vl_CFormulaCaseData::UpdateValues(int32_t evaluationFirst, int32_t first, int32_t count)
{
    CheckRange(first, count);
    if (count == 0 || (mBare && (mBareState & kStaleBit) == 0) || (mShared && (mSharedState & kStaleBit) == 0))
        return;
    Hold();
    const bool runs = CanUpdateRuns();
    for (int32_t k = 0; k < count;) {
        // The evaluations may change the cells; the range is checked again for each step.
        if (first + k >= GetCaseCount())
            return;
        if ((StateAt(static_cast<size_t>(first + k)) & kStaleBit) == 0) {
            k += CurrentRunLength(first + k, std::min(count - k, GetCaseCount() - first - k));
            continue;
        }
        if (!runs) {
            UpdateValue(evaluationFirst + k, first + k);
            ++k;
            continue;
        }
        const int32_t run = StaleRunLength(first + k, std::min(count - k, GetCaseCount() - first - k));
        UpdateRun(evaluationFirst + k, first + k, run, true);
        k += run;
    }
}

bool vl_CFormulaCaseData::CanUpdateRuns() const
{
    return !HasEvaluableFormula() || mFormula->CanEvaluateBlocks();
}

int32_t vl_CFormulaCaseData::StaleRunLength(int32_t i, int32_t count) const
{
    const int32_t most = std::min(count, vl_CFormula::kBlockCases);
    // A stale case of shared state lies past the current prefix: every case after it is
    // stale too.
    if (mShared)
        return most;
    const uint8_t* state = mState.data() + i;
    int32_t n = 1;
    // Eight states a step while all of them are stale.
    constexpr uint64_t kStaleBits = 0x0101010101010101 * kStaleBit;
    for (uint64_t word = 0; n + 8 <= most; n += 8) {
        std::memcpy(&word, state + n, sizeof word);
        if ((word & kStaleBits) != kStaleBits)
            break;
    }
    while (n < most && (state[n] & kStaleBit) != 0)
        ++n;
    return n;
}

int32_t vl_CFormulaCaseData::CurrentRunLength(int32_t i, int32_t count) const
{
    if (mShared) {
        if ((mSharedState & kStaleBit) == 0)
            return count;
        return std::min(count, mCurrentPrefix - i);
    }
    const uint8_t* state = mState.data() + i;
    int32_t n = 1;
    // Eight states a step while none of them is stale.
    constexpr uint64_t kStaleBits = 0x0101010101010101 * kStaleBit;
    for (uint64_t word = 0; n + 8 <= count; n += 8) {
        std::memcpy(&word, state + n, sizeof word);
        if ((word & kStaleBits) != 0)
            break;
    }
    while (n < count && (state[n] & kStaleBit) == 0)
        ++n;
    return n;
}

bool vl_CFormulaCaseData::AllNumbers(int32_t first, int32_t count) const
{
    if (mShared)
        return first + count <= mCurrentPrefix || (mSharedState & kNumberBit) != 0;
    return AllStatesHave(mState.data() + first, count, kNumberBit);
}

// Stores the values of a run at their positions, when the run ends: the column's cells
// may have changed under the run, so nothing is stored past their end.
class vl_CFormulaCaseData::CRunResults final : public vl_MBlockResults {
public:
    CRunResults(vl_CFormulaCaseData& column, int32_t first) : mColumn(column), mFirst(first) {}
    void TakeResults(vl_SStackElement* values, int32_t count) override
    {
        const int32_t stored = std::min(count, mColumn.GetCaseCount() - mFirst);
        for (int32_t k = 0; k < stored; ++k)
            mColumn.StoreCell(mFirst + k, std::move(values[k].mValue));
    }
    // The numbers go into the doubles; a cell that held the value before is given the
    // number too, so that it keeps no text or unit it no longer stands for (after the
    // first run the cells are not touched again).
    bool TakeNumbers(const double* numbers, int32_t count) override
    {
        const int32_t stored = std::min(count, mColumn.GetCaseCount() - mFirst);
        if (stored <= 0)
            return true;
        double* const kept = mColumn.mNumbers.data() + mFirst;
        // A run that continues the current numbers of shared state from cases that all
        // held numbers extends them: no state or cell per case changes.
        if (mColumn.mShared && mFirst == mColumn.mCurrentPrefix && (mColumn.mSharedState & kNumberBit) != 0) {
            if (numbers != kept)
                std::copy_n(numbers, stored, kept);
            mColumn.mCurrentPrefix += stored;
            if (mColumn.mCurrentPrefix == mColumn.GetCaseCount())
                mColumn.Share(kNumberBit);
            return true;
        }
        mColumn.Unshare();
        uint8_t* state = mColumn.mState.data() + mFirst;
        if (numbers != kept)
            std::copy_n(numbers, stored, kept);
        // Cases without cells of their own keep no text or unit either.
        if (!mColumn.mCellsHeld || AllStatesHave(state, stored, kNumberBit)) {
            std::fill_n(state, stored, kNumberBit);
            return true;
        }
        vl_CDataElement* cells = mColumn.mValues.data() + mFirst;
        for (int32_t k = 0; k < stored; ++k) {
            if ((state[k] & kNumberBit) == 0)
                cells[k].SetRealNoUnit(numbers[k]);
            state[k] = kNumberBit;
        }
        return true;
    }
    // The doubles of the run itself when the block lies within the cases: they are read
    // only where a case's state says its value is a number, which TakeNumbers sets after
    // they are written, and a cell taken through TakeResults clears.
    double* NumbersDestination(int32_t count) override
    {
        return count > 0 && count <= mColumn.GetCaseCount() - mFirst ? mColumn.mNumbers.data() + mFirst : nullptr;
    }

private:
    vl_CFormulaCaseData& mColumn;
    int32_t mFirst;
};

void vl_CFormulaCaseData::UpdateRun(int32_t evaluationCase, int32_t i, int32_t count, bool all)
{
    Hold();
    vl_CFormula::EBlockResult outcome = vl_CFormula::EBlockResult::kDone;
    if (HasEvaluableFormula()) {
        CRunResults results(*this, i);
        outcome = mFormula->EvaluateBlock(evaluationCase, count, results);
    } else {
        // An empty formula gives the empty value for every case.
        for (int32_t k = 0; k < count; ++k)
            StoreCell(i + k, vl_CDataElement());
    }
    if (outcome == vl_CFormula::EBlockResult::kDone)
        return;
    // A run that failed part-way is taken again case by case, so that each case gets the
    // value or error value of its own evaluation; one the formula could not start takes
    // only what the caller needs.
    const int32_t n = all || outcome == vl_CFormula::EBlockResult::kFailed ? count : 1;
    for (int32_t k = 0; k < n && i + k < GetCaseCount(); ++k)
        UpdateValue(evaluationCase + k, i + k);
}

const double* vl_CFormulaCaseData::ViewPlainNumbers(int32_t first, int32_t count) const
{
    CheckRange(first, count);
    if (mBare) {
        // No case holds a number; an empty range is all numbers, as below.
        static const double none = 0;
        return count == 0 ? &none : nullptr;
    }
    return AllNumbers(first, count) ? mNumbers.data() + first : nullptr;
}

void vl_CFormulaCaseData::ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const
{
    CheckRange(first, count);
    for (int32_t k = 0; k < count; ++k)
        values[k] = At(first + k);
}

bool vl_CFormulaCaseData::ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const
{
    CheckRange(first, count);
    if (mBare) {
        bool plain = true;
        for (int32_t k = 0; k < count; ++k)
            plain &= vl_UNumberBlocks::ReadPlainCells(&EmptyCell(), 1, numbers + k);
        return plain;
    }
    if (AllNumbers(first, count)) {
        // The doubles come from runs of plain numbers only (TakeNumbers): none is a NaN.
        std::copy_n(mNumbers.data() + first, count, numbers);
        return true;
    }
    bool plain = true;
    for (int32_t k = 0; k < count; ++k) {
        const auto i = static_cast<size_t>(first + k);
        if ((StateAt(i) & kNumberBit) != 0) {
            numbers[k] = mNumbers[i];
            plain &= numbers[k] == numbers[k];
        } else {
            plain &= vl_UNumberBlocks::ReadPlainCells(mCellsHeld ? &mValues[i] : &EmptyCell(), 1, numbers + k);
        }
    }
    return plain;
}

void vl_CFormulaCaseData::InvalidateValues(int32_t first, int32_t count)
{
    CheckRange(first, count);
    if (count == 0 || (mBare && (mBareState & kStaleBit) != 0))
        return;
    if (mBare && count == mCount) {
        mBareState |= kStaleBit;
        return;
    }
    Hold();
    if (count == mCount && ShareStaleNumbers())
        return;
    Unshare();
    uint8_t* state = mState.data() + first;
    for (int32_t k = 0; k < count; ++k)
        state[k] |= kStaleBit;
}

void vl_CFormulaCaseData::InvalidateAllValues()
{
    mBareState |= kStaleBit;
    if (mBare || ShareStaleNumbers())
        return;
    Unshare();
    for (uint8_t& state : mState)
        state |= kStaleBit;
}

double vl_CFormulaCaseData::GetRealInUnit(int32_t i, uint16_t unit) const
{
    const vl_CDataElement& value = At(i);
    const uint16_t from = value.GetUnit();
    if (from == 0)
        return value.GetReal();
    return vl_CUnitRegistry::Instance().ConvertValue(from, unit, value.GetReal());
}

void vl_CFormulaCaseData::SetMissing(int32_t i) { CheckIndex(i); }
void vl_CFormulaCaseData::SetReal(int32_t i, double /*x*/) { CheckIndex(i); }
void vl_CFormulaCaseData::SetUnit(int32_t i, uint16_t /*unit*/) { CheckIndex(i); }
void vl_CFormulaCaseData::SetString(int32_t i, const qel_CString& /*text*/) { CheckIndex(i); }

void vl_CFormulaCaseData::SetValue(int32_t i, const vl_CDataElement& value)
{
    CheckCell(i);
    Hold();
    StoreCell(i, vl_CDataElement(value));
}

void vl_CFormulaCaseData::InsertCases(int32_t at, int32_t count)
{
    CheckCount(count);
    at = std::clamp(at, 0, GetCaseCount());
    // New cases are stale: among current ones the cases no longer share one state.
    if (count > 0 && mBareState != kStaleBit)
        Hold();
    if (!mBare) {
        Unshare();
        if (mCellsHeld)
            mValues.insert(mValues.begin() + at, static_cast<size_t>(count), vl_CDataElement());
        mNumbers.insert(mNumbers.begin() + at, static_cast<size_t>(count), 0.0);
        mState.insert(mState.begin() + at, static_cast<size_t>(count), kStaleBit);
    }
    mCount += count;
}

void vl_CFormulaCaseData::RemoveCases(int32_t first, int32_t count)
{
    CheckRange(first, count);
    mCount -= count;
    if (mBare)
        return;
    Unshare();
    if (mCellsHeld)
        mValues.erase(mValues.begin() + first, mValues.begin() + first + count);
    mNumbers.erase(mNumbers.begin() + first, mNumbers.begin() + first + count);
    mState.erase(mState.begin() + first, mState.begin() + first + count);
}

void vl_CFormulaCaseData::MoveCases(int32_t first, int32_t middle, int32_t last)
{
    CheckRotation(first, middle, last);
    if (mBare)
        return;
    Unshare();
    if (mCellsHeld)
        std::rotate(mValues.begin() + first, mValues.begin() + middle, mValues.begin() + last);
    std::rotate(mNumbers.begin() + first, mNumbers.begin() + middle, mNumbers.begin() + last);
    std::rotate(mState.begin() + first, mState.begin() + middle, mState.begin() + last);
}

void vl_CFormulaCaseData::SwapCases(int32_t i, int32_t j)
{
    CheckCell(i);
    CheckCell(j);
    if (mBare)
        return;
    Unshare();
    if (mCellsHeld)
        std::swap(mValues[static_cast<size_t>(i)], mValues[static_cast<size_t>(j)]);
    std::swap(mNumbers[static_cast<size_t>(i)], mNumbers[static_cast<size_t>(j)]);
    std::swap(mState[static_cast<size_t>(i)], mState[static_cast<size_t>(j)]);
}

namespace {
// Storage mode 1 (documents, duplicates, undo state) writes the formula without values.
bool WritesValues() { return vl_CHomoCaseData::GetStorageMode() != 1; }
} // namespace

int32_t vl_CFormulaCaseData::GetLayerSize() const
{
    int64_t size = 12 + int64_t{mFormula->GetStreamSize()};
    if (WritesValues())
        for (int32_t i = 0; i < GetCaseCount(); ++i)
            size += At(i).GetStreamSize();
    if (size > INT32_MAX)
        throw qel_XOverflowError("vl_CFormulaCaseData: " + std::to_string(size) + " bytes of values");
    return static_cast<int32_t>(size);
}

void vl_CFormulaCaseData::WriteLayer(qel_CWriteStream& stream) const
{
    WriteLayerHead(stream, GetCaseCount());
    mFormula->WriteTo(stream);
    const bool values = WritesValues();
    stream.WriteInt32(values ? GetCaseCount() : 0);
    if (values)
        for (int32_t i = 0; i < GetCaseCount(); ++i)
            At(i).Write(stream);
}

void vl_CFormulaCaseData::ReadLayer(qel_CReadStream& stream)
{
    mFormula->MakeEmpty();
    mValues.clear();
    mCellsHeld = false;
    mNumbers.clear();
    mState.clear();
    mCount = 0;
    mBare = true;
    mBareState = kStaleBit;
    mShared = false;
    mCurrentPrefix = 0;
    static_cast<void>(stream.ReadInt32()); // the format, always 0
    const int32_t count = stream.ReadInt32();
    if (count < 0)
        throw qel_XFormatError("vl_CFormulaCaseData 'FrCA': negative case count " + std::to_string(count));
    mFormula->ReadFrom(stream);
    const int32_t valueCount = stream.ReadInt32();
    if (valueCount < 0)
        throw qel_XFormatError("vl_CFormulaCaseData 'FrCA': negative value count " + std::to_string(valueCount));
    const int32_t stored = std::min(valueCount, count);
    // A cell is at least its 16-bit type word.
    stream.CheckCount(stored, 2, "vl_CFormulaCaseData 'FrCA': value count");
    if (stored < count && count > kMaxUnstoredCases)
        throw qel_XFormatError("vl_CFormulaCaseData 'FrCA': case count " + std::to_string(count) + " with only " +
                               std::to_string(stored) + " stored values");
    // Documents store formula columns without values: the cases are bounded for the
    // whole stream as well, since nothing else limits how many such columns it holds.
    AddCasesWithoutData(int64_t{count} - stored, "vl_CFormulaCaseData 'FrCA'");
    mCount = count;
    if (stored == 0)
        return;
    // Stored values that are all the empty cell (as a column saved before anything asked
    // for its values has) leave the cases holding nothing: all current, or, when fewer are
    // stored than there are cases, the rest stale as below.
    mBareState = 0;
    const auto hold = [&] {
        if (mBare) {
            Hold();
            std::fill(mState.begin() + stored, mState.end(), kStaleBit);
        }
    };
    // Stored plain numbers (a caption column that shows a numeric attribute has a million)
    // are looked at in place and kept as doubles, as a run of the formula keeps them; every
    // other cell is read as it is stored.
    qel_CReadAhead ahead(stream);
    const bool swapBytes = ahead.SwapsBytes();
    for (int32_t i = 0; i < stored; ++i) {
        // Every cell after this one is at least its type word.
        const int64_t after = (int64_t{stored} - i - 1) * 2;
        const auto keepNumber = [&](double x) {
            hold();
            mNumbers[static_cast<size_t>(i)] = x;
            mState[static_cast<size_t>(i)] = kNumberBit;
        };
        double x = 0;
        const unsigned char* bytes = ahead.Need(kPlainRealCellSize, after);
        if (bytes != nullptr && DecodePlainReal(bytes, swapBytes, x)) {
            ahead.Take(kPlainRealCellSize);
            keepNumber(x);
            continue;
        }
        vl_CDataElement cell;
        cell.Read(ahead.Stream());
        if (cell.GetTypeWord() == vl_CDataElement::kReal && cell.GetUnitField() == 0 && !std::isnan(cell.GetReal())) {
            keepNumber(cell.GetReal());
            continue;
        }
        if (mBare && cell.IsEmpty() && cell.GetUnitField() == 0)
            continue;
        hold();
        StoreCell(i, std::move(cell));
    }
    if (mBare && stored < count) {
        Hold();
        std::fill(mState.begin() + stored, mState.end(), kStaleBit);
    }
}

// vl_CFormulaCaseData: the column of an attribute whose values a formula computes.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CHomoCaseData.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CFormula;

// One cached value and one state byte per case (or one state that all cases share). The
// column owns its formula (never null: a new column starts with an empty formula over a
// plain namespace) and computes lazily: changes only mark values stale, and UpdateValue
// computes a stale value when a reader asks for it. The value operations read the cache
// without computing; the setters of numbers, strings and units do nothing, since users
// never type into a formula column.
// Only SetValue stores a cell (a computed value or a copy of one) and makes it current.
// A run whose results are all plain numbers keeps them as doubles; the value cell of such a
// case is made when a reader asks for the cell (so the const readers write the cache), and
// the stored bytes are those of that cell. While every case has the empty cell and one
// state (stale, as new cases are, or current, as cases read as empty are) the cases hold
// nothing of their own: a column of a million cases that nobody has read costs its count
// only. Main thread.
//
// Streamed after 'HmCD' with an 'FrCA' layer: the format (0), the case count n, the
// formula (tag 0 and its text), the value count m (0 in storage mode 1, else n) and m
// value cells.
class vl_CFormulaCaseData final : public vl_CHomoCaseData {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("FrCA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CFormulaCaseData, vl_CHomoCaseData>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The largest case count a layer may give when it holds no values: nothing in the
    // bytes backs such a count, so it is bounded before anything is allocated.
    static constexpr int32_t kMaxUnstoredCases = 1 << 24;

    vl_CFormulaCaseData();
    // count cases, all empty and stale.
    explicit vl_CFormulaCaseData(int32_t count);
    ~vl_CFormulaCaseData() override;
    static std::unique_ptr<vl_CHomoCaseData> Create(const void* /*context*/)
    {
        return std::make_unique<vl_CFormulaCaseData>();
    }

    qel_FourCC GetClassID() const override { return kClassID; }
    // A copy of the formula (with a clone of its namespace) and as many cases, all empty
    // and stale: cached values are not copied.
    std::unique_ptr<vl_CHomoCaseData> Clone() const override;
    bool HasFormula() const override { return true; }
    bool IsFormulaData() const override { return true; }
    vl_CFormula* GetFormula() const override { return mFormula.get(); }
    vl_CFormula* GetDisplayFormula() const override { return mFormula.get(); }
    // Adopts the formula (null gives an empty one), prepares it when it has a namespace,
    // then marks every value stale.
    void SetFormula(std::unique_ptr<vl_CFormula> formula) override;
    // The formula takes the namespace; prepared; every value stale.
    void SetNamespace(std::unique_ptr<vl_CNamespace> ns) override;
    // False for an empty formula.
    virtual bool HasEvaluableFormula() const;
    int32_t GetBytesPerCase() const override { return 12; }
    bool CanStoreValue(const vl_CDataElement& /*value*/) const override { return true; }
    // Reads every cached value as a number.
    void CheckValues() override;

    int32_t GetCaseCount() const override { return mCount; }
    // When value i is stale: evaluates the formula for evaluationCase (an empty formula
    // gives the empty cell; failures become error values), stores the result and makes it
    // current. Nothing for a current value.
    void UpdateValue(int32_t evaluationCase, int32_t i) override;
    // Value i, when stale, with the stale values that follow it (up to the limit and to
    // kBlockCases), all in one run of the formula over consecutive cases when the formula
    // can be run so and has no aggregate evaluated for each case; else UpdateValue
    // (evaluationCase, i) alone.
    void UpdateValuesAhead(int32_t evaluationCase, int32_t i, int32_t limit) override;
    // Every stale value of the range, in runs of consecutive cases where the formula allows,
    // else one by one.
    void UpdateValues(int32_t evaluationFirst, int32_t first, int32_t count) override;
    void InvalidateValues(int32_t first, int32_t count) override;
    void InvalidateAllValues() override;
    bool IsStale(int32_t i) const override
    {
        CheckCell(i);
        return ((mBare ? mBareState : StateAt(static_cast<size_t>(i))) & kStaleBit) != 0;
    }

    bool IsMissing(int32_t i) const override { return At(i).IsEmpty(); }
    bool IsNumeric(int32_t i) const override { return At(i).IsNumeric(); }
    bool IsString(int32_t i) const override { return At(i).IsString(); }
    bool IsTypeSix(int32_t i) const override { return At(i).IsType6(); }
    bool IsExternalPointer(int32_t i) const override { return At(i).IsExternalObject(); }
    bool IsExternalPointerOfType(int32_t i, qel_FourCC handler) const override
    {
        return At(i).IsExternalObjectOfKind(handler);
    }
    bool HasUnit(int32_t i) const override { return At(i).HasUnit(); }
    double GetReal(int32_t i) const override { return At(i).GetReal(); }
    uint16_t GetUnit(int32_t i, uint16_t& unit) const override { return unit = At(i).GetUnit(); }
    // The number as it is when the cell has no unit, else converted into the unit.
    double GetRealInUnit(int32_t i, uint16_t unit) const override;
    void GetString(int32_t i, qel_CString& text) const override { At(i).GetString(text); }
    void GetValue(int32_t i, vl_CDataElement& value) const override { value = At(i); }
    void ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const override;
    // The cached values of the range as doubles when each is a real without unit (no unit
    // id, also no hidden one) that is not a NaN; false at the first other value (an empty,
    // error, text or unit value). Reads the cache as it is: stale values are not computed.
    bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const override;
    // The cached doubles in place where every value of the range is one (as
    // ReadPlainNumbers finds them: none is a NaN); null otherwise.
    const double* ViewPlainNumbers(int32_t first, int32_t count) const override;
    // ViewPlainNumbers, whose doubles are never NaNs.
    const double* ViewNumbersWithoutNaN(int32_t first, int32_t count) const override
    {
        return ViewPlainNumbers(first, count);
    }
    // No effect: a formula column takes no typed values.
    void SetMissing(int32_t i) override;
    void SetReal(int32_t i, double x) override;
    void SetUnit(int32_t i, uint16_t unit) override;
    void SetString(int32_t i, const qel_CString& text) override;
    // Stores the cell as the value of i, current.
    void SetValue(int32_t i, const vl_CDataElement& value) override;

    // New cases are empty and stale.
    void InsertCases(int32_t at, int32_t count) override;
    void RemoveCases(int32_t first, int32_t count) override;
    void MoveCases(int32_t first, int32_t middle, int32_t last) override;
    void SwapCases(int32_t i, int32_t j) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Every value stale and empty, then the m stored values current. A value count above
    // the case count reads only n values (the layer's rest is skipped). Throws
    // qel_XFormatError for a negative count, a value count the bytes cannot hold, or a case
    // count above kMaxUnstoredCases that no stored values back.
    void ReadLayer(qel_CReadStream& stream);

private:
    class CRunResults;

    // Computes the stale values i .. i + count - 1, which lie inside the cases, in one run of
    // the formula; where that run is not possible, all of them one by one when all is set,
    // else value i alone.
    void UpdateRun(int32_t evaluationCase, int32_t i, int32_t count, bool all);
    // The formula can compute runs of values (an empty one can).
    bool CanUpdateRuns() const;
    // The length of the run of stale values from i, at most count and kBlockCases.
    int32_t StaleRunLength(int32_t i, int32_t count) const;

    void CheckCell(int32_t i) const
    {
        if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(mCount)) [[unlikely]]
            ThrowIndex(i);
    }
    // The cached value cell of i, made from its double first where the double holds it.
    // While the cases hold no cells, a number's cell is made in one cell of the column:
    // callers use the reference before they ask again.
    const vl_CDataElement& At(int32_t i) const
    {
        CheckCell(i);
        if (mBare)
            return EmptyCell();
        const auto k = static_cast<size_t>(i);
        const bool number = (StateAt(k) & kNumberBit) != 0;
        if (!mCellsHeld) {
            if (!number)
                return EmptyCell();
            mNumberCell.SetRealNoUnit(mNumbers[k]);
            return mNumberCell;
        }
        if (number)
            mValues[k].SetRealNoUnit(mNumbers[k]);
        return mValues[k];
    }
    // Gives every case a cell of its own (the empty cell) when the cases hold none yet.
    void HoldCells() const;
    static const vl_CDataElement& EmptyCell();
    // Gives every case its own state (mBareState, empty) when the cases hold none yet.
    void Hold();
    // Stores a cell as the value of i, current.
    void StoreCell(int32_t i, vl_CDataElement&& value)
    {
        Unshare();
        HoldCells();
        mValues[static_cast<size_t>(i)] = std::move(value);
        mState[static_cast<size_t>(i)] = 0;
    }
    // The state of case i, shared or its own.
    uint8_t StateAt(size_t i) const
    {
        if (!mShared)
            return mState[i];
        return i < static_cast<size_t>(mCurrentPrefix) ? kNumberBit : mSharedState;
    }
    // The cases share state (with the current numbers of the prefix before it, none yet).
    void Share(uint8_t state)
    {
        mShared = true;
        mSharedState = state;
        mCurrentPrefix = 0;
    }
    // Writes the shared state out to the cases' own bytes, which hold it from then on.
    void Unshare();
    // The length of the run of current values from i (which is current), at most count.
    int32_t CurrentRunLength(int32_t i, int32_t count) const;
    // Whether every case of the range holds its value as a double (current or stale).
    bool AllNumbers(int32_t first, int32_t count) const;
    // Marks every case stale, as shared state, where every case holds a double: true then;
    // else false, nothing changed. The cases hold states of their own (not bare).
    bool ShareStaleNumbers();

    // The state bits of a case: the value waits to be computed; the cached value is the
    // double in mNumbers (else the cell in mValues). Stale values keep where they were, as
    // readers of the cache see them until they are computed.
    static constexpr uint8_t kStaleBit = 1;
    static constexpr uint8_t kNumberBit = 2;

    std::unique_ptr<vl_CFormula> mFormula;
    // The cached values, as cells or as doubles, and a state byte per case. Every
    // structural change moves the three alike. While mBare is set they are empty and
    // every case has the empty cell and the state mBareState.
    // The cells are made only once a case needs one that is not a number's (mCellsHeld):
    // until then every case whose state is no number's has the empty cell. A column read
    // with a million stored numbers keeps its doubles and states only.
    mutable std::vector<vl_CDataElement> mValues;
    mutable bool mCellsHeld = false;
    mutable vl_CDataElement mNumberCell;
    std::vector<double> mNumbers;
    std::vector<uint8_t> mState;
    int32_t mCount = 0;
    bool mBare = true;
    uint8_t mBareState = kStaleBit;
    // While mShared is set (never while mBare is), the cases below mCurrentPrefix hold
    // current numbers and every other case has the state mSharedState; the bytes of mState
    // are not read then. A change of all values of a column of numbers, and the runs that
    // compute them again from the first case on, touch no byte per case so.
    bool mShared = false;
    uint8_t mSharedState = 0;
    int32_t mCurrentPrefix = 0;
};

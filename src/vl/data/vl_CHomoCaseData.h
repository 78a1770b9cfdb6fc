// vl_CHomoCaseData: the column store of one attribute: its value for every case of one
// holder. The abstract base of the generic, string and numeric columns, and their archiver.
#pragma once

#include "qel_CIndexSet.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_ULargeBlocks.h"
#include "vl_MCaseAttributeAPI.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class vl_CFormula;
class vl_CHomoCaseData;
class vl_CNamespace;

// Creates columns by class id ('GnCA', 'StrC', 'IntC', 'ShtC', 'RelC', 'FltC'); the
// creators are registered by vl_RegisterDataClasses.
using vl_CHomoCaseDataArchiver = qel_LArchiver<vl_CHomoCaseData>;

// A column holds one value per case, addressed by the holder's case index 0 .. n-1, in one
// of several kinds chosen for the values it holds. A column never refuses a value it is
// given, but the case attribute that owns it asks CanStoreReal, CanStoreString or
// CanStoreValue first, and when the column cannot hold the value exactly, replaces it by a
// generic column. The value operations check their case indices (std::out_of_range). A
// column is owned by one case attribute and deletes what its values own; it sends no
// notifications. Main thread.
//
// Streamed as the layers of its class chain; this class's 'HmCD' layer is empty.
class vl_CHomoCaseData : public qel_LArchivable<vl_CHomoCaseData>, public vl_MCaseAttributeAPI {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("HmCD");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CHomoCaseData, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    virtual qel_FourCC GetClassID() const = 0;
    qel_FourCC GetArchiveID() const override { return GetClassID(); }
    // A new copy, owned by the caller.
    virtual std::unique_ptr<vl_CHomoCaseData> Clone() const = 0;
    // A standard iterator over this interface here; the kinds answer their own.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override;
    // False here after the range check of ReadValues; the numeric kinds answer their own.
    bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const override;
    // False here; formula columns answer true.
    virtual bool HasFormula() const { return false; }
    virtual bool IsFormulaData() const { return false; }
    // The formula that computes the values (still owned by the column); null here.
    virtual vl_CFormula* GetFormula() const { return nullptr; }
    virtual vl_CFormula* GetDisplayFormula() const { return nullptr; }
    // Both take ownership; kinds without a formula delete what they are given.
    virtual void SetFormula(std::unique_ptr<vl_CFormula> formula);
    virtual void SetNamespace(std::unique_ptr<vl_CNamespace> ns);
    // 12 for value cells, 4 for strings, the element width for numbers; 0: nothing per case.
    virtual int32_t GetBytesPerCase() const = 0;
    // Whether the value can be stored exactly; false here.
    virtual bool CanStoreReal(double /*x*/) const { return false; }
    virtual bool CanStoreString(const qel_CString& /*text*/) const { return false; }
    virtual bool CanStoreUnit(uint16_t /*unit*/) const { return false; }
    virtual bool CanStoreValue(const vl_CDataElement& /*value*/) const { return false; }
    // A consistency hook; nothing here.
    virtual void CheckValues() {}

    // The process-wide storage mode that a collection's content sets while it writes itself
    // (1 for documents, duplicates and undo state); 0 at start-up.
    static void SetStorageMode(int16_t mode);
    static void ClearStorageMode() { SetStorageMode(0); }
    static int16_t GetStorageMode();

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

    // The most cases that one read (a whole document, see qel_MStreamable::CReadScope)
    // may create without stored values behind them: cases of formula columns, which
    // documents store without values, cases that pad a short column to its array, and
    // cases of arrays without any column in a collection. Each is a cell of some 17 bytes
    // that no byte of the stream pays for, and everything that reads, scans or writes the
    // read's result walks them all, so a few hundred bytes could otherwise claim gigabytes
    // and minutes of work; 4194304 such cases (about 71 MB) keep a document of a million
    // cases with four formula attributes readable.
    static constexpr int64_t kMaxCasesWithoutData = int64_t{1} << 22;
    // Adds count cases created without data to the current read; throws qel_XFormatError
    // naming what, the read's total and count when the total passes kMaxCasesWithoutData.
    // Nothing for count <= 0.
    static void AddCasesWithoutData(int64_t count, const std::string& what);

protected:
    vl_CHomoCaseData() = default;
    vl_CHomoCaseData(const vl_CHomoCaseData&) = default;

    // Throw std::out_of_range, naming the column's class, when i is not a case index, or
    // when a range is not inside the cases. CheckIndex runs for every value read, so its
    // test is inline and the throw is not.
    void CheckIndex(int32_t i) const
    {
        if (i < 0 || i >= GetCaseCount()) [[unlikely]]
            ThrowIndex(i);
    }
    [[noreturn]] void ThrowIndex(int32_t i) const;
    void CheckRange(int32_t first, int32_t count) const;
    void CheckRotation(int32_t first, int32_t middle, int32_t last) const;

    // The start of every column layer: the format (written 0) and the count. Reading
    // checks the count against the layer's bytes before anything is allocated: count
    // values of bytesPerValue bytes each for format 0; at least one byte per value for a
    // later format, whose values are not read (the column holds count defaults). Throws
    // qel_XFormatError naming the column.
    void WriteLayerHead(qel_CWriteStream& stream, int32_t count) const;
    int32_t ReadLayerHead(qel_CReadStream& stream, int32_t bytesPerValue, bool& readValues) const;

    // A negative count throws std::out_of_range.
    void CheckCount(int32_t count) const;

private:
    [[noreturn]] void ThrowRange(const std::string& what) const;
};

// What new cases of a column of values of T hold: the value-initialized T (the empty cell,
// the empty string).
template <class T>
struct vl_LValueInitialized {
    static T Get() { return T(); }
};

// The value array of a column kind, one TValue per case in case order, and the structural
// operations on it. TBase is the column class it completes; TMissing::Get() is what new
// cases hold.
template <class TValue, class TBase, class TMissing = vl_LValueInitialized<TValue>>
class vl_LVectorCaseData : public TBase {
public:
    int32_t GetCaseCount() const final { return static_cast<int32_t>(mValues.size()); }
    void InsertCases(int32_t at, int32_t count) final
    {
        this->CheckCount(count);
        at = std::clamp(at, 0, GetCaseCount());
        // Room for a large column comes with the advice for huge pages, before the new
        // cases first touch it: a pass over a million doubles in 4 KB pages missed the
        // address cache every 512 of them.
        qel_ULargeBlocks::Reserve(mValues, mValues.size() + static_cast<size_t>(count));
        // Cases added at the end that hold the value-initialized value are made in place;
        // a fill copies one value into each.
        if constexpr (std::is_same_v<TMissing, vl_LValueInitialized<TValue>>) {
            if (at == GetCaseCount()) {
                ++mArrangement;
                mValues.resize(mValues.size() + static_cast<size_t>(count));
                return;
            }
        }
        ++mArrangement;
        mValues.insert(mValues.begin() + at, static_cast<size_t>(count), TMissing::Get());
    }
    void RemoveCases(int32_t first, int32_t count) final
    {
        this->CheckRange(first, count);
        ++mArrangement;
        mValues.erase(mValues.begin() + first, mValues.begin() + first + count);
    }
    void MoveCases(int32_t first, int32_t middle, int32_t last) final
    {
        this->CheckRotation(first, middle, last);
        ++mArrangement;
        std::rotate(mValues.begin() + first, mValues.begin() + middle, mValues.begin() + last);
    }
    // The value type's own exchange where it has one (a cell's swaps its bytes).
    void SwapCases(int32_t i, int32_t j) final
    {
        using std::swap;
        swap(At(i), At(j));
        ++mArrangement;
    }
    // One pass: every value that stays moves down over the gaps below it.
    void RemoveCasesInSet(const qel_CIndexSet& set) final
    {
        if (set.IsEmpty())
            return;
        this->CheckRange(set.GetFirst(), set.GetLast() - set.GetFirst() + 1);
        ++mArrangement;
        size_t kept = 0;
        qel_CIndexSet::CIterator gone(set);
        int32_t next = gone.First();
        for (size_t i = 0; i < mValues.size(); ++i) {
            if (gone.IsValid() && next == static_cast<int32_t>(i)) {
                next = gone.Next();
                continue;
            }
            if (kept != i)
                mValues[kept] = std::move(mValues[i]);
            ++kept;
        }
        mValues.erase(mValues.begin() + static_cast<std::ptrdiff_t>(kept), mValues.end());
    }

    // The stored values, in case order.
    const std::vector<TValue>& GetValues() const { return mValues; }
    // The given values replace the stored ones, one per case in case order, without a copy
    // (values is left empty): for a reader that gathers a column whole. The values must be
    // ones the column holds as they are (a numeric column's missing marker for a missing
    // value).
    void TakeValues(std::vector<TValue>& values)
    {
        this->CheckCount(static_cast<int32_t>(std::min<size_t>(values.size(), INT32_MAX)));
        ++mArrangement;
        mValues = std::move(values);
        values = std::vector<TValue>();
    }

protected:
    vl_LVectorCaseData() = default;
    vl_LVectorCaseData(const vl_LVectorCaseData&) = default;

    // The value of case i, whose index is checked.
    const TValue& At(int32_t i) const
    {
        this->CheckIndex(i);
        return mValues[static_cast<size_t>(i)];
    }
    TValue& At(int32_t i)
    {
        this->CheckIndex(i);
        return mValues[static_cast<size_t>(i)];
    }

    std::vector<TValue> mValues;
    // Counts the edits that insert, remove, move or replace values other than one at a
    // time in place: what a kind keeps about the values by position holds while it stays.
    uint32_t mArrangement = 0;
};

// vl_CDefaultAppearanceData: a column of case appearances that keeps no value per case
// while the cases show the default: their place on the case grid, or one value shared by
// every case.
#pragma once

#include "qel_CIndexSet.h"
#include "vl_CHomoCaseData.h"

#include <cstdint>
#include <memory>

class vl_CDataElement;

// Stands for a column of another kind (its stored kind: doubles, strings or value cells)
// and answers every read and write as a column of that kind would. A case either shows the
// default (the default cell, or, for the grid defaults, the x or y of grid cell base + row,
// cells counted row by row from 0 at (32, 24), five to a row) or is missing. A value
// written to a case that equals what the case would show by default (the same cell, with
// the same stored bytes) only marks the case as showing it; a missing value marks it
// missing; any other value, and any rearrangement that the grid default cannot follow,
// turns the column into a column of the stored kind held inside (every later call goes to
// it), so a column costs per case only once its cases have values of their own.
//
// Written in its compact form, the 'DfAp' layer (int32 case count, int16 default kind: 0
// one cell, 1 grid x, 2 grid y, int32 grid base, int16 flags: 1 every case is missing, then
// the default cell as a one-case column of the stored kind through the column archiver),
// only when every case shows the default (or every case is missing)
// and no StWriteEachCase is open; otherwise it is written as the column of the
// stored kind it stands for (GetStoredForm), under that column's class id, byte for byte
// what that column writes. Reading the compact form needs no bytes per case: the holder that reads
// it answers for the count. Main thread.
class vl_CDefaultAppearanceData final : public vl_CHomoCaseData {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DfAp");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CDefaultAppearanceData, vl_CHomoCaseData>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    enum class EDefault : int16_t { kCell = 0, kGridX = 1, kGridY = 2 };

    // No cases, the stored kind's (an empty column of it, taken as the model), the default
    // the missing value (kCell) or grid base 0.
    vl_CDefaultAppearanceData(std::unique_ptr<vl_CHomoCaseData> kind, EDefault shown);
    vl_CDefaultAppearanceData(const vl_CDefaultAppearanceData& other);
    ~vl_CDefaultAppearanceData() override;

    // The archiver's creator: a column of doubles with the missing value as default, until
    // its layer is read.
    static std::unique_ptr<vl_CHomoCaseData> Create(const void* context);

    // While one lives (on this thread), the columns write each case (GetStoredForm gives the
    // column of the stored kind) however their cases stand: a holder's appearances are
    // written all compact or all case by case.
    class StWriteEachCase {
    public:
        StWriteEachCase();
        ~StWriteEachCase();
        StWriteEachCase(const StWriteEachCase&) = delete;
        StWriteEachCase& operator=(const StWriteEachCase&) = delete;
    };

    // --- What makes the column lazy
    // Whether every case shows the default (true for a column with values of its own that
    // all equal it, which then writes compact again).
    bool ShowsDefaultEverywhere() const;
    // Whether the column holds a value per case (a column of the stored kind inside).
    bool HoldsEachCase() const { return mInner != nullptr; }
    // The default cell becomes a copy of value, as the stored kind keeps it. Only while no
    // case shows the default (else false, unless the default already is that value); false
    // for a grid default and once the column holds each case.
    bool AdoptDefault(const vl_CDataElement& value);
    // The same for a grid default's base.
    bool AdoptGridBase(int32_t base);
    // The cases of [first, first + count) show the default; false (nothing changed) once
    // the column holds each case. The range must lie inside the cases.
    bool ShowDefault(int32_t first, int32_t count);
    // Adds to rows the cases of [first, first + count) whose GetReal is not finite (the
    // missing cases, the grid cells before the first, or all when the default is no finite
    // number), found from the missing cases and the default, without a look at each case.
    // False (nothing added) once the column holds each case. The range must lie inside the
    // cases.
    bool CollectNotFinite(int32_t first, int32_t count, qel_CIndexSet& rows) const;
    // Whether no case's GetReal is above bound (a NaN is not), told from the default, the
    // missing value and the missing cases alone, without a look at each case: false (not
    // known) where a case shows a grid cell, and once the column holds each case.
    bool NoCaseAbove(double bound) const;
    // Whether every case reads the default cell itself: no value of its own, no grid, no
    // case missing.
    bool ShowsOneCell() const { return mInner == nullptr && mShown == EDefault::kCell && mMissing.IsEmpty(); }
    EDefault GetDefaultKind() const { return mShown; }
    int32_t GetGridBase() const { return mBase; }
    // GetReal of cases [first, first + count) into out where every one of them shows its
    // grid cell (the column holds no value of its own, none of them is missing and every
    // cell lies on the grid), worked out without a read of each case: true; false, out
    // left alone, otherwise.
    bool ReadGridReals(int32_t first, int32_t count, double* out) const;

    // --- Column
    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CHomoCaseData> Clone() const override;
    // The column as it is written: itself (its compact form), or the column of the stored
    // kind with the same values, valid until the column changes.
    const vl_CHomoCaseData& GetStoredForm() const;
    // The stored form's: the archiver writes the class id and the object of GetStoredForm.
    qel_FourCC GetArchiveID() const override;
    int32_t GetStreamedSize() const override;
    void Write(qel_CWriteStream& stream) const override;
    // 0 while the column keeps nothing per case (a holder reading it knows by this that
    // no bytes back its cases), else the stored kind's.
    int32_t GetBytesPerCase() const override;
    bool CanStoreReal(double x) const override;
    bool CanStoreString(const qel_CString& text) const override;
    bool CanStoreUnit(uint16_t unit) const override;
    bool CanStoreValue(const vl_CDataElement& value) const override;

    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override;
    int32_t GetCaseCount() const override { return mInner ? mInner->GetCaseCount() : mCount; }
    // Nothing: no value of the column is computed, so none goes stale (UpdateValue is the
    // column's no-op, which the base would call once a case).
    void UpdateValues(int32_t /*evaluationFirst*/, int32_t /*first*/, int32_t /*count*/) override {}
    bool IsMissing(int32_t i) const override;
    bool IsNumeric(int32_t i) const override;
    bool IsString(int32_t i) const override;
    bool IsTypeSix(int32_t i) const override;
    bool IsExternalPointer(int32_t i) const override;
    bool IsExternalPointerOfType(int32_t i, qel_FourCC handler) const override;
    bool HasUnit(int32_t i) const override;
    double GetReal(int32_t i) const override;
    uint16_t GetUnit(int32_t i, uint16_t& unit) const override;
    double GetRealInUnit(int32_t i, uint16_t unit) const override;
    void GetString(int32_t i, qel_CString& text) const override;
    void GetValue(int32_t i, vl_CDataElement& value) const override;
    bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const override;
    const double* ViewPlainNumbers(int32_t first, int32_t count) const override;
    const double* ViewNumbersWithoutNaN(int32_t first, int32_t count) const override;
    void SetMissing(int32_t i) override;
    void SetReal(int32_t i, double x) override;
    void SetUnit(int32_t i, uint16_t unit) override;
    void SetString(int32_t i, const qel_CString& text) override;
    void SetValue(int32_t i, const vl_CDataElement& value) override;
    void InsertCases(int32_t at, int32_t count) override;
    void RemoveCases(int32_t first, int32_t count) override;
    void MoveCases(int32_t first, int32_t middle, int32_t last) override;
    void SwapCases(int32_t i, int32_t j) override;
    void RemoveCasesInSet(const qel_CIndexSet& set) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a negative count, an unknown default kind, a grid
    // default on anything but doubles, or a default cell that is not one case of a plain
    // column; the column is then left without cases.
    void ReadLayer(qel_CReadStream& stream);

private:
    // The one-case column and its row that answer for case i (checked).
    const vl_CHomoCaseData& CellOf(int32_t i) const;
    bool IsGrid() const { return mShown != EDefault::kCell; }
    bool DefaultIsMissing() const { return !IsGrid() && mDefault->IsMissing(0); }
    bool AllMissing() const { return mMissing.GetCount() == mCount; }
    double GridValue(int32_t i) const;
    // Tries the write on a one-case column of the stored kind; stores nothing per case when
    // the result is missing or what case i shows by default.
    template <class TWrite>
    void Store(int32_t i, TWrite write);
    // From here on the column holds each case.
    void HoldEachCase();
    std::unique_ptr<vl_CHomoCaseData> MakeEachCase() const;
    // The missing one-case column of the stored kind.
    std::unique_ptr<vl_CHomoCaseData> MakeBlank() const;
    void Forget() const { mExpanded.reset(); }

    EDefault mShown;
    int32_t mBase = 0;
    int32_t mCount = 0;
    // One case: the default cell (for the grid kinds, refilled with the cell of each read).
    mutable std::unique_ptr<vl_CHomoCaseData> mDefault;
    // One missing case.
    std::unique_ptr<vl_CHomoCaseData> mBlank;
    // The cases that are missing; every other case shows the default.
    qel_CIndexSet mMissing;
    std::unique_ptr<vl_CHomoCaseData> mInner;
    // The column of the stored kind made for one write, until the column changes.
    mutable std::unique_ptr<vl_CHomoCaseData> mExpanded;
};

// vl_CNumericCaseData: the compact column kind: one machine number per case and one unit for
// the whole column, in four element types.
#pragma once

#include "vl_CCaseIterator.h"
#include "vl_CHomoCaseData.h"

#include <cstdint>
#include <vector>

// What the four element types share: the column's unit (0 for none), of which the column
// holds one use in the unit registry. A number stored with another unit is converted into
// the column's unit; a column without unit takes the unit of the first number stored with
// one. Missing values read as the quiet NaN (GetReal), and as the empty value where a value
// cell is read (GetValue, ReadValues), as in a column of cells.
//
// Streamed after 'HmCD' with an 'NCsD' layer: the unit as a uint16, through the document's
// unit table while one is installed (vl_CUnitRegistry::MapUnitForWrite and MapUnitForRead).
class vl_CNumericCaseData : public vl_CHomoCaseData {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("NCsD");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CNumericCaseData, vl_CHomoCaseData>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    ~vl_CNumericCaseData() override;

    uint16_t GetColumnUnit() const { return mUnit; }

    bool IsString(int32_t i) const override;
    bool IsTypeSix(int32_t i) const override;
    bool IsExternalPointer(int32_t i) const override;
    bool IsExternalPointerOfType(int32_t i, qel_FourCC handler) const override;
    // The column's unit, for every case.
    bool HasUnit(int32_t i) const override;
    uint16_t GetUnit(int32_t i, uint16_t& unit) const override;
    // GetReal converted from the column's unit by the unit registry; a column without unit
    // is not converted (as a value cell without unit is not).
    double GetRealInUnit(int32_t i, uint16_t unit) const override;
    // Leaves the text as it was.
    void GetString(int32_t i, qel_CString& text) const override;
    // A real cell in the column's unit; the empty value for a missing number.
    void GetValue(int32_t i, vl_CDataElement& value) const override;
    // No effect (the column's unit is the unit of every case).
    void SetUnit(int32_t i, uint16_t unit) override;
    void SetString(int32_t i, const qel_CString& text) override;
    // The cell's number, converted from the cell's unit into the column's (a column without
    // unit takes the cell's). A cell that holds no number stores the missing value.
    void SetValue(int32_t i, const vl_CDataElement& value) override;
    bool CanStoreString(const qel_CString& text) const override;
    bool CanStoreUnit(uint16_t unit) const override { return unit == mUnit; }
    // The empty cell: true; a cell without a number: false; a number: CanStoreReal of it
    // once converted into the column's unit (false when the units cannot be converted).
    bool CanStoreValue(const vl_CDataElement& value) const override;

    int32_t GetLayerSize() const { return 2; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    vl_CNumericCaseData() = default;
    // Takes its own use of the other's unit.
    vl_CNumericCaseData(const vl_CNumericCaseData& other);

    // Takes a use of unit and gives up the old one.
    void SetColumnUnit(uint16_t unit);

private:
    // The number of the cell in the column's unit, and the unit the column will have.
    bool NumberForColumn(const vl_CDataElement& value, double& x, uint16_t& unit) const;

    uint16_t mUnit = 0;
};

// The column of element type T: int32_t ('IntC', missing marker 0x80000000), int16_t
// ('ShtC', 0x8000), double ('RelC', the quiet NaN) or float ('FltC', the quiet NaN). It
// holds exactly the numbers its type represents, other than its missing marker (so the
// smallest integer of a width is a value the column cannot hold, not a missing one).
//
// Streamed with the layer of its class id: the format (0), the count, then the values as
// stored, markers included.
template <class T>
class vl_LNumericCaseData final : public vl_LVectorCaseData<T, vl_CNumericCaseData, vl_LNumericTraits<T>> {
public:
    static constexpr qel_FourCC kClassID = vl_LNumericTraits<T>::kClassID;
    static const qel_MStreamable::CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_LNumericCaseData, vl_CNumericCaseData>::Instance();
    }
    const qel_MStreamable::CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_LNumericCaseData() = default;
    vl_LNumericCaseData(const vl_LNumericCaseData&) = default;

    static std::unique_ptr<vl_CHomoCaseData> Create(const void* /*context*/)
    {
        return std::make_unique<vl_LNumericCaseData>();
    }

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CHomoCaseData> Clone() const override { return std::make_unique<vl_LNumericCaseData>(*this); }
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override;
    // The iterator with its own type, whose calls inline for a caller that knows it.
    std::unique_ptr<vl_LNumericCaseIterator<T>> NewNumericIterator() const;
    int32_t GetBytesPerCase() const override { return static_cast<int32_t>(sizeof(T)); }
    // 32 and 16 bits: an integer in range other than the marker; double: not a NaN;
    // float: a number that survives the round trip through float.
    bool CanStoreReal(double x) const override;

    bool IsMissing(int32_t i) const override;
    bool IsNumeric(int32_t i) const override;
    // The element's value; the quiet NaN for a missing one.
    double GetReal(int32_t i) const override;
    void ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const override;
    // False when the column has a unit or the range holds a missing value.
    bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const override;
    // The doubles themselves, for a column of doubles without unit.
    const double* ViewPlainNumbers(int32_t first, int32_t count) const override;
    // A column of doubles without unit remembers which chunks of kChunkCases cases it
    // found without a missing value, until one is stored there or the cases are
    // rearranged: a range in such chunks is not tested again.
    const double* ViewNumbersWithoutNaN(int32_t first, int32_t count) const override;
    void SetMissing(int32_t i) override;
    // A NaN stores the missing marker; integers are rounded half away from zero (16 bits:
    // the low 16 bits of the 32-bit result), and a number outside the 32-bit range stores
    // the marker; float rounds to float.
    void SetReal(int32_t i, double x) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    using vl_LVectorCaseData<T, vl_CNumericCaseData, vl_LNumericTraits<T>>::At;
    using vl_LVectorCaseData<T, vl_CNumericCaseData, vl_LNumericTraits<T>>::mValues;

    static constexpr int32_t kChunkCases = 4096;
    // A missing value stored at case i: its chunk is no longer known to hold none.
    void ForgetChunkOf(int32_t i)
    {
        if (const auto chunk = static_cast<size_t>(i / kChunkCases); chunk < mChunksWithoutNaN.size())
            mChunksWithoutNaN[chunk] = 0;
    }

    // Per chunk, 1 where it holds no missing value; valid while mArrangement is
    // mChunksArrangement and it has one entry per chunk (else all are unknown).
    mutable std::vector<uint8_t> mChunksWithoutNaN;
    mutable uint32_t mChunksArrangement = 0;
};

using vl_CIntCaseData = vl_LNumericCaseData<int32_t>;
using vl_CShortCaseData = vl_LNumericCaseData<int16_t>;
using vl_CRealCaseData = vl_LNumericCaseData<double>;
using vl_CFloatCaseData = vl_LNumericCaseData<float>;

extern template class vl_LNumericCaseData<int32_t>;
extern template class vl_LNumericCaseData<int16_t>;
extern template class vl_LNumericCaseData<double>;
extern template class vl_LNumericCaseData<float>;

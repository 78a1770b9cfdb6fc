// vl_CGenericCaseData and vl_CStringCaseData: the column of value cells, which holds
// anything, and the column of strings.
#pragma once

#include "qel_CString.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseData.h"

#include <algorithm>

#include <vector>

// One value cell per case: numbers with or without units, strings, booleans, external
// objects; a missing value is the empty cell. The kind of every new attribute and the kind
// every other column turns into when it meets a value it cannot hold; it is never narrowed
// again. Every value operation is the cell operation of the same meaning on cell i.
//
// Streamed after 'HmCD' with a 'GnCA' layer: the format (0), the count, then each cell in
// its own stream form.
class vl_CGenericCaseData final : public vl_LVectorCaseData<vl_CDataElement, vl_CHomoCaseData> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("GnCA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CGenericCaseData, vl_CHomoCaseData>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CGenericCaseData() = default;
    vl_CGenericCaseData(const vl_CGenericCaseData&) = default;
    static std::unique_ptr<vl_CHomoCaseData> Create(const void* /*context*/)
    {
        return std::make_unique<vl_CGenericCaseData>();
    }

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CHomoCaseData> Clone() const override { return std::make_unique<vl_CGenericCaseData>(*this); }
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override;
    int32_t GetBytesPerCase() const override { return 12; }
    bool CanStoreReal(double /*x*/) const override { return true; }
    bool CanStoreString(const qel_CString& /*text*/) const override { return true; }
    bool CanStoreUnit(uint16_t /*unit*/) const override { return true; }
    bool CanStoreValue(const vl_CDataElement& /*value*/) const override { return true; }
    // Reads every cell as a number and as a text.
    void CheckValues() override;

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
    // The incompatible-types error value for a cell without a number.
    double GetReal(int32_t i) const override { return At(i).GetReal(); }
    uint16_t GetUnit(int32_t i, uint16_t& unit) const override { return unit = At(i).GetUnit(); }
    double GetRealInUnit(int32_t i, uint16_t unit) const override { return At(i).GetRealInUnit(unit); }
    void GetString(int32_t i, qel_CString& text) const override { At(i).GetString(text); }
    void GetValue(int32_t i, vl_CDataElement& value) const override { value = At(i); }
    // The cells of the range as doubles when each is a plain number
    // (vl_UNumberBlocks::ReadPlainCells).
    bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const override;
    void ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const override
    {
        CheckRange(first, count);
        std::copy_n(mValues.begin() + first, count, values);
    }
    void SetMissing(int32_t i) override { At(i).Clear(); }
    // Keeps the cell's unit.
    void SetReal(int32_t i, double x) override { At(i).SetReal(x); }
    void SetUnit(int32_t i, uint16_t unit) override { At(i).SetUnit(unit); }
    // The empty text makes the case missing.
    void SetString(int32_t i, const qel_CString& text) override { At(i).SetString(text); }
    void SetValue(int32_t i, const vl_CDataElement& value) override { At(i) = value; }
    // The cells of cases first .. first + count − 1 as one block to write, for a caller
    // that fills many at once: storing a value in one is what SetValue does.
    vl_CDataElement* GetCells(int32_t first, int32_t count)
    {
        CheckRange(first, count);
        return mValues.data() + first;
    }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
};

// One string per case, for attributes whose creator asks for text storage; it stays a
// string column only while strings are stored. There is no missing marker: an empty string
// is an ordinary value (its iterator reports it as missing, though).
//
// Streamed after 'HmCD' with a 'StrC' layer: the format (0), the count, then each string.
class vl_CStringCaseData final : public vl_LVectorCaseData<qel_CString, vl_CHomoCaseData> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StrC");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CStringCaseData, vl_CHomoCaseData>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CStringCaseData() = default;
    vl_CStringCaseData(const vl_CStringCaseData&) = default;
    static std::unique_ptr<vl_CHomoCaseData> Create(const void* /*context*/)
    {
        return std::make_unique<vl_CStringCaseData>();
    }

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CHomoCaseData> Clone() const override { return std::make_unique<vl_CStringCaseData>(*this); }
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override;
    int32_t GetBytesPerCase() const override { return 4; }
    bool CanStoreString(const qel_CString& /*text*/) const override { return true; }
    // Only a cell that holds a string (the empty cell does not).
    bool CanStoreValue(const vl_CDataElement& value) const override { return value.IsString(); }

    bool IsMissing(int32_t i) const override;
    bool IsNumeric(int32_t i) const override;
    bool IsString(int32_t i) const override;
    bool IsTypeSix(int32_t i) const override;
    bool IsExternalPointer(int32_t i) const override;
    bool IsExternalPointerOfType(int32_t i, qel_FourCC handler) const override;
    bool HasUnit(int32_t i) const override;
    // The quiet NaN.
    double GetReal(int32_t i) const override;
    uint16_t GetUnit(int32_t i, uint16_t& unit) const override;
    double GetRealInUnit(int32_t i, uint16_t unit) const override;
    void GetString(int32_t i, qel_CString& text) const override { text = At(i); }
    // The string as a cell: the empty cell for an empty string.
    void GetValue(int32_t i, vl_CDataElement& value) const override { value.SetString(At(i)); }
    void SetMissing(int32_t i) override { At(i).clear(); }
    // No effect.
    void SetReal(int32_t i, double x) override;
    void SetUnit(int32_t i, uint16_t unit) override;
    void SetString(int32_t i, const qel_CString& text) override { At(i) = text; }
    // A string cell's text; any other cell empties the string.
    void SetValue(int32_t i, const vl_CDataElement& value) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);
};

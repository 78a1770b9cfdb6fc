// vl_CCaseAttribute: an attribute with a value for every case of its owner, and
// vl_CHomoCaseAttribute, whose values live in one column that changes kind as values
// arrive.
#pragma once

#include "vl_CAttribute.h"
#include "vl_CHomoCaseData.h"
#include "vl_MCaseAttributeAPI.h"

#include <memory>

class vl_CAttrFormulaRegistry;

// The abstract base of the case attributes: the attribute operations plus the case-value
// interface. Its 'CsAt' layer is empty.
class vl_CCaseAttribute : public vl_CAttributeImp, public vl_MCaseAttributeAPI {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CsAt");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCaseAttribute, vl_CAttribute>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CAttributeImp::vl_CAttributeImp;

    vl_CCaseAttribute* AsCaseAttribute() override { return this; }
    const vl_CCaseAttribute* AsCaseAttribute() const override { return this; }
    // Whether the attribute keeps a value for each case; one that computes its values from
    // elsewhere answers false, and its case count does not follow the cases it is given.
    virtual bool KeepsValues() const { return true; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// The ordinary case attribute: it owns one column (never null) and forwards every value
// operation to it. Before it stores a value it asks the column whether the value fits
// (CanStoreReal, CanStoreString, CanStoreValue); when it does not, the column is first
// replaced by a generic one holding the same values, so a value is never changed to fit.
// Main thread.
//
// Streamed after 'Attr' and 'CsAt' with an 'HCAt' layer: the column through the column
// archiver (class id, then the column object).
class vl_CHomoCaseAttribute final : public vl_CCaseAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("HCAt");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CHomoCaseAttribute, vl_CCaseAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The column a new attribute starts with.
    enum class EStorage { kGeneric, kNumeric, kString };

    // Generic, double or string storage, with no cases.
    vl_CHomoCaseAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, EStorage storage = EStorage::kGeneric);
    // With the given column (not null, not a formula column) and its cases.
    vl_CHomoCaseAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags, std::unique_ptr<vl_CHomoCaseData> data);
    // The attribute part and a copy of the column.
    vl_CHomoCaseAttribute(const vl_CHomoCaseAttribute& other);
    ~vl_CHomoCaseAttribute() override;

    // The archiver's creator: generic, flags 0, owned by the list's owner.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;
    bool HasFormula() const override { return mData->HasFormula(); }
    vl_CFormula* GetFormula() const override { return mData->GetDisplayFormula(); }
    // A non-empty formula turns the column into a formula column of as many stale cases
    // (or goes to the formula column it already has); null or an empty formula on a formula
    // column turns it back into a generic column holding the last computed values; an empty
    // formula on any other column is discarded. The formula's namespace learns its owner
    // (the attribute's owner and name), and the attribute enters the formula registry of
    // the node that namespace works on.
    void SetFormula(std::unique_ptr<vl_CFormula> formula) override;
    // The column takes the namespace; then the registry is chosen again.
    void SetNamespace(std::unique_ptr<vl_CNamespace> ns) override;
    // Leaves the current registry and enters the given one (null: none).
    void SetFormulaRegistry(vl_CAttrFormulaRegistry* registry);
    // The registry files its formulas by owner: a registered column that changes hands (an
    // array's columns moving to another) is filed again under its new owner.
    void SetOwner(vl_MAttributeOwnerImp* owner) override;
    vl_CAttrFormulaRegistry* GetFormulaRegistry() const { return mRegistry; }
    void FormulaRegistryGone(const vl_CAttrFormulaRegistry& registry) override;
    // The attribute's, then the column's CheckValues.
    void CheckConsistency() override;

    const vl_CHomoCaseData& GetCaseData() const { return *mData; }
    vl_CHomoCaseData& GetCaseData() { return *mData; }
    // Puts back a copy of the column made before a change (GetCaseData().Clone()), so that
    // the column has the kind and values it had then, and takes the current column in
    // exchange. False, with nothing exchanged, when either column computes its values (a
    // formula column) or the two hold different numbers of cases.
    bool ExchangeCaseData(std::unique_ptr<vl_CHomoCaseData>& other);

    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override { return mData->NewCaseIterator(); }
    int32_t GetCaseCount() const override { return mData->GetCaseCount(); }
    void UpdateValue(int32_t evaluationCase, int32_t i) override { mData->UpdateValue(evaluationCase, i); }
    bool IsStale(int32_t i) const override { return mData->IsStale(i); }
    void UpdateValuesAhead(int32_t evaluationCase, int32_t i, int32_t limit) override
    {
        mData->UpdateValuesAhead(evaluationCase, i, limit);
    }
    void UpdateValues(int32_t evaluationFirst, int32_t first, int32_t count) override
    {
        mData->UpdateValues(evaluationFirst, first, count);
    }
    void InvalidateValues(int32_t first, int32_t count) override { mData->InvalidateValues(first, count); }
    void InvalidateAllValues() override { mData->InvalidateAllValues(); }
    bool IsMissing(int32_t i) const override { return mData->IsMissing(i); }
    bool IsNumeric(int32_t i) const override { return mData->IsNumeric(i); }
    bool IsString(int32_t i) const override { return mData->IsString(i); }
    bool IsTypeSix(int32_t i) const override { return mData->IsTypeSix(i); }
    bool IsExternalPointer(int32_t i) const override { return mData->IsExternalPointer(i); }
    bool IsExternalPointerOfType(int32_t i, qel_FourCC handler) const override
    {
        return mData->IsExternalPointerOfType(i, handler);
    }
    bool HasUnit(int32_t i) const override { return mData->HasUnit(i); }
    double GetReal(int32_t i) const override { return mData->GetReal(i); }
    uint16_t GetUnit(int32_t i, uint16_t& unit) const override { return mData->GetUnit(i, unit); }
    double GetRealInUnit(int32_t i, uint16_t unit) const override { return mData->GetRealInUnit(i, unit); }
    void GetString(int32_t i, qel_CString& text) const override { mData->GetString(i, text); }
    void GetValue(int32_t i, vl_CDataElement& value) const override { mData->GetValue(i, value); }
    void ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const override
    {
        mData->ReadValues(first, count, values);
    }
    bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const override
    {
        return mData->ReadPlainNumbers(first, count, numbers);
    }
    const double* ViewPlainNumbers(int32_t first, int32_t count) const override
    {
        return mData->ViewPlainNumbers(first, count);
    }
    const double* ViewNumbersWithoutNaN(int32_t first, int32_t count) const override
    {
        return mData->ViewNumbersWithoutNaN(first, count);
    }
    void SetMissing(int32_t i) override { mData->SetMissing(i); }
    // These three convert the column to generic first when the value does not fit it.
    void SetReal(int32_t i, double x) override;
    void SetString(int32_t i, const qel_CString& text) override;
    void SetValue(int32_t i, const vl_CDataElement& value) override;
    void SetUnit(int32_t i, uint16_t unit) override { mData->SetUnit(i, unit); }
    void InsertCases(int32_t at, int32_t count) override { mData->InsertCases(at, count); }
    void RemoveCases(int32_t first, int32_t count) override { mData->RemoveCases(first, count); }
    void MoveCases(int32_t first, int32_t middle, int32_t last) override { mData->MoveCases(first, middle, last); }
    void SwapCases(int32_t i, int32_t j) override { mData->SwapCases(i, j); }
    void RemoveCasesInSet(const qel_CIndexSet& set) override { mData->RemoveCasesInSet(set); }

    // Replaces the column by a generic one with the same values. Missing values become
    // empty cells; other numbers (infinities and error values included), strings and
    // units are kept. When building the new column fails, the old one stays.
    void ConvertToGeneric();

    // The column through the column archiver.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Replaces the column by the one read. A column of a class without creator, or a layer
    // that ends before its column, leaves an empty generic column.
    void ReadLayer(qel_CReadStream& stream);

private:
    // Checks the index before a conversion, so that a bad index leaves the column as it was.
    void PrepareToStore(int32_t i, bool fits);
    // The registry of the node the formula's namespace works on, or null.
    void ChooseRegistry();

    std::unique_ptr<vl_CHomoCaseData> mData;
    vl_CAttrFormulaRegistry* mRegistry = nullptr;
};

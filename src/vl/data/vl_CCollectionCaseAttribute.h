// vl_CCollectionCaseAttribute: the attributes of a collection's case store, each a view over
// the same-named attributes of the holders that store the cases.
#pragma once

#include "vl_CCaseAttribute.h"
#include "vl_CCompositeAttribute.h"
#include "vl_SCollectionCaseBinding.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCollectionOrder;
class vl_CFormula;
class vl_CNamespace;
class vl_MAttributeOwnerImp;

// One column per holder: the collection attribute's case i is case j of the holder that
// the order's entry i names, read through the holder's own attribute (the source). The
// collection attribute owns its references to the sources, not the sources: the holders
// own them. A holder has at most one source. Main thread.
class vl_MCollectionAttribute {
public:
    using SCaseBinding = vl_SCollectionCaseBinding;

    explicit vl_MCollectionAttribute(vl_CCollectionOrder* order) : mOrder(order) {}
    virtual ~vl_MCollectionAttribute() = default;

    // HasSource of the owner of the referenced attribute.
    virtual bool HasSourceFor(const vl_CAttributeReference& ref) const;
    // Appends a copy of the bound reference.
    virtual void AddSource(const vl_CAttributeReference& ref);
    // Drops the source that the holder owns; false when it has none.
    virtual bool RemoveSource(const vl_MAttributeOwnerImp* holder);

    int32_t GetSourceCount() const { return static_cast<int32_t>(mSources.size()); }
    const vl_CAttributeReference& GetSource(int32_t k) const { return mSources[static_cast<size_t>(k)].ref; }
    bool HasSource(const vl_MAttributeOwnerImp* holder) const { return FindSource(holder) != nullptr; }
    // Binds out to the holder's source; clears out and answers false when there is none.
    bool FindSourceAttribute(const vl_MAttributeOwnerImp* holder, vl_CAttributeReference& out) const;
    // The order entry of collection case i and the holder's source; false, with index -1,
    // when the entry names no holder or the holder has no source. A formula source brings
    // its value for the case up to date first (UpdateValue (i, index in the holder)).
    bool ResolveCase(int32_t i, SCaseBinding& out) const;
    const vl_CCollectionOrder* GetOrder() const { return mOrder; }
    // One source, and the order lists that holder's cases 0, 1, 2, ... in turn.
    bool IsInHolderOrder() const;

protected:
    // Every source attribute gets the name.
    void RenameSources(const qel_CString& name, bool internal);
    void CopySourcesFrom(const vl_MCollectionAttribute& other) { mSources = other.mSources; }

    struct SSource {
        vl_CAttributeReference ref;
        const vl_MAttributeOwnerImp* holder = nullptr;
    };
    const SSource* FindSource(const vl_MAttributeOwnerImp* holder) const;
    // The source column of the holder (null when it has none).
    vl_CCaseAttribute* SourceColumnOf(const vl_MAttributeOwnerImp* holder) const;
    // How many of the order's entries from i on (at most limit) name the holder of entry i
    // at consecutive positions; 1 at least.
    int32_t HolderRunLength(int32_t i, int32_t limit) const;
    std::vector<SSource> mSources;

private:
    vl_CCollectionOrder* mOrder;
};

// A case attribute of the case store. Values are read and written in the holders;
// structural changes (inserting, removing, moving cases) have no effect here, since the
// holders own the cases and the store moves them.
//
// It owns its formula (may be null). That formula and its namespace track name
// dependencies under (owner, name); every source holds a copy that tracks none and
// computes the values of its holder's cases (each source enters the formula registry of
// the node the namespace works on, the collection).
//
// Streamed after 'Attr' and 'CsAt' with a 'CCsA' layer: uint8 1 and the formula (int32 0,
// text) when the attribute has a non-empty one, else uint8 0. Neither order nor sources are
// stored: the store binds the attribute to its holders again after reading.
class vl_CCollectionCaseAttribute final : public vl_CCaseAttribute, public vl_MCollectionAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CCsA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCollectionCaseAttribute, vl_CCaseAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCollectionCaseAttribute(vl_MAttributeOwnerImp* collector, vl_CCollectionOrder* order);
    // The archiver's creator: the list's owner must collect cases (a case store); for any
    // other owner it makes nothing.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    // Null: collection attributes are not copied.
    std::unique_ptr<vl_CAttribute> Clone() const override { return nullptr; }
    ~vl_CCollectionCaseAttribute() override;
    // Also the formula's owner key.
    void SetName(const qel_CString& name) override;
    void SetInternalName(const qel_CString& name) override;

    // A formula is held and it is not empty.
    bool HasFormula() const override;
    vl_CFormula* GetFormula() const override { return mFormula.get(); }
    // Holds the formula (null allowed; its namespace learns the owner key and it is
    // prepared), then gives every source its own copy (dependency tracking off), or removes
    // theirs.
    void SetFormula(std::unique_ptr<vl_CFormula> formula) override;
    // With a formula: it takes the namespace (owner key set) and every source gets a copy
    // of it (tracking off). Without one the namespace is discarded.
    void SetNamespace(std::unique_ptr<vl_CNamespace> ns) override;
    // The new source gets a copy of the formula (tracking off), or loses its own when this
    // attribute has none; then it is appended.
    void AddSource(const vl_CAttributeReference& ref) override;
    // Brings one case, or every case in order, up to date.
    void UpdateValueAt(int32_t i) const;
    void UpdateAllValues() const;
    // Every source drops its formula's cached values and marks all its values stale.
    void InvalidateAllValues() override;

    // The source column's own iterator when IsInHolderOrder (a formula source brings its
    // values up to date first, so the iterator reads them as they are when it is made);
    // otherwise a vl_CCollectionCaseIterator, which follows the order.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const override;
    // The sum of the sources' case counts.
    int32_t GetCaseCount() const override;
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
    // Case by case as GetValue reads them (an index outside the order gives the empty
    // value), in one read and one update of each run of cases that a holder stores in turn.
    void ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const override;
    // Run by run as ReadValues; false at the first run whose column has no plain numbers
    // for it, or at an index outside the order.
    bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const override;
    // The column's view (vl_MCaseAttributeAPI::ViewPlainNumbers) where one run of the order
    // holds the range, its formula values brought up to date first; null otherwise.
    const double* ViewPlainNumbers(int32_t first, int32_t count) const override;
    // The same with the column's ViewNumbersWithoutNaN.
    const double* ViewNumbersWithoutNaN(int32_t first, int32_t count) const override;
    void SetMissing(int32_t i) override;
    void SetReal(int32_t i, double x) override;
    void SetUnit(int32_t i, uint16_t unit) override;
    void SetString(int32_t i, const qel_CString& text) override;
    void SetValue(int32_t i, const vl_CDataElement& value) override;
    void InsertCases(int32_t /*at*/, int32_t /*count*/) override {}
    void RemoveCases(int32_t /*first*/, int32_t /*count*/) override {}
    void MoveCases(int32_t /*first*/, int32_t /*middle*/, int32_t /*last*/) override {}
    void SwapCases(int32_t /*i*/, int32_t /*j*/) override {}

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    // A copy of the formula for a source: same text, a clone of the namespace, no tracking.
    std::unique_ptr<vl_CFormula> CopyForSource() const;
    // The column of the one run of the order that holds first .. first + count - 1, its
    // formula values brought up to date, and the run's index of first; column null (and 0)
    // where no one run holds the range.
    int32_t RunColumnOf(int32_t first, int32_t count, vl_CCaseAttribute*& column) const;

    std::unique_ptr<vl_CFormula> mFormula;
};

// A composite of the case store whose sub-attributes are collection attributes too. Tag 2.
//
// Streamed after 'Attr' and 'CmAt' with an empty 'CCmA' layer.
class vl_CCollectionCompositeAttr final : public vl_CCompositeAttribute, public vl_MCollectionAttribute {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CCmA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCollectionCompositeAttr, vl_CCompositeAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCollectionCompositeAttr(vl_MAttributeOwnerImp* owner, vl_CCollectionOrder* order);
    vl_CCollectionCompositeAttr(const vl_CCollectionCompositeAttr& other);
    // As vl_CCollectionCaseAttribute::Create.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    // Tag, sub-attributes, order and copies of the source references.
    std::unique_ptr<vl_CAttribute> Clone() const override;
    std::unique_ptr<vl_CCompositeAttribute> CreateEmpty(vl_MAttributeOwnerImp* owner, int16_t number) const override;
    void SetName(const qel_CString& name) override;
    void SetInternalName(const qel_CString& name) override;
    // Every sub-attribute drops its source in the holder first, then the composite its own.
    bool RemoveSource(const vl_MAttributeOwnerImp* holder) override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// The collection attribute part of a case-store attribute; null for other attributes.
vl_MCollectionAttribute* vl_AsCollectionAttribute(vl_CAttribute* attribute);
const vl_MCollectionAttribute* vl_AsCollectionAttribute(const vl_CAttribute* attribute);

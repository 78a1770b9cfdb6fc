// vl_CCaseDataSource and vl_CCaseDataHolder: the nodes at the roots of case-data chains,
// and the holders among them that own the attributes whose columns store the values.
#pragma once

#include "vl_CAttributeList.h"
#include "vl_CCaseDataNode.h"

#include <memory>

class vl_CCompositeAttribute;

// A node without upstream node: it has a name, and its case indices are the root indices.
// Owns only its name.
//
// Streamed after 'CDNd' with a 'CDSc' layer: the name as one string.
class vl_CCaseDataSource : public vl_CCaseDataNode {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDSc");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseDataSource, vl_CCaseDataNode>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The attribute list, for changes and for reading.
    virtual vl_CAttributeList* GetAttributeList() = 0;
    virtual const vl_CAttributeList* GetConstAttributeList() const = 0;

    void GetName(qel_CString& name) const override { name = mName; }
    void SetName(const qel_CString& name) override { mName = name; }

    vl_CCaseDataNode* NextUpstream(const vl_CCaseDataNode* /*previous*/) const override { return nullptr; }
    void SetUpstream(vl_CCaseDataNode* /*node*/) override {}
    bool IsConnected() const override { return true; }
    vl_CCaseDataNode* NextRootSource(const vl_CCaseDataNode* previous) const override;
    int32_t GetRootIndex(int32_t i) const override { return i; }
    // Every case is its own root case.
    bool HasRootIndices(int32_t /*first*/, int32_t /*count*/) const override { return true; }
    vl_SCaseReference GetRootCase(int32_t i) const override;

    bool HasCaseAttribute(const vl_CAttributeReference& attribute) const override { return OwnsAttribute(attribute); }
    // FindAttribute with the display name of the model's attribute.
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                           bool deep) const override;
    bool AcceptsValue(const vl_CAttributeReference& /*attribute*/, const vl_CDataElement& /*value*/) const override
    {
        return true;
    }
    bool IsFiltered() const override { return false; }

    // Each run in ascending order, inside one change batch.
    void InsertCasesAtSet(const qel_CIndexSet& set, int32_t tag) override;
    // Each run from the last to the first, inside one change batch: working from the end
    // keeps the earlier runs' indices valid.
    void RemoveCasesInSet(const qel_CIndexSet& set) override;
    // Pairs in step until either set ends, one CopyCases each, inside one change batch.
    void CopyCasesBySets(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet,
                         const qel_CIndexSet& set) override;
    // Moves it in the attribute list and, when it moved, announces 'Talc'.
    bool MoveAttribute(const vl_CAttributeReference& attribute, const vl_CAttributeReference& before,
                       vl_CAttributeReference& out) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    qel_CString mName;
};

// A source that owns the attributes whose case data store the values. A holder is always
// locked: only the collection has lock flags of its own; it has no selection and is never
// filtered. Destroying a holder announces nothing for its attributes.
//
// Streamed after 'CDSc' with a 'CDHl' layer: the attribute list as one nested object.
class vl_CCaseDataHolder : public vl_CCaseDataSource {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CDHl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCaseDataHolder, vl_CCaseDataSource>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCaseDataHolder();
    ~vl_CCaseDataHolder() override;

    // A new case attribute of the holder's kind, owned by the caller until it is listed.
    virtual std::unique_ptr<vl_CAttribute> NewCaseAttribute() = 0;
    // A new composite attribute for the holder.
    virtual std::unique_ptr<vl_CCompositeAttribute> NewCompositeAttribute() = 0;

    vl_CAttributeList* GetAttributeList() override { return &mAttributes; }
    const vl_CAttributeList* GetConstAttributeList() const override { return &mAttributes; }
    int32_t GetAttributeCount() const override { return mAttributes.GetCount(); }
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;

    bool IsLocked(uint32_t /*mask*/) const override { return true; }
    uint32_t GetLockFlags() const override { return 0; }
    void SetLockFlags(uint32_t /*flags*/) override {}

    // Every attribute of the list: a holder stores every attribute for each of its cases.
    std::unique_ptr<vl_CAttributeIterator> NewCaseAttributeIterator(int32_t i) const override;
    // The column's value i. With a unit mode other than kUnitModeAsStored, a number of an
    // attribute that has a unit U is given in U: a number without unit counts as already
    // in U; a number in another unit V is converted, except that in kUnitModeConvertible a
    // V that cannot be converted to U stays as it is. An attribute that is not a case
    // attribute gives the empty value.
    void GetValue(int32_t i, const vl_CAttributeReference& attribute, vl_CDataElement& value,
                  int32_t unitMode) const override;
    // What this class's GetValue gives for each case of the range, in one read of the
    // column; the range must lie inside the column's cases (std::out_of_range). Not the
    // node's ReadValues, which follows GetValue as a derived class defines it.
    void ReadColumnValues(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                          vl_CDataElement* values, int32_t unitMode) const;
    // ReadColumnValues with kUnitModeAsStored as doubles, when the column has them as plain
    // numbers (vl_MCaseAttributeAPI::ReadPlainNumbers); false for an attribute that is not
    // a case attribute.
    bool ReadPlainColumnNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                double* numbers) const;
    // The numbers ReadPlainColumnNumbers gives, in place, where the column keeps them so
    // (vl_MCaseAttributeAPI::ViewPlainNumbers) and none is a NaN; null otherwise.
    const double* ViewPlainColumnNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute) const;
    // A reference to an attribute that is not a case attribute stores nothing.
    void SetValue(int32_t i, const vl_CAttributeReference& attribute, const vl_CDataElement& value) override;
    double GetNumber(int32_t i, const vl_CAttributeReference& attribute) const override;
    void SetNumber(int32_t i, const vl_CAttributeReference& attribute, double x) override;
    void SetNumbers(int32_t i, const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b,
                    double y) override;

    bool AttributeHasFormula(const vl_CAttributeReference& attribute) const override;
    bool HasUnit(const vl_CAttributeReference& attribute) const override { return GetUnit(attribute) != 0; }
    // The unit of the attribute's properties; 0 for an unbound reference.
    uint16_t GetUnit(const vl_CAttributeReference& attribute) const override;
    void SetUnit(const vl_CAttributeReference& attribute, uint16_t unit) override;
    void RemoveAttribute(const vl_CAttributeReference& attribute) override;

    // Inside one change batch: a target case without the target attribute is skipped; a
    // source case without the source attribute gives the missing value.
    void CopyValues(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute, int32_t fromFirst,
                    const vl_CAttributeReference& toAttribute, int32_t toFirst, int32_t count) override;
    void CopyValuesBySets(const vl_CCaseDataNode& from, const vl_CAttributeReference& fromAttribute,
                          const qel_CIndexSet& fromSet, const vl_CAttributeReference& toAttribute,
                          const qel_CIndexSet& toSet) override;

    // No selection.
    int32_t CountSelected() const override { return 0; }
    bool IsSelected(int32_t /*i*/) const override { return false; }
    void SelectCases(int32_t /*first*/, bool /*select*/, int32_t /*count*/) override {}
    void ClearSelection() override {}
    const qel_CIndexSet* GetSelection() const override { return nullptr; }
    void SetSelection(const qel_CIndexSet& /*selection*/) override {}

    // Removes every attribute quietly; nothing is announced.
    void Clear() override;

    // Quietly removes all attributes, then rebuilds the source list's tree: composites
    // become new composites of this holder, the rest new case attributes, each copying its
    // model's settings (without the formula unless withFormulas; the sub-lists of
    // composites always with). Values are not copied.
    void CopyAttributeStructure(const vl_CAttributeList& source, bool withFormulas);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears quietly, then reads the attribute list; when that fails the holder is left
    // without attributes.
    void ReadLayer(qel_CReadStream& stream);

protected:
    vl_CCaseDataHolder(const vl_CCaseDataHolder& other);

private:
    void CopyStructureInto(vl_CAttributeList& target, const vl_CAttributeList& source, bool withFormulas);
    // The unit step of GetValue for a number read in a mode that converts.
    void ConvertReadValue(const vl_CAttributeReference& attribute, vl_CDataElement& value, int32_t unitMode) const;

    vl_CAttributeList mAttributes;
};

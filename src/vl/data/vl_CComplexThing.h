// vl_CComplexThing: a thing that owns its attributes (a collection's own values), and
// vl_CThingAttribute, one value of such a thing.
#pragma once

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CDataElement.h"
#include "vl_CThing.h"

#include <cstdint>
#include <memory>

// One value of a complex thing, or the formula that computes it. Formulas are kept as
// their stored text (the data model does not evaluate them); a thing attribute with a
// formula answers its last stored value. Setting a plain value removes the formula.
//
// Streamed after 'Attr' with a 'Thng' layer: uint8 1 and the formula (int32 format, text)
// when it has one, else uint8 0 and the value cell.
class vl_CThingAttribute final : public vl_CAttributeImp {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Thng");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CThingAttribute, vl_CAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CThingAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags);
    vl_CThingAttribute(const vl_CThingAttribute& other);
    // The archiver's creator: flags 0, owned by the list's owner.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;

    bool HasStoredFormula() const { return !mFormula.IsEmpty(); }
    const vl_SStoredFormula& GetStoredFormula() const { return mFormula; }
    // An empty formula removes the formula and keeps the value.
    void SetStoredFormula(const vl_SStoredFormula& formula);
    void GetValue(vl_CDataElement& value) const { value = mValue; }
    // Stores a copy; a formula the attribute had is removed.
    void SetValue(const vl_CDataElement& value);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_SStoredFormula mFormula;
    vl_CDataElement mValue;
};

// The attributes that belong to a collection as a whole (its Comment among them), owned by
// the thing; the collection mirrors its lock flags into it. Announces attribute changes
// ('Tain', 'Tarm', 'Tanc', 'Tafc') and value changes ('Tvch') as thing notifications.
// Main thread.
//
// Streamed after 'Thng' with a 'CmTh' layer: the attribute list (nested), bool locked
// (flags & 1), uint8 selected, uint8 lock flags.
class vl_CComplexThing : public vl_CThing {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CmTh");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CComplexThing, vl_CThing>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CComplexThing();
    ~vl_CComplexThing() override;

    vl_CAttributeList& GetAttributeList() { return mAttributes; }
    const vl_CAttributeList& GetAttributeList() const { return mAttributes; }
    uint8_t GetLockFlags() const { return mLockFlags; }

    // --- Attribute owner
    int32_t GetAttributeCount() const override { return mAttributes.GetCount(); }
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override { return mAttributes.ContainsReference(ref); }
    // SetName, then 'Tanc'. (Name dependencies move with the formula subsystem.)
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                           bool deep) const override;
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    // Sets or (with an empty formula) removes the stored formula, then in one change batch
    // 'Tafc' and 'Tvch'.
    void SetAttributeFormula(const vl_CAttributeReference& ref, const vl_SStoredFormula& formula);
    // A new thing attribute, appended by the end rule, then 'Tain' in a change batch.
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;
    void InsertAttributeLike(const vl_CAttributeReference& model, const vl_CAttributeReference& before,
                             vl_CAttributeReference& out) override;
    // Deletes it, then 'Tarm' (the reference's name only) in a change batch.
    void RemoveAttribute(const vl_CAttributeReference& ref) override;
    void GetName(qel_CString& name) const override { name.clear(); }

    // --- Thing
    bool IsLocked(uint32_t mask) const override { return (mLockFlags & mask) != 0; }
    void SetLockFlags(uint32_t flags) override { mLockFlags = static_cast<uint8_t>(flags); }
    bool IsSelected() const override { return mSelected != 0; }
    void SetSelected(bool selected) override { mSelected = selected ? 1 : 0; }
    // The stored value; empty for an attribute that is not a thing attribute.
    void GetValue(const vl_CAttributeReference& ref, vl_CDataElement& value) const override;
    // Stores it (a formula the attribute had goes, and with it its entry in the formula
    // registry once formulas are registered there), then 'Tvch' in a change batch.
    void SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) override;
    double GetNumber(const vl_CAttributeReference& ref) const override;
    void SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b, double y) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CThingAttribute* ThingAttributeOf(const vl_CAttributeReference& ref) const;

    vl_CAttributeList mAttributes;
    uint8_t mLockFlags = 0;
    uint8_t mSelected = 0;
};

// vl_CComplexThing: a thing that owns its attributes (a collection's own values), and
// vl_CThingAttribute, one value of such a thing.
#pragma once

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CDataElement.h"
#include "vl_CThing.h"

#include <cstdint>
#include <memory>

class vl_CAttrFormulaRegistry;
class vl_CFormula;
class vl_CNamespace;
class vl_CNameDependencyRegistry;

// One value of a complex thing, or the formula that computes it (owned). A formula is kept
// only when it is not empty; its namespace's owner key is (the attribute's owner, its
// name), and while it has one the attribute is recorded in the formula registry of the node
// its namespace works on. Reading the value evaluates the formula (without a current case;
// errors come out as error values). Setting a plain value removes the formula, and with it
// the registry's record.
//
// Streamed after 'Attr' with a 'Thng' layer: uint8 1 and the formula (int32 0, text) when
// it has one, else uint8 0 and the value cell.
class vl_CThingAttribute final : public vl_CAttributeImp {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Thng");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CThingAttribute, vl_CAttribute>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CThingAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags);
    // Names, flags, properties, the value and a copy of the formula (registered nowhere).
    vl_CThingAttribute(const vl_CThingAttribute& other);
    // Leaves the formula registry.
    ~vl_CThingAttribute() override;
    // The archiver's creator: flags 0, owned by the list's owner.
    static std::unique_ptr<vl_CAttribute> Create(vl_CAttributeList* list);

    qel_FourCC GetArchiveID() const override { return kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override;

    bool HasFormula() const override;
    vl_CFormula* GetFormula() const override { return mFormula.get(); }
    // Null or an empty formula removes the formula, keeping its last value as the plain
    // value; a non-empty one replaces it, is prepared and enters the registry of its
    // namespace's node.
    void SetFormula(std::unique_ptr<vl_CFormula> formula) override;
    // The namespace learns the owner key; the formula takes it over (the registry record is
    // renewed). Without a formula the namespace is discarded.
    void SetName(const qel_CString& name) override;
    void SetNamespace(std::unique_ptr<vl_CNamespace> ns) override;
    void FormulaRegistryGone(const vl_CAttrFormulaRegistry& registry) override;
    // The formula's value (computed now), or the stored value.
    void GetValue(vl_CDataElement& value) const;
    // Stores a copy; a formula the attribute had is removed.
    void SetValue(const vl_CDataElement& value);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Removes the formula and clears the value, then reads one of them; a formula read has
    // a plain namespace until its thing gives it one.
    void ReadLayer(qel_CReadStream& stream);

private:
    void LeaveRegistry();
    void EnterRegistry();

    std::unique_ptr<vl_CFormula> mFormula;
    vl_CDataElement mValue;
    vl_CAttrFormulaRegistry* mRegistry = nullptr;
};

// The attributes that belong to a collection as a whole (its Comment among them), owned by
// the thing; the collection mirrors its lock flags into it. Announces attribute changes
// ('Tain', 'Tarm', 'Tanc', 'Tafc') and value changes ('Tvch') as thing notifications, and
// answers 'NSdc' of its formulas' namespaces with 'Tvch'. Owns the namespace its formulas
// are made in (each formula gets a copy). As a name owner of the name dependency registry
// it reports changed values and names there; when a name it owns is invalidated, the
// formula of that attribute drops its cached values. Main thread.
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
    // SetName, moves the name's dependencies to the new name, then 'Tanc'.
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                           bool deep) const override;
    std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const override;
    bool AttributeHasFormula(const vl_CAttributeReference& ref) const override;
    // The formula (null or empty removes it) gets a copy of the thing's namespace, then
    // the attribute takes it; then in one change batch 'Tafc' and 'Tvch'.
    void SetAttributeFormula(const vl_CAttributeReference& ref, std::unique_ptr<vl_CFormula> formula);
    // A copy of the thing's namespace; null while it has none.
    std::unique_ptr<vl_CNamespace> MakeNamespace() const;
    // Keeps the namespace (null allowed) and gives a copy to every top-level attribute that
    // has a formula.
    void SetNamespaceForAll(std::unique_ptr<vl_CNamespace> ns);
    const vl_CNamespace* GetNamespace() const { return mNamespace.get(); }
    // The registry told of renamed and changed values: the collection's document's (null:
    // the standalone one, as for a thing of no collection).
    void SetNameDependencies(std::shared_ptr<vl_CNameDependencyRegistry> names);
    // The attribute of the key's name drops its formula's cached values.
    void InvalidateName(const vl_SDependencyKey& key) override;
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
    // Reports the changed value to the name dependency registry, stores it (a formula the
    // attribute had goes, and with it its record in the formula registry), then 'Tvch' in a
    // change batch.
    void SetValue(const vl_CAttributeReference& ref, const vl_CDataElement& value) override;
    double GetNumber(const vl_CAttributeReference& ref) const override;
    void SetNumbers(const vl_CAttributeReference& a, double x, const vl_CAttributeReference& b, double y) override;
    // 'NSdc' of a formula's namespace: 'Tvch'.
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CThingAttribute* ThingAttributeOf(const vl_CAttributeReference& ref) const;

    void ListenToFormula(const vl_CFormula* formula);

    vl_CNameDependencyRegistry& NameDependencies() const;

    vl_CAttributeList mAttributes;
    std::unique_ptr<vl_CNamespace> mNamespace;
    std::shared_ptr<vl_CNameDependencyRegistry> mNameDependencies;
    uint8_t mLockFlags = 0;
    uint8_t mSelected = 0;
};

// vl_CAttribute: the persistent base of every attribute, one named column of an attribute
// owner, and the archiver that creates attributes by class id.
#pragma once

#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"

#include <cstdint>
#include <memory>

class vl_CAttrFormulaRegistry;
class qel_CPropertyList;
class qel_CSimplePropertyList;
class vl_CAttribute;
class vl_CAttributeList;
class vl_CCaseAttribute;
class vl_CFormula;
class vl_CNamespace;
class vl_MAttributeOwnerImp;

// The archiver of attributes. A creator receives the list being read and builds an empty
// attribute of its class whose owner is that list's owner. No fallback creator exists: an
// attribute of an unknown class reads into nothing.
using vl_CAttributeArchiver = qel_LArchiverEx<vl_CAttribute, vl_CAttributeList*>;

// An attribute: the owner it belongs to (not owned), a display name, an internal name for
// the built-in attributes, a flag word and a property list that it owns (never null).
// Attributes live in exactly one attribute list, which deletes them; other objects keep
// attribute references rather than pointers. Attributes send no notifications: their
// owner announces changes. Main thread.
//
// Streamed as the layers of its class chain, base first: this class's 'Attr' layer holds
// the lookup name (string), the flag word (uint32) and the property list as a nested
// object.
class vl_CAttribute : public qel_LArchivable<vl_CAttribute> {
public:
    // Flag bits (the word is stored and copied whole, other bits included).
    static constexpr uint32_t kStandard = 0x01;       // a built-in attribute
    static constexpr uint32_t kKeepsName = 0x02;      // as kStandard; keeps its name on reading
    static constexpr uint32_t kPinnedFront = 0x04;    // stays at the front of its list
    static constexpr uint32_t kPinnedEnd = 0x08;      // stays at the end of its list
    static constexpr uint32_t kNotStandard = 0x10;    // never standard; formula not editable...
    static constexpr uint32_t kFormulaEditable = 0x20; // ...unless this bit is set too
    // What the program's own attributes carry.
    static constexpr uint32_t kBuiltInFlags = 0x03;
    // The attributes a scatter plot adds (error bars, point size): they keep their names on
    // reading yet count as ordinary attributes with editable formulas.
    static constexpr uint32_t kPlotAttributeFlags = 0x33;

    // Option bits of CopyFrom.
    static constexpr uint32_t kCopyKeepProperties = 0x01; // the other's properties are added over ours
    static constexpr uint32_t kCopyNoFormula = 0x02;      // the formula is not touched
    static constexpr uint32_t kCopyKeepFormula = 0x04;    // our formula stays when we have one
    static constexpr uint32_t kCopyRemoveFormula = 0x08;  // our formula is removed
    static constexpr uint32_t kCopyKeepNames = 0x20;      // our names stay
    static constexpr uint32_t kCopyDropStandard = 0x40;   // bits 0x01, 0x02, 0x10 are dropped
    static constexpr uint32_t kCopyUntracked = 0x80;      // a copied formula tracks no dependencies

    static constexpr qel_FourCC kClassID = qel_FourChar("Attr");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CAttribute, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Names empty, the given flags, an empty property list.
    vl_CAttribute(vl_MAttributeOwnerImp* owner, uint32_t flags);
    // No owner and empty names, then CopyFrom(other, 0).
    vl_CAttribute(const vl_CAttribute& other);
    vl_CAttribute& operator=(const vl_CAttribute&) = delete;
    ~vl_CAttribute() override;

    // A new attribute of the same class, a copy of this one, without owner.
    virtual std::unique_ptr<vl_CAttribute> Clone() const = 0;
    // The list of sub-attributes: null here; composites answer theirs.
    virtual vl_CAttributeList* GetSubAttributes() { return nullptr; }
    virtual const vl_CAttributeList* GetSubAttributes() const { return nullptr; }
    // Null here; case attributes answer themselves.
    virtual vl_CCaseAttribute* AsCaseAttribute() { return nullptr; }
    virtual const vl_CCaseAttribute* AsCaseAttribute() const { return nullptr; }
    virtual void SetName(const qel_CString& name) { mName = name; }
    virtual void SetInternalName(const qel_CString& name) { mInternalName = name; }
    // False here; attributes whose values a formula computes answer true.
    virtual bool HasFormula() const { return false; }
    // The formula that computes the attribute's values, still owned by the attribute; null
    // here.
    virtual vl_CFormula* GetFormula() const { return nullptr; }
    virtual const vl_CFormula* GetFormulaConst() const { return GetFormula(); }
    // Both take ownership (null removes the formula); attributes without formulas discard
    // what they are given.
    virtual void SetFormula(std::unique_ptr<vl_CFormula> formula);
    virtual void SetNamespace(std::unique_ptr<vl_CNamespace> ns);
    // Copies names, flags and properties of other as the options say (the kCopy bits):
    // unless kCopyKeepNames, both names; the flag word, without bits 0x01, 0x02 and 0x10
    // under kCopyDropStandard; unless kCopyKeepProperties, our properties are removed first;
    // then the other's properties are copied in, replacing those of the same key.
    virtual void CopyFrom(const vl_CAttribute& other, uint32_t options);
    // Stores the owner (composites pass it on to their sub-attributes).
    virtual void SetOwner(vl_MAttributeOwnerImp* owner) { mOwner = owner; }
    // A consistency hook: nothing here; composites forward it to their sub-attributes and
    // case attributes to their case data.
    virtual void CheckConsistency() {}
    // The formula registry named is being destroyed: an attribute recorded with it lets go
    // of it without leaving it. Nothing here; attributes that enter registries override.
    virtual void FormulaRegistryGone(const vl_CAttrFormulaRegistry& /*registry*/) {}

    vl_MAttributeOwnerImp* GetOwner() const { return mOwner; }
    // A number no other attribute of this run of the program has had (copies get their
    // own), by which a reference tells its attribute from one made later at the same
    // address. Not stored.
    uint64_t GetSerial() const { return mSerial; }
    void GetName(qel_CString& name) const { name = mName; }
    const qel_CString& GetName() const { return mName; }
    const qel_CString& GetInternalName() const { return mInternalName; }
    // The internal name when it is not empty, else the display name: the name the stream
    // stores and under which built-in attributes are found.
    const qel_CString& GetLookupName() const { return mInternalName.empty() ? mName : mInternalName; }
    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t flags) { mFlags = flags; }
    qel_CSimplePropertyList& GetProperties() { return *mProperties; }
    const qel_CSimplePropertyList& GetProperties() const { return *mProperties; }

    // Whether the text equals the display name in the user's collation, ignoring case.
    bool HasName(const qel_CString& name) const;
    bool HasSameName(const vl_CAttribute& other) const { return HasName(other.mName); }
    // True when bit 0x10 is clear or bit 0x20 is set.
    bool CanEditFormula() const { return (mFlags & kNotStandard) == 0 || (mFlags & kFormulaEditable) != 0; }
    // The standard-attribute test: 0x01 or 0x02 set and 0x10 clear.
    bool IsStandard() const { return (mFlags & (kStandard | kKeepsName)) != 0 && (mFlags & kNotStandard) == 0; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears both names, the flags and the properties, then reads the stored name into the
    // display name (the internal name stays empty, so the lookup name is what was written),
    // the flags and the property list. A layer that ends early leaves the rest as cleared.
    void ReadLayer(qel_CReadStream& stream);

private:
    static uint64_t NextSerial();

    vl_MAttributeOwnerImp* mOwner = nullptr;
    uint64_t mSerial = NextSerial();
    qel_CString mName;
    qel_CString mInternalName;
    uint32_t mFlags = 0;
    std::unique_ptr<qel_CSimplePropertyList> mProperties;
};

// The common implementation base of the concrete attributes (case attributes, composite
// attributes): the level at which copying carries a formula along. It has no class id and
// no layer of its own.
class vl_CAttributeImp : public vl_CAttribute {
public:
    using vl_CAttribute::vl_CAttribute;
};

// vl_CAttributeReference: how models point at an attribute: by place and by name.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"

class vl_CAttribute;
class vl_CAttributeList;

// A small value that remembers an attribute's list, the attribute and its display name, so
// that it survives renaming (the attribute stays bound while the cached name goes stale),
// deletion (the owner can re-bind it by name) and saving (only the name is stored). States:
// bound (list and attribute set), unbound with a name, and null (nothing, empty name).
// It owns nothing and keeps nothing alive; holders validate it through the attribute's
// owner before use after any change to the owner's attributes. Main thread.
//
// Streamed with one 'AtRf' layer: the name as a string. A bound reference first takes its
// attribute's current display name, so what is stored is always current; a reference read
// back is unbound until its owner binds it.
class vl_CAttributeReference : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("AtRf");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAttributeReference, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CAttributeReference() = default;
    // Bound; the name is copied from the attribute when it is not null.
    vl_CAttributeReference(vl_CAttributeList* list, vl_CAttribute* attribute);
    vl_CAttributeReference(const vl_CAttributeReference&) = default;
    vl_CAttributeReference& operator=(const vl_CAttributeReference&) = default;

    vl_CAttribute* GetAttribute() const { return mAttribute; }
    // The serial of the attribute it was bound to (0 when unbound): an owner's list that
    // holds an attribute at the same address with another serial holds another attribute.
    uint64_t GetSerial() const { return mSerial; }
    vl_CAttributeList* GetOwnerList() const { return mList; }
    bool IsBound() const { return mList != nullptr && mAttribute != nullptr; }
    bool IsNull() const { return mList == nullptr && mAttribute == nullptr && mName.empty(); }
    bool IsOwnedBy(const vl_CAttributeList* list) const { return mList == list; }
    // The cached name, which may be stale while the reference is bound.
    void GetName(qel_CString& name) const { name = mName; }
    const qel_CString& GetName() const { return mName; }
    // Copies the bound attribute's display name into the cached name; nothing when unbound.
    void RefreshName();
    // Binds to the attribute and copies its name; list and attribute must both be set.
    void Bind(vl_CAttributeList* list, vl_CAttribute* attribute);
    // Clears list and attribute; the name stays.
    void Unbind();
    // Empties the name and clears list and attribute.
    void Clear();
    // Both bound: the same list and attribute, by address and serial (names are not looked
    // at). Otherwise the cached names compared byte for byte.
    bool operator==(const vl_CAttributeReference& other) const;
    // The standard-attribute test: bound, and the attribute's flags have 0x10 clear and 0x01
    // or 0x02 set.
    bool IsEligibleAttribute() const;

    // The size of the name as it will be written, which the bound attribute's current name
    // decides.
    int32_t GetLayerSize() const;
    // Refreshes the cached name first (the layer writes the current name).
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    // Written and measured through const references: the cache follows the attribute.
    mutable qel_CString mName;
    vl_CAttributeList* mList = nullptr;
    vl_CAttribute* mAttribute = nullptr;
    uint64_t mSerial = 0;
};

// vl_MAttributeOwner: the interface of everything whose attributes are named, found, bound
// and changed through attribute references, and its default implementations.
#pragma once

#include "qel_CString.h"
#include "vl_MBindableOwner.h"

#include <cstdint>
#include <memory>

class qel_CPropertyList;
class qel_CSimplePropertyList;
class vl_CAttributeIterator;
class vl_CAttributeList;
class vl_CAttributeReference;

// The attribute-owner interface: case-data nodes and things. Code outside the data model
// asks the owner rather than walking its lists. References it hands out name the list that
// holds the attribute (for a sub-attribute: the composite's list), never the owner. The
// quiet flag, clear at construction, makes case-data nodes announce nothing while set.
// Main thread.
class vl_MAttributeOwner : public vl_MBindableOwner {
public:
    virtual int32_t GetAttributeCount() const = 0;
    // The reference is bound and its attribute is in this owner's lists.
    virtual bool OwnsAttribute(const vl_CAttributeReference& ref) const = 0;
    virtual void GetAttributeName(const vl_CAttributeReference& ref, qel_CString& name) const = 0;
    // Renames without checks (vl_UAttributeNames holds the checks callers make).
    virtual void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) = 0;
    // Keeps a reference whose attribute still belongs to the owner and refreshes its name;
    // otherwise re-binds it by its cached name among the top-level attributes. A reference
    // that resolves to none (its attribute gone, or never the owner's) is unbound, its name
    // kept, and the answer is false.
    virtual bool ValidateReference(vl_CAttributeReference& ref) const = 0;
    virtual bool BindByName(vl_CAttributeReference& ref, bool deep) const = 0;
    // When the owner owns the attribute, copies its display name into the reference.
    virtual bool RefreshReference(vl_CAttributeReference& ref) const = 0;
    // Binds out to the attribute of that name (the user's collation, ignoring case), at the
    // top level or, with deep, anywhere in the tree; out is left as it was when none has it.
    virtual bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const = 0;
    // FindAttribute with the display name of an attribute of any owner.
    virtual bool FindAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out,
                                   bool deep) const = 0;
    // A hook called when a name the owner resolves was invalidated.
    virtual void AttributeInvalidated(const vl_CAttributeReference& ref) = 0;
    // A new iterator over the top-level attributes, owned by the caller.
    virtual std::unique_ptr<vl_CAttributeIterator> NewAttributeIterator() const = 0;
    virtual qel_CSimplePropertyList& GetAttributeProperties(const vl_CAttributeReference& ref) const = 0;
    // Copies of the given properties join the attribute's; properties it has stay.
    virtual void AddAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties) = 0;
    // Removes every property whose key the given list holds.
    virtual void RemoveAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties) = 0;
    virtual bool AttributeHasFormula(const vl_CAttributeReference& ref) const = 0;
    // Whether an attribute of the list has a formula; sub-attributes count only with deep.
    virtual bool AnyFormula(const vl_CAttributeList& list, bool deep) const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool HasUnit(const vl_CAttributeReference& ref) const = 0;
    virtual uint16_t GetUnit(const vl_CAttributeReference& ref) const = 0;
    virtual uint16_t GetUnitId(const vl_CAttributeReference& ref) const = 0;
    virtual void SetUnit(const vl_CAttributeReference& ref, uint16_t unit) = 0;
    // A new attribute of the owner's kind with that name and flags, appended by the end
    // rule, out bound to it.
    virtual void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) = 0;
    // AddAttribute with the model's display name and flags.
    virtual void AddAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out) = 0;
    // As AddAttribute, inserted before the referenced attribute.
    virtual void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                 const qel_CString& name, uint32_t flags) = 0;
    virtual void InsertAttributeLike(const vl_CAttributeReference& model, const vl_CAttributeReference& before,
                                     vl_CAttributeReference& out) = 0;
    virtual void RemoveAttribute(const vl_CAttributeReference& ref) = 0;
    virtual void GetName(qel_CString& name) const = 0;

    bool IsQuiet() const { return mQuiet; }
    void SetQuiet(bool quiet) { mQuiet = quiet; }

private:
    bool mQuiet = false;
};

// The defaults that can be written once in terms of the other operations. The operations
// left abstract are those each owner defines over its own lists.
class vl_MAttributeOwnerImp : public vl_MAttributeOwner {
public:
    // True when the owner has no attributes (case-data nodes: no cases).
    bool IsEmpty() const override { return GetAttributeCount() == 0; }
    // The referenced attribute's display name; empty for an unbound reference.
    void GetAttributeName(const vl_CAttributeReference& ref, qel_CString& name) const override;
    // RefreshReference, else BindByName at the top level.
    bool ValidateReference(vl_CAttributeReference& ref) const override;
    // FindAttribute with the reference's cached name.
    bool BindByName(vl_CAttributeReference& ref, bool deep) const override;
    bool RefreshReference(vl_CAttributeReference& ref) const override;
    void AttributeInvalidated(const vl_CAttributeReference& /*ref*/) override {}
    // The referenced attribute's property list; the reference must be bound.
    qel_CSimplePropertyList& GetAttributeProperties(const vl_CAttributeReference& ref) const override;
    void AddAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties) override;
    void RemoveAttributeProperties(const vl_CAttributeReference& ref, const qel_CPropertyList& properties) override;
    // Walks the list recursively and stops at the first attribute for which
    // AttributeHasFormula answers true; it enters sub-attributes only with deep.
    bool AnyFormula(const vl_CAttributeList& list, bool deep) const override;
    bool IsAvailable() const override { return true; }
    uint16_t GetUnitId(const vl_CAttributeReference& ref) const override { return GetUnit(ref); }
    void AddAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out) override;
    void InsertAttributeLike(const vl_CAttributeReference& model, const vl_CAttributeReference& before,
                             vl_CAttributeReference& out) override;
};

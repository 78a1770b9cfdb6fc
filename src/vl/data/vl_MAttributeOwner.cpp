/*
 * Default operations built on the ones each owner defines over its own lists, such as
 * OwnsAttribute, FindAttribute and AddAttribute. A reference is kept while its attribute is still
 * owned, otherwise looked up by its cached name, and unbound when both fail. The property and
 * add-like operations follow the reference without a check, so callers must pass a bound one.
 */
#include "vl_MAttributeOwner.h"

#include "qel_CPropertyList.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"

void vl_MAttributeOwnerImp::GetAttributeName(const vl_CAttributeReference& ref, qel_CString& name) const
{
    if (const vl_CAttribute* attribute = ref.GetAttribute())
        name = attribute->GetName();
    else
        name.clear();
}

bool vl_MAttributeOwnerImp::ValidateReference(vl_CAttributeReference& ref) const
{
    // Ownership goes first because the cached name may be out of date. If "A" was renamed "B" and
    // a new "A" was added, a lookup by name first would move the reference to the new attribute.
    if (RefreshReference(ref) || BindByName(ref, false))
        return true;
    // What it pointed at is not this owner's (and may be gone): nothing may follow it.
    ref.Unbind();
    return false;
}

bool vl_MAttributeOwnerImp::BindByName(vl_CAttributeReference& ref, bool deep) const
{
    // The name is copied: FindAttribute overwrites the reference it binds.
    const qel_CString name = ref.GetName();
    return FindAttribute(name, ref, deep);
}

bool vl_MAttributeOwnerImp::RefreshReference(vl_CAttributeReference& ref) const
{
    // False for an unbound reference too, so RefreshName runs only with an attribute to read from.
    if (!OwnsAttribute(ref))
        return false;
    ref.RefreshName();
    return true;
}

qel_CSimplePropertyList& vl_MAttributeOwnerImp::GetAttributeProperties(const vl_CAttributeReference& ref) const
{
    return ref.GetAttribute()->GetProperties();
}

void vl_MAttributeOwnerImp::AddAttributeProperties(const vl_CAttributeReference& ref,
                                                   const qel_CPropertyList& properties)
{
    GetAttributeProperties(ref).CopyProperties(properties, true);
}

void vl_MAttributeOwnerImp::RemoveAttributeProperties(const vl_CAttributeReference& ref,
                                                      const qel_CPropertyList& properties)
{
    GetAttributeProperties(ref).RemoveProperties(properties);
}

bool vl_MAttributeOwnerImp::AnyFormula(const vl_CAttributeList& list, bool deep) const
{
    class CFormulaFinder final : public vl_CRecursiveAttrIterator::CFunctor {
    public:
        CFormulaFinder(const vl_MAttributeOwnerImp& owner, bool deep) : mOwner(owner), mDeep(deep) {}
        void Visit(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& ref,
                   const vl_CAttributeList* /*parallelList*/, const vl_CAttributeReference& /*parallelRef*/) override
        {
            // Visits can continue after a hit; without this test a later attribute without a
            // formula would reset the result to false.
            if (!mFound)
                mFound = mOwner.AttributeHasFormula(ref);
        }
        // Without deep a composite's own formula still counts, since Visit tests it, but its
        // sub-attributes are not entered.
        bool ShouldDescend(const vl_CAttributeReference& /*ref*/) override { return mDeep && !mFound; }
        bool Found() const { return mFound; }

    private:
        const vl_MAttributeOwnerImp& mOwner;
        bool mDeep;
        bool mFound = false;
    };
    CFormulaFinder finder(*this, deep);
    vl_CRecursiveAttrIterator(list, nullptr).Apply(finder);
    return finder.Found();
}

void vl_MAttributeOwnerImp::AddAttributeLike(const vl_CAttributeReference& model, vl_CAttributeReference& out)
{
    const vl_CAttribute& attribute = *model.GetAttribute();
    // Only the name and flags are taken over; the model's property list is not copied here.
    AddAttribute(out, attribute.GetName(), attribute.GetFlags());
}

void vl_MAttributeOwnerImp::InsertAttributeLike(const vl_CAttributeReference& model,
                                                const vl_CAttributeReference& before, vl_CAttributeReference& out)
{
    const vl_CAttribute& attribute = *model.GetAttribute();
    // The position comes from before, the name and flags from the model, which may belong to
    // another owner.
    InsertAttribute(before, out, attribute.GetName(), attribute.GetFlags());
}

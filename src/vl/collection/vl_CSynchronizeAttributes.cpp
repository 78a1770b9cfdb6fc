/*
 * Walks two attribute lists side by side and brings the second holder's attributes into line with
 * the first's. Visit sorts each attribute into common or missing; the copying functors remember,
 * for each destination list, the attribute handled last, and that anchor decides where the next
 * copy goes. The search for stale attributes runs the same kind of walk with the holders' roles
 * swapped, and its finds are removed through the collection once that walk is over.
 */
#include "vl_CSynchronizeAttributes.h"

#include "vl_CAttribute.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollection.h"
#include "vl_CCompositeAttribute.h"

#include <memory>

void vl_CSynchronizeAttributesABC::Visit(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                                         const vl_CAttributeList* parallelList,
                                         const vl_CAttributeReference& parallelRef)
{
    if (parallelList == nullptr)
        return;
    // The iterator hands over an unbound reference when the second list has no namesake, so a
    // VisitMissing override must not look into parallelRef.
    if (parallelRef.IsBound())
        VisitCommon(list, ref, *parallelList, parallelRef);
    else
        VisitMissing(list, ref, *parallelList, parallelRef);
}

vl_CCopyUniqueAttributes::vl_CCopyUniqueAttributes(const vl_CCaseDataHolder& source,
                                                   vl_CCaseDataHolder& destination, uint32_t flags)
    : vl_CSynchronizeAttributesABC(flags), mSource(source), mDestination(destination)
{
}

void vl_CCopyUniqueAttributes::RecordVisited(const vl_CAttributeList& list, const vl_CAttributeReference& ref)
{
    // Overwrites the list's earlier anchor. The key is the list's address, so a composite's parts
    // and its enclosing list keep separate anchors.
    mLastVisited[&list] = ref;
}

void vl_CCopyUniqueAttributes::VisitMissing(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                                            const vl_CAttributeList& parallelList,
                                            const vl_CAttributeReference& /*parallelRef*/)
{
    vl_CAttributeReference copied;
    if (ShouldCopy(ref))
        CopyAttribute(list, ref, parallelList, copied);
    // Still unbound when ShouldCopy refused the attribute or CopyAttribute inserted nothing. The
    // old anchor then stays, and the parts are not copied either.
    if (!copied.IsBound())
        return;
    RecordVisited(parallelList, copied);
    // The walk enters the source's sub-attributes without a counterpart list, since the
    // composite did not exist when the walk bound its namesake; its parts are copied here.
    const vl_CAttributeList* sourceParts = ref.GetAttribute()->GetSubAttributes();
    const vl_CAttributeList* copiedParts = copied.GetAttribute()->GetSubAttributes();
    // ShouldDescend is asked here as well because this inner walk is started by hand, and a
    // functor that refuses to descend must be obeyed in it too.
    if (sourceParts != nullptr && copiedParts != nullptr && ShouldDescend(ref)) {
        vl_CRecursiveAttrIterator parts(*sourceParts, copiedParts);
        // Passing this same functor keeps one set of anchors and flags for the outer and the inner
        // walk.
        parts.Apply(*this);
    }
}

void vl_CCopyUniqueAttributes::VisitCommon(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& /*ref*/,
                                           const vl_CAttributeList& parallelList,
                                           const vl_CAttributeReference& parallelRef)
{
    // Changes nothing in the destination but moves the anchor. With source A, B, C and destination
    // A, C: A is recorded, B is missing and goes after A, then C is recorded, giving A, B, C.
    RecordVisited(parallelList, parallelRef);
}

void vl_CCopyUniqueAttributes::CopyAttribute(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& ref,
                                             const vl_CAttributeList& parallelList, vl_CAttributeReference& out)
{
    const vl_CAttribute& model = *ref.GetAttribute();
    std::unique_ptr<vl_CAttribute> attribute;
    // The kind is fixed at creation: the parts can be copied later only if the new attribute has a
    // sub-attribute list of its own.
    if (model.GetSubAttributes() != nullptr)
        attribute = mDestination.NewCompositeAttribute();
    else
        attribute = mDestination.NewCaseAttribute();
    attribute->CopyFrom(model, GetFlags());
    // The walk hands the destination's lists as const views; they belong to the destination
    // holder, which this functor may change.
    auto& target = const_cast<vl_CAttributeList&>(parallelList);
    const auto last = mLastVisited.find(&parallelList);
    // VisitMissing records each copy, so a run of missing attributes keeps its order: with A as
    // anchor, B goes after A and then C after B.
    if (last != mLastVisited.end() && last->second.IsBound())
        target.AdoptAfter(attribute, out, last->second);
    else
        target.AdoptAppend(attribute, out);
}

void vl_CSynchronizeAttributes::VisitCommon(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& ref,
                                            const vl_CAttributeList& parallelList,
                                            const vl_CAttributeReference& parallelRef)
{
    parallelRef.GetAttribute()->CopyFrom(*ref.GetAttribute(), GetFlags());
    // This override replaces the inherited one, so it has to move the anchor itself; without that,
    // later copies would land too early in the list.
    RecordVisited(parallelList, parallelRef);
}

void vl_CIdentifyStaleAttributes::VisitMissing(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& ref,
                                               const vl_CAttributeList& /*parallelList*/,
                                               const vl_CAttributeReference& /*parallelRef*/)
{
    // Only gathers. Removing here would change the list that the walk is still going through.
    if (!ref.IsEligibleAttribute())
        mStale.push_back(ref);
}

namespace vl_USynchronizeAttributes {

void SynchronizeAttributes(const vl_CCaseDataHolder& source, vl_CCaseDataHolder& destination, uint32_t flags)
{
    vl_CSynchronizeAttributes functor(source, destination, flags);
    // The destination's list is taken through the non-const getter, which is what makes the
    // const_cast in CopyAttribute legitimate.
    vl_CRecursiveAttrIterator walk(*source.GetConstAttributeList(), destination.GetAttributeList());
    walk.Apply(functor);
}

void RemoveStaleAttributes(const vl_CCaseDataHolder& source, vl_CCaseDataHolder& destination,
                           vl_CCollection& collection, uint32_t staleFlags)
{
    vl_CIdentifyStaleAttributes functor(destination, staleFlags);
    // The destination comes first here and the source second, so "missing" means an attribute that
    // the source lacks.
    vl_CRecursiveAttrIterator walk(*destination.GetConstAttributeList(), source.GetConstAttributeList());
    walk.Apply(functor);
    for (const vl_CAttributeReference& stale : functor.GetStale()) {
        // Tested after the walk, so GetStale may still name attributes that stay. With staleFlags
        // 0x04 a stale attribute with a formula is skipped; with 0 it is removed.
        if ((staleFlags & kKeepFormulaAttributes) != 0 && stale.GetAttribute()->HasFormula())
            continue;
        collection.RemoveAttribute(stale);
    }
}

void SynchronizeCollectionAttributes(const vl_CCaseDataHolder& source, vl_CCaseDataHolder& destination,
                                     uint32_t flags, vl_CCollection* collection, uint32_t staleFlags)
{
    SynchronizeAttributes(source, destination, flags);
    if (collection != nullptr)
        RemoveStaleAttributes(source, destination, *collection, staleFlags);
}

} // namespace vl_USynchronizeAttributes

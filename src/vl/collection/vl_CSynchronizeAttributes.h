// vl_CSynchronizeAttributes: keeping the attributes of one case holder in step with those of
// another (copying the missing ones in the source's order, updating the common ones, finding
// the stale ones), and the three operations that run these walks.
#pragma once

#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <map>
#include <vector>

class vl_CCaseDataHolder;
class vl_CCollection;

// The base of the walks over a first and a second attribute list (vl_CRecursiveAttrIterator
// matches each attribute of the first list with the second list's attribute of the same
// name). Visit sends an attribute with a namesake to VisitCommon and one without to
// VisitMissing; nothing happens without a second list. The flags are the option bits that
// the copying walks hand to vl_CAttribute::CopyFrom.
class vl_CSynchronizeAttributesABC : public vl_CRecursiveAttrIterator::CFunctor {
public:
    explicit vl_CSynchronizeAttributesABC(uint32_t flags) : mFlags(flags) {}

    void Visit(const vl_CAttributeList& list, const vl_CAttributeReference& ref, const vl_CAttributeList* parallelList,
               const vl_CAttributeReference& parallelRef) override;
    uint32_t GetFlags() const { return mFlags; }

protected:
    virtual void VisitMissing(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& /*ref*/,
                              const vl_CAttributeList& /*parallelList*/, const vl_CAttributeReference& /*parallelRef*/)
    {
    }
    virtual void VisitCommon(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& /*ref*/,
                             const vl_CAttributeList& /*parallelList*/, const vl_CAttributeReference& /*parallelRef*/)
    {
    }

private:
    uint32_t mFlags;
};

// Copies every source attribute that the destination lacks into the destination holder.
// Each copy goes right after the destination attribute visited last in the same list, so
// that a source attribute added between two others lands between their namesakes; the
// first copy into a list without a visited attribute is appended (behind the ordinary
// attributes when it is pinned to the end). Attributes the destination has are left as they
// are. Neither holder is owned; the destination must be the holder whose lists the walk's
// second lists are.
class vl_CCopyUniqueAttributes : public vl_CSynchronizeAttributesABC {
public:
    vl_CCopyUniqueAttributes(const vl_CCaseDataHolder& source, vl_CCaseDataHolder& destination, uint32_t flags);

protected:
    void VisitMissing(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                      const vl_CAttributeList& parallelList, const vl_CAttributeReference& parallelRef) override;
    void VisitCommon(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                     const vl_CAttributeList& parallelList, const vl_CAttributeReference& parallelRef) override;
    // Whether a missing attribute is copied; true here.
    virtual bool ShouldCopy(const vl_CAttributeReference& /*ref*/) { return true; }
    // Makes the destination's attribute (a composite one for a source with sub-attributes),
    // copies the source into it with the flags and inserts it; out is bound to it.
    virtual void CopyAttribute(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                               const vl_CAttributeList& parallelList, vl_CAttributeReference& out);
    // The destination attribute after which the next copy into the list goes.
    void RecordVisited(const vl_CAttributeList& list, const vl_CAttributeReference& ref);

    const vl_CCaseDataHolder& GetSource() const { return mSource; }
    vl_CCaseDataHolder& GetDestination() const { return mDestination; }

private:
    const vl_CCaseDataHolder& mSource;
    vl_CCaseDataHolder& mDestination;
    std::map<const vl_CAttributeList*, vl_CAttributeReference> mLastVisited;
};

// As vl_CCopyUniqueAttributes, and an attribute both holders have takes the source's
// definition (CopyFrom with the flags); it keeps its place.
class vl_CSynchronizeAttributes : public vl_CCopyUniqueAttributes {
public:
    using vl_CCopyUniqueAttributes::vl_CCopyUniqueAttributes;

protected:
    void VisitCommon(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                     const vl_CAttributeList& parallelList, const vl_CAttributeReference& parallelRef) override;
};

// Gathers the top-level attributes of the examined holder (the walk's first list) that the
// source (the second list) has no namesake for. The program's own attributes
// (IsEligibleAttribute) are never stale.
class vl_CIdentifyStaleAttributes : public vl_CSynchronizeAttributesABC {
public:
    vl_CIdentifyStaleAttributes(const vl_CCaseDataHolder& examined, uint32_t flags)
        : vl_CSynchronizeAttributesABC(flags), mExamined(examined)
    {
    }

    bool ShouldDescend(const vl_CAttributeReference& /*ref*/) override { return false; }
    const std::vector<vl_CAttributeReference>& GetStale() const { return mStale; }

protected:
    void VisitMissing(const vl_CAttributeList& list, const vl_CAttributeReference& ref,
                      const vl_CAttributeList& parallelList, const vl_CAttributeReference& parallelRef) override;

private:
    const vl_CCaseDataHolder& mExamined;
    std::vector<vl_CAttributeReference> mStale;
};

namespace vl_USynchronizeAttributes {

// Stale flag: a stale attribute that has a formula stays.
inline constexpr uint32_t kKeepFormulaAttributes = 0x04;

// Every attribute of the source exists in the destination afterwards, in the source's order
// and with its definition (vl_CSynchronizeAttributes with the flags). Announces nothing.
void SynchronizeAttributes(const vl_CCaseDataHolder& source, vl_CCaseDataHolder& destination, uint32_t flags);
// Removes, through the collection (which announces 'Tarm' for each), every top-level
// attribute of the destination that the source has no namesake for, except the program's
// own attributes and, with kKeepFormulaAttributes, those with a formula. The destination is
// the collection's case store.
void RemoveStaleAttributes(const vl_CCaseDataHolder& source, vl_CCaseDataHolder& destination,
                           vl_CCollection& collection, uint32_t staleFlags);
// SynchronizeAttributes, then, when a collection is given, RemoveStaleAttributes.
void SynchronizeCollectionAttributes(const vl_CCaseDataHolder& source, vl_CCaseDataHolder& destination,
                                     uint32_t flags, vl_CCollection* collection, uint32_t staleFlags);

} // namespace vl_USynchronizeAttributes

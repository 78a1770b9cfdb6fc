// vl_CCopyAttributes: copying attribute definitions and values from one case-data node
// into another, and the variants that give the copies unique names or copy into a new
// holder of their own.
#pragma once

#include "vl_CAttributeReference.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class vl_CCaseDataNode;
class vl_CCaseDataSource;
class vl_CHomoCaseArray;

// One copy: Run walks the source's attributes in order, makes a definition in the
// destination for each one ShouldCopy accepts (before the position attribute when it names
// one of the destination, else at the end), records the (source, copy) pair, then copies
// the values (CopyValues): the destination grows to the source's number of cases and each
// copy takes the source attribute's values for all of them, read in the source's order.
//
// The copy flags go to vl_CAttribute::CopyFrom after each definition is made;
// kNoDefinitionCopy leaves the new attribute as it was made. Neither node is owned; both
// must outlive the copy. Main thread only.
class vl_CCopyAttributes {
public:
    using Pair = std::pair<vl_CAttributeReference, vl_CAttributeReference>;
    static constexpr uint32_t kNoDefinitionCopy = 16;

    vl_CCopyAttributes(const vl_CCaseDataNode& source, vl_CCaseDataSource& destination);
    vl_CCopyAttributes(const vl_CCaseDataNode& source, vl_CCaseDataSource& destination,
                       const vl_CAttributeReference& position);
    virtual ~vl_CCopyAttributes();
    vl_CCopyAttributes(const vl_CCopyAttributes&) = delete;
    vl_CCopyAttributes& operator=(const vl_CCopyAttributes&) = delete;

    void SetCopyFlags(uint32_t flags) { mCopyFlags = flags; }
    uint32_t GetCopyFlags() const { return mCopyFlags; }
    void Run();
    // Hands the pairs over, leaving none.
    std::vector<Pair> TakePairs() { return std::move(mPairs); }
    const std::vector<Pair>& GetPairs() const { return mPairs; }

protected:
    virtual bool ShouldCopy(const vl_CAttributeReference& /*ref*/) { return true; }
    // A new attribute like the source's (the destination's add-like operation), then
    // CopyFrom with the copy flags.
    virtual void CopyDefinition(const vl_CAttributeReference& ref, vl_CAttributeReference& out);
    virtual void CopyValues();

    const vl_CCaseDataNode& GetSource() const { return mSource; }
    vl_CCaseDataSource& GetDestination() const { return mDestination; }
    // Whether the position names an attribute of the destination.
    bool HasPosition() const;
    const vl_CAttributeReference& GetPosition() const { return mPosition; }
    // CopyFrom with the copy flags, unless they are kNoDefinitionCopy.
    void CopyFlaggedDefinition(const vl_CAttributeReference& ref, const vl_CAttributeReference& out) const;

private:
    const vl_CCaseDataNode& mSource;
    vl_CCaseDataSource& mDestination;
    vl_CAttributeReference mPosition;
    std::vector<Pair> mPairs;
    uint32_t mCopyFlags = 0;
};

// Copies under names the destination does not have yet: a taken name gets the next free
// suffix (Height_2, Height_3; a name ending in digits counts on: Trial09, Trial10), compared
// in the user's collation ignoring case.
class vl_CCopyAttributesToUniqueNames : public vl_CCopyAttributes {
public:
    using vl_CCopyAttributes::vl_CCopyAttributes;

protected:
    void CopyDefinition(const vl_CAttributeReference& ref, vl_CAttributeReference& out) override;
};

namespace vl_UCopyAttributes {
// The array a vl_CCopyAttributesToArray copies into, made before the copy that refers to it.
struct SArrayDestination {
    explicit SArrayDestination(const vl_CCaseDataNode& source);
    ~SArrayDestination();
    std::unique_ptr<vl_CHomoCaseArray> array;
};
} // namespace vl_UCopyAttributes

// Copies into a new homogeneous case array of its own with as many cases as the source, so
// that the copies can travel (the clipboard). TakeArray hands the array over.
class vl_CCopyAttributesToArray : private vl_UCopyAttributes::SArrayDestination, public vl_CCopyAttributes {
public:
    explicit vl_CCopyAttributesToArray(const vl_CCaseDataNode& source);
    ~vl_CCopyAttributesToArray() override;

    std::unique_ptr<vl_CHomoCaseArray> TakeArray();
};

/*
 * Ties each built-in kind to a fixed internal name and a translatable display name. The kind
 * number is both the index into the internal names and the item number in the string list.
 * Searches go by internal name; the repair pass walks an attribute tree, turns each standard
 * attribute's lookup name into a kind and, on a match, writes both names.
 */
#include "vl_UBuiltInAttributes.h"

#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"

#include <array>
#include <stdexcept>

namespace vl_UBuiltInAttributes {

namespace {

// Entry i belongs to kind i, so the order must follow EKind: entry 4 is "_Caption" for kCaption,
// entry 10 is "caption" for kCaptionText.
const std::array<qel_CString, kKindCount>& InternalNames()
{
    static const std::array<qel_CString, kKindCount> names = {
        qel_CString("Comment"), qel_CString("Display"), qel_CString("Origin"), qel_CString("Picture"),
        qel_CString("_Caption"), qel_CString("x"), qel_CString("y"), qel_CString("image"),
        qel_CString("width"), qel_CString("height"), qel_CString("caption"),
    };
    return names;
}

} // namespace

const qel_CString& GetBuiltInInternalName(int32_t kind)
{
    // Static because the function returns a reference, which must outlive the call.
    static const qel_CString none;
    if (kind < 0 || kind >= kKindCount)
        return none;
    return InternalNames()[static_cast<size_t>(kind)];
}

int32_t GetBuiltInDisplayName(int32_t kind)
{
    return kind;
}

int32_t BuiltInIndexOf(const qel_CString& name)
{
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (InternalNames()[static_cast<size_t>(kind)] == name)
            return kind;
    }
    return -1;
}

void SetBuiltInNames(int32_t kind, vl_CAttribute& attribute)
{
    // Checked before anything is loaded or set, so a throw leaves the attribute's names as they
    // were.
    if (kind < 0 || kind >= kKindCount)
        throw std::out_of_range("vl_UBuiltInAttributes: no built-in attribute kind " + std::to_string(kind));
    qel_CString display;
    LoadIndexedString(display, kDisplayNamesList, GetBuiltInDisplayName(kind));
    attribute.SetName(display);
    attribute.SetInternalName(GetBuiltInInternalName(kind));
}

bool FindBuiltInAttribute(const vl_CAttributeList& list, int32_t kind, vl_CAttributeReference& out)
{
    vl_CAttributeIterator iterator(&list);
    return vl_UAttributeSearch::FindAttributeRecursive(iterator, GetBuiltInInternalName(kind), out, true);
}

namespace {

class CAssignBuiltInNames : public vl_CRecursiveAttrIterator::CFunctor {
public:
    void Visit(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& ref,
               const vl_CAttributeList* /*parallelList*/, const vl_CAttributeReference& /*parallelRef*/) override
    {
        if (!ref.IsEligibleAttribute())
            return;
        // A lookup name "caption" gives kind 10, so the attribute gets item 10 of the string list
        // as its name.
        const int32_t kind = BuiltInIndexOf(ref.GetAttribute()->GetLookupName());
        if (kind >= 0)
            SetBuiltInNames(kind, *ref.GetAttribute());
    }
    // The same test as in Visit, so attributes below one that fails it are left out as well.
    bool ShouldDescend(const vl_CAttributeReference& ref) override { return ref.IsEligibleAttribute(); }
};

} // namespace

void AssignBuiltInNames(const vl_CAttributeList& list)
{
    CAssignBuiltInNames assign;
    vl_CRecursiveAttrIterator(list, nullptr).Apply(assign);
}

} // namespace vl_UBuiltInAttributes

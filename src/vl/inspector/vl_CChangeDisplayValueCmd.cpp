/*
 * Resolves a case index and a display attribute to the storage that holds the case, then changes
 * the part there. The public constructor runs Resolve, which yields the root collection, the
 * case's index in it, the holder and a name path, and builds the base command on the part bound in
 * that holder. Afterwards BindInOwner and GetValueCase answer from the stored collection, index
 * and path. DoIt and UndoIt let the base command run first and then announce the change from the
 * collection.
 */
#include "vl_CChangeDisplayValueCmd.h"

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNotification.h"
#include "vl_UBuiltInAttributes.h"

#include <stdexcept>
#include <string>

namespace {

// The holder's top-level "Display" composite, bound into out.
bool FindDisplay(const vl_CCaseDataNode& holder, vl_CAttributeReference& out)
{
    const qel_CString& name = vl_UBuiltInAttributes::GetBuiltInInternalName(vl_UBuiltInAttributes::kDisplay);
    std::unique_ptr<vl_CAttributeIterator> walk = holder.NewAttributeIterator();
    if (walk == nullptr)
        return false;
    vl_CAttributeReference current;
    for (walk->First(current); !walk->IsDone(); walk->Next(current)) {
        // An attribute of the right name without sub-attributes is passed over, so callers can
        // dereference GetSubAttributes() of the result unchecked.
        if (current.GetAttribute() != nullptr && current.GetAttribute()->GetLookupName() == name &&
            current.GetAttribute()->GetSubAttributes() != nullptr) {
            out = current;
            return true;
        }
    }
    return false;
}

// Depth-first search by pointer, not by name. A name is pushed before its subtree is searched and
// popped when that fails, so on failure path is as it came in. With Origin holding x and y, and y
// the target: push Origin, push x, pop x, push y, which leaves {Origin, y}.
bool FindPathIn(const vl_CAttributeList& list, const vl_CAttribute* target, std::vector<qel_CString>& path)
{
    for (auto it = list.Begin(); it != list.End(); ++it) {
        const vl_CAttribute* attribute = *it;
        path.push_back(attribute->GetLookupName());
        if (attribute == target)
            return true;
        if (const vl_CAttributeList* sub = attribute->GetSubAttributes(); sub != nullptr && FindPathIn(*sub, target, path))
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

vl_CChangeDisplayValueCmd::STarget vl_CChangeDisplayValueCmd::Resolve(vl_CCaseDataNode& node,
                                                                     const vl_CAttributeReference& attribute,
                                                                     int32_t caseIndex)
{
    STarget where;
    if (!node.IsValidCaseIndex(caseIndex))
        throw std::invalid_argument("vl_CChangeDisplayValueCmd: there is no case " + std::to_string(caseIndex) +
                                    " among the " + std::to_string(node.GetCaseCount()) + " cases");
    // Without a root case the node itself is the collection and the index stays as given.
    const vl_SCaseReference root = node.GetRootCase(caseIndex);
    where.collection = root.node != nullptr ? root.node : &node;
    where.index = root.node != nullptr ? root.index : caseIndex;
    where.holder = where.collection->GetStorageCase(where.index);
    if (where.holder.node == nullptr)
        where.holder = {where.collection, where.index};
    // The reference may name the part in this case's holder, in another holder's composite
    // (the collection's appearances bind the parts of the first case's holder), or in the
    // collection's own: every composite has the same parts, so the path is what they share.
    where.path = FindDisplayPath(*where.holder.node, attribute);
    for (const int32_t other : {0, where.index}) {
        if (!where.path.empty() || !where.collection->IsValidCaseIndex(other))
            break;
        if (const vl_CCaseDataNode* holder = where.collection->GetStorageCase(other).node)
            where.path = FindDisplayPath(*holder, attribute);
    }
    if (where.path.empty())
        where.path = FindDisplayPath(*where.collection, attribute);
    // The path may come from another holder, so it must also bind in this case's own: {Origin, x}
    // found in the first case's holder is accepted only if this composite has an x below an Origin
    // too.
    if (where.path.empty() || !BindDisplayPath(*where.holder.node, where.path, where.part))
        throw std::invalid_argument("vl_CChangeDisplayValueCmd: \"" + std::string(attribute.GetName()) +
                                    "\" is not a display attribute of the case's collection");
    return where;
}

vl_CChangeDisplayValueCmd::vl_CChangeDisplayValueCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                     const vl_CAttributeReference& attribute, int32_t caseIndex,
                                                     std::string_view text)
    : vl_CChangeDisplayValueCmd(target, Resolve(node, attribute, caseIndex), text)
{
}

// The base is initialised before the members and only the path is moved, so the holder and part
// passed to it are still intact.
vl_CChangeDisplayValueCmd::vl_CChangeDisplayValueCmd(qel_MCommandOwner* target, STarget&& where,
                                                     std::string_view text)
    : vl_CChangeValueCommand(target, *where.holder.node, where.part, where.holder.index, text),
      mCollection(where.collection), mIndex(where.index), mPath(std::move(where.path))
{
}

vl_CChangeDisplayValueCmd::~vl_CChangeDisplayValueCmd() = default;

// Matching is by attribute pointer, so a part of another holder's composite gives an empty path
// here even if its names are the same; that is why Resolve asks several holders.
std::vector<qel_CString> vl_CChangeDisplayValueCmd::FindDisplayPath(const vl_CCaseDataNode& holder,
                                                                  const vl_CAttributeReference& attribute)
{
    std::vector<qel_CString> path;
    vl_CAttributeReference display;
    if (attribute.GetAttribute() == nullptr || !FindDisplay(holder, display))
        return path;
    if (!FindPathIn(*display.GetAttribute()->GetSubAttributes(), attribute.GetAttribute(), path))
        path.clear();
    return path;
}

// Goes down one list per name and writes out only when the whole path is found. For {Origin, x},
// depth 0 finds Origin among the composite's parts, then depth 1 switches to Origin's own list and
// finds x. If a list repeats a name, the first match is taken.
bool vl_CChangeDisplayValueCmd::BindDisplayPath(const vl_CCaseDataNode& holder, const std::vector<qel_CString>& path,
                                                vl_CAttributeReference& out)
{
    vl_CAttributeReference display;
    if (path.empty() || !FindDisplay(holder, display))
        return false;
    vl_CAttributeList* list = display.GetAttribute()->GetSubAttributes();
    vl_CAttribute* found = nullptr;
    for (size_t depth = 0; depth < path.size(); ++depth) {
        if (depth > 0)
            list = found->GetSubAttributes();
        if (list == nullptr)
            return false;
        found = nullptr;
        for (auto it = list->Begin(); it != list->End(); ++it) {
            if ((*it)->GetLookupName() == path[depth]) {
                found = *it;
                break;
            }
        }
        if (found == nullptr)
            return false;
    }
    out.Bind(list, found);
    return true;
}

bool vl_CChangeDisplayValueCmd::BindInOwner(const vl_CCaseDataNode& owner, vl_CAttributeReference& attribute) const
{
    return BindDisplayPath(owner, mPath, attribute);
}

// Falls back to the collection itself as Resolve does, so both name the same row; an index that no
// longer names a case gives an empty reference.
vl_SCaseReference vl_CChangeDisplayValueCmd::GetValueCase() const
{
    if (!mCollection->IsValidCaseIndex(mIndex))
        return {};
    const vl_SCaseReference holder = mCollection->GetStorageCase(mIndex);
    return holder.node != nullptr ? holder : vl_SCaseReference{mCollection, mIndex};
}

// mIndex counts in the collection, not in the holder, so it must be used with mCollection only.
void vl_CChangeDisplayValueCmd::AnnounceChange() const
{
    if (mCollection->IsValidCaseIndex(mIndex))
        mCollection->BroadcastCaseDataChange(kNotifyCaseValuesChanged, mIndex, 1);
}

void vl_CChangeDisplayValueCmd::DoIt()
{
    vl_CChangeValueCommand::DoIt();
    AnnounceChange();
}

void vl_CChangeDisplayValueCmd::UndoIt()
{
    vl_CChangeValueCommand::UndoIt();
    AnnounceChange();
}

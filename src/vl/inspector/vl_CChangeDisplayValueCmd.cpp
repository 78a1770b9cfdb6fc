#include "vl_CChangeDisplayValueCmd.h"

#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_UBuiltInAttributes.h"

#include <stdexcept>

namespace {

// The node that stores the chain's cases (and so their display values).
const vl_CCaseDataNode& HolderOf(const vl_CCaseDataNode& node, int32_t caseIndex)
{
    if (node.IsValidCaseIndex(caseIndex)) {
        if (const vl_CCaseDataNode* root = node.GetRootCase(caseIndex).node)
            return *root;
    }
    const vl_CCaseDataNode* root = node.NextRootSource(nullptr);
    return root != nullptr ? *root : node;
}

// The holder's top-level "Display" composite, bound into out.
bool FindDisplay(const vl_CCaseDataNode& holder, vl_CAttributeReference& out)
{
    const qel_CString& name = vl_UBuiltInAttributes::GetBuiltInInternalName(vl_UBuiltInAttributes::kDisplay);
    std::unique_ptr<vl_CAttributeIterator> walk = holder.NewAttributeIterator();
    if (walk == nullptr)
        return false;
    vl_CAttributeReference current;
    for (walk->First(current); !walk->IsDone(); walk->Next(current)) {
        if (current.GetAttribute() != nullptr && current.GetAttribute()->GetLookupName() == name &&
            current.GetAttribute()->GetSubAttributes() != nullptr) {
            out = current;
            return true;
        }
    }
    return false;
}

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

// The attribute's path below the "Display" composite of the holder, or of the storage array
// of the case or of the first case: the appearances of a collection bind their parts in the
// array that stores the first case, and every array's composite has the same parts as the
// holder's.
std::vector<qel_CString> PathOf(const vl_CCaseDataNode& node, int32_t caseIndex, const vl_CAttributeReference& attribute)
{
    const vl_CCaseDataNode& holder = HolderOf(node, caseIndex);
    std::vector<qel_CString> path = vl_CChangeDisplayValueCmd::FindDisplayPath(holder, attribute);
    for (const int32_t i : {holder.IsValidCaseIndex(caseIndex) ? caseIndex : 0, 0}) {
        if (!path.empty() || !holder.IsValidCaseIndex(i))
            break;
        if (const vl_CCaseDataNode* array = holder.GetStorageCase(i).node; array != nullptr && array != &holder)
            path = vl_CChangeDisplayValueCmd::FindDisplayPath(*array, attribute);
    }
    return path;
}

} // namespace

vl_CChangeDisplayValueCmd::vl_CChangeDisplayValueCmd(qel_MCommandOwner* target, vl_CCaseDataNode& node,
                                                     const vl_CAttributeReference& attribute, int32_t caseIndex,
                                                     std::string_view text)
    : vl_CChangeValueCommand(target, node, attribute, caseIndex, text),
      mPath(PathOf(node, caseIndex, attribute))
{
    if (mPath.empty())
        throw std::invalid_argument("vl_CChangeDisplayValueCmd: \"" + attribute.GetName() +
                                    "\" is not a display attribute of the case's collection");
}

vl_CChangeDisplayValueCmd::~vl_CChangeDisplayValueCmd() = default;

std::vector<qel_CString> vl_CChangeDisplayValueCmd::FindDisplayPath(const vl_CCaseDataNode& holder,
                                                                  const vl_CAttributeReference& attribute)
{
    std::vector<qel_CString> path;
    vl_CAttributeReference display;
    if (attribute.GetAttribute() == nullptr || !FindDisplay(holder, display))
        return path;
    const vl_CAttributeList& parts = *display.GetAttribute()->GetSubAttributes();
    if (!FindPathIn(parts, attribute.GetAttribute(), path))
        path.clear();
    return path;
}

bool vl_CChangeDisplayValueCmd::BindDisplayPath(const vl_CCaseDataNode& holder, const std::vector<qel_CString>& path,
                                                vl_CAttributeReference& out)
{
    vl_CAttributeReference display;
    if (path.empty() || !FindDisplay(holder, display))
        return false;
    vl_CAttributeList* list = display.GetAttribute()->GetSubAttributes();
    vl_CAttribute* found = nullptr;
    for (size_t depth = 0; depth < path.size(); ++depth) {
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
        if (depth + 1 < path.size())
            list = found->GetSubAttributes();
    }
    out.Bind(list, found);
    return true;
}

bool vl_CChangeDisplayValueCmd::BindInOwner(const vl_CCaseDataNode& owner, vl_CAttributeReference& attribute) const
{
    return BindDisplayPath(owner, mPath, attribute);
}

/*
 * Keeps one selected role with the references chosen in it, next to three borrowed context
 * pointers that are only stored and handed back. Role changes go through SetSelectedRole, which
 * empties the references, so the list never mixes roles. The notifying operations wrap silent ones
 * and send their code only when the silent one reports a change.
 */
#include "vl_CStatSharedModel.h"

#include "vl_CAttributeReference.h"

#include <algorithm>
#include <vector>

struct vl_CStatSharedModel::SImpl {
    vl_MGlobalValueScope* scope = nullptr;
    vl_CLocalAttributesNode* node = nullptr;
    vl_CHomoCaseArray* cases = nullptr;
    int32_t role = -1;
    std::vector<vl_CAttributeReference> references;

    std::vector<vl_CAttributeReference>::iterator FindNamed(const vl_CAttributeReference& reference)
    {
        return std::find_if(references.begin(), references.end(), [&reference](const vl_CAttributeReference& r) {
            return r.GetName() == reference.GetName();
        });
    }
};

vl_CStatSharedModel::vl_CStatSharedModel() : mImpl(std::make_unique<SImpl>()) {}

vl_CStatSharedModel::~vl_CStatSharedModel() = default;

void vl_CStatSharedModel::SetContext(vl_MGlobalValueScope* scope, vl_CLocalAttributesNode* node,
                                     vl_CHomoCaseArray* cases)
{
    mImpl->scope = scope;
    mImpl->node = node;
    mImpl->cases = cases;
}

vl_MGlobalValueScope* vl_CStatSharedModel::GetGlobalValueScope() const
{
    return mImpl->scope;
}

vl_CLocalAttributesNode* vl_CStatSharedModel::GetLocalAttributesNode() const
{
    return mImpl->node;
}

vl_CHomoCaseArray* vl_CStatSharedModel::GetLocalCases() const
{
    return mImpl->cases;
}

int32_t vl_CStatSharedModel::GetSelectedRole() const
{
    return mImpl->role;
}

int32_t vl_CStatSharedModel::GetSelectedCount() const
{
    return static_cast<int32_t>(mImpl->references.size());
}

const vl_CAttributeReference& vl_CStatSharedModel::GetSelectedReference(int32_t i) const
{
    // at() throws std::out_of_range for an index past the end, and for a negative one, which
    // becomes a huge size_t.
    return mImpl->references.at(static_cast<size_t>(i));
}

int32_t vl_CStatSharedModel::SetSelectedRole(int32_t role)
{
    const int32_t previous = mImpl->role;
    if (role != previous) {
        mImpl->references.clear();
        mImpl->role = role;
    }
    return previous;
}

void vl_CStatSharedModel::SelectRole(int32_t role)
{
    // The answer is the role held before, so one equal to the argument means no change: 2 to 2 is
    // silent, -1 to 2 notifies.
    if (SetSelectedRole(role) != role)
        Notify(kNotifySharedSelectionChanged);
}

void vl_CStatSharedModel::ClearSelection()
{
    if (SetSelectedRole(-1) != -1)
        Notify(kNotifySharedSelectionChanged);
}

bool vl_CStatSharedModel::SetReferenceSelected(int32_t role, const vl_CAttributeReference& reference, bool selected)
{
    const bool roleChanged = SetSelectedRole(role) != role;
    // Looked up only after the role is set, because emptying the references would invalidate the
    // iterator.
    const auto found = mImpl->FindNamed(reference);
    // Already in the state asked for, so only the role can have changed. With A selected in role
    // 0, deselecting B in role 1 drops A, finds no B and answers true.
    if (selected == (found != mImpl->references.end()))
        return roleChanged;
    if (selected)
        mImpl->references.push_back(reference);
    else
        mImpl->references.erase(found);
    return true;
}

void vl_CStatSharedModel::SelectReference(int32_t role, const vl_CAttributeReference& reference, bool selected)
{
    if (SetReferenceSelected(role, reference, selected))
        Notify(kNotifySharedSelectionChanged);
}

bool vl_CStatSharedModel::IsReferenceSelected(int32_t role, const vl_CAttributeReference& reference) const
{
    return role == mImpl->role && mImpl->FindNamed(reference) != mImpl->references.end();
}

void vl_CStatSharedModel::RemoveSelectedReference(int32_t i)
{
    if (i >= 0 && i < GetSelectedCount())
        mImpl->references.erase(mImpl->references.begin() + i);
}

/*
 * Supplies the fallback behaviour of a case-data node, built on the primitives its subclasses
 * define. Questions about the chain are answered by walking NextUpstream and recursing, so the
 * chain must be free of cycles and a node without upstream nodes ends the recursion. Reads,
 * selection and set-based insertion are broken down into single-case or single-run calls of
 * virtual methods. The broadcast helpers send notifications synchronously from this node, so the
 * change must already be made when they are called.
 */
#include "vl_CCaseDataNode.h"

#include "qel_CIndexSet.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CDataElement.h"
#include "vl_CCategorizationList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorizationList.h"
#include "vl_UIndexSetWalk.h"

// Searches depth first through every upstream branch. A node does not count as depending on
// itself, and null gives false.
bool vl_CCaseDataNode::DependsOn(const vl_CCaseDataNode* node) const
{
    for (const vl_CCaseDataNode* up = NextUpstream(nullptr); up != nullptr; up = NextUpstream(up)) {
        if (up == node || up->DependsOn(node))
            return true;
    }
    return false;
}

// A node with no upstream gives false here, so a true answer has to start at an override further
// up.
bool vl_CCaseDataNode::IsConnected() const
{
    for (const vl_CCaseDataNode* up = NextUpstream(nullptr); up != nullptr; up = NextUpstream(up)) {
        if (up->IsConnected())
            return true;
    }
    return false;
}

vl_CCaseDataNode* vl_CCaseDataNode::NextRootSource(const vl_CCaseDataNode* previous) const
{
    // The concatenation of the upstream nodes' root sources: once previous has been met,
    // the next source found is the answer.
    bool passed = previous == nullptr;
    for (const vl_CCaseDataNode* up = NextUpstream(nullptr); up != nullptr; up = NextUpstream(up)) {
        // Each upstream node's roots are listed from the start again, since previous may belong to
        // any of them. With roots r1, r2 under the first and r3 under the second, asking after r2
        // skips r1, sets passed at r2 and returns r3. A previous that is never met gives null.
        for (vl_CCaseDataNode* root = up->NextRootSource(nullptr); root != nullptr; root = up->NextRootSource(root)) {
            if (passed)
                return root;
            if (root == previous)
                passed = true;
        }
    }
    return nullptr;
}

vl_CCaseDataNode* vl_CCaseDataNode::FindCommonNode(const vl_CCaseDataNode* other) const
{
    if (other == nullptr)
        return nullptr;
    // Only this node's side is limited to first upstream nodes; DependsOn searches all branches of
    // other.
    for (const vl_CCaseDataNode* node = this; node != nullptr; node = node->NextUpstream(nullptr)) {
        if (node == other || other->DependsOn(node))
            return const_cast<vl_CCaseDataNode*>(node);
    }
    return nullptr;
}

void vl_CCaseDataNode::ReadValues(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                                  vl_CDataElement* values, int32_t unitMode) const
{
    for (int32_t k = 0; k < count; ++k)
        GetValue(first + k, attribute, values[k], unitMode);
}

bool vl_CCaseDataNode::ReadPlainNumbers(int32_t /*first*/, int32_t /*count*/,
                                        const vl_CAttributeReference& /*attribute*/, double* /*numbers*/) const
{
    return false;
}

const double* vl_CCaseDataNode::ViewPlainNumbers(int32_t /*first*/, int32_t /*count*/,
                                                const vl_CAttributeReference& /*attribute*/) const
{
    return nullptr;
}

bool vl_CCaseDataNode::HasRootIndices(int32_t first, int32_t count) const
{
    // An empty range gives true.
    for (int32_t i = first; i < first + count; ++i) {
        if (GetRootIndex(i) == -1)
            return false;
    }
    return true;
}

vl_SCaseReference vl_CCaseDataNode::GetValueCase(const vl_CAttributeReference& /*attribute*/, int32_t i) const
{
    return GetRootCase(i);
}

void vl_CCaseDataNode::GetAttributeCategorization(const vl_CAttributeReference& /*attribute*/,
                                                  vl_CCategoryReference& out) const
{
    out = vl_CCategoryReference(nullptr, -1);
}

void vl_CCaseDataNode::GetCaseCaption(int32_t /*i*/, qel_CString& caption) const
{
    caption.clear();
}

void vl_CCaseDataNode::SetSelection(const qel_CIndexSet& selection)
{
    const int32_t count = GetCaseCount();
    // Set members at or beyond the case count are ignored. With 4 cases, 1 and 2 selected and a
    // set of {2, 5}, only case 1 is changed.
    for (int32_t i = 0; i < count; ++i) {
        const bool member = selection.Contains(i);
        if (IsSelected(i) != member)
            SelectCases(i, member, 1);
    }
}

void vl_CCaseDataNode::InsertCasesFromSet(const vl_CCaseDataNode& other, const qel_CIndexSet& otherSet, int32_t at,
                                          int32_t tag)
{
    // For {2, 3, 7} inserted at 10, cases 2 and 3 land at 10 and 11, then case 7 at 12.
    vl_UIndexSetWalk::ForEachRun(otherSet, false, [&](int32_t start, int32_t count) {
        InsertCasesFrom(other, start, at, count, tag);
        at += count;
    });
}

void vl_CCaseDataNode::PlaceCasesFrom(const vl_CCaseDataNode& other, const qel_CIndexSet& targets, int32_t tag)
{
    int32_t k = 0;
    // Runs must come in ascending order: each start is a final position, correct only once the
    // earlier runs are in. Targets {1, 4, 5} put other's case 0 at 1, then its cases 1 and 2 at 4.
    vl_UIndexSetWalk::ForEachRun(targets, false, [&](int32_t start, int32_t count) {
        InsertCasesFrom(other, k, start, count, tag);
        k += count;
    });
}

void vl_CCaseDataNode::BroadcastCaseDataChange(uint32_t code, int32_t first, int32_t count, int32_t extra2)
{
    if (IsQuiet())
        return;
    if (code == kNotifyCaseValuesChanged)
        if (const vl_CAttrFormulaRegistry* registry = GetFormulaRegistry())
            registry->WidenValueChange(first, count);
    vl_CCaseDataNotification notification(this, code, first, count, 0, extra2);
    Broadcast(notification);
}

void vl_CCaseDataNode::BroadcastValuesSet(const vl_CAttributeReference& attribute, int32_t first, int32_t count)
{
    if (IsQuiet())
        return;
    // Widening works on copies because the notification carries both ranges: the widened one that
    // may differ and the original one that was stored.
    int32_t widenedFirst = first;
    int32_t widenedCount = count;
    if (const vl_CAttrFormulaRegistry* registry = GetFormulaRegistry())
        registry->WidenValueChange(widenedFirst, widenedCount);
    vl_CCaseDataNotification notification(this, kNotifyCaseValuesChanged, widenedFirst, widenedCount);
    notification.SetValuesSet(attribute, first, count);
    Broadcast(notification);
}

void vl_CCaseDataNode::BroadcastAttributeChange(uint32_t code, const vl_CAttributeReference& attribute)
{
    if (IsQuiet())
        return;
    // Opened after the quiet check, so a silenced node starts no batch; it lasts until the
    // broadcast has returned.
    qel_CChangeBatchScope batch(this);
    vl_CCaseDataNotification notification(this, code, attribute);
    Broadcast(notification);
}

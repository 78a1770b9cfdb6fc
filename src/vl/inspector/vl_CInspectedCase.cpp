/*
 * Keeps the index of a shown case in step with its case-data node. Step and ShowFirstSelected
 * choose a new index, Revalidate replaces one that no longer fits, and ReceiveNotification shifts
 * it as cases come, go or move. They share ShowIndex, which announces a change and stays silent
 * when the index is the same; branches that need another rule call SetIndex and notify by
 * themselves.
 */
#include "vl_CInspectedCase.h"

#include "qel_CIndexSet.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"

#include <algorithm>

vl_CInspectedCase::vl_CInspectedCase(vl_CCaseDataNode* node, int32_t index) : vl_CCase(node, index, true) {}

bool vl_CInspectedCase::HasNode() const
{
    return GetNode() != nullptr && GetNode()->IsAvailable();
}

int32_t vl_CInspectedCase::GetCaseCount() const
{
    return GetNode() != nullptr ? GetNode()->GetCaseCount() : 0;
}

bool vl_CInspectedCase::HasNextCase() const
{
    return GetNode() != nullptr && GetIndex() + 1 < GetCaseCount();
}

bool vl_CInspectedCase::HasPreviousCase() const
{
    return GetIndex() > 0;
}

bool vl_CInspectedCase::IsCaseSelected() const
{
    return GetNode() != nullptr && GetIndex() >= 0 && GetNode()->IsSelected(GetIndex());
}

void vl_CInspectedCase::ShowIndex(int32_t index)
{
    if (index == GetIndex())
        return;
    SetIndex(index);
    NotifyThing(kNotifyInspectedCaseChanged);
}

// Without a node the count is 0, so the first range test ends the step before GetNode() is
// dereferenced. With cases 2 and 6 of 8 selected, stepping +1 over selected cases goes from 2 to
// 6; from 6 it runs out at 8 and stays on 6.
void vl_CInspectedCase::Step(int32_t delta, bool selectedOnly)
{
    const int32_t count = GetCaseCount();
    const int32_t index = GetIndex();
    int32_t c = index + delta;
    if (c < 0 || c >= count) {
        c = index;
    } else if (selectedOnly) {
        while (!GetNode()->IsSelected(c)) {
            c += delta;
            if (c < 0 || c >= count) {
                c = index;
                break;
            }
        }
    }
    ShowIndex(c);
}

void vl_CInspectedCase::ShowFirstSelected()
{
    vl_CCaseDataNode* node = GetNode();
    if (node == nullptr || node->CountSelected() <= 0 || node->GetSelection() == nullptr)
        return;
    ShowIndex(node->GetSelection()->GetFirst());
}

void vl_CInspectedCase::Revalidate()
{
    vl_CCaseDataNode* node = GetNode();
    if (node == nullptr) {
        ShowIndex(-1);
        return;
    }
    if (node->IsValidCaseIndex(GetIndex()))
        return;
    // With 5 cases an index of 7 becomes 4, and an index of -1 becomes 0.
    const int32_t count = node->GetCaseCount();
    if (count <= 0)
        ShowIndex(-1);
    else
        ShowIndex(GetIndex() >= count ? count - 1 : 0);
}

std::unique_ptr<vl_CAttributeIterator> vl_CInspectedCase::NewAttributeIterator() const
{
    return HasNode() ? GetNode()->NewAttributeIterator() : nullptr;
}

void vl_CInspectedCase::ReceiveNotification(qel_CNotification& notification)
{
    // For another notification type both values stay 0, so the shifts below leave the index as it
    // is.
    const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    const int32_t first = change != nullptr ? change->GetFirst() : 0;
    const int32_t count = change != nullptr ? change->GetCount() : 0;
    const int32_t index = GetIndex();
    switch (notification.GetCode()) {
    case kNotifyAllCleared:
        // The node stays: new cases bring the inspector back to the first of them.
        SetIndex(-1);
        NotifyThing(kNotifyThingDetached);
        return;
    case kNotifyCasesInserted:
        // Two cases inserted at 4 move a shown 4 to 6. An index of -1 skips the shift, and
        // Revalidate turns it into 0 once there are cases.
        if (index >= 0 && first <= index)
            ShowIndex(index + count);
        Revalidate();
        return;
    case kNotifySourcesChanged:
    case kNotifySourceDetached:
        Revalidate();
        return;
    case kNotifyCasesRemoved: {
        if (index < 0 || index < first)
            return;
        if (index < first + count) {
            // The shown case went: show the one that took its place, or the new last one.
            const int32_t d = std::min(index, GetCaseCount() - 1);
            // ShowIndex would stay silent if d equals the old index, so the index is set and
            // announced directly.
            SetIndex(GetNode() != nullptr && GetNode()->IsValidCaseIndex(d) ? d : -1);
            NotifyThing(kNotifyInspectedCaseChanged);
        } else {
            ShowIndex(index - count);
        }
        return;
    }
    case kNotifyCasesMoved:
        vl_CCase::ReceiveNotification(notification);
        // The local index still holds the value from before the base class handled the move.
        if (GetIndex() != index)
            NotifyThing(kNotifyInspectedCaseChanged);
        return;
    default:
        vl_CCase::ReceiveNotification(notification);
        return;
    }
}

#include "vl_CCollectionSelection.h"

#include "vl_CCaseDataNode.h"
#include "vl_CCasesMovedNotification.h"
#include "vl_UIndexSetWalk.h"

#include <algorithm>
#include <vector>

vl_CCollectionSelection::vl_CCollectionSelection(vl_CCaseDataNode& collection)
    : mCaseCount(collection.GetCaseCount())
{
    mSelected.SetEndValue(-1);
    for (qel_FourCC code : {kNotifyCasesInserted, kNotifyCasesRemoved, kNotifyCasesMoved, kNotifyAllCleared})
        ListenTo(collection.AsNotifier(), code);
}

void vl_CCollectionSelection::Announce(int32_t first, int32_t last)
{
    vl_CCaseDataNotification notification(this, kNotifySelectionChanged, first, last - first + 1);
    Broadcast(notification);
}

void vl_CCollectionSelection::SelectRange(int32_t first, int32_t last)
{
    if (last < first)
        return;
    mSelected.AddRange(first, last);
    Announce(first, last);
}

void vl_CCollectionSelection::DeselectRange(int32_t first, int32_t last)
{
    if (last < first)
        return;
    mSelected.RemoveRange(first, last);
    Announce(first, last);
}

void vl_CCollectionSelection::Clear()
{
    if (mSelected.IsEmpty())
        return;
    const int32_t first = mSelected.GetFirst();
    const int32_t last = mSelected.GetLast();
    mSelected.Clear();
    Announce(first, last);
}

void vl_CCollectionSelection::Assign(const qel_CIndexSet& set)
{
    const bool wasEmpty = mSelected.IsEmpty();
    const int32_t oldFirst = wasEmpty ? 0 : mSelected.GetFirst();
    const int32_t oldLast = wasEmpty ? 0 : mSelected.GetLast();
    mSelected = set;
    if (wasEmpty && set.IsEmpty())
        return;
    int32_t first = 0;
    int32_t last = 0;
    if (wasEmpty) {
        first = set.GetFirst();
        last = set.GetLast();
    } else if (set.IsEmpty()) {
        first = oldFirst;
        last = oldLast;
    } else {
        first = std::min(oldFirst, set.GetFirst());
        last = std::max(oldLast, set.GetLast());
    }
    Announce(first, last);
}

void vl_CCollectionSelection::ReceiveNotification(qel_CNotification& notification)
{
    const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
    if (change == nullptr || change->GetCount() == 0)
        return;
    const int32_t first = change->GetFirst();
    const int32_t count = change->GetCount();
    switch (notification.GetCode()) {
    case kNotifyCasesInserted:
        mSelected.InsertGap(first, count);
        mCaseCount += count;
        break;
    case kNotifyCasesRemoved:
        mSelected.RemoveAndClose(first, count);
        mCaseCount -= count;
        break;
    case kNotifyAllCleared:
        mSelected.Clear();
        mCaseCount = 0;
        break;
    case kNotifyCasesMoved: {
        // Only a reordering that says where each case went can be followed; the selected
        // cases stay selected at their new places.
        const auto* moved = dynamic_cast<const vl_CCasesMovedNotification*>(change);
        if (moved == nullptr || mSelected.IsEmpty())
            break;
        std::vector<int32_t> places;
        places.reserve(static_cast<size_t>(mSelected.GetCount()));
        vl_UIndexSetWalk::ForEachAscending(mSelected, [&](int32_t i) { places.push_back(moved->MovedIndex(i)); });
        std::sort(places.begin(), places.end());
        qel_CIndexSet next;
        next.SetEndValue(mSelected.GetEndValue());
        for (size_t k = 0; k < places.size();) {
            size_t end = k + 1;
            while (end < places.size() && places[end] == places[end - 1] + 1)
                ++end;
            next.AddRange(places[k], places[end - 1]);
            k = end;
        }
        const int32_t first0 = std::min(mSelected.GetFirst(), next.GetFirst());
        const int32_t last0 = std::max(mSelected.GetLast(), next.GetLast());
        const bool same =
            std::all_of(places.begin(), places.end(), [&](int32_t place) { return mSelected.Contains(place); });
        mSelected = next;
        if (!same)
            Announce(first0, last0);
        break;
    }
    default:
        break;
    }
}

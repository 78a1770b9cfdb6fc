/*
 * Keeps a set of selected case indices in step with a collection whose cases are inserted,
 * removed, reordered or cleared. The set changes by two routes: direct edits, which broadcast the
 * span they touched, and notifications from the collection, which shift the indices and the case
 * count together and stay silent unless a reordering changes the set. A broadcast span is a single
 * first and count, so it can also cover cases whose state did not change. Notifications have to
 * arrive in the order of the collection's changes, because each is applied to the indices left by
 * the one before.
 */
#include "vl_CCollectionSelection.h"

#include "vl_CCaseDataNode.h"
#include "vl_CCasesMovedNotification.h"
#include "vl_UIndexSetWalk.h"

#include <algorithm>
#include <cstdint>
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
    // Turns the inclusive last index into a count: 3 .. 5 is sent as first 3, count 3.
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
    // The bounds are read before the set is emptied, since the announcement needs them afterwards.
    const int32_t first = mSelected.GetFirst();
    const int32_t last = mSelected.GetLast();
    mSelected.Clear();
    Announce(first, last);
}

void vl_CCollectionSelection::Assign(const qel_CIndexSet& set)
{
    // The old bounds must be saved before the assignment overwrites them. The zeros for an empty
    // set are placeholders that no branch below uses.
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
        // One span has to cover both selections: old 2 .. 4 and new 8 .. 9 give 2 .. 9, although 5
        // .. 7 did not change.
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
        // The count has to follow each insertion and removal, because the reordering branch uses
        // it as the upper limit for valid places.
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
        // Leaving on an empty selection also guarantees that places has an element; without one,
        // low and high could not be dereferenced.
        if (moved == nullptr || mSelected.IsEmpty())
            break;
        std::vector<int32_t> places;
        places.reserve(static_cast<size_t>(mSelected.GetCount()));
        // A run at a time: a walk that steps index by index took as long as the sort.
        vl_UIndexSetWalk::ForEachRun(mSelected, false, [&](int32_t start, int32_t count) {
            for (int32_t i = start; i < start + count; ++i)
                places.push_back(moved->MovedIndex(i));
        });
        qel_CIndexSet next;
        next.SetEndValue(mSelected.GetEndValue());
        bool same = true;
        const auto [low, high] = std::minmax_element(places.begin(), places.end());
        // The check protects the marks: a negative place would index outside them, and the case
        // count limits their size. Other places go to the sorting branch.
        if (*low >= 0 && *high < mCaseCount) {
            // A mark per case where a selected case went: one pass over the marks gives the
            // runs, and one over the selection's runs says whether they were all selected,
            // with neither a sort of the places nor a search for each of them.
            std::vector<uint8_t> marks(static_cast<size_t>(*high) + 1, 0);
            int64_t distinct = 0;
            for (const int32_t place : places) {
                // Counts a place only the first time it is marked, so a repeated place adds one.
                distinct += marks[static_cast<size_t>(place)] == 0;
                marks[static_cast<size_t>(place)] = 1;
            }
            int64_t selectedBefore = 0;
            qel_CIndexSet::CRunIterator runs(mSelected);
            for (qel_CIndexSet::SRun run = runs.First(); runs.IsValid(); run = runs.Next()) {
                // An old run can reach past the highest mark, so it is cut there. The sums are
                // 64-bit so that neither can overflow.
                const int64_t end = std::min<int64_t>(static_cast<int64_t>(run.start) + run.count, *high + int64_t{1});
                for (int64_t i = run.start; i < end; ++i)
                    selectedBefore += marks[static_cast<size_t>(i)];
            }
            // Equal counts mean that every new place was selected before. With 2, 3, 7 selected,
            // places 3, 2, 7 give 3 and 3; places 3, 4, 7 give 2 against 3, so the set changed.
            same = selectedBefore == distinct;
            for (int32_t i = *low; i <= *high;) {
                if (marks[static_cast<size_t>(i)] == 0) {
                    ++i;
                    continue;
                }
                int32_t last = i;
                // Testing last against high first keeps the look at the next mark inside the
                // vector.
                while (last < *high && marks[static_cast<size_t>(last) + 1] != 0)
                    ++last;
                next.AddRange(i, last);
                i = last + 1;
            }
        } else {
            // Sorting puts neighbouring places side by side, so 9, 4, 5 becomes the runs 4 .. 5
            // and 9 .. 9.
            std::sort(places.begin(), places.end());
            for (size_t k = 0; k < places.size();) {
                size_t end = k + 1;
                while (end < places.size() && places[end] == places[end - 1] + 1)
                    ++end;
                next.AddRange(places[k], places[end - 1]);
                k = end;
            }
            same = std::all_of(places.begin(), places.end(), [&](int32_t place) { return mSelected.Contains(place); });
        }
        // The span and the comparison above both need the old set, so they come before the
        // assignment.
        const int32_t first0 = std::min(mSelected.GetFirst(), next.GetFirst());
        const int32_t last0 = std::max(mSelected.GetLast(), next.GetLast());
        mSelected = next;
        if (!same)
            Announce(first0, last0);
        break;
    }
    default:
        break;
    }
}

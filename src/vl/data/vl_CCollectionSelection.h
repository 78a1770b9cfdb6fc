// vl_CCollectionSelection: which cases of a collection are selected.
#pragma once

#include "qel_CIndexSet.h"
#include "qel_MNotifier.h"

#include <cstdint>

class vl_CCaseDataNode;

// The selected case indices of one collection, which owns it. It listens to the collection
// for 'Ccin', 'Ccrm', 'Ccmv' and 'Cacr' and moves its indices with the cases; those changes
// send nothing, except a reordering that moved selected cases ('Ccmv' with its
// permutation), after which 'Tslc' covers the old and new places. Every change made through
// its own operations sends 'Tslc' (first, count) as a vl_CCaseDataNotification from the
// selection; the collection passes it on. Not streamed. Main thread.
class vl_CCollectionSelection : public qel_MNotifier, public qel_MReceiver {
public:
    explicit vl_CCollectionSelection(vl_CCaseDataNode& collection);

    int32_t GetCount() const { return mSelected.GetCount(); }
    bool Contains(int32_t i) const { return mSelected.Contains(i); }
    // Adds first .. last and sends 'Tslc' (first, last - first + 1); nothing for last < first.
    void SelectRange(int32_t first, int32_t last);
    void DeselectRange(int32_t first, int32_t last);
    // Sends 'Tslc' over the old selection's span; nothing when it was empty.
    void Clear();
    const qel_CIndexSet& GetSet() const { return mSelected; }
    // Takes the set's runs and end value; 'Tslc' covers the old and the new selection,
    // nothing when both are empty.
    void Assign(const qel_CIndexSet& set);
    // The collection's case count as the selection has followed it.
    int32_t GetCaseCount() const { return mCaseCount; }

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void Announce(int32_t first, int32_t last);

    qel_CIndexSet mSelected;
    int32_t mCaseCount;
};

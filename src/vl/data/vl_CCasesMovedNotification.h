// vl_CCasesMovedNotification: the 'Ccmv' a collection sends after it reordered its cases,
// carrying where each case went.
#pragma once

#include "vl_CCaseDataNotification.h"

#include <vector>

// 'Ccmv' (0, case count) with the permutation: for each old case index, the index the case
// has now. Receivers that keep case indices (the selection, tracking cases) move them with
// it; receivers that only know 'Ccmv' as a plain case-data notification still get one. The
// permutation is borrowed for the broadcast and must not be kept.
class vl_CCasesMovedNotification final : public vl_CCaseDataNotification {
public:
    vl_CCasesMovedNotification(qel_MNotifier* sender, const std::vector<int32_t>& moves)
        : vl_CCaseDataNotification(sender, kNotifyCasesMoved, 0, static_cast<int32_t>(moves.size())), mMoves(moves)
    {
    }

    // The new index of the case that had index i; i itself outside the moved cases.
    int32_t MovedIndex(int32_t i) const
    {
        return i >= 0 && static_cast<size_t>(i) < mMoves.size() ? mMoves[static_cast<size_t>(i)] : i;
    }
    const std::vector<int32_t>& GetMoves() const { return mMoves; }

private:
    const std::vector<int32_t>& mMoves;
};

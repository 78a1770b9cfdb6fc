/*
 * Keeps, for each role, an ordered list of attribute slots and edits it by index. Reads outside
 * the table are answered with a count of 0, false or -1, while writes grow the table first through
 * EnsureSlot. Storing a reference clears only statsValid: the old statistics, unit and integer
 * flag stay in the slot until they are set again, so callers check the flag first.
 */
#include "vl_CAttributeSlotTable.h"

#include <algorithm>

int32_t vl_CAttributeSlotTable::GetSlotCount(int32_t role) const
{
    if (role < 0 || role >= GetRoleCount())
        return 0;
    return static_cast<int32_t>(mRoles[role].size());
}

bool vl_CAttributeSlotTable::HasSlot(int32_t role, int32_t index) const
{
    // The cast turns a negative number into a huge one (-1 becomes 4294967295), so one comparison
    // covers both ends; the role is tested before it is used as a subscript.
    return static_cast<uint32_t>(role) < mRoles.size() && static_cast<uint32_t>(index) < mRoles[role].size();
}

int32_t vl_CAttributeSlotTable::FindSlot(int32_t role, const vl_CAttributeReference& reference) const
{
    const int32_t n = GetSlotCount(role);
    for (int32_t i = 0; i < n; ++i) {
        if (mRoles[role][i].reference == reference)
            return i;
    }
    return -1;
}

bool vl_CAttributeSlotTable::IsStatsValid(int32_t role, int32_t index) const
{
    return !HasSlot(role, index) || GetSlot(role, index).statsValid;
}

void vl_CAttributeSlotTable::EnsureSlot(int32_t role, int32_t index)
{
    if (role < 0 || index < 0)
        return;
    if (mRoles.size() <= static_cast<size_t>(role))
        mRoles.resize(static_cast<size_t>(role) + 1);
    // Taken only after mRoles has grown, since a resize may move the inner vectors.
    std::vector<vl_SAttributeSlot>& slots = mRoles[role];
    if (slots.size() <= static_cast<size_t>(index))
        slots.resize(static_cast<size_t>(index) + 1);
}

void vl_CAttributeSlotTable::PutReference(int32_t role, int32_t index, const vl_CAttributeReference& reference)
{
    if (role < 0 || index < 0)
        return;
    // With 2 slots, index 5 becomes 2: a reference is appended there, while a null one finds no
    // slot and removes nothing.
    index = std::min(index, GetSlotCount(role));
    if (reference.IsNull()) {
        if (HasSlot(role, index))
            mRoles[role].erase(mRoles[role].begin() + index);
        return;
    }
    EnsureSlot(role, index);
    vl_SAttributeSlot& slot = mRoles[role][index];
    slot.reference = reference;
    slot.statsValid = false;
}

void vl_CAttributeSlotTable::InsertReference(int32_t role, const vl_CAttributeReference& reference, int32_t position)
{
    if (reference.IsNull() || role < 0)
        return;
    if (GetSlotCount(role) == 0)
        EnsureSlot(role, 0);
    std::vector<vl_SAttributeSlot>& slots = mRoles[role];
    int32_t n = static_cast<int32_t>(slots.size());
    int32_t firstEmpty = -1;
    int32_t existing = -1;
    for (int32_t i = 0; i < n; ++i) {
        const vl_CAttributeReference& r = slots[i].reference;
        if (r.IsNull()) {
            if (firstEmpty < 0)
                firstEmpty = i;
        } else if (existing < 0 && r == reference) {
            existing = i;
        }
    }

    int32_t target;
    if (position < 0 || position > n) {
        if (existing >= 0) {
            target = existing;
        } else if (firstEmpty >= 0) {
            target = firstEmpty;
        } else {
            slots.emplace_back();
            target = n;
        }
    } else {
        // The position counts slots before the move, and the reference lands ahead of the slot
        // that stood there: moving A to 2 in A B C leaves B C and position 1, giving B A C;
        // position 3 gives B C A.
        if (existing >= 0 && existing != position) {
            slots.erase(slots.begin() + existing);
            --n;
            if (existing < position)
                --position;
        }
        if (position >= n || (!slots[position].reference.IsNull() && !(slots[position].reference == reference)))
            slots.insert(slots.begin() + position, vl_SAttributeSlot{});
        target = position;
    }
    slots[target].reference = reference;
    slots[target].statsValid = false;

    // Last, because erasing shifts indices and would make target wrong; it also drops a
    // placeholder made above that was not filled.
    std::erase_if(slots, [](const vl_SAttributeSlot& slot) { return slot.reference.IsNull(); });
}

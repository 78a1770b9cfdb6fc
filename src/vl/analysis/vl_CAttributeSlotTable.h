// vl_CAttributeSlotTable: the attributes of an analysis by role and index, each with the
// statistics last computed for it.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_SUnivariateStats.h"

#include <cstdint>
#include <vector>

// One position of the table. A null reference (no owner, no attribute, empty name) is an
// empty slot. Storing a reference marks the statistics stale.
struct vl_SAttributeSlot {
    vl_CAttributeReference reference;
    // Count, sum, squared deviations, minimum and maximum of the usable numeric values.
    vl_SUnivariateStats stats;
    // The unit of the values when the statistics were computed (0: none).
    uint16_t unit = 0;
    bool statsValid = false;
    // Every usable value was a whole number.
    bool allIntegers = false;
};

// A value type, copied whole (statistics and flags included) and owned by the object that
// embeds it; never streamed. Roles and indices are 0-based; a role may exist with no slots.
// The table gives roles no meaning: the engines do (vl_UAnalysis.h). Main thread.
//
// Only GetSlotCount, HasSlot, FindSlot and IsStatsValid accept any numbers; the other
// operations that take (role, index) expect an existing slot.
class vl_CAttributeSlotTable {
public:
    vl_CAttributeSlotTable() = default;

    int32_t GetRoleCount() const { return static_cast<int32_t>(mRoles.size()); }
    // 0 for a role outside the table.
    int32_t GetSlotCount(int32_t role) const;
    // Both lie inside the table (negative numbers give false).
    bool HasSlot(int32_t role, int32_t index) const;
    vl_SAttributeSlot& GetSlot(int32_t role, int32_t index) { return mRoles[role][index]; }
    const vl_SAttributeSlot& GetSlot(int32_t role, int32_t index) const { return mRoles[role][index]; }
    // The first slot of the role whose reference equals the given one; -1 when none does.
    int32_t FindSlot(int32_t role, const vl_CAttributeReference& reference) const;

    // True for a position outside the table, so that nobody computes statistics for it.
    bool IsStatsValid(int32_t role, int32_t index) const;
    void SetStatsValid(int32_t role, int32_t index, bool valid) { GetSlot(role, index).statsValid = valid; }
    void GetStats(int32_t role, int32_t index, vl_SUnivariateStats& stats) const { stats = GetSlot(role, index).stats; }
    void SetStats(int32_t role, int32_t index, const vl_SUnivariateStats& stats) { GetSlot(role, index).stats = stats; }
    uint16_t GetUnit(int32_t role, int32_t index) const { return GetSlot(role, index).unit; }
    void SetUnit(int32_t role, int32_t index, uint16_t unit) { GetSlot(role, index).unit = unit; }
    bool GetAllIntegers(int32_t role, int32_t index) const { return GetSlot(role, index).allIntegers; }
    void SetAllIntegers(int32_t role, int32_t index, bool all) { GetSlot(role, index).allIntegers = all; }

    // Grows to at least role + 1 roles and that role to at least index + 1 slots with empty
    // roles and slots; never shrinks. Negative numbers change nothing.
    void EnsureSlot(int32_t role, int32_t index);
    // Stores a copy of the reference at (role, index), the index clamped to the role's slot
    // count (a reference can be appended, not placed beyond the end), and marks the slot
    // stale. A null reference instead removes the slot at (role, index) when there is one.
    void PutReference(int32_t role, int32_t index, const vl_CAttributeReference& reference);
    // Places the reference at a position of its role, moving an equal reference there; a
    // position outside 0 ... slot count reuses an equal reference or the first empty slot,
    // else appends. Afterwards the role holds no empty slot. A null reference changes
    // nothing.
    void InsertReference(int32_t role, const vl_CAttributeReference& reference, int32_t position);
    void Clear() { mRoles.clear(); }

private:
    std::vector<std::vector<vl_SAttributeSlot>> mRoles;
};

/*
 * Holds the selection state of a table: one flag per attribute on axis 0 (columns) and axis 1
 * (rows), and the kind of selection in force. Changing the kind drops whatever the new kind does
 * not cover, and listeners hear of changes through Notify.
 */
#include "vl_CAnalTableSharedLayout.h"

#include <algorithm>

void vl_CAnalTableSharedLayout::SetAttributeFlag(int32_t position, int32_t axis, bool value)
{
    if (axis != 0 && axis != 1)
        return;
    std::vector<uint8_t>& flags = Flags(axis);
    if (position < 0 || position >= static_cast<int32_t>(flags.size()))
        return;
    const uint8_t byte = value ? 1 : 0;
    // Setting a flag to the value it already has ends here, so listeners are told of real changes
    // only.
    if (flags[static_cast<size_t>(position)] == byte)
        return;
    flags[static_cast<size_t>(position)] = byte;
    Notify(axis == 0 ? kNotifyColumnAttributeSelection : kNotifyRowAttributeSelection);
}

bool vl_CAnalTableSharedLayout::GetAttributeFlag(int32_t position, int32_t axis) const
{
    if (axis != 0 && axis != 1)
        return false;
    const std::vector<uint8_t>& flags = Flags(axis);
    return position >= 0 && position < static_cast<int32_t>(flags.size()) && flags[static_cast<size_t>(position)] != 0;
}

void vl_CAnalTableSharedLayout::ClearColumnFlags() { std::fill(mColumnFlags.begin(), mColumnFlags.end(), 0); }

void vl_CAnalTableSharedLayout::ClearRowFlags() { std::fill(mRowFlags.begin(), mRowFlags.end(), 0); }

bool vl_CAnalTableSharedLayout::AreColumnFlagsClear() const
{
    return std::all_of(mColumnFlags.begin(), mColumnFlags.end(), [](uint8_t flag) { return flag == 0; });
}

bool vl_CAnalTableSharedLayout::AreRowFlagsClear() const
{
    return std::all_of(mRowFlags.begin(), mRowFlags.end(), [](uint8_t flag) { return flag == 0; });
}

void vl_CAnalTableSharedLayout::SetSelectionKind(int32_t kind)
{
    if (kind == mSelectionKind)
        return;
    // Switching to kSelectColumnAttributes keeps the column flags and clears the row flags and
    // cells. The two flag clears send no notification of their own.
    if (kind != kSelectColumnAttributes)
        ClearColumnFlags();
    if (kind != kSelectRowAttributes)
        ClearRowFlags();
    if (kind != kSelectCells)
        ClearCellSelection();
    // Stored before Notify, so that a listener reading the kind back finds the new one.
    mSelectionKind = kind;
    Notify(kNotifyTableSelectionKind);
}

void vl_CAnalTableSharedLayout::ResizeFlags(int32_t axis, int32_t count)
{
    std::vector<uint8_t>& flags = Flags(axis);
    // Assigning instead of resizing also resets the flags that remain, so no old selection carries
    // over to another attribute at the same position; a negative count leaves the axis empty.
    flags.assign(static_cast<size_t>(std::max(count, 0)), 0);
}

int32_t vl_CAnalTableSharedLayout::CountFlags(int32_t axis) const { return static_cast<int32_t>(Flags(axis).size()); }

/*
 * Turns a press of the Meter tool into a pending label for the next meter, or takes the press so
 * that none is made.
 */
#include "vl_CMeterCreatorHelper.h"

#include "qel_UAlerts.h"
#include "qel_UStringLists.h"

#include <algorithm>

bool vl_CMeterCreatorHelper::Create()
{
    vl_CMeterSourceRegistry& registry = vl_CMeterSourceRegistry::GetSourceRegistry();
    if (registry.GetLabelMap().empty()) {
        qel_UAlerts::ShowStopAlert(qel_CStringListItem(kTextsList, kNoSourcesItem).GetString());
        return true;
    }
    const std::vector<vl_SMeterMenuItem> items = registry.BuildMenuItems();
    if (std::none_of(items.begin(), items.end(), [](const vl_SMeterMenuItem& item) { return !item.IsSeparator(); }))
        return false;
    // Without a chooser the menu counts as dismissed.
    const int32_t chosen = mChooser ? mChooser(items) : 0;
    const vl_SMeterLabelEntry* entry = chosen != 0 ? registry.FindMenuEntry(chosen) : nullptr;
    // Dismissal and a command without a source end alike, with the pending label untouched.
    if (entry == nullptr || entry->source == nullptr)
        return true;
    registry.SetPendingLabel(entry->source->GetLabel());
    return false;
}

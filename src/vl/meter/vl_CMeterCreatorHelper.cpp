#include "vl_CMeterCreatorHelper.h"

#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "vl_CMeterSource.h"

bool vl_CMeterCreatorHelper::Create()
{
    vl_CMeterSourceRegistry& registry = vl_CMeterSourceRegistry::Instance();
    if (registry.CountSources() == 0) {
        qel_UAlerts::ShowStopAlert(qel_CStringListItem(kTextsList, kNoSourcesItem).GetString());
        return true;
    }
    std::vector<vl_CMeterSource*> offered;
    std::vector<qel_CString> names;
    for (int32_t i = 0; i < registry.CountSources(); ++i) {
        vl_CMeterSource* source = registry.GetSource(i);
        if (source->IsAvailable()) {
            offered.push_back(source);
            names.push_back(source->GetName());
        }
    }
    if (offered.empty()) {
        registry.SetCurrentSource(nullptr);
        return false;
    }
    const int32_t chosen = mChooser ? mChooser(names) : -1;
    if (chosen < 0 || chosen >= static_cast<int32_t>(offered.size()))
        return true;
    registry.SetCurrentSource(offered[static_cast<size_t>(chosen)]);
    return false;
}

/*
 * Builds the category table for the collection behind the inspector's case-data source and offers
 * that one object both for display and for streaming.
 */
#include "vl_CCategoryPanelModel.h"

#include "bdl_CComponent.h"
#include "qel_UStringLists.h"
#include "vl_CCategoryTableModel.h"
#include "vl_CCollection.h"
#include "vl_CInspectorState.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kCategoriesTitle = 6;

} // namespace

vl_CCategoryPanelModel::vl_CCategoryPanelModel(vl_CInspectorState& state) : vl_CInspectorPanelModel(state)
{
    vl_CCollection* collection = vl_CCollection::CollectionOf(state.GetCaseDataSource());
    if (collection == nullptr)
        return;
    mTable = std::make_unique<vl_CCategoryTableModel>(*collection, state.GetComponentReference());
    // Set once here, since the table model carries the command owner over whenever it rebuilds its
    // layout. Without a collection the constructor has already returned and mTable stays null.
    mTable->GetLayout()->SetCommandOwner(state.GetComponentReference().Resolve());
}

vl_CCategoryPanelModel::~vl_CCategoryPanelModel() = default;

void vl_CCategoryPanelModel::GetTitle(qel_CString& title) const
{
    title = qel_CStringListItem(kTitles, kCategoriesTitle).GetString();
}

qel_MStreamable* vl_CCategoryPanelModel::GetStreamedModel() const
{
    return mTable.get();
}

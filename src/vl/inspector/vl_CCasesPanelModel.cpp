/*
 * Builds the cases table and the inspected case from an inspector state and keeps the shown case's
 * index in that state. A change of selection may make the table move the inspected case; when that
 * case announces its change, the new index is stored. The table only borrows the inspected case,
 * which sets the order in which the two are made and destroyed. Settings are kept only by a
 * collection state, so the accessors go through CollectionState and fall back to fixed answers.
 */
#include "vl_CCasesPanelModel.h"

#include "bdl_CComponent.h"
#include "qel_CIndexSet.h"
#include "qel_UStringLists.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CAttributeTableLayout.h"
#include "vl_CCaseDataSource.h"
#include "vl_CCollInspectorState.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorState.h"
#include "vl_UCasePanelBar.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kCasesTitle = 2;
constexpr int32_t kAttributeHeader = 7;
constexpr int32_t kCasesTable = 1;
// The lock of a collection's values.
constexpr uint32_t kDataLocked = 0x02;

// Null for a state of another kind, which callers take to mean that nothing is stored.
vl_CCollInspectorState* CollectionState(vl_CInspectorState& state)
{
    return dynamic_cast<vl_CCollInspectorState*>(&state);
}

// The case first shown: none without cases; the first selected one; else the one the
// collection state kept (0 for other states).
int32_t InitialCase(vl_CInspectorState& state, const vl_CCaseDataNode* source)
{
    if (source == nullptr || source->GetCaseCount() == 0)
        return -1;
    // The selection may be null, so it is tested before its first index is read.
    if (source->CountSelected() > 0 && source->GetSelection() != nullptr)
        return source->GetSelection()->GetFirst();
    const vl_CCollInspectorState* collection = CollectionState(state);
    const int32_t saved = collection != nullptr ? collection->GetCurrentCase() : 0;
    // The kept index may no longer name a case. With 5 cases and none selected, a kept 3 shows
    // case 3, while a kept 7 shows case 0.
    return source->IsValidCaseIndex(saved) ? saved : 0;
}

} // namespace

// Members are destroyed in reverse order, so the table, declared last, goes before the case it
// points to. Keep this order.
struct vl_CCasesPanelModel::SImpl {
    std::unique_ptr<vl_CInspectedCase> inspected;
    std::unique_ptr<vl_CAttributeTableModel> table;
};

vl_CCasesPanelModel::vl_CCasesPanelModel(vl_CInspectorState& state)
    : vl_CInspectorPanelModel(state), mImpl(std::make_unique<SImpl>())
{
    vl_CCaseDataSource* source = vl_UCasePanelBar::SourceOf(state);
    // The source may be null here; InitialCase then answers -1. The last argument makes the table
    // obey the data lock.
    mImpl->table = std::make_unique<vl_CAttributeTableModel>(kCasesTable, state.GetComponentReference(), source,
                                                             kAttributeHeader, true);
    // This installs the layout, so it must come before GetLayout is used on the next line.
    mImpl->table->ResetLayout();
    mImpl->table->GetLayout()->SetCommandOwner(state.GetComponentReference().Resolve());
    mImpl->inspected = std::make_unique<vl_CInspectedCase>(source, InitialCase(state, source));
    // False leaves ownership with this panel; with true the table would delete the case as well.
    mImpl->table->SetInspectedCase(mImpl->inspected.get(), false);
    // Listening to the case starts only below, so the first index is stored directly.
    SetCurrentCaseIndex(mImpl->inspected->GetCaseIndex());
    ListenTo(&state, vl_CInspectorState::kSelectionChanged);
    ListenTo(mImpl->inspected.get(), kNotifyInspectedCaseChanged);
}

vl_CCasesPanelModel::~vl_CCasesPanelModel()
{
    // The table stops listening to the case before the case goes.
    mImpl->table.reset();
}

bool vl_CCasesPanelModel::IsReadOnly() const
{
    const vl_CCaseDataNode* source = GetCaseDataSource();
    return source == nullptr || source->IsLocked(kDataLocked);
}

qel_MStreamable* vl_CCasesPanelModel::GetStreamedModel() const
{
    // The panel keeps ownership, and the pointer is good only as long as the panel lives.
    return mImpl->table.get();
}

void vl_CCasesPanelModel::GetTitle(qel_CString& title) const
{
    title = qel_CStringListItem(kTitles, kCasesTitle).GetString();
}

bool vl_CCasesPanelModel::IsForCollection() const
{
    return CollectionState(GetState()) != nullptr;
}

void vl_CCasesPanelModel::SetCurrentCaseIndex(int32_t index)
{
    if (vl_CCollInspectorState* collection = CollectionState(GetState()))
        collection->SetCurrentCase(index);
}

vl_CAttributeTableModel& vl_CCasesPanelModel::GetTableModel() const
{
    return *mImpl->table;
}

vl_CInspectedCase& vl_CCasesPanelModel::GetInspectedCase() const
{
    return *mImpl->inspected;
}

bool vl_CCasesPanelModel::AreDetailsShown() const
{
    const vl_CCollInspectorState* collection = CollectionState(GetState());
    return collection != nullptr && collection->GetCasesFlag() != 0;
}

void vl_CCasesPanelModel::SetDetailsShown(bool shown)
{
    if (vl_CCollInspectorState* collection = CollectionState(GetState()))
        collection->SetCasesFlag(shown ? 1 : 0);
}

double vl_CCasesPanelModel::GetSplitFraction() const
{
    const vl_CCollInspectorState* collection = CollectionState(GetState());
    return collection != nullptr ? collection->GetCasesFraction() : 1.0;
}

void vl_CCasesPanelModel::SetSplitFraction(double fraction)
{
    if (vl_CCollInspectorState* collection = CollectionState(GetState()))
        collection->SetCasesFraction(fraction);
}

int32_t vl_CCasesPanelModel::GetSavedCaseIndex() const
{
    const vl_CCollInspectorState* collection = CollectionState(GetState());
    // The answer here is -1 for a state that keeps no index, whereas InitialCase uses 0 for the
    // same state.
    return collection != nullptr ? collection->GetCurrentCase() : -1;
}

void vl_CCasesPanelModel::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    if (code == kNotifyInspectedCaseChanged) {
        SetCurrentCaseIndex(mImpl->inspected->GetCaseIndex());
    } else if (code == vl_CInspectorState::kSelectionChanged) {
        // A shown case that is still selected stays, even if it is not the first. With case 4
        // shown, selecting 2 and 4 changes nothing, while selecting 2 and 6 shows case 2.
        if (!mImpl->inspected->IsCaseSelected())
            mImpl->table->ShowFirstSelectedCase();
    }
}

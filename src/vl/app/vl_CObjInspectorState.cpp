/*
 * Decides which panels an inspector shows and what its title says, from the case-data node behind
 * the inspected component. Both depend on the same question, whether NextRootSource(nullptr) finds
 * a source for that node, so the Cases panel and the "of" form of the title appear together unless
 * HasCasesPanel is overridden. The object state adds its own panel to the list its base builds.
 */
#include "vl_CObjInspectorState.h"

#include "bdl_CComponent.h"
#include "bdl_CContainerInterface.h"
#include "qel_CString.h"
#include "qel_UStringLists.h"
#include "qel_LStreamableClass.h"
#include "qel_UParamTokens.h"
#include "vl_CCaseDataNode.h"
#include "vl_UResourceIDs.h"

namespace {

constexpr int16_t kInspectorTitles = vl_UResourceIDs::kInspectorTitlesList;
constexpr int32_t kTitleItem = 0;
constexpr int32_t kTitleOfSourceItem = 1;
constexpr int32_t kTitleNameForm = 1;

} // namespace

// ---- vl_CCasesInspectorState

const qel_MStreamable::CClassNode& vl_CCasesInspectorState::ClassNode()
{
    return qel_LStreamableClass<vl_CCasesInspectorState, vl_CInspectorState>::Instance();
}

bool vl_CCasesInspectorState::HasCasesPanel() const
{
    const vl_CCaseDataNode* node = GetCaseDataSource();
    return node != nullptr && node->NextRootSource(nullptr) != nullptr;
}

void vl_CCasesInspectorState::GetPanelIDs(std::vector<qel_FourCC>& ids) const
{
    // The ids are appended and the list is not cleared, so derived states can add theirs after it.
    if (HasCasesPanel())
        ids.push_back(kCasesPanel);
}

void vl_CCasesInspectorState::GetTitle(qel_CString& title) const
{
    const bdl_CComponentReference& reference = GetComponentReference();
    // A reference with either id 0 points at no component, so the lookup is skipped.
    if (reference.GetOwnerID() == 0 || reference.GetComponentID() == 0)
        return;
    const bdl_CComponent* component = bdl_UContainerInterface::FindReferencedComponent(reference);
    if (component == nullptr)
        return;
    qel_CString name;
    component->GetDisplayName(name, kTitleNameForm);
    const vl_CCaseDataNode* node = GetCaseDataSource();
    // Null both when there is no node and when the node has no source; either way the title takes
    // the short form, which has no second token to fill.
    const vl_CCaseDataNode* root = node != nullptr ? node->NextRootSource(nullptr) : nullptr;
    title = qel_CStringListItem(kInspectorTitles, root != nullptr ? kTitleOfSourceItem : kTitleItem).GetString();
    ReplaceParamToken(title, 1, name);
    if (root != nullptr) {
        qel_CString source;
        root->GetName(source);
        ReplaceParamToken(title, 2, source);
    }
}

// ---- vl_CObjInspectorState

const qel_MStreamable::CClassNode& vl_CObjInspectorState::ClassNode()
{
    return qel_LStreamableClass<vl_CObjInspectorState, vl_CCasesInspectorState>::Instance();
}

void vl_CObjInspectorState::GetPanelIDs(std::vector<qel_FourCC>& ids) const
{
    // The base goes first to keep the Cases panel in front: a graph with a source gives 'CsPn',
    // 'ObPn', one without gives just 'ObPn'.
    vl_CCasesInspectorState::GetPanelIDs(ids);
    ids.push_back(kObjectPanel);
}

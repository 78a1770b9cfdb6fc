#include "vl_CCollInspectorState.h"

#include "qel_LStreamableClass.h"

vl_CCollInspectorState::vl_CCollInspectorState() = default;

vl_CCollInspectorState::~vl_CCollInspectorState() = default;

const qel_MStreamable::CClassNode& vl_CCollInspectorState::ClassNode()
{
    return qel_LStreamableClass<vl_CCollInspectorState, vl_CInspectorState>::Instance();
}

void vl_CCollInspectorState::GetPanelIDs(std::vector<qel_FourCC>& ids) const
{
    ids.push_back(kCasesPanel);
    ids.push_back(kAttributesPanel);
}

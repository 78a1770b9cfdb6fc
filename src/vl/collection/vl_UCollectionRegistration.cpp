#include "vl_UCollectionRegistration.h"

#include "bdl_CComponentArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CCollInspectorState.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionLookup.h"

void vl_RegisterCollectionLayer()
{
    vl_UCollectionLookup::InstallProgramLookup();

    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CCollectionComponent::ClassNode());
    RegisterClassNode(vl_CCollectionContent::ClassNode());
    RegisterClassNode(vl_CCollInspectorState::ClassNode());
    RegisterClassNode(CGhostInspectorState::ClassNode());
    RegisterClassNode(CGhostCollInspectorState::ClassNode());
    bdl_CComponentArchiver::Get().Register(vl_CCollectionComponent::kClassID, &vl_CCollectionComponent::Create);
}

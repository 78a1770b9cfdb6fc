#include "vl_UAppClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CInspectorState.h"

void vl_RegisterAppClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CComponent::ClassNode());
    RegisterClassNode(vl_CContent::ClassNode());
    RegisterClassNode(vl_CInspectorState::ClassNode());
}

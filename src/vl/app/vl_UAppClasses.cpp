#include "vl_UAppClasses.h"

#include "vl_CComponentCoordinator.h"
#include "vl_CIconPtrHandler.h"

#include "qel_UClassRegistry.h"

void vl_RegisterAppClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CComponentCoordinator::ClassNode());
    RegisterClassNode(vl_CAxisLinkRecords::ClassNode());
    RegisterClassNode(vl_CAxisLinkGroup::ClassNode());
    vl_CIconPtrHandler::Register();
}

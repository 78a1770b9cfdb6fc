/*
 * Hands the class nodes of the application layer to the class registry one by one, then registers
 * the makers of the new-component command and the icon value handler. Last, it installs the two
 * services through which documents reach their icons and global values. A streamed class added to
 * this layer needs its own line among the node registrations.
 */
#include "vl_UAppClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CComponentCoordinator.h"
#include "vl_CComponentFrame.h"
#include "vl_CDocumentContent.h"
#include "vl_CEngineComponent.h"
#include "vl_CEngineContent.h"
#include "vl_CFilteredFrame.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CIconPtrHandler.h"
#include "vl_CIconRegistry.h"
#include "vl_CInspectorPanelModel.h"
#include "vl_CInspectorState.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CObjInspectorState.h"

void vl_RegisterAppClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CComponent::ClassNode());
    RegisterClassNode(vl_CContent::ClassNode());
    RegisterClassNode(vl_CDocumentContent::ClassNode());
    RegisterClassNode(vl_CInspectorState::ClassNode());
    RegisterClassNode(vl_CCasesInspectorState::ClassNode());
    RegisterClassNode(vl_CObjInspectorState::ClassNode());
    RegisterClassNode(vl_CInspectorPanelModel::ClassNode());
    RegisterClassNode(vl_CComponentFrame::ClassNode());
    RegisterClassNode(vl_CFilteredFrame::ClassNode());
    RegisterClassNode(vl_CComponentCoordinator::ClassNode());
    RegisterClassNode(vl_CAxisLinkRecords::ClassNode());
    RegisterClassNode(vl_CAxisLinkGroup::ClassNode());
    vl_CNewComponentCommand::RegisterMakers();
    vl_CIconPtrHandler::Register();
    // Both installs pass the address of the object that Instance() answers, so nothing here is
    // created or owned by this function.
    vl_MDocumentIconStore::Install(&vl_CIconRegistry::Instance());
    vl_MGlobalValueScopeLookup::Install(&vl_CGlobalValueScopeLookup::Instance());
}

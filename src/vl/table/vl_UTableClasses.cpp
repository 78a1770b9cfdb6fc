#include "vl_UTableClasses.h"

#include "bdl_CComponentArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSelection.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CTableComponent.h"
#include "vl_CTableContent.h"

void vl_RegisterTableClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    // The shared layout and the selection share the id 'CTsl'; neither is made from it.
    RegisterClassNode(vl_CCaseTableSharedLayout::ClassNode());
    RegisterClassNode(vl_CCaseTableModel::ClassNode());
    RegisterClassNode(vl_CCaseDataTableSelection::ClassNode());
    RegisterClassNode(vl_CCaseTableSelection::ClassNode());
    RegisterClassNode(vl_CTableComponent::ClassNode());
    RegisterClassNode(vl_CTableContent::ClassNode());
    bdl_CComponentArchiver::Get().Register(vl_CTableComponent::kClassID, &vl_CTableComponent::Create);
}

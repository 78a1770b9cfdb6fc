#include "vl_UTableClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CCaseTableModel.h"
#include "vl_CCaseTableSelection.h"
#include "vl_CCaseTableSharedLayout.h"

void vl_RegisterTableClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    // The shared layout and the selection share the id 'CTsl'; neither is made from it.
    RegisterClassNode(vl_CCaseTableSharedLayout::ClassNode());
    RegisterClassNode(vl_CCaseTableModel::ClassNode());
    RegisterClassNode(vl_CCaseDataTableSelection::ClassNode());
    RegisterClassNode(vl_CCaseTableSelection::ClassNode());
}

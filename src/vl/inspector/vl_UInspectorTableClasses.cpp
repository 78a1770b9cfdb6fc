/*
 * Makes the inspector's table models and the inspected case known to the class registry, one class
 * node each, so that streaming can find them.
 */
#include "vl_UInspectorTableClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CAttributeTableModel.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorTableModel.h"

void vl_RegisterInspectorTableClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CInspectorTableModel::ClassNode());
    RegisterClassNode(vl_CAbsAttributeTableModel::ClassNode());
    RegisterClassNode(vl_CDataSrcAttrTableModel::ClassNode());
    RegisterClassNode(vl_CInspectedCase::ClassNode());
}

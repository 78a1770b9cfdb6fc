#include "vl_UInspectorTableClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CInspectedCase.h"
#include "vl_CInspectorTableModel.h"

void vl_RegisterInspectorTableClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CInspectorTableModel::ClassNode());
    RegisterClassNode(vl_CInspectedCase::ClassNode());
}

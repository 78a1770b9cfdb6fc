#include "vl_UFormulaClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CFormulaValue.h"
#include "vl_COperand.h"

void vl_RegisterFormulaClasses()
{
    qel_UClassRegistry::RegisterClassNode(vl_COperand::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CFormulaValue::ClassNode());
}

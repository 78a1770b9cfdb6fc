#include "vl_UFormulaClasses.h"

#include "ME_QuarloInterface.h"
#include "qel_UClassRegistry.h"
#include "vl_MEClientCallbacks.h"
#include "vl_CFormulaValue.h"
#include "vl_COperand.h"

void vl_RegisterFormulaClasses()
{
    qel_UClassRegistry::RegisterClassNode(vl_COperand::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_CFormulaValue::ClassNode());
    // The program's client of the expression library from the start, not only once the
    // first expression is made; a client installed before (a test's) stays.
    if (MEClientCallbacks* before = MEClientCallbacks::Install(&ME_QuarloInterface::Get()); before != nullptr)
        MEClientCallbacks::Install(before);
}

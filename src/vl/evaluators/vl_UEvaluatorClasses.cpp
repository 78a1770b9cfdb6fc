/*
 * Puts the class nodes of the operand thing and its attribute into the class registry.
 */
#include "vl_UEvaluatorClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_COperandThing.h"

void vl_RegisterEvaluatorClasses()
{
    qel_UClassRegistry::RegisterClassNode(vl_COperandThing::ClassNode());
    qel_UClassRegistry::RegisterClassNode(vl_COperandThingAttribute::ClassNode());
}

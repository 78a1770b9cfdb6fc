/*
 * Ties the 'StIn' layer to its base vl_CCasesInspectorState through one class node.
 */
#include "vl_CStatInspectorState.h"

#include "qel_LStreamableClass.h"

const qel_MStreamable::CClassNode& vl_CStatInspectorState::ClassNode()
{
    return qel_LStreamableClass<vl_CStatInspectorState, vl_CCasesInspectorState>::Instance();
}

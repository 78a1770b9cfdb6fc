// vl_UFormulaMachine: the stack machine that runs compiled formulas.
#pragma once

#include "vl_CDataElement.h"
#include "vl_CNamespace.h"

#include <cstdint>

class vl_CEvaluationStack;
struct vl_SCompiledCode;

// Runs a compiled program for one namespace and one case and answers the value, with its
// category pointer. The operators are the kernels of vl_UFormulaOperators; names are
// evaluated by the namespace; plain calls go to the function's prototype
// (vl_UFunctionQueries::EvaluateCall) and aggregate calls through the namespace's aggregate
// cache (vl_UFunctionQueries::EvaluateAggregateCall), whose argument sub-programs run on
// the machine again, nested on the same stacks.
//
// Never throws: vl_CDataElement::XIncompatibleTypes gives error 4,
// vl_CFormulaFunction::XBadArgumentCount error 5 and any other exception the general
// evaluation error (code 0, kGeneralEvaluationError), each a real without unit. Every run, also one ended by an exception, leaves the operand stack
// and the switch stack at the depths it found them (plus one empty element it pushes when
// it finds the operand stack empty). Main thread only: the stacks are program-wide.
namespace vl_UFormulaMachine {

vl_SStackElement Execute(const vl_SCompiledCode& program, vl_CNamespace::LocalSlots& localSlots, vl_CNamespace& ns,
                         int32_t caseIndex);

// The program-wide stacks (for tests of their depth).
vl_CEvaluationStack& GetOperandStack();
vl_CEvaluationStack& GetSwitchStack();

} // namespace vl_UFormulaMachine

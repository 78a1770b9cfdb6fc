// vl_UFormulaCompiler: turns a formula's expression tree into code for the evaluation
// machine, and answers questions about the tree.
#pragma once

#include "vl_SCompiledCode.h"

#include <memory>

class vl_CNamespace;
struct MENode;

// Names resolve through the namespace at compile time (which may add identifiers to it,
// unbound ones for names nothing defines); functions are registry numbers, as the editor
// stored them in customfxn nodes. Compilation never fails: what would be a syntax or name
// error compiles to code that yields an error value (an empty placeholder error 3, a
// comparison without two operands error 3, a list inside a one-operand operator error 5,
// an unregistered function error 1). Main thread only.
namespace vl_UFormulaCompiler {

// The program of the tree (compiled from a copy; the tree is not changed). Each argument of
// an aggregate call becomes a sub-program, referred to by its index, with a cache slot
// made in the namespace for the call.
std::unique_ptr<vl_SCompiledCode> Compile(const MENode* root, vl_CNamespace& ns);

// True when the tree calls an aggregate outside the arguments of other aggregate calls;
// perCase is then set to whether such a call has one value per case. Left alone when false.
bool ClassifyAggregates(const MENode* root, bool& perCase);

// False when evaluating the tree needs a current case outside aggregate arguments (a name
// that needs one, a per-case aggregate, an empty placeholder outside any switch).
// promptInSwitch tells whether an empty placeholder stands inside a switch.
bool CheckCaseFree(const MENode* root, vl_CNamespace& ns, bool& promptInSwitch);

// Whether an empty placeholder stands where the formula needs an operand ("2+", "x*()",
// "sqrt()"): anywhere but in an aggregate call's arguments, in the parentheses of a call of
// a function that takes no argument, and inside a switch. A tree that is one empty
// placeholder (the empty formula) has none.
bool HasEmptyOperand(const MENode* root);

} // namespace vl_UFormulaCompiler

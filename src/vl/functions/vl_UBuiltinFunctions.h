// vl_UBuiltinFunctions: the registry entries of the operators the evaluation machine
// computes itself.
#pragma once

class vl_CFunctionRegistry;

// Each routine appends its entries, without creators, in the order of the function units
// that own them (their display names are items of string list 1167, their categories items
// of list 1152). Start-up calls each once, in the unit order of the function registry:
// arithmetic ("sgn", "log", "ln", "exp") after that unit's functions, logic ("if",
// "switch", "wedge" shown as "and", "vee" shown as "or") after the logical functions, and
// trigonometry ("sin" to "asec") after "atan2". These entries give the operators their
// display names, categories and help texts; lookups through the editor client never turn
// them into calls.
namespace vl_UBuiltinFunctions {

void RegisterArithmeticOperators(vl_CFunctionRegistry& registry);
void RegisterLogicalOperators(vl_CFunctionRegistry& registry);
void RegisterTrigonometricOperators(vl_CFunctionRegistry& registry);
// All three, in that order, without the functions between them.
void RegisterAll(vl_CFunctionRegistry& registry);

} // namespace vl_UBuiltinFunctions

// The start-up registration of the formula functions into the program's registry: the whole
// function catalogue (vl_UFunctionCatalogue), operators included, in the registry's unit
// order; calling it again changes nothing. Main thread.
void vl_RegisterFormulaFunctions();

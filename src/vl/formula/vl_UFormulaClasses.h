// vl_UFormulaClasses: start-up registration of the formula library's streamed classes.
#pragma once

// Registers the class nodes of the operands ('Oper') and formula values ('GlVl') and, unless
// one is installed, installs the program's client of the expression library
// (ME_QuarloInterface). Called once at start-up, by vl_RegisterEngineClasses; calling it
// again changes nothing.
void vl_RegisterFormulaClasses();

// vl_UEngineRegistration: the engine library's start-up registration.
#pragma once

// Registers the engine's streamed classes and property types (the unit property with the
// property archiver) and the formula functions, and installs the formulas of the case-data
// filters (vl_CFilterFormula) and the formula editor's algebra commands (MEAlgebra). Start-up calls it once, after
// qel_RegisterCoreClasses and before anything is read; calling it again changes nothing.
// Main thread.
void vl_RegisterEngineClasses();

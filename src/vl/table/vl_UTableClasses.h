// vl_UTableClasses: the case table's start-up registration.
#pragma once

// Registers the class nodes of the case table model, its shared layout and its selections.
// Calling it again changes nothing.
void vl_RegisterTableClasses();

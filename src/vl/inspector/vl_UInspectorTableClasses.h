// vl_UInspectorTableClasses: the start-up registration of the inspector tables' streamed
// classes.
#pragma once

// Registers the class nodes of the inspector table models and of the inspected case.
// Calling it again changes nothing.
void vl_RegisterInspectorTableClasses();

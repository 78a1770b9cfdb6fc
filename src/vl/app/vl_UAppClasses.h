// vl_UAppClasses: the start-up registration of the application layer's streamed classes.
#pragma once

// Registers the class nodes of the engine's component, content, document content,
// inspector state and inspector panel models. Called once at start-up, after
// vl_RegisterEngineClasses; calling it again changes nothing.
void vl_RegisterAppClasses();

// vl_UAppClasses: the start-up registration of the application layer's streamed classes.
#pragma once

// Registers the class nodes of the engine's component, content, document content,
// inspector state, inspector panel models, the component and filtered frames and the
// component coordinator, and the handler of icon values ('IcnP'); installs the icon
// registry as the document icon store and the lookup of the documents' global values.
// Called once at start-up, after vl_RegisterEngineClasses; calling it again changes
// nothing.
void vl_RegisterAppClasses();

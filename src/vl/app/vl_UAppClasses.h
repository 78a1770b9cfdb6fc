// vl_UAppClasses: the start-up registration of the document layer's classes and handlers.
#pragma once

// Registers the handler of icon values ('IcnP') and the document layer's streamable
// classes. Start-up calls it once after vl_RegisterEngineClasses; calling it again does
// nothing more.
void vl_RegisterAppClasses();

// vl_UAnalysisClasses: the start-up registration of the analysis engines.
#pragma once

// Registers the class node of every engine class with the class registry and the creators
// of the archived engine classes with the engine archiver. Called by
// vl_RegisterEngineClasses; calling it again changes nothing. Main thread.
void vl_RegisterAnalysisClasses();

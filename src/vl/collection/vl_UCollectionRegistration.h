// vl_UCollectionRegistration: the start-up registration of the collection layer.
#pragma once

// Installs what the collection layer serves the layers below it: the program's document
// collections lookup as the service through which lookup functions in formulas find other
// collections. The start-up calls it once, after the engine's registration
// (vl_RegisterEngineClasses) and before the first document opens. Main thread.
void vl_RegisterCollectionLayer();

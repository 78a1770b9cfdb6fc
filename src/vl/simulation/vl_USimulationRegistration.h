// vl_USimulationRegistration: the start-up registration of the simulation layer.
#pragma once

// Registers the collections that repeated random processes make: the sampler, scrambler
// and measures origins with their settings (class nodes and origin archiver entries), their
// inspector panels, the animation controllers' makers, the drops that turn a collection
// into one of them, and the collection box's "Sample Cases", "Scramble Attribute Values" and
// "Collect Measures" items. The start-up calls it once, after the collection layer's
// registration (vl_RegisterCollectionLayer) and before the first document opens. Main
// thread.
void vl_RegisterSimulationLayer();

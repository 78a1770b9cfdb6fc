// vl_RegisterMeterClasses: the start-up registration of the meter layer.
#pragma once

// Enters the meter classes with the class registry, the meter with the component archiver
// ('MtrC'), its frame with the frame archiver and the frame-creator registry ('MtrF', 210
// wide), and the meter's creation command with the new-component creator, so that New Meter
// and the tool shelf's Meter make meters. A second call changes nothing. Main thread, at
// start-up.
void vl_RegisterMeterClasses();

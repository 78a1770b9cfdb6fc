// vl_RegisterSliderClasses: the start-up registration of the slider layer.
#pragma once

// Enters the value-object and slider classes with the class registry, the slider with the
// component archiver ('slid'), its frame with the frame archiver and the frame-creator
// registry ('SldF', 210 wide). A second call changes nothing. Main thread, at start-up.
void vl_RegisterSliderClasses();

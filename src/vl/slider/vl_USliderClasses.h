// vl_USliderClasses: the start-up registration of the slider layer.
#pragma once

// Registers the class nodes of the streamed value-object and slider models, components,
// contents and frames, so that stored objects are recognised by their layers; the slider
// with the component archiver ('slid'); its frame with the frame archiver and the
// frame-creator registry ('SldF', 210 wide). Called once at start-up, before any document
// is read; calling it again registers nothing new.
void vl_RegisterSliderClasses();

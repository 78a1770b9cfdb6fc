// vl_USliderClasses: the start-up registration of the value-object models.
#pragma once

// Registers the class nodes of the streamed value-object and slider models, so that stored
// objects are recognised by their layers. Called once at start-up, before any document is
// read; calling it again registers nothing new.
void vl_RegisterSliderClasses();

// vl_UMeterClasses: the start-up registration of the meter model and its info.
#pragma once

// Registers the class nodes of the streamed meter model and meter info. Called once at
// start-up, before any document is read; calling it again registers nothing new.
void vl_RegisterMeterClasses();

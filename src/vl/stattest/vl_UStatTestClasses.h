// vl_UStatTestClasses: the start-up registration of the tests and estimates.
#pragma once

// Registers the class nodes of every streamed test, estimate and model class, so that
// stored objects are recognised by their layers. Called once at start-up, before any
// document is read; calling it again registers nothing new.
void vl_RegisterStatTestClasses();

// vl_UProgramClasses: the program's whole start-up registration of its classes, in one
// routine for the program and for whatever reads documents as the program does.
#pragma once

// Registers every streamed class, archiver entry, panel, importer and document type of the
// headless layers and the modules: each layer's routine, in the order of the table in
// vl_UProgramClasses.cpp (the framework's, the container's, the engine's, then each
// component's, the importers' and the modules'), which says why each stands where it does. Call once at
// start-up, after the texts are registered; calling it again changes nothing. Main thread.
void vl_RegisterProgramClasses();

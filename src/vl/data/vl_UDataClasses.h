// vl_UDataClasses: the start-up registration of the collection data model's classes.
#pragma once

// Registers the class nodes of the data model's streamed classes and the creators of the
// attribute and case-data archivers. Called at start-up, after qel_RegisterCoreClasses and
// before anything is read; calling it again changes nothing. Main thread.
void vl_RegisterDataClasses();

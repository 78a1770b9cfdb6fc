// The registration routine of the framework's tables, control texts and font table.
#pragma once

// Registers the class nodes of the table layers, the font-table records and the nuggets,
// and the nuggets' creators with the nugget archiver. Called at start-up before anything
// is read; calling it again changes nothing.
void qel_RegisterTextClasses();

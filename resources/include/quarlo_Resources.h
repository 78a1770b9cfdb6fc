// The program's compiled string lists and text resources (library quarlo_resources).
#pragma once

// Installs the program's string lists and text resources as the application's resources
// (qel_CResourceFile::Install). Start-up calls it once, before anything reads a text.
void quarlo_RegisterResources();

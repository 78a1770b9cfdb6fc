// vl_UImportModules: where import module descriptions live, and finding one by its name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vl_UImportModules {

// The folders holding module descriptions, in the order they are searched: "ImportSpecs"
// in "Helpers" of the program's data folder (string list 448 items 20 and 16), then
// "quarlo/ImportSpecs" in the user's data folder ($XDG_DATA_HOME when it is an absolute
// path, else ~/.local/share). Folders that do not exist are left out.
std::vector<std::filesystem::path> GetModuleFolders();

// A description's name must be a plain file name: not empty, no folder separator, not
// "." or "..", no NUL. Anything else would reach outside the module folders.
bool IsPlainFileName(const std::string& name);

// The first module folder's regular file of that plain name; empty when there is none or
// the name is not plain.
std::filesystem::path FindModuleFile(const std::string& name);

} // namespace vl_UImportModules

// Registers the class nodes of the module origins and their interface, the origin that
// reads its service's reply as cases ('RqOr') with the archiver, and the module panel.
// Called once at start-up; calling it again changes nothing.
void vl_RegisterImportModuleClasses();

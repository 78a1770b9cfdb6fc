// The application's folders: where the program's data lives (Helpers, Help, Sample
// Documents ...) and the folders inside it.
#pragma once

#include "qel_CFileSpec.h"
#include "qel_CString.h"

#include <filesystem>

// Where the application folder is; a service (qel_UServices.h) that the application
// installs at start-up (on Linux the data folder: share/quarlo of an installed program,
// the source tree's resources of a build). Main thread.
class qel_MApplicationFolderSource {
public:
    virtual ~qel_MApplicationFolderSource() = default;
    // The folder; empty when the program has none.
    virtual std::filesystem::path GetApplicationFolderPath() const = 0;

    // The installed source; without one, a source that knows no folder.
    static const qel_MApplicationFolderSource& Get();
    static const qel_MApplicationFolderSource* Install(const qel_MApplicationFolderSource* source);
};

// Each answers false, leaving the directory untouched, when the application folder is not
// known or does not exist.
// The application folder itself.
bool GetApplicationFolder(qel_CDirectorySpec& directory);
// The folder of the application's resources (pictures and such): the application folder,
// as this build has no bundle.
bool GetResourcesFolder(qel_CDirectorySpec& directory);
// The folder of that name inside the application folder, whether or not it exists.
bool GetApplicationSubfolder(const qel_CString& name, qel_CDirectorySpec& directory);
// Sets the directory to the folder subname inside the folder name inside the application
// folder and answers whether that folder exists.
bool FindApplicationSubfolder(const qel_CString& name, const qel_CString& subname, qel_CDirectorySpec& directory);

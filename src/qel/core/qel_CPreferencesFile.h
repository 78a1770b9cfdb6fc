// qel_CPreferencesFile: reads and writes one settings object in the user's preferences file.
#pragma once

#include "qel_CFileSpec.h"
#include "qel_MStreamable.h"

#include <cstdint>
#include <filesystem>

class qel_CReadStream;
class qel_CWriteStream;

// A file in the user's preferences folder, $XDG_CONFIG_HOME/Quarlo (or ~/.config/Quarlo
// when XDG_CONFIG_HOME is unset or not absolute), holding a header of the derived class's
// own and then one streamed settings object, big-endian. The settings object is borrowed
// and must outlive the file object.
//
// Preferences never stop the program: a folder that cannot be found or made leaves the
// file unspecified and both operations do nothing; every error while reading or writing
// is dropped, and the operations answer whether they succeeded. Saving goes through a
// temporary file renamed over the old one, so a failed save keeps the previous
// preferences. Main thread.
class qel_CPreferencesFile {
public:
    // Stores the object, the codes and the file's path in the user's preferences
    // folder, creating the folder when it is missing. The file itself is not touched.
    qel_CPreferencesFile(qel_MStreamable& settings, const qel_CString& fileName, qel_FourCC creator,
                         qel_FourCC fileType);
    virtual ~qel_CPreferencesFile();
    qel_CPreferencesFile(const qel_CPreferencesFile&) = delete;
    qel_CPreferencesFile& operator=(const qel_CPreferencesFile&) = delete;

    // Whether the preferences folder was found and the file named.
    bool IsSpecified() const { return mSpec.IsSpecified(); }
    const qel_CFileSpec& GetSpec() const { return mSpec; }

    // Reads the header and, when ReadHeader accepts it, the settings object. False when the
    // file is unspecified or missing, the header is refused, or reading fails; a read that
    // fails inside the object can leave it partly read (the caller may then restore its
    // defaults). A missing file leaves the object as it was.
    bool Read();
    // Writes the header and the settings object to a new file and renames it over the old
    // one. False when the file is unspecified or anything fails; the old file then stays.
    bool Write();

    // The user's preferences folder, Quarlo inside the configuration folder; empty when
    // neither XDG_CONFIG_HOME nor HOME names an absolute folder.
    static std::filesystem::path FindPreferencesFolder();

protected:
    // Checks the file's own header and answers whether the object may be read.
    virtual bool ReadHeader(qel_CReadStream& stream) = 0;
    virtual void WriteHeader(qel_CWriteStream& stream) = 0;

private:
    qel_CFileSpec mSpec;
    qel_MStreamable& mSettings;
    qel_FourCC mCreator;
    qel_FourCC mFileType;
};

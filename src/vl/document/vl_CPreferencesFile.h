// vl_CPreferencesFile: the program's preferences file, "Quarlo Preferences".
#pragma once

#include "qel_CPreferencesFile.h"

class vl_CAppPreferences;

// "Quarlo Preferences" in the user's preferences folder ($XDG_CONFIG_HOME/Quarlo): a
// document file header (creator 'Qrlo', type 'VPrf', value 0, the program's version
// 2.4.0.15.3.1 without its tag), then the preferences object. Reading accepts any
// version but only that creator and type; whatever fails leaves the settings as they
// were. Made for each read or write; the preferences object is borrowed. Main thread.
class vl_CPreferencesFile : public qel_CPreferencesFile {
public:
    static constexpr const char* kFileName = "Quarlo Preferences";

    explicit vl_CPreferencesFile(vl_CAppPreferences& preferences);

    // Writes the file; the first failure of the run tells the user once (text 7178) that
    // the preferences cannot be saved. Answers whether the file was written.
    static bool SavePreferences(vl_CAppPreferences& preferences);
    // Lets the next failure of SavePreferences tell the user again (for tests).
    static void ResetSaveFailureNotice();

protected:
    bool ReadHeader(qel_CReadStream& stream) override;
    void WriteHeader(qel_CWriteStream& stream) override;
};

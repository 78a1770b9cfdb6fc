/*
 * Supplies the preferences file's identity and header, and a one-call save that reports failure to
 * the user. SavePreferences wraps the caller's object in a short-lived file object and calls
 * Write; a flag shared by the whole process limits the alert to one until it is reset.
 */
#include "vl_CPreferencesFile.h"

#include "qel_CDocFileHeader.h"
#include "qel_CTextResource.h"
#include "qel_UAlerts.h"
#include "vl_CAppInfo.h"
#include "vl_CAppPreferences.h"

namespace {
bool gSaveFailureShown = false;

// The text of the note shown when the preferences cannot be saved.
constexpr int32_t kCannotSavePreferencesText = 7178;
} // namespace

vl_CPreferencesFile::vl_CPreferencesFile(vl_CAppPreferences& preferences)
    : qel_CPreferencesFile(preferences, kFileName, vl_CAppInfo::kCreator, vl_CAppInfo::kPreferencesType)
{
}

bool vl_CPreferencesFile::ReadHeader(qel_CReadStream& stream)
{
    qel_CDocFileHeader header;
    header.Read(stream);
    // The version is read but not compared; a false answer means the file belongs to another
    // creator or type.
    return header.IsOfType(vl_CAppInfo::kCreator, vl_CAppInfo::kPreferencesType);
}

void vl_CPreferencesFile::WriteHeader(qel_CWriteStream& stream)
{
    const qel_CVersion own = vl_CAppInfo::ProgramVersion();
    // The version is rebuilt part by part because its last argument, the tag, must be 0 here.
    const qel_CVersion version(own.GetMajor(), own.GetMinor(), own.GetRevision(), own.GetDevelopmentRelease(),
                               own.GetStage(), own.GetStageNumber(), 0);
    qel_CDocFileHeader(vl_CAppInfo::kCreator, vl_CAppInfo::kPreferencesType, 0, version).Write(stream);
}

bool vl_CPreferencesFile::SavePreferences(vl_CAppPreferences& preferences)
{
    vl_CPreferencesFile file(preferences);
    if (file.Write())
        return true;
    // Settings that cannot be kept are worth one word to the user, not one per change.
    if (!gSaveFailureShown) {
        // Set before the alert is shown, so another failed save while it is up raises no second
        // one.
        gSaveFailureShown = true;
        qel_CString text = qel_CTextResource(kCannotSavePreferencesText).GetText();
        if (text.empty())
            text = "Your preferences could not be saved in the preferences folder.";
        qel_UAlerts::ShowNoteAlert(text);
    }
    return false;
}

void vl_CPreferencesFile::ResetSaveFailureNotice()
{
    gSaveFailureShown = false;
}

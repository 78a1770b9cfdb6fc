/*
 * Runs the preferences dialog with a scripted user in place of a window and checks what reaches
 * the preferences and the file on disk. A test fills in the user's answer, then runs the dialog,
 * which takes its control values from the preferences and stores them back on OK; the last test
 * calls Save directly. XDG_CONFIG_HOME is redirected for the length of each test, so the
 * preferences file lands in a temporary folder.
 */
#include "vl_CAppPreferenceValues.h"

#include "qel_Exceptions.h"
#include "qel_MNotifier.h"
#include "qel_UAlerts.h"
#include "qel_UServices.h"
#include "qel_USound.h"
#include "vl_AppTestSupport.h"
#include "vl_CAppPreferences.h"
#include "vl_CPreferencesFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A user who sets the controls as told, then presses OK or Cancel.
class CScriptedUser : public qel_MPreferencesDialogPresenter {
public:
    // The offered values are copied before the answer overwrites them. The whole structure is
    // replaced, on Cancel too, so a control the test leaves alone goes back with its default and
    // not with what was shown.
    bool RunDialog(qel_SPreferencesControls& controls) override
    {
        shown = controls;
        controls = answer;
        return ok;
    }
    qel_SPreferencesControls shown;
    qel_SPreferencesControls answer;
    bool ok = true;
};

class CNoticeCounter : public qel_MReceiver {
public:
    void ReceiveNotification(qel_CNotification& notification) override { codes.push_back(notification.GetCode()); }
    std::vector<qel_FourCC> codes;
};

// Fresh preferences, the preferences folder in a folder of the test, sounds left as found.
class VlAppPreferenceValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // Tells an unset variable from an empty one, so TearDown can unset it again. The value is
        // copied because setenv may invalidate the pointer from getenv.
        mHadPrevious = previous != nullptr;
        mPrevious = mHadPrevious ? previous : "";
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        mSounds = qel_USound::GetSoundsOn();
        vl_CPreferencesFile::ResetSaveFailureNotice();
    }
    void TearDown() override
    {
        qel_USound::SetSoundsOn(mSounds);
        if (mHadPrevious)
            setenv("XDG_CONFIG_HOME", mPrevious.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    vl_CTempFolder mFolder;
    vl_CAppPreferences mPreferences;
    vl_CAppPreferenceValues mValues{mPreferences};
    CScriptedUser mUser;
    // Declared after mUser, so it is destroyed before the object it points to.
    qel_StInstalled<qel_MPreferencesDialogPresenter> mInstalled{&mUser};
    std::string mPrevious;
    bool mHadPrevious = false;
    bool mSounds = false;
};

// The dialog over the program's preferences: what it shows comes from them, OK puts every
// control back into them (with their notices) and writes the file.
TEST_F(VlAppPreferenceValues, ShowsAndStoresThePreferences)
{
    mPreferences.SetTextSize(14);
    mPreferences.SetLinearEquationForm(0);
    mPreferences.SetShowStatObjectsOnShelf(false);
    CNoticeCounter notices;
    notices.ListenTo(&mPreferences, vl_CAppPreferences::kChangedFinalMessage);
    // Items count from 1: equation form 0 is shown as item 1, and item 2 is stored as form 1. Size
    // item 3 is stored as 18 points.
    mUser.answer.fontSizeItem = 3;
    mUser.answer.equationFormItem = 2;
    mUser.answer.sounds = false;
    mUser.answer.statObjectsOnShelf = true;
    mUser.answer.newStatObjectsVerbose = true;
    qel_CPreferencesDialog dialog(mValues);
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(mUser.shown.fontSizeItem, 2) << "14 points read as Larger";
    EXPECT_EQ(mUser.shown.equationFormItem, 1);
    EXPECT_EQ(mPreferences.GetTextSize(), 18);
    EXPECT_EQ(mPreferences.GetLinearEquationForm(), 1);
    EXPECT_TRUE(mPreferences.GetShowStatObjectsOnShelf());
    EXPECT_TRUE(mPreferences.GetNewStatObjectsVerbose());
    EXPECT_FALSE(mPreferences.GetSound());
    EXPECT_TRUE(mPreferences.UseColor());
    EXPECT_FALSE(notices.codes.empty()) << "no 'apcf' for the tool shelf";
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path() / "Quarlo" / vl_CPreferencesFile::kFileName));
}

TEST_F(VlAppPreferenceValues, CancelChangesNothing)
{
    const bool shelf = mPreferences.GetShowStatObjectsOnShelf();
    mUser.ok = false;
    mUser.answer.fontSizeItem = 3;
    // The opposite of the current value, so storing it by mistake would show whatever the default
    // is.
    mUser.answer.statObjectsOnShelf = !shelf;
    qel_CPreferencesDialog dialog(mValues);
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(mPreferences.GetTextSize(), vl_CAppPreferences::kDefaultTextSize);
    EXPECT_EQ(mPreferences.GetShowStatObjectsOnShelf(), shelf);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path() / "Quarlo" / vl_CPreferencesFile::kFileName));
}

TEST_F(VlAppPreferenceValues, ReportsAFileThatCannotBeWritten)
{
    struct CAlerts : qel_MAlertPresenter {
        void ShowAlert(qel_EAlertKind, const qel_CString&) override {}
    } alerts;
    qel_StInstalled<qel_MAlertPresenter> recorded{&alerts};
    // A plain file stands where the configuration folder should be, so no folder can be made
    // beneath it, whatever the user's rights.
    setenv("XDG_CONFIG_HOME", (mFolder.Path() / "file").c_str(), 1);
    std::ofstream(mFolder.Path() / "file") << "not a folder";
    try {
        mValues.Save();
        FAIL() << "no exception";
    } catch (const qel_XIOError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot write the file \"Quarlo Preferences\"");
    }
}

} // namespace

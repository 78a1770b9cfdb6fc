/*
 * Checks how application preferences are kept in memory and in their file: the exact bytes
 * written, reading them back, refusing unsuitable files, and the notice when saving fails. The
 * file tests share a fixture that redirects the configuration folder through the environment and
 * installs its own alert presenter. Both are state of the whole process, so they are set before a
 * test and put back after it. The last two tests need no file and work on the preferences object
 * alone, covering defaults, change messages and odd stored values.
 */
#include "vl_CPreferencesFile.h"

#include "qel_CDequeSink.h"
#include "qel_CWriteStream.h"
#include "qel_UAlerts.h"
#include "qel_USound.h"
#include "vl_AppTestSupport.h"
#include "vl_CAppPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Points the preferences folder at a folder of the test for its duration.
class VlPreferencesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        // getenv gives null for an unset variable, which is not the same as an empty one. The flag
        // keeps the two apart, so TearDown can either set the old value or remove the variable.
        // The value is copied because the pointer may not survive the setenv below.
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        mPrevious = previous != nullptr ? previous : "";
        mHadPrevious = previous != nullptr;
        setenv("XDG_CONFIG_HOME", mFolder.Path().c_str(), 1);
        mPreviousPresenter = qel_MAlertPresenter::Install(&mAlerts);
        // Whether the user has been told is remembered statically, so an earlier test could have
        // used up the one notice.
        vl_CPreferencesFile::ResetSaveFailureNotice();
    }
    void TearDown() override
    {
        // The presenter lives in this fixture and is destroyed with it, so the previous one must
        // be back in place before that.
        qel_MAlertPresenter::Install(mPreviousPresenter);
        if (mHadPrevious)
            setenv("XDG_CONFIG_HOME", mPrevious.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // Spelled out here and not asked of the class, so a change of folder or file name makes the
    // tests fail.
    std::filesystem::path FilePath() const { return mFolder / "Quarlo" / "Quarlo Preferences"; }

    struct CAlerts : qel_MAlertPresenter {
        void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
        std::vector<std::string> texts;
    };

    vl_CTempFolder mFolder;
    CAlerts mAlerts;
    qel_MAlertPresenter* mPreviousPresenter = nullptr;
    std::string mPrevious;
    bool mHadPrevious = false;
};

// The header every preferences file starts with: 'Qrlo' 'VPrf', version 2.4.0.15.3.1
// without a tag, platform 'MWin', reserved 0, Windows Latin 1.
vl_CBytes PreferencesHeader(const char* type = "VPrf")
{
    // Assembled by hand, field by field, so the writer is checked against something other than
    // itself. The body comes first because Object wraps finished bytes; 'TxEn' is nested inside it
    // as its last part.
    vl_CBytes body;
    body.U16(2).U16(4).U16(0).U16(15).U16(3).U16(1).U32(0).Tag("MWin").U32(0);
    body.Object("TxEn", vl_CBytes().U16(0x0500).U16(1));
    return vl_CBytes().Tag("Qrlo").Tag(type).Object("qDFH", body);
}

TEST_F(VlPreferencesFile, WritesDefaultsAsHeaderAndAnEmptyList)
{
    vl_CAppPreferences preferences;
    ASSERT_TRUE(vl_CPreferencesFile(preferences).Write());
    // The object: 'QAPr' with the empty property list as one object (its layers 'PrLs'
    // and the simple list's own, both empty of properties), then 'DAPr' of length 0.
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    preferences.Write(stream);
    std::vector<uint8_t> object(static_cast<size_t>(sink.GetLength()));
    // Writing left the position at the end of the sink, so it goes back to the start before the
    // bytes are read out.
    sink.SetPosition(0);
    sink.Read(object.data(), static_cast<int32_t>(object.size()));
    EXPECT_EQ(object.size(), 30u + 6u);
    EXPECT_EQ(object[4], 'Q');
    EXPECT_EQ(object[10], 'D');
    EXPECT_EQ(object[14], 0);
    EXPECT_EQ(object[15], 0);

    // The file has to be the header followed directly by the object, with nothing between or after
    // them, since the whole vectors are compared.
    std::vector<uint8_t> expected = PreferencesHeader().Get();
    expected.insert(expected.end(), object.begin(), object.end());
    EXPECT_EQ(vl_CTempFolder::ReadFile(FilePath()), expected);
}

TEST_F(VlPreferencesFile, ReadsBackWhatWasSaved)
{
    // Each value set here differs from its default, for example 18 against 11 and form 2 against
    // 0, so a setting lost on the way would show. Colour is left alone and has to read as its
    // default, true.
    vl_CAppPreferences saved;
    saved.SetTextSize(18);
    saved.SetSound(false);
    saved.SetShowStatObjectsOnShelf(false);
    saved.SetNewStatObjectsVerbose(false);
    saved.SetLinearEquationForm(2);
    saved.SetFormulaTextSize(4);
    ASSERT_TRUE(vl_CPreferencesFile(saved).Write());
    const std::vector<uint8_t> bytes = vl_CTempFolder::ReadFile(FilePath());

    vl_CAppPreferences read;
    ASSERT_TRUE(vl_CPreferencesFile(read).Read());
    EXPECT_EQ(read.GetTextSize(), 18);
    EXPECT_FALSE(read.GetSound());
    EXPECT_FALSE(read.GetShowStatObjectsOnShelf());
    EXPECT_FALSE(read.GetNewStatObjectsVerbose());
    EXPECT_TRUE(read.UseColor());
    EXPECT_EQ(read.GetLinearEquationForm(), 2);
    EXPECT_EQ(read.GetFormulaTextSize(), 4);
    // Reading applies the settings but stores nothing new: written again, the same bytes.
    ASSERT_TRUE(vl_CPreferencesFile(read).Write());
    EXPECT_EQ(vl_CTempFolder::ReadFile(FilePath()), bytes);
    // The sound setting reaches beyond the preferences object, so sounds are turned on again for
    // the tests that follow.
    qel_USound::SetSoundsOn(true);
}

TEST_F(VlPreferencesFile, IgnoresFilesThatAreNotPreferences)
{
    // A file of another type, a cut file and a missing file leave the defaults.
    vl_CAppPreferences saved;
    // Any size other than the default 11 will do: if a refused file were applied even in part, 14
    // would turn up below.
    saved.SetTextSize(14);
    ASSERT_TRUE(vl_CPreferencesFile(saved).Write());
    std::vector<uint8_t> good = vl_CTempFolder::ReadFile(FilePath());
    std::vector<uint8_t> otherType = good;
    // Bytes 0 to 3 hold the first tag and 4 to 7 the type, so this turns 'VPrf' into 'VPrx' and
    // leaves the rest of the file valid.
    otherType[7] = 'x';
    std::vector<uint8_t> cut(good.begin(), good.begin() + 60);
    struct SRow {
        const char* name;
        std::vector<uint8_t> bytes;
        bool exists;
    };
    const std::vector<SRow> rows{{"other type", otherType, true}, {"cut", cut, true}, {"missing", {}, false}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes away the file of the row before, which is what makes the "missing" row true.
        // Removing a file that is not there is no error.
        std::filesystem::remove(FilePath());
        if (row.exists)
            vl_CTempFolder::WriteFile(FilePath(), row.bytes);
        vl_CAppPreferences read;
        EXPECT_FALSE(vl_CPreferencesFile(read).Read());
        EXPECT_EQ(read.GetTextSize(), 11);
    }
}

TEST_F(VlPreferencesFile, TellsTheUserOnceWhenTheFileCannotBeWritten)
{
    // No usable configuration folder: relative locations are not to be used, and without
    // a home folder there is none.
    const char* home = std::getenv("HOME");
    // Copied before unsetenv, after which the pointer from getenv may no longer be valid.
    const std::string savedHome = home != nullptr ? home : "";
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    unsetenv("HOME");
    vl_CAppPreferences preferences;
    EXPECT_FALSE(vl_CPreferencesFile(preferences).IsSpecified());
    EXPECT_FALSE(vl_CPreferencesFile::SavePreferences(preferences));
    // The second attempt fails like the first and says so in its result; only the alert is held
    // back.
    EXPECT_FALSE(vl_CPreferencesFile::SavePreferences(preferences));
    // HOME is put back before the ASSERT below, which leaves the test at once when it fails and
    // would skip any clean-up after it. XDG_CONFIG_HOME is left to TearDown.
    if (home != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    ASSERT_EQ(mAlerts.texts.size(), 1u);
    EXPECT_EQ(mAlerts.texts[0], "Your preferences could not be saved in the preferences folder.\n"
                                "Quarlo goes on with the settings it has.");
}

TEST(VlAppPreferences, AnswersDefaultsAndNotifiesOnlyChanges)
{
    vl_CAppPreferences preferences;
    EXPECT_EQ(preferences.GetTextSize(), 11);
    EXPECT_DOUBLE_EQ(preferences.GetTextScale(), 1.0);
    EXPECT_TRUE(preferences.GetSound());
    EXPECT_TRUE(preferences.GetShowStatObjectsOnShelf());
    EXPECT_TRUE(preferences.GetNewStatObjectsVerbose());
    EXPECT_TRUE(preferences.UseColor());
    EXPECT_EQ(preferences.GetLinearEquationForm(), 0);
    EXPECT_EQ(preferences.GetFormulaTextSize(), 2);

    // Notes the codes in the order they arrive, so the test can check the sequence as well as the
    // number of messages.
    struct CRecorder : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& notification) override { codes.push_back(notification.GetCode()); }
        std::vector<uint32_t> codes;
    } recorder;
    recorder.ListenTo(&preferences, vl_CAppPreferences::kChangedMessage);
    recorder.ListenTo(&preferences, vl_CAppPreferences::kChangedFinalMessage);

    // A setter answers whether anything changed. 11 is already in force, and 0 is not a usable
    // size, so neither is taken and no message goes out.
    EXPECT_FALSE(preferences.SetTextSize(11));
    EXPECT_FALSE(preferences.SetTextSize(0));
    EXPECT_FALSE(preferences.SetUseColor(true));
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_TRUE(preferences.SetTextSize(22));
    // The scale is the size relative to the default: 22 / 11 = 2.0.
    EXPECT_DOUBLE_EQ(preferences.GetTextScale(), 2.0);
    // One change sends both messages, the plain one first and the final one after it.
    EXPECT_EQ(recorder.codes, (std::vector<uint32_t>{vl_CAppPreferences::kChangedMessage,
                                                      vl_CAppPreferences::kChangedFinalMessage}));
    // Verbosity and sound change without a word to the receivers.
    EXPECT_TRUE(preferences.SetNewStatObjectsVerbose(false));
    EXPECT_TRUE(preferences.SetSound(false));
    EXPECT_EQ(recorder.codes.size(), 2u);
    preferences.SetSound(true);
}

TEST(VlAppPreferences, ReadsStoredValuesByTheirRules)
{
    // A stored text size of 0 or less reads 11; verbosity other than 1 reads false.
    struct SRow {
        int32_t textSize;
        int32_t verbose;
        int32_t expectedSize;
        bool expectedVerbose;
    };
    // The last row marks the edges: 1 is the smallest size that is kept, and a verbosity of -1 is
    // not 1, so it reads false although it is not zero.
    const std::vector<SRow> rows{{0, 1, 11, true}, {-5, 0, 11, false}, {14, 2, 14, false}, {1, -1, 1, false}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.textSize);
        vl_CAppPreferences preferences;
        // Stored directly in the property list, because the setter turns down a size such as 0.
        // This way the getters have to cope with the odd value themselves.
        preferences.GetPropertyList().SetPropertyValue<qel_CInt0Property>(vl_CAppPreferences::kTextSizeKey,
                                                                          row.textSize);
        preferences.GetPropertyList().SetPropertyValue<qel_CInt1Property>(
            vl_CAppPreferences::kNewStatObjectsVerboseKey, row.verbose);
        EXPECT_EQ(preferences.GetTextSize(), row.expectedSize);
        EXPECT_EQ(preferences.GetNewStatObjectsVerbose(), row.expectedVerbose);
    }
}
} // namespace

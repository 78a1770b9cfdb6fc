/*
 * Tests the preferences dialog between two fakes: CLoggedValues holds the settings and logs each
 * change, and CScriptedUser plays the person at the controls. The dialog reads the settings into
 * its controls when constructed, and Run hands those controls to the presenter. On OK it writes
 * them back in a fixed order and saves; on Cancel it writes nothing. The log therefore proves both
 * the order of the writes and their absence.
 */
#include "qel_CPreferencesDialog.h"

#include "qel_Exceptions.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Preferences that log every change and every save; Save may be made to fail.
class CLoggedValues : public qel_MPreferenceValues {
public:
    double GetTextSize() const override { return textSize; }
    void SetTextSize(double points) override
    {
        // Sizes are logged as whole points, with any fraction cut off.
        Note("size " + std::to_string(static_cast<int>(points)));
        textSize = points;
    }
    int32_t GetEquationForm() const override { return form; }
    void SetEquationForm(int32_t value) override
    {
        Note("form " + std::to_string(value));
        form = value;
    }
    bool GetSoundsOn() const override { return sounds; }
    void SetSoundsOn(bool on) override
    {
        Note(on ? "sounds on" : "sounds off");
        sounds = on;
    }
    bool GetStatObjectsOnShelf() const override { return shelf; }
    void SetStatObjectsOnShelf(bool shown) override
    {
        Note(shown ? "shelf on" : "shelf off");
        shelf = shown;
    }
    bool GetNewStatObjectsVerbose() const override { return verbose; }
    void SetNewStatObjectsVerbose(bool on) override
    {
        Note(on ? "verbose on" : "verbose off");
        verbose = on;
    }
    // Logged without being stored, since the interface offers no getter for it here.
    void SetColorOn(bool on) override { Note(on ? "colour on" : "colour off"); }
    void Save() override
    {
        // The entry is made before the throw, so a failed save still appears in the log.
        Note("save");
        if (saveFails)
            throw qel_XIOError("disk full");
    }

    double textSize = 11;
    int32_t form = 0;
    bool sounds = true;
    bool shelf = false;
    bool verbose = true;
    bool saveFails = false;
    std::vector<std::string> log;

private:
    void Note(const std::string& what) { log.push_back(what); }
};

// A user who sees the controls, works them and presses OK or Cancel.
class CScriptedUser : public qel_MPreferencesDialogPresenter {
public:
    bool RunDialog(qel_SPreferencesControls& controls) override
    {
        // The copy is taken before `work` changes anything, so `shown` holds what the dialog
        // offered, not what the user left.
        shown.push_back(controls);
        // Calling an empty std::function throws, so a user without a script goes straight to the
        // button.
        if (work)
            work(controls);
        return pressOK;
    }

    std::function<void(qel_SPreferencesControls&)> work;
    bool pressOK = true;
    std::vector<qel_SPreferencesControls> shown;

private:
    qel_StInstalled<qel_MPreferencesDialogPresenter> mInstalled{this};
};

// Each boundary of the menu's thresholds, a size below the default and the unset size (a
// stored 0 that the preferences read as 11).
TEST(QelPreferencesDialog, ShowsTheFontSizeAsTheNearestMenuItemBelow)
{
    struct SRow {
        double stored;
        int32_t item;
        double storedOnOK;
    };
    // Items start at 14 and 18 points, and smaller sizes fall to item 1. OK stores the size of the
    // item, not the size that was read: 13.9 shows as item 1 and comes back as 11, and 24 comes
    // back as 18.
    const SRow rows[] = {{0, 1, 11},  {9, 1, 11},  {11, 1, 11}, {12, 1, 11}, {13.9, 1, 11},
                         {14, 2, 14}, {17, 2, 14}, {18, 3, 18}, {24, 3, 18}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.stored);
        CLoggedValues values;
        values.textSize = row.stored;
        CScriptedUser user;
        qel_CPreferencesDialog dialog(values);
        EXPECT_EQ(dialog.GetControls().fontSizeItem, row.item);
        EXPECT_TRUE(dialog.Run());
        EXPECT_EQ(values.textSize, row.storedOnOK);
    }
}

TEST(QelPreferencesDialog, OKStoresEveryControlInOrderAndSaves)
{
    CLoggedValues values;
    values.form = 1;
    CScriptedUser user;
    user.work = [](qel_SPreferencesControls& controls) {
        controls.fontSizeItem = 3;
        controls.equationFormItem = 1;
        controls.sounds = false;
        controls.statObjectsOnShelf = true;
    };
    qel_CPreferencesDialog dialog(values);
    ASSERT_TRUE(dialog.Run());
    ASSERT_EQ(user.shown.size(), 1u);
    // Menu items count from 1 and equation forms from 0, so form 1 is shown as item 2, and
    // choosing item 1 stores form 0. The equation form is written last, just before the save.
    EXPECT_EQ(user.shown[0], (qel_SPreferencesControls{1, 2, true, false, true}));
    EXPECT_EQ(values.log, (std::vector<std::string>{"size 18", "sounds off", "shelf on", "verbose on", "colour on",
                                                    "form 0", "save"}));
}

TEST(QelPreferencesDialog, OKWithoutChangesStillSavesAndTurnsColourOn)
{
    CLoggedValues values;
    // 12 points has no menu item of its own, so OK turns it into 11 even though the user touched
    // nothing.
    values.textSize = 12;
    CScriptedUser user;
    qel_CPreferencesDialog dialog(values);
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(values.log, (std::vector<std::string>{"size 11", "sounds on", "shelf off", "verbose on", "colour on",
                                                    "form 0", "save"}));
}

TEST(QelPreferencesDialog, CancelChangesNothingAfterTheControlsWereWorked)
{
    CLoggedValues values;
    CScriptedUser user;
    user.pressOK = false;
    user.work = [](qel_SPreferencesControls& controls) {
        controls.fontSizeItem = 2;
        controls.sounds = false;
    };
    qel_CPreferencesDialog dialog(values);
    EXPECT_FALSE(dialog.Run());
    EXPECT_TRUE(values.log.empty());
    // The dialog's own controls still hold what was read at the start; the font item and sound
    // setting the user changed are not kept.
    EXPECT_EQ(dialog.GetControls(), (qel_SPreferencesControls{1, 1, true, false, true}));
}

// Without a screen nobody can press OK: the stand-in cancels.
TEST(QelPreferencesDialog, WithoutAPresenterNothingChanges)
{
    CLoggedValues values;
    qel_CPreferencesDialog dialog(values);
    EXPECT_FALSE(dialog.Run());
    EXPECT_TRUE(values.log.empty());
}

// The settings are in force even when the file cannot be written.
TEST(QelPreferencesDialog, AFailedSaveKeepsTheNewSettings)
{
    CLoggedValues values;
    values.saveFails = true;
    CScriptedUser user;
    user.work = [](qel_SPreferencesControls& controls) { controls.newStatObjectsVerbose = false; };
    qel_CPreferencesDialog dialog(values);
    // The exception from Save does not leave Run, which still answers true. The setters ran before
    // the save, so the new value is already in place.
    EXPECT_TRUE(dialog.Run());
    EXPECT_FALSE(values.verbose);
    EXPECT_EQ(values.log.back(), "save");
}

} // namespace

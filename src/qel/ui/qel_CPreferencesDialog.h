// qel_CPreferencesDialog: the modal dialog that shows and changes the user's settings.
#pragma once

#include "qel_CString.h"

#include <array>
#include <cstdint>

// The settings the dialog shows, as the application's preferences hold them. The
// application fills it over its preferences object; setting a value has the setter's own
// effects (changing the default text size, switching sounds, notifying receivers). Main
// thread.
class qel_MPreferenceValues {
public:
    virtual ~qel_MPreferenceValues() = default;

    // Points; a stored size of 0 or less reads as the default size.
    virtual double GetTextSize() const = 0;
    virtual void SetTextSize(double points) = 0;
    // 0: "y = mx + b", 1: "y = a + bx".
    virtual int32_t GetEquationForm() const = 0;
    virtual void SetEquationForm(int32_t form) = 0;
    virtual bool GetSoundsOn() const = 0;
    virtual void SetSoundsOn(bool on) = 0;
    virtual bool GetStatObjectsOnShelf() const = 0;
    virtual void SetStatObjectsOnShelf(bool shown) = 0;
    virtual bool GetNewStatObjectsVerbose() const = 0;
    virtual void SetNewStatObjectsVerbose(bool verbose) = 0;
    // The colour setting has no control; OK always turns it on.
    virtual void SetColorOn(bool on) = 0;
    // Writes the preferences file. May throw qel_XIOError.
    virtual void Save() = 0;
};

// The dialog's controls: two pop-up menus (items from 1) and three check boxes.
struct qel_SPreferencesControls {
    // 1 "Normal", 2 "Larger", 3 "Largest".
    int32_t fontSizeItem = 1;
    // 1 "y = mx + b", 2 "y = a + bx".
    int32_t equationFormItem = 1;
    bool sounds = false;
    bool statObjectsOnShelf = false;
    bool newStatObjectsVerbose = false;

    bool operator==(const qel_SPreferencesControls&) const = default;
};

// What puts the dialog on the screen and lets the user work it; a service
// (qel_UServices.h) that the platform layer installs and tests replace with scripted users.
// Main thread only.
class qel_MPreferencesDialogPresenter {
public:
    virtual ~qel_MPreferencesDialogPresenter() = default;
    // Shows the controls as given, modal, until the user presses OK (true; controls then
    // holds what the user set) or Cancel (false; controls are to be ignored).
    virtual bool RunDialog(qel_SPreferencesControls& controls) = 0;

    // The installed presenter; without one, a presenter that shows nothing and answers
    // Cancel, so that nothing changes where there is no screen.
    static qel_MPreferencesDialogPresenter& Get();
    // Installs the presenter (borrowed; null for none) and answers the one it replaces
    // (null when none was installed).
    static qel_MPreferencesDialogPresenter* Install(qel_MPreferencesDialogPresenter* presenter);
};

// Built, run once and destroyed within one command. Reads the values at construction and
// writes them back only on OK; the values object is borrowed and must outlive the dialog.
class qel_CPreferencesDialog {
public:
    static constexpr const char* kCaption = "Quarlo Preferences";
    static constexpr const char* kFontSizeLabel = "Font Size for Text in Objects:";
    static constexpr std::array<const char*, 3> kFontSizeItems = {"Normal", "Larger", "Largest"};
    static constexpr const char* kEquationFormLabel = "Linear Equation Form:";
    static constexpr std::array<const char*, 2> kEquationFormItems = {"y = mx + b", "y = a + bx"};
    static constexpr const char* kSoundsLabel = "Give Audible User Feedback";
    static constexpr const char* kShelfLabel = "Show Statistical Objects on the Shelf";
    static constexpr const char* kVerboseLabel = "New Statistical Objects are Verbose";

    // Loads the controls from the values; what the values throw passes on.
    explicit qel_CPreferencesDialog(qel_MPreferenceValues& values);

    const qel_SPreferencesControls& GetControls() const { return mControls; }
    qel_SPreferencesControls& GetControls() { return mControls; }

    // Font size shown as "Largest" from 18 points, "Larger" from 14, else "Normal"; the
    // equation form's item is the form plus 1.
    void LoadFromPreferences();
    // "Larger" stores 14 points, "Largest" 18, anything else the default 11; the equation
    // form is the item less 1; colour is set on. In the order font size, sounds, shelf,
    // verbose, colour, equation form.
    void StoreToPreferences();
    // Runs the dialog through the presenter. On OK stores the controls and writes the
    // preferences file (a file that cannot be written leaves the settings in force for this
    // session) and answers true; on Cancel changes nothing and answers false.
    bool Run();

private:
    qel_MPreferenceValues& mValues;
    qel_SPreferencesControls mControls;
};

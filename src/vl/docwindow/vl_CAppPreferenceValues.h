// vl_CAppPreferenceValues: the program's preferences as the preferences dialog sees them.
#pragma once

#include "qel_CPreferencesDialog.h"

class vl_CAppPreferences;

// The settings of one preferences object (borrowed; it outlives this) for
// qel_CPreferencesDialog: each value read and written through the object's own getters and
// setters, so that a change has their effects (the default text size, sounds, the 'apcf'
// notice that rebuilds the tool shelf), and Save writes the preferences file. Main thread.
class vl_CAppPreferenceValues : public qel_MPreferenceValues {
public:
    explicit vl_CAppPreferenceValues(vl_CAppPreferences& preferences) : mPreferences(preferences) {}

    double GetTextSize() const override;
    void SetTextSize(double points) override;
    int32_t GetEquationForm() const override;
    void SetEquationForm(int32_t form) override;
    bool GetSoundsOn() const override;
    void SetSoundsOn(bool on) override;
    bool GetStatObjectsOnShelf() const override;
    void SetStatObjectsOnShelf(bool shown) override;
    bool GetNewStatObjectsVerbose() const override;
    void SetNewStatObjectsVerbose(bool verbose) override;
    void SetColorOn(bool on) override;
    // Throws qel_XIOError when the file cannot be written.
    void Save() override;

    // Runs the preferences dialog over the program's preferences (GetAppPreferences):
    // answers whether the user pressed OK.
    static bool RunDialog();

private:
    vl_CAppPreferences& mPreferences;
};

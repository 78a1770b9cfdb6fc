/*
 * Forwards each of the dialog's reads and writes straight to the borrowed preferences object, so
 * nothing is cached here and a setter acts before Save is called. Save then writes the object's
 * current state and turns a false result into an exception.
 */
#include "vl_CAppPreferenceValues.h"

#include "qel_Exceptions.h"
#include "vl_CAppInfo.h"
#include "vl_CAppPreferences.h"
#include "vl_CPreferencesFile.h"

#include <cmath>

double vl_CAppPreferenceValues::GetTextSize() const
{
    return mPreferences.GetTextSize();
}

void vl_CAppPreferenceValues::SetTextSize(double points)
{
    // The preferences take whole points, and lround rounds halves away from zero: 11.5 is passed
    // on as 12, 11.4 as 11.
    mPreferences.SetTextSize(static_cast<int32_t>(std::lround(points)));
}

int32_t vl_CAppPreferenceValues::GetEquationForm() const
{
    return mPreferences.GetLinearEquationForm();
}

void vl_CAppPreferenceValues::SetEquationForm(int32_t form)
{
    mPreferences.SetLinearEquationForm(form);
}

bool vl_CAppPreferenceValues::GetSoundsOn() const
{
    return mPreferences.GetSound();
}

void vl_CAppPreferenceValues::SetSoundsOn(bool on)
{
    mPreferences.SetSound(on);
}

bool vl_CAppPreferenceValues::GetStatObjectsOnShelf() const
{
    return mPreferences.GetShowStatObjectsOnShelf();
}

void vl_CAppPreferenceValues::SetStatObjectsOnShelf(bool shown)
{
    mPreferences.SetShowStatObjectsOnShelf(shown);
}

bool vl_CAppPreferenceValues::GetNewStatObjectsVerbose() const
{
    return mPreferences.GetNewStatObjectsVerbose();
}

void vl_CAppPreferenceValues::SetNewStatObjectsVerbose(bool verbose)
{
    mPreferences.SetNewStatObjectsVerbose(verbose);
}

void vl_CAppPreferenceValues::SetColorOn(bool on)
{
    mPreferences.SetUseColor(on);
}

void vl_CAppPreferenceValues::Save()
{
    // SavePreferences tells the user once per run when the file cannot be written; the
    // dialog hears of it too, so that it keeps the settings for the session only.
    if (!vl_CPreferencesFile::SavePreferences(mPreferences))
        throw qel_XIOError("Cannot write the file \"" + std::string(vl_CPreferencesFile::kFileName) + "\"");
}

bool vl_CAppPreferenceValues::RunDialog()
{
    GetAppInfo();
    // Declared before the dialog, so it is destroyed after it and the dialog's reference stays
    // valid for the whole run.
    vl_CAppPreferenceValues values(GetAppPreferences());
    qel_CPreferencesDialog dialog(values);
    return dialog.Run();
}

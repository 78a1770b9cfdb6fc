/*
 * Reads and stores the user's settings as keyed properties and carries text size and sound over
 * into the framework. Each setter first compares with its own getter, so an equal effective value
 * ends the call before anything is stored or sent. A changed value is stored first, then applied
 * where it drives fonts or sound, and announced last where drawing depends on it. The shared
 * object is set up on first use to drive the standard fonts.
 */
#include "vl_CAppPreferences.h"

#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_UFontMenus.h"
#include "qel_USound.h"

namespace {
using FnSz = qel_CInt0Property;
using LEqF = qel_CInt0Property;
using Sond = qel_CBoolTrueProperty;
using STTb = qel_CBoolTrueProperty;
using STVb = qel_CInt1Property;
using Colr = qel_CBoolTrueProperty;
using FEFS = qel_CInt0Property;
} // namespace

int32_t vl_CAppPreferences::GetTextSize() const
{
    const int32_t size = GetPropertyList().GetPropertyValue<FnSz>(kTextSizeKey);
    return size <= 0 ? kDefaultTextSize : size;
}

double vl_CAppPreferences::GetTextScale() const
{
    const int32_t size = GetPropertyList().GetPropertyValue<FnSz>(kTextSizeKey);
    // The cast keeps the fraction: a size of 16 gives about 1.45, where integer division would
    // give 1.
    return size > 0 ? size / static_cast<double>(kDefaultTextSize) : 1.0;
}

int32_t vl_CAppPreferences::GetLinearEquationForm() const
{
    return GetPropertyList().GetPropertyValue<LEqF>(kLinearEquationFormKey);
}

bool vl_CAppPreferences::GetSound() const
{
    return GetPropertyList().GetPropertyValue<Sond>(kSoundKey);
}

bool vl_CAppPreferences::GetShowStatObjectsOnShelf() const
{
    return GetPropertyList().GetPropertyValue<STTb>(kStatObjectsOnShelfKey);
}

bool vl_CAppPreferences::GetNewStatObjectsVerbose() const
{
    return GetPropertyList().GetPropertyValue<STVb>(kNewStatObjectsVerboseKey) == 1;
}

bool vl_CAppPreferences::UseColor() const
{
    return GetPropertyList().GetPropertyValue<Colr>(kUseColorKey);
}

int32_t vl_CAppPreferences::GetFormulaTextSize() const
{
    // A stored 0 reads as choice 2, the middle of the range.
    return GetPropertyList().GetPropertyValue<FEFS>(kFormulaTextSizeKey) + 2;
}

void vl_CAppPreferences::NotifyChanged()
{
    Notify(kChangedMessage);
    Notify(kChangedFinalMessage);
}

bool vl_CAppPreferences::SetTextSize(int32_t size)
{
    // Done before the comparison, so a request for 0 while the size is already 11 counts as no
    // change.
    if (size < 1)
        size = kDefaultTextSize;
    // Compares effective sizes: with 0 stored, setting 11 returns false and the 0 stays stored.
    if (size == GetTextSize())
        return false;
    GetPropertyList().SetPropertyValue<FnSz>(kTextSizeKey, size);
    // The fonts first: the receivers of 'apch' measure with them.
    ApplyTextSize();
    NotifyChanged();
    return true;
}

void vl_CAppPreferences::SetDrivesStandardFonts(bool drives)
{
    // The flag must be set before the call below, which does nothing while it is off. Turning it
    // off leaves the fonts at their current size.
    mDrivesStandardFonts = drives;
    ApplyTextSize();
}

void vl_CAppPreferences::ApplyTextSize() const
{
    // The size test spares the framework a font change when the style already has the wanted size.
    if (mDrivesStandardFonts && GetStandardFonts().GetProportionalStyle().GetSize() != GetTextSize())
        qel_UFontMenus::SetDefaultTextSize(GetDefaultTextStyle(), GetTextSize());
}

bool vl_CAppPreferences::SetSound(bool on)
{
    // Judged by the stored setting alone: if that already equals the request, the program's sound
    // switch is not touched.
    if (on == GetSound())
        return false;
    GetPropertyList().SetPropertyValue<Sond>(kSoundKey, on);
    if (qel_USound::GetSoundsOn() != on)
        qel_USound::SetSoundsOn(on);
    return true;
}

bool vl_CAppPreferences::SetShowStatObjectsOnShelf(bool on)
{
    if (on == GetShowStatObjectsOnShelf())
        return false;
    GetPropertyList().SetPropertyValue<STTb>(kStatObjectsOnShelfKey, on);
    NotifyChanged();
    return true;
}

bool vl_CAppPreferences::SetNewStatObjectsVerbose(bool on)
{
    // Any stored value other than 1 reads as false, so setting false over a stored 5 leaves the 5
    // in place.
    if (on == GetNewStatObjectsVerbose())
        return false;
    GetPropertyList().SetPropertyValue<STVb>(kNewStatObjectsVerboseKey, on ? 1 : 0);
    return true;
}

bool vl_CAppPreferences::SetUseColor(bool on)
{
    if (on == UseColor())
        return false;
    GetPropertyList().SetPropertyValue<Colr>(kUseColorKey, on);
    NotifyChanged();
    return true;
}

bool vl_CAppPreferences::SetLinearEquationForm(int32_t form)
{
    if (form == GetLinearEquationForm())
        return false;
    GetPropertyList().SetPropertyValue<LEqF>(kLinearEquationFormKey, form);
    NotifyChanged();
    return true;
}

bool vl_CAppPreferences::SetFormulaTextSize(int32_t choice)
{
    if (choice == GetFormulaTextSize())
        return false;
    // The inverse of the getter's offset: choice 4 is stored as 2, choice 0 as -2.
    GetPropertyList().SetPropertyValue<FEFS>(kFormulaTextSizeKey, choice - 2);
    NotifyChanged();
    return true;
}

void vl_CAppPreferences::ReadLayer(qel_CReadStream& /*stream*/)
{
    // The layer is empty: reading it brings the program in line with the settings just
    // read. Nothing is stored back, so a file read and written again keeps its bytes; the
    // readers already answer a text size of 0 or less as 11 and the formula size choice
    // from its stored offset.
    if (qel_USound::GetSoundsOn() != GetSound())
        qel_USound::SetSoundsOn(GetSound());
    ApplyTextSize();
}

vl_CAppPreferences& GetAppPreferences()
{
    // Set up once, before any caller gets the reference. Nothing called inside may ask for
    // GetAppPreferences, as re-entering the initialisation of a static is undefined.
    static vl_CAppPreferences& preferences = [] () -> vl_CAppPreferences& {
        static vl_CAppPreferences program;
        program.SetDrivesStandardFonts(true);
        qel_CTable::SetPreferencesNotifier(&program);
        return program;
    }();
    return preferences;
}

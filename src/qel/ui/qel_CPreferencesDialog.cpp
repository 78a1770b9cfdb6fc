#include "qel_CPreferencesDialog.h"

#include "qel_Exceptions.h"

namespace {

// The font sizes of the three menu items; they match the text sizes of the font menus.
constexpr double kDefaultTextSize = 11;
constexpr double kLargeTextSize = 14;
constexpr double kLargestTextSize = 18;

class CCancellingPresenter : public qel_MPreferencesDialogPresenter {
public:
    bool RunDialog(qel_SPreferencesControls& /*controls*/) override { return false; }
};

qel_MPreferencesDialogPresenter* gPresenter = nullptr;

} // namespace

qel_MPreferencesDialogPresenter& qel_MPreferencesDialogPresenter::Get()
{
    static CCancellingPresenter standIn;
    return gPresenter != nullptr ? *gPresenter : standIn;
}

qel_MPreferencesDialogPresenter* qel_MPreferencesDialogPresenter::Install(qel_MPreferencesDialogPresenter* presenter)
{
    qel_MPreferencesDialogPresenter* previous = gPresenter;
    gPresenter = presenter;
    return previous;
}

qel_CPreferencesDialog::qel_CPreferencesDialog(qel_MPreferenceValues& values) : mValues(values)
{
    LoadFromPreferences();
}

void qel_CPreferencesDialog::LoadFromPreferences()
{
    const double size = mValues.GetTextSize();
    mControls.fontSizeItem = size >= kLargestTextSize ? 3 : (size >= kLargeTextSize ? 2 : 1);
    mControls.sounds = mValues.GetSoundsOn();
    mControls.statObjectsOnShelf = mValues.GetStatObjectsOnShelf();
    mControls.newStatObjectsVerbose = mValues.GetNewStatObjectsVerbose();
    mControls.equationFormItem = mValues.GetEquationForm() + 1;
}

void qel_CPreferencesDialog::StoreToPreferences()
{
    const int32_t item = mControls.fontSizeItem;
    mValues.SetTextSize(item == 2 ? kLargeTextSize : (item == 3 ? kLargestTextSize : kDefaultTextSize));
    mValues.SetSoundsOn(mControls.sounds);
    mValues.SetStatObjectsOnShelf(mControls.statObjectsOnShelf);
    mValues.SetNewStatObjectsVerbose(mControls.newStatObjectsVerbose);
    mValues.SetColorOn(true);
    mValues.SetEquationForm(mControls.equationFormItem - 1);
}

bool qel_CPreferencesDialog::Run()
{
    qel_SPreferencesControls edited = mControls;
    if (!qel_MPreferencesDialogPresenter::Get().RunDialog(edited))
        return false;
    mControls = edited;
    StoreToPreferences();
    try {
        mValues.Save();
    } catch (const qel_XIOError&) {
        // The settings are already in force; a preferences file that cannot be written
        // only means they will not be there at the next start, which is no reason to
        // interrupt the user.
    }
    return true;
}

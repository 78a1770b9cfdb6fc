// qel_qt_CPreferencesDialogPresenter: the preferences dialog as a Qt dialog window.
#pragma once

#include "qel_CPreferencesDialog.h"
#include "qel_UServices.h"

#include <QDialog>

#include <memory>

// While it lives it is the installed preferences-dialog presenter. The dialog is modal over
// the active window: the two pop-up menus above the three check boxes, OK (the default
// button, Return) and Cancel (Escape). Main thread only.
class qel_qt_CPreferencesDialogPresenter : public qel_MPreferencesDialogPresenter {
public:
    qel_qt_CPreferencesDialogPresenter();

    bool RunDialog(qel_SPreferencesControls& controls) override;

    // The dialog RunDialog shows, with its controls set from controls. Its children are
    // named "fontSize", "equationForm" (combo boxes), "sounds", "shelf", "verbose" (check
    // boxes), "ok" and "cancel".
    static std::unique_ptr<QDialog> MakeDialog(const qel_SPreferencesControls& controls, QWidget* parent = nullptr);
    // What the dialog's controls show now. A menu whose stored item matched none of its
    // items, and in which the user has picked nothing, gives that stored item back.
    static qel_SPreferencesControls ReadDialog(const QDialog& dialog);

private:
    qel_StInstalled<qel_MPreferencesDialogPresenter> mInstalled{this};
};

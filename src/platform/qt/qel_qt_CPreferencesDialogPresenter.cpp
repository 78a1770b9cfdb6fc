/*
 * Shows the preferences in a modal dialog and reads them back when it is accepted. RunDialog calls
 * MakeDialog, runs the dialog and then calls ReadDialog, which finds the controls again by object
 * name, so the names given in MakeDialog and those looked up in ReadDialog must stay the same.
 * Menu items count from 1 in the settings and from 0 in the combo boxes; both directions convert.
 */
#include "qel_qt_CPreferencesDialogPresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>
#include <QVBoxLayout>

namespace {

// The property of a menu that holds a stored item no menu item matched.
constexpr const char* kUnmatchedItem = "quarloUnmatchedItem";

// Adds a labelled combo box to the form; the dialog is its parent and deletes it.
QComboBox* AddMenu(QDialog& dialog, QFormLayout& form, const char* name, const char* label,
                   std::initializer_list<const char*> items, int32_t item)
{
    auto* menu = new QComboBox(&dialog);
    menu->setObjectName(QString::fromLatin1(name));
    for (const char* text : items)
        menu->addItem(QString::fromUtf8(text));
    // Items count from 1. A stored value that matches no item (a damaged or newer
    // preferences file) shows no choice rather than the first item, and is kept unless the
    // user picks one, so that OK never changes a setting the user did not touch.
    const bool matches = item >= 1 && item <= menu->count();
    // In a menu of three items, stored item 2 selects index 1, while 7 selects -1 and is kept in
    // the property. The -1 must be set explicitly, because a combo box selects its first item when
    // that is added.
    menu->setCurrentIndex(matches ? item - 1 : -1);
    if (!matches)
        menu->setProperty(kUnmatchedItem, item);
    form.addRow(QString::fromUtf8(label), menu);
    return menu;
}

QCheckBox* AddCheckBox(QDialog& dialog, QVBoxLayout& column, const char* name, const char* label, bool on)
{
    auto* box = new QCheckBox(QString::fromUtf8(label), &dialog);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    column.addWidget(box);
    return box;
}

} // namespace

qel_qt_CPreferencesDialogPresenter::qel_qt_CPreferencesDialogPresenter() = default;

std::unique_ptr<QDialog> qel_qt_CPreferencesDialogPresenter::MakeDialog(const qel_SPreferencesControls& controls,
                                                                       QWidget* parent)
{
    using D = qel_CPreferencesDialog;
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QString::fromUtf8(D::kCaption));
    dialog->setModal(true);
    auto* column = new QVBoxLayout(dialog.get());
    // Made without a parent; addLayout hands it to the column, and so to the dialog.
    auto* form = new QFormLayout;
    column->addLayout(form);
    AddMenu(*dialog, *form, "fontSize", D::kFontSizeLabel,
            {D::kFontSizeItems[0], D::kFontSizeItems[1], D::kFontSizeItems[2]}, controls.fontSizeItem);
    AddMenu(*dialog, *form, "equationForm", D::kEquationFormLabel,
            {D::kEquationFormItems[0], D::kEquationFormItems[1]}, controls.equationFormItem);
    AddCheckBox(*dialog, *column, "sounds", D::kSoundsLabel, controls.sounds);
    AddCheckBox(*dialog, *column, "shelf", D::kShelfLabel, controls.statObjectsOnShelf);
    AddCheckBox(*dialog, *column, "verbose", D::kVerboseLabel, controls.newStatObjectsVerbose);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog.get());
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog.get());
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog.get(), &QDialog::reject);
    return dialog;
}

qel_SPreferencesControls qel_qt_CPreferencesDialogPresenter::ReadDialog(const QDialog& dialog)
{
    const auto menuItem = [&](const char* name) {
        const auto* menu = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
        // A missing combo box reads as item 1, and below a missing check box reads as off.
        if (menu == nullptr)
            return 1;
        // The property counts only while nothing is selected, so it need not be cleared when the
        // user picks an item. Testing isValid rather than the value lets a stored 0 come back as
        // 0.
        if (menu->currentIndex() < 0) {
            const QVariant unmatched = menu->property(kUnmatchedItem);
            return unmatched.isValid() ? unmatched.toInt() : 1;
        }
        return menu->currentIndex() + 1;
    };
    const auto checked = [&](const char* name) {
        const auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(name));
        return box != nullptr && box->isChecked();
    };
    qel_SPreferencesControls controls;
    controls.fontSizeItem = menuItem("fontSize");
    controls.equationFormItem = menuItem("equationForm");
    controls.sounds = checked("sounds");
    controls.statObjectsOnShelf = checked("shelf");
    controls.newStatObjectsVerbose = checked("verbose");
    return controls;
}

bool qel_qt_CPreferencesDialogPresenter::RunDialog(qel_SPreferencesControls& controls)
{
    const std::unique_ptr<QDialog> dialog = MakeDialog(controls, QApplication::activeWindow());
    // On Cancel the caller's controls stay as they were; they are written only after OK.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    controls = ReadDialog(*dialog);
    return true;
}

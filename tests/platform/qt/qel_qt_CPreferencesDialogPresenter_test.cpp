/*
 * Checks the preferences dialog both as a widget tree and as a running modal dialog. The first
 * tests build it with MakeDialog, look up its controls by object name and read the settings back
 * with ReadDialog, so no event loop is needed. The others call RunDialog, which blocks until the
 * dialog ends; the user's actions are therefore queued on a timer beforehand and run inside the
 * dialog's own loop. The menu settings are item numbers counted from 1, while the combo boxes
 * count from 0.
 */
#include "qel_qt_CPreferencesDialogPresenter.h"

#include "qel_qt_DrawingTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class QelQtPreferencesDialogPresenter : public CDrawingTest {
protected:
    // Runs the presenter's modal dialog; once it shows, the user works it and ends it with
    // a key press (Return or Escape) sent to the dialog.
    bool RunScripted(qel_SPreferencesControls& controls, const std::function<void(QDialog&)>& work, int key)
    {
        bool shown = false;
        // Queued before RunDialog, since nothing after that call runs until the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed assertion here leaves only the lambda; shown then stays false and the check
            // after RunDialog fails too.
            ASSERT_NE(dialog, nullptr);
            shown = true;
            work(*dialog);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // sendEvent delivers at once, so the visibility test below already sees what the key
            // did. QDialog turns Return into a click on its default button and Escape into a
            // reject.
            QApplication::sendEvent(dialog, &press);
            if (dialog->isVisible())
                dialog->reject(); // never leave the loop hanging
        });
        const bool ok = presenter.RunDialog(controls);
        EXPECT_TRUE(shown);
        return ok;
    }

    qel_qt_CPreferencesDialogPresenter presenter;
};

// Finds the menu by object name and asks the form layout for the label paired with it. A missing
// form, menu or label gives an empty string, so the caller's comparison fails without a null
// pointer being followed.
QString LabelFor(const QDialog& dialog, const char* field)
{
    const auto* form = dialog.findChild<QFormLayout*>();
    const auto* menu = dialog.findChild<QComboBox*>(QString::fromLatin1(field));
    if (form == nullptr || menu == nullptr)
        return {};
    // labelForField takes a non-const widget; the cast only serves the lookup.
    const auto* label = qobject_cast<QLabel*>(form->labelForField(const_cast<QComboBox*>(menu)));
    return label != nullptr ? label->text() : QString();
}

} // namespace

TEST_F(QelQtPreferencesDialogPresenter, ShowsTheFiveSettingsWithTheirLabels)
{
    // Font size item 3 is index 2, "Largest"; equation item 2 is index 1, "y = a + bx".
    const auto dialog = qel_qt_CPreferencesDialogPresenter::MakeDialog({3, 2, true, false, true});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quarlo Preferences"));
    EXPECT_EQ(LabelFor(*dialog, "fontSize"), QStringLiteral("Font Size for Text in Objects:"));
    EXPECT_EQ(LabelFor(*dialog, "equationForm"), QStringLiteral("Linear Equation Form:"));
    const auto* size = dialog->findChild<QComboBox*>(QStringLiteral("fontSize"));
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->count(), 3);
    EXPECT_EQ(size->itemText(0), QStringLiteral("Normal"));
    EXPECT_EQ(size->itemText(2), QStringLiteral("Largest"));
    EXPECT_EQ(size->currentText(), QStringLiteral("Largest"));
    const auto* form = dialog->findChild<QComboBox*>(QStringLiteral("equationForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->currentText(), QStringLiteral("y = a + bx"));
    struct SRow {
        const char* name;
        const char* label;
        bool checked;
    };
    const SRow rows[] = {{"sounds", "Give Audible User Feedback", true},
                         {"shelf", "Show Statistical Objects on the Shelf", false},
                         {"verbose", "New Statistical Objects are Verbose", true}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto* box = dialog->findChild<QCheckBox*>(QString::fromLatin1(row.name));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(row.label));
        EXPECT_EQ(box->isChecked(), row.checked);
    }
    // With no control touched, reading the dialog gives back the values it was made from.
    EXPECT_EQ(qel_qt_CPreferencesDialogPresenter::ReadDialog(*dialog), (qel_SPreferencesControls{3, 2, true, false, true}));
}

// A stored equation form that matches no item (as a damaged or newer preferences file may
// hold) shows no choice and comes back unchanged, rather than turning into the first item;
// an item the user then picks is taken.
TEST_F(QelQtPreferencesDialogPresenter, KeepsAStoredItemThatMatchesNoChoice)
{
    // Items 1 and 2 exist, so 0 and 3 are the nearest values that miss on either side.
    for (const int32_t stored : {0, 3, 7, -1}) {
        SCOPED_TRACE(stored);
        const auto dialog = qel_qt_CPreferencesDialogPresenter::MakeDialog({2, stored, false, false, false});
        auto* form = dialog->findChild<QComboBox*>(QStringLiteral("equationForm"));
        ASSERT_NE(form, nullptr);
        // Index -1 is Qt's "no current item".
        EXPECT_EQ(form->currentIndex(), -1);
        EXPECT_EQ(qel_qt_CPreferencesDialogPresenter::ReadDialog(*dialog).equationFormItem, stored);
        // Index 1 now reads as item 2, so the stored value no longer counts once a choice is made.
        form->setCurrentIndex(1);
        EXPECT_EQ(qel_qt_CPreferencesDialogPresenter::ReadDialog(*dialog).equationFormItem, 2);
    }
}

TEST_F(QelQtPreferencesDialogPresenter, ReturnAcceptsWhatTheUserSet)
{
    // Index 1 makes the font size 2, and the clicks flip sounds to false and verbose to true. The
    // equation form and shelf are left alone and must come back as they were.
    qel_SPreferencesControls controls{1, 1, true, false, false};
    const bool ok = RunScripted(
        controls,
        [](QDialog& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("fontSize"))->setCurrentIndex(1);
            dialog.findChild<QCheckBox*>(QStringLiteral("sounds"))->click();
            dialog.findChild<QCheckBox*>(QStringLiteral("verbose"))->click();
        },
        Qt::Key_Return);
    EXPECT_TRUE(ok);
    EXPECT_EQ(controls, (qel_SPreferencesControls{2, 1, false, false, true}));
}

TEST_F(QelQtPreferencesDialogPresenter, EscapeCancelsAndLeavesTheControls)
{
    // The click clears the shelf box in the dialog only; after Escape the caller's value must
    // still be true.
    qel_SPreferencesControls controls{1, 2, true, true, false};
    const bool ok = RunScripted(
        controls, [](QDialog& dialog) { dialog.findChild<QCheckBox*>(QStringLiteral("shelf"))->click(); },
        Qt::Key_Escape);
    EXPECT_FALSE(ok);
    EXPECT_EQ(controls, (qel_SPreferencesControls{1, 2, true, true, false}));
}

TEST_F(QelQtPreferencesDialogPresenter, ClickingCancelRefusesClickingOKAccepts)
{
    // Both passes choose equation item 2 over a starting 1, so the button alone decides whether
    // the caller sees 2 or 1.
    for (const bool pressOK : {false, true}) {
        SCOPED_TRACE(pressOK ? "OK" : "Cancel");
        qel_SPreferencesControls controls{1, 1, false, false, false};
        // RunScripted ends a dialog by key; here the button click itself has to end the loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QComboBox*>(QStringLiteral("equationForm"))->setCurrentIndex(1);
            dialog->findChild<QPushButton*>(QString::fromLatin1(pressOK ? "ok" : "cancel"))->click();
        });
        EXPECT_EQ(presenter.RunDialog(controls), pressOK);
        EXPECT_EQ(controls.equationFormItem, pressOK ? 2 : 1);
    }
}

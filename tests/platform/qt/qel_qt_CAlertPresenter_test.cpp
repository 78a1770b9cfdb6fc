/*
 * Checks the Qt dialogs behind the program's alerts, questions and text prompts. Boxes are first
 * built without being shown, and their texts, buttons and icons are read directly. The later tests
 * go through qel_UAlerts, which blocks in a modal dialog until it is answered, so a timer queued
 * beforehand runs a script that presses keys or buttons. The result and the text handed back then
 * show how the answer was taken.
 */
#include "qel_qt_CAlertPresenter.h"

#include "qel_qt_DrawingTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class QelQtAlertPresenter : public CDrawingTest {};

} // namespace

// The message and the explanation are both shown as plain text, whatever markup they hold.
TEST_F(QelQtAlertPresenter, ShowsMessageAndExplanationAsPlainText)
{
    // The request splits the text after its first sentence: "<b>Bad</b> file." becomes the message
    // and the rest the explanation, without the space between them.
    const qel_SAlertRequest request =
        qel_UAlerts::MakeAlertRequest(qel_EAlertKind::kStop, "<b>Bad</b> file. <i>x</i> & <a href='y'>y</a>", false);
    const auto box = qel_qt_CAlertPresenter::MakeStandardBox(request);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QStringLiteral("<b>Bad</b> file."));
    EXPECT_EQ(box->informativeText(), QStringLiteral("<i>x</i> & <a href='y'>y</a>"));
    // The box's textFormat() speaks for the main text, so the explanation's label is looked up by
    // the object name Qt gives it and checked by itself.
    const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
}

// Buttons by kind and flag: notes and stops get OK; questions OK and Cancel, or Yes and No;
// the default button is the first, and only it counts as agreeing.
TEST_F(QelQtAlertPresenter, ChoosesButtonsByKindAndFlag)
{
    // In a row, yes is the agreeing button and no the one Escape stands for; NoButton means that
    // the box has no refusing button to check.
    struct SRow {
        const char* name;
        qel_EAlertKind kind;
        bool yesNo;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton yes;
        QMessageBox::StandardButton no;
        QMessageBox::Icon icon;
    };
    // The yes-no flag decides the buttons whatever the kind, while the icon follows the kind: a
    // note with the flag set gets Yes and No but keeps the information icon.
    const SRow rows[] = {
        {"note", qel_EAlertKind::kNote, false, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoButton,
         QMessageBox::Information},
        {"stop", qel_EAlertKind::kStop, false, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoButton,
         QMessageBox::Critical},
        {"caution", qel_EAlertKind::kCaution, false, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
         QMessageBox::Cancel, QMessageBox::Warning},
        {"caution yes-no", qel_EAlertKind::kCaution, true, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
         QMessageBox::No, QMessageBox::Warning},
        {"note yes-no", qel_EAlertKind::kNote, true, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
         QMessageBox::No, QMessageBox::Information},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto box =
            qel_qt_CAlertPresenter::MakeStandardBox(qel_UAlerts::MakeAlertRequest(row.kind, "Sure? Go on.", row.yesNo));
        EXPECT_EQ(box->standardButtons(), row.buttons);
        EXPECT_EQ(box->icon(), row.icon);
        EXPECT_EQ(box->defaultButton(), box->button(row.yes));
        EXPECT_TRUE(qel_qt_CAlertPresenter::IsDefaultButton(*box, box->button(row.yes)));
        // A null button, meaning that none was chosen, must not pass for agreement.
        EXPECT_FALSE(qel_qt_CAlertPresenter::IsDefaultButton(*box, nullptr));
        if (row.no != QMessageBox::NoButton) {
            EXPECT_EQ(box->escapeButton(), box->button(row.no));
            EXPECT_FALSE(qel_qt_CAlertPresenter::IsDefaultButton(*box, box->button(row.no)));
        }
    }
}

namespace {

// Runs body while a modal dialog is up: once it shows, script works it.
template <typename Body>
auto WithScriptedDialog(const std::function<void(QWidget&)>& script, Body body)
{
    // Body blocks until the dialog closes, so the timer has to be queued first; the dialog's own
    // event loop then fires it. The script must close the dialog, or body never returns. The
    // lambda refers to locals of this function, so body has to run that event loop before it
    // returns.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failed ASSERT leaves just this lambda, and shown stays false.
        ASSERT_NE(dialog, nullptr);
        shown = true;
        script(*dialog);
    });
    auto result = body();
    // Catches a body that returned without any dialog coming up.
    EXPECT_TRUE(shown);
    return result;
}

void SendKey(QWidget& target, int key, const QString& text = QString())
{
    // A line edit inserts the event's text, not its key code, so letters need both; Return and
    // Escape work by the code alone.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

} // namespace

// The entry is titled with the prompt and holds the old text selected, so typing replaces
// it; its line takes no more than the limit.
TEST_F(QelQtAlertPresenter, TextEntryShowsThePromptAndTheTextSelected)
{
    // The title is taken literally, markup included, and "Height" with its 6 characters fits the
    // limit of 8.
    const auto dialog = qel_qt_CAlertPresenter::MakeTextEntry("New name <b>", "Height", 8);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New name <b>"));
    auto* line = dialog->findChild<QLineEdit*>(QStringLiteral("text"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Height"));
    EXPECT_EQ(line->selectedText(), QStringLiteral("Height"));
    EXPECT_EQ(line->maxLength(), 8);
}

// Typed keys replace the selected text; Return takes it, Escape leaves the text as it was.
TEST_F(QelQtAlertPresenter, TextEntryIsAnsweredByTypingAndReturnOrEscape)
{
    // Not handed to the calls below, but it must be alive while qel_UAlerts asks.
    qel_qt_CAlertPresenter presenter;
    for (const int endKey : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        SCOPED_TRACE(endKey == Qt::Key_Return ? "return" : "escape");
        qel_CString text("Height");
        const bool ok = WithScriptedDialog(
            [&](QWidget& dialog) {
                auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("text"));
                ASSERT_NE(line, nullptr);
                // The W replaces the selected "Height" and the t is added after it, which gives
                // "Wt".
                SendKey(*line, Qt::Key_W, QStringLiteral("W"));
                SendKey(*line, Qt::Key_T, QStringLiteral("t"));
                SendKey(*line, endKey);
                // Normally the end key has closed the dialog by now; closing it here keeps a
                // failing test from hanging in the modal loop.
                if (dialog.isVisible())
                    dialog.close();
            },
            [&] { return qel_UAlerts::AskForText("Name", text, 31); });
        EXPECT_EQ(ok, endKey == Qt::Key_Return);
        // After Escape the caller's string must be untouched, even though the line already held
        // "Wt".
        EXPECT_EQ(text, endKey == Qt::Key_Return ? "Wt" : "Height");
    }
}

TEST_F(QelQtAlertPresenter, MessageDialogAnswersOKOrCancel)
{
    const auto box = qel_qt_CAlertPresenter::MakeMessageDialog("<i>Quit</i> now.");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QStringLiteral("<i>Quit</i> now."));
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));

    qel_qt_CAlertPresenter presenter;
    for (const bool pressOK : {true, false}) {
        SCOPED_TRACE(pressOK ? "OK" : "Cancel");
        const bool ok = WithScriptedDialog(
            [&](QWidget& dialog) {
                // The script gets a plain widget; the cast also proves that the modal window is a
                // message box.
                auto* shown = qobject_cast<QMessageBox*>(&dialog);
                ASSERT_NE(shown, nullptr);
                // The click both answers and closes the box, so RunMessageDialog returns.
                shown->button(pressOK ? QMessageBox::Ok : QMessageBox::Cancel)->click();
            },
            [&] { return qel_UAlerts::RunMessageDialog("Quit now."); });
        EXPECT_EQ(ok, pressOK);
    }
}

/*
 * Builds Qt dialogs from the framework's alert requests, runs them modally and turns the button
 * clicked into a yes or no. The static makers only build a box, with its parent and modality set;
 * the showing methods pass it to Run, which blocks until it closes. The dialog may be destroyed
 * together with its parent meanwhile, so each caller that needs an answer tests Run's result
 * before it touches the dialog again.
 */
#include "qel_qt_CAlertPresenter.h"

#include "qel_qt_CWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

namespace {

// The size is passed along, so the conversion does not depend on a terminating zero.
QString ToQString(const qel_CString& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconOf(qel_EAlertKind kind)
{
    switch (kind) {
    case qel_EAlertKind::kStop:
        return QMessageBox::Critical;
    case qel_EAlertKind::kCaution:
        return QMessageBox::Warning;
    case qel_EAlertKind::kNote:
        break;
    }
    return QMessageBox::Information;
}

// A box of a window is modal to that window only; one over no particular window to the
// whole program.
void SetModality(QDialog& dialog, qel_CHostWindow* parent)
{
    // Window modality works through the parent widget, so a box for which no parent widget was
    // found blocks the whole program instead.
    dialog.setWindowModality(parent != nullptr && dialog.parentWidget() != nullptr ? Qt::WindowModal
                                                                                   : Qt::ApplicationModal);
}

// Runs the dialog; false when it went away with its parent while it ran (the parent
// deleted it: the caller's pointer lets go of it).
template <class TDialog>
bool Run(std::unique_ptr<TDialog>& dialog, int& result)
{
    // exec() runs a nested event loop, in which the parent can be closed and delete its children,
    // this dialog among them. The guard then turns null, while the unique_ptr would still hold the
    // old address and delete it a second time.
    const QPointer<TDialog> guard(dialog.get());
    result = dialog->exec();
    if (guard.isNull()) {
        (void)dialog.release();
        return false;
    }
    return true;
}

} // namespace

qel_qt_CAlertPresenter::qel_qt_CAlertPresenter() = default;

QWidget* qel_qt_CAlertPresenter::GetParentWidget(qel_CHostWindow* window)
{
    if (auto* widget = dynamic_cast<qel_qt_CWindow*>(window)) {
        // Searched before window() is asked: for a page inside a document area window() is the
        // main window, and the box would then block every document instead of one.
        for (QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                return sub;
        return widget->window();
    }
    // Reached for a null window and also for a host window that is not a qel_qt_CWindow.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible())
            return top;
    return nullptr;
}

std::unique_ptr<QMessageBox> qel_qt_CAlertPresenter::MakeMessageBox(qel_EAlertKind kind, const qel_CString& text,
                                                                    qel_CHostWindow* parent)
{
    auto box = std::make_unique<QMessageBox>(GetParentWidget(parent));
    SetModality(*box, parent);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(IconOf(kind));
    box->setText(ToQString(text));
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowTitle(QStringLiteral("Quarlo"));
    return box;
}

void qel_qt_CAlertPresenter::ShowAlert(qel_EAlertKind kind, const qel_CString& text)
{
    auto box = MakeMessageBox(kind, text);
    int result = 0;
    Run(box, result);
}

std::unique_ptr<QMessageBox> qel_qt_CAlertPresenter::MakeStandardBox(const qel_SAlertRequest& request)
{
    auto box = MakeMessageBox(request.kind, request.message, request.parent);
    if (!request.explanation.empty()) {
        box->setInformativeText(ToQString(request.explanation));
        // The informative label is made by setInformativeText; it must not read the
        // explanation as markup either.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    // A plain note or stop alert gets OK alone, a caution OK and Cancel, and any kind with yesNo
    // set gets Yes and No.
    const bool asks = request.yesNo || request.kind == qel_EAlertKind::kCaution;
    const QMessageBox::StandardButton yes = request.yesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const QMessageBox::StandardButton no = request.yesNo ? QMessageBox::No : QMessageBox::Cancel;
    box->setStandardButtons(asks ? (yes | no) : QMessageBox::StandardButtons(yes));
    box->setDefaultButton(yes);
    // Escape or closing the box then counts as the refusal. With a single button Qt takes that one
    // as the escape button, so dismissing an OK-only box still reports the default button.
    if (asks)
        box->setEscapeButton(no);
    return box;
}

bool qel_qt_CAlertPresenter::IsDefaultButton(const QMessageBox& box, const QAbstractButton* clicked)
{
    const QAbstractButton* defaultButton = box.defaultButton();
    // No button clicked counts as not the default, so the answer is then false.
    return clicked != nullptr && clicked == defaultButton;
}

bool qel_qt_CAlertPresenter::ShowStandardAlert(const qel_SAlertRequest& request)
{
    auto box = MakeStandardBox(request);
    int result = 0;
    // The order matters: when Run fails, box is empty and must not be dereferenced.
    return Run(box, result) && IsDefaultButton(*box, box->clickedButton());
}

std::unique_ptr<QInputDialog> qel_qt_CAlertPresenter::MakeTextEntry(const qel_CString& prompt, const qel_CString& text,
                                                                   int32_t maxBytes, qel_CHostWindow* parent)
{
    auto dialog = std::make_unique<QInputDialog>(GetParentWidget(parent));
    SetModality(*dialog, parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(ToQString(prompt));
    dialog->setLabelText(ToQString(prompt));
    dialog->setTextValue(ToQString(text));
    // The line edit exists once the input mode is set; the dialog offers no length limit.
    if (auto* line = dialog->findChild<QLineEdit*>()) {
        line->setObjectName(QStringLiteral("text"));
        // Qt counts UTF-16 units, not bytes: with maxBytes 10, ten "é" can be typed, which are 20
        // bytes in UTF-8. A negative limit becomes 0, which leaves the line empty. Text already
        // set is cut to the limit here, and a cut drops the selection, so selectAll() follows.
        line->setMaxLength(maxBytes > 0 ? maxBytes : 0);
        line->selectAll();
    }
    return dialog;
}

// Unlike MakeMessageBox, sets neither an icon nor a title.
std::unique_ptr<QMessageBox> qel_qt_CAlertPresenter::MakeMessageDialog(const qel_CString& text, qel_CHostWindow* parent)
{
    auto box = std::make_unique<QMessageBox>(GetParentWidget(parent));
    SetModality(*box, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(text));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

bool qel_qt_CAlertPresenter::AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes)
{
    // Without a window the dialog is modal to the whole program.
    return AskForTextInWindow(nullptr, prompt, text, maxBytes);
}

bool qel_qt_CAlertPresenter::AskForTextInWindow(qel_CHostWindow* parent, const qel_CString& prompt, qel_CString& text,
                                                int32_t maxBytes)
{
    auto dialog = MakeTextEntry(prompt, text, maxBytes, parent);
    int result = 0;
    // Cancelling, or losing the dialog with its parent, leaves the caller's text as it was.
    if (!Run(dialog, result) || result != QDialog::Accepted)
        return false;
    const QByteArray typed = dialog->textValue().toUtf8();
    text = qel_CString(std::string(typed.constData(), static_cast<size_t>(typed.size())));
    return true;
}

bool qel_qt_CAlertPresenter::RunMessageDialog(const qel_CString& text)
{
    return RunMessageDialogInWindow(nullptr, text);
}

bool qel_qt_CAlertPresenter::RunMessageDialogInWindow(qel_CHostWindow* parent, const qel_CString& text)
{
    auto box = MakeMessageDialog(text, parent);
    int result = 0;
    // True for OK only; Cancel, Escape and a box destroyed while it ran all give false.
    return Run(box, result) && IsDefaultButton(*box, box->clickedButton());
}

#include "qel_qt_CAlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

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

} // namespace

qel_qt_CAlertPresenter::qel_qt_CAlertPresenter() = default;

std::unique_ptr<QMessageBox> qel_qt_CAlertPresenter::MakeMessageBox(qel_EAlertKind kind, const qel_CString& text)
{
    auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->setIcon(IconOf(kind));
    box->setText(ToQString(text));
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowTitle(QStringLiteral("Quarlo"));
    return box;
}

void qel_qt_CAlertPresenter::ShowAlert(qel_EAlertKind kind, const qel_CString& text)
{
    MakeMessageBox(kind, text)->exec();
}

std::unique_ptr<QMessageBox> qel_qt_CAlertPresenter::MakeStandardBox(const qel_SAlertRequest& request)
{
    auto box = MakeMessageBox(request.kind, request.message);
    if (!request.explanation.empty()) {
        box->setInformativeText(ToQString(request.explanation));
        // The informative label is made by setInformativeText; it must not read the
        // explanation as markup either.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    const bool asks = request.yesNo || request.kind == qel_EAlertKind::kCaution;
    const QMessageBox::StandardButton yes = request.yesNo ? QMessageBox::Yes : QMessageBox::Ok;
    const QMessageBox::StandardButton no = request.yesNo ? QMessageBox::No : QMessageBox::Cancel;
    box->setStandardButtons(asks ? (yes | no) : QMessageBox::StandardButtons(yes));
    box->setDefaultButton(yes);
    if (asks)
        box->setEscapeButton(no);
    return box;
}

bool qel_qt_CAlertPresenter::IsDefaultButton(const QMessageBox& box, const QAbstractButton* clicked)
{
    const QAbstractButton* defaultButton = box.defaultButton();
    return clicked != nullptr && clicked == defaultButton;
}

bool qel_qt_CAlertPresenter::ShowStandardAlert(const qel_SAlertRequest& request)
{
    const auto box = MakeStandardBox(request);
    box->exec();
    return IsDefaultButton(*box, box->clickedButton());
}

std::unique_ptr<QInputDialog> qel_qt_CAlertPresenter::MakeTextEntry(const qel_CString& prompt, const qel_CString& text,
                                                                   int32_t maxBytes)
{
    auto dialog = std::make_unique<QInputDialog>(QApplication::activeWindow());
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(ToQString(prompt));
    dialog->setLabelText(ToQString(prompt));
    dialog->setTextValue(ToQString(text));
    // The line edit exists once the input mode is set; the dialog offers no length limit.
    if (auto* line = dialog->findChild<QLineEdit*>()) {
        line->setObjectName(QStringLiteral("text"));
        line->setMaxLength(maxBytes > 0 ? maxBytes : 0);
        line->selectAll();
    }
    return dialog;
}

std::unique_ptr<QMessageBox> qel_qt_CAlertPresenter::MakeMessageDialog(const qel_CString& text)
{
    auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(text));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

bool qel_qt_CAlertPresenter::AskForText(const qel_CString& prompt, qel_CString& text, int32_t maxBytes)
{
    const auto dialog = MakeTextEntry(prompt, text, maxBytes);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const QByteArray typed = dialog->textValue().toUtf8();
    text = qel_CString(std::string(typed.constData(), static_cast<size_t>(typed.size())));
    return true;
}

bool qel_qt_CAlertPresenter::RunMessageDialog(const qel_CString& text)
{
    const auto box = MakeMessageDialog(text);
    box->exec();
    return IsDefaultButton(*box, box->clickedButton());
}

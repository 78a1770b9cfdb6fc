#include "qel_qt_CAlertPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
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

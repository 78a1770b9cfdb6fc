#include "qel_qt_CAlertPresenter.h"

#include <QApplication>

qel_qt_CAlertPresenter::qel_qt_CAlertPresenter() = default;

std::unique_ptr<QMessageBox> qel_qt_CAlertPresenter::MakeMessageBox(qel_EAlertKind kind, const qel_CString& text)
{
    auto box = std::make_unique<QMessageBox>(QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->setIcon(kind == qel_EAlertKind::kStop ? QMessageBox::Critical : QMessageBox::Information);
    box->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowTitle(QStringLiteral("Quarlo"));
    return box;
}

void qel_qt_CAlertPresenter::ShowAlert(qel_EAlertKind kind, const qel_CString& text)
{
    MakeMessageBox(kind, text)->exec();
}

// Drives the number format dialog the way a user does, once a Format item has opened it.
#pragma once

#include "CFormatDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>

// Runs the action on the number format dialog once it is up (its own loop runs it). The
// action may leave the dialog open (a refused OK); the timer stops at the first dialog.
inline void WhenFormatDialogOpens(std::function<void(CFormatDialog&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = dynamic_cast<CFormatDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        action(*dialog);
    });
    timer->start();
}

// The dialog's button of the role (OK or Cancel).
inline QPushButton* FormatDialogButton(CFormatDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>();
    return box != nullptr ? box->button(which) : nullptr;
}

// Clicks the notation's radio button, types the digits over the field's text, and clicks OK.
inline void ChooseInFormatDialog(CFormatDialog& dialog, CFormatDialog::EKind kind, const char* digits)
{
    QTest::mouseClick(dialog.GetKindButtons().button(kind), Qt::LeftButton);
    QLineEdit& field = dialog.GetDigitsField();
    field.selectAll();
    QTest::keyClicks(&field, QString::fromUtf8(digits));
    QTest::mouseClick(FormatDialogButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
}

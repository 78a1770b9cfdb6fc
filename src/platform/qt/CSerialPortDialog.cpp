/*
 * Offers USB and the listed serial devices as radio buttons and saves the one chosen. Run gets the
 * devices from the application's port source, shows the dialog and hands GetChoice back to that
 * source. mChoices and mButtons are filled in step, so one index serves both.
 */
#include "CSerialPortDialog.h"

#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "pw_CLabProPortSource.h"
#include "qel_UAlerts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

CSerialPortDialog::CSerialPortDialog(QWidget* parent, const std::vector<std::string>& choices, const double* position)
    : QDialog(parent), mChoices(choices)
{
    setWindowTitle(QStringLiteral("Serial Port"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    // The empty string stands for USB, here and in what GetChoice answers. Putting it first also
    // means there is a button to check below, even when no device is offered.
    mChoices.insert(mChoices.begin(), std::string());
    for (const std::string& choice : mChoices) {
        auto* button = new QRadioButton(choice.empty() ? QStringLiteral("USB") : QString::fromStdString(choice), this);
        group->addButton(button);
        layout->addWidget(button);
        mButtons.push_back(button);
    }
    mButtons.front()->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Truncation drops the fraction on either side of zero: 10.9 becomes 10 and -3.7 becomes -3.
    if (position != nullptr)
        move(static_cast<int>(std::trunc(position[0])), static_cast<int>(std::trunc(position[1])));
}

std::string CSerialPortDialog::GetChoice() const
{
    // With one device offered, button 0 answers the empty string and button 1 that device's path.
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i]->isChecked())
            return mChoices[i];
    return {};
}

void CSerialPortDialog::Run(CVelmoraApp& app)
{
    pw_CLabProPortSource* ports = app.GetLabProPorts();
    // Without a port source there is nothing to choose from, so no dialog appears.
    if (ports == nullptr)
        return;
    CSerialPortDialog dialog(app.FindMainFrame(), ports->ListChoices());
    // Cancel leaves the saved port as it was.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!ports->SavePort(dialog.GetChoice()))
        qel_UAlerts::ShowStopAlert("The serial port could not be saved in the preferences folder.");
}

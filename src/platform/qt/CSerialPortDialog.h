// CSerialPortDialog: the chooser of the port on which the LabPro is looked for.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QRadioButton;
class CVelmoraApp;

// "Serial Port": one button for USB, then one per serial device offered, the first
// selected whenever it opens; OK and Cancel. Main thread.
class CSerialPortDialog : public QDialog {
public:
    // choices: the serial devices' paths. With a position, the dialog's top-left corner
    // goes there (screen coordinates, each truncated toward zero).
    CSerialPortDialog(QWidget* parent, const std::vector<std::string>& choices, const double* position = nullptr);

    // The selected button's device: empty for USB.
    std::string GetChoice() const;
    // The buttons in order, USB first.
    const std::vector<QRadioButton*>& GetButtons() const { return mButtons; }

    // The Serial Port item: the chooser over the application's devices; on OK the choice
    // becomes the saved port, which the LabPro interface uses from its next look on.
    static void Run(CVelmoraApp& app);

private:
    std::vector<std::string> mChoices;
    std::vector<QRadioButton*> mButtons;
};

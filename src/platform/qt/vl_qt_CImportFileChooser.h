// vl_qt_CImportFileChooser: the open dialog that asks for a text file to import.
#pragma once

#include "vl_MImportFileChooser.h"

#include <QString>

class QWidget;

// The program's vl_MImportFileChooser: "Select Import File" over the main window, for an
// existing text file (*.txt *.csv *.dat *.htm *.html *.rtf, or any file). Main thread only.
class vl_qt_CImportFileChooser : public vl_MImportFileChooser {
public:
    bool CanChoose() const override { return true; }
    bool ChooseImportFile(qel_CString& path) override;

    // The dialog over the parent; false when the user cancelled.
    static bool AskForImportFile(QWidget* parent, QString& path);
};

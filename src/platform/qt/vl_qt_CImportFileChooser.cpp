/*
 * Asks the user for one existing file to import. ChooseImportFile supplies the parent window and
 * converts the result, while the static AskForImportFile builds the modal dialog and runs it. Both
 * write the caller's path only after a file was accepted, so a cancelled dialog leaves it as it
 * was.
 */
#include "vl_qt_CImportFileChooser.h"

#include "CHelpPages.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"

#include <QDir>
#include <QFileDialog>

bool vl_qt_CImportFileChooser::ChooseImportFile(qel_CString& path)
{
    CVelmoraApp* app = CVelmoraApp::Get();
    QString chosen;
    if (!AskForImportFile(app != nullptr ? static_cast<QWidget*>(app->FindMainFrame()) : nullptr, chosen))
        return false;
    // toStdString yields UTF-8 on every platform, so names outside ASCII arrive in that encoding.
    path = chosen.toStdString();
    return true;
}

bool vl_qt_CImportFileChooser::AskForImportFile(QWidget* parent, QString& path)
{
    QFileDialog dialog(parent, QStringLiteral("Select Import File"));
    CHelpPages::SetPage(dialog, CHelpPages::kImport);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters({QStringLiteral("Text Files (*.txt *.csv *.dat *.htm *.html *.rtf)"),
                           QStringLiteral("All Files (*)")});
    CVelmoraApp* app = CVelmoraApp::Get();
    dialog.setDirectory(app != nullptr ? app->GetChoosingFolder() : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().front();
    CVelmoraApp::NoteChosenFile(path);
    return true;
}

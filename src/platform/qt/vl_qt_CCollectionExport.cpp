/*
 * Runs a save dialog for a collection and hands the chosen path to ExportToPath, which writes the
 * cases through a case text writer and can also be called without the dialog.
 */
#include "vl_qt_CCollectionExport.h"

#include "CMainFrame.h"
#include "CSaveFileDialog.h"
#include "CVelmoraApp.h"
#include "qel_CFileSpec.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"

#include <QWidget>

#include <filesystem>

bool vl_qt_CCollectionExport::ExportCollection(vl_CCollection& collection, const qel_CString& name)
{
    CVelmoraApp* app = CVelmoraApp::Get();
    CSaveFileDialog dialog(app != nullptr ? static_cast<QWidget*>(app->FindMainFrame()) : nullptr,
                           QStringLiteral("Choose Export File"));
    dialog.setObjectName(QString::fromLatin1(kDialogName));
    dialog.setNameFilters({QStringLiteral("Text File (*.txt)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QString::fromStdString(vl_CCaseTextWriter::SuggestExportFileName(name)));
    // False means that no file was chosen. A failed write does not end up here: it leaves
    // ExportToPath as an exception and passes through to the caller.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    ExportToPath(collection, dialog.selectedFiles().front());
    return true;
}

void vl_qt_CCollectionExport::ExportToPath(const vl_CCollection& collection, const QString& path)
{
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
    writer.ExportToFile(collection, qel_CFileSpec(std::filesystem::path(path.toStdString())));
}

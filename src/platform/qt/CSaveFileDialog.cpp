/*
 * Keeps the user from saving into the program's data folder by checking the selection before
 * QFileDialog acts on it. accept passes each selected file to IsInProgramFolder; a refused one
 * brings up RefusalText and moves the dialog to UserFolder, and otherwise the base class carries
 * on as usual.
 */
#include "CSaveFileDialog.h"

#include "MDocumentShell.h"
#include "qel_UAlerts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

CSaveFileDialog::CSaveFileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // With Qt's own dialog the Save button comes through accept, so the folder check runs before
    // the question about replacing a file.
    setOption(QFileDialog::DontUseNativeDialog, true);
}

bool CSaveFileDialog::IsInProgramFolder(const QString& path)
{
    const MDocumentShell* shell = MDocumentShell::Get();
    if (shell == nullptr || path.isEmpty())
        return false;
    const QString data = QFileInfo(shell->GetDataFolder()).canonicalFilePath();
    if (data.isEmpty())
        return false;
    // A new file's own path has no canonical form yet: its nearest existing folder does.
    QFileInfo at(QFileInfo(path).absoluteFilePath());
    // Climbs until something exists: with "new" missing, /data/new/a.qro is judged by /data. A
    // root is its own parent, which ends the loop.
    while (!at.exists()) {
        const QString up = at.absolutePath();
        if (up == at.absoluteFilePath())
            return false;
        at = QFileInfo(up);
    }
    const QString real = at.canonicalFilePath();
    // The slash keeps a neighbour apart: /opt/data-old begins with /opt/data but does not lie
    // inside it.
    return real == data || real.startsWith(data + QLatin1Char('/'));
}

QString CSaveFileDialog::UserFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString CSaveFileDialog::RefusalText(const QString& fileName)
{
    return QStringLiteral("\"%1\" cannot be saved in Quarlo's own folder, which keeps the sample documents, help "
                          "and helpers that come with the program. Save it in a folder of your own instead, such "
                          "as %2.")
        .arg(fileName, QDir::toNativeSeparators(UserFolder()));
}

void CSaveFileDialog::accept()
{
    for (const QString& file : selectedFiles()) {
        // A folder typed or chosen is opened by the dialog, not saved into.
        if (QFileInfo(file).isDir() || !IsInProgramFolder(file))
            continue;
        qel_UAlerts::ShowStopAlert(RefusalText(QFileInfo(file).fileName()).toStdString());
        // The folder changes first because selectFile gets a bare name, which then stands for a
        // file in the new folder. Returning without the base accept keeps the dialog open with the
        // name still filled in.
        setDirectory(UserFolder());
        selectFile(QFileInfo(file).fileName());
        return;
    }
    QFileDialog::accept();
}

// CSaveFileDialog: the shell's save dialogs, which never write into the program's own
// data folder.
#pragma once

#include <QFileDialog>
#include <QString>

// A save dialog (Qt's own, not the desktop's) of the title over the parent. Saving into
// the program's data folder (MDocumentShell::GetDataFolder: the sample documents, help,
// tutorials and helpers that ship with it), or any folder inside it, is refused before the
// dialog asks about replacing a file: a stop alert names the file and the user's own
// folder to save in instead, the dialog moves there and stays open. Main thread only.
class CSaveFileDialog : public QFileDialog {
public:
    CSaveFileDialog(QWidget* parent, const QString& title);

    // Whether the path names the data folder or lies inside it, links resolved; a path that
    // does not exist yet counts by the nearest folder above it that does. False without a
    // running application.
    static bool IsInProgramFolder(const QString& path);
    // Where the user's own files go: the documents folder, else the home folder.
    static QString UserFolder();
    // The alert's text for the file's name.
    static QString RefusalText(const QString& fileName);

protected:
    void accept() override;
};

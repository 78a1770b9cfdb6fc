// QuarloCommandLineInfo: what the command line asks the program to do.
#pragma once

#include <QString>
#include <QStringList>

// Reads the words of the command line in order. "-f" (or "/f"; other words that begin
// with "/" are paths here) followed by a folder sets the folder in which the Open and Save
// As dialogs start ("-F" is no such option); only the first plain word after it is the
// folder, and "-f" last or followed by another option sets none. Every other plain word is
// a document to open; other options are ignored. A folder that does not exist is stored
// all the same (the dialogs ignore it). Main thread.
class QuarloCommandLineInfo {
public:
    // arguments: the words after the program's name.
    void Parse(const QStringList& arguments);

    const QStringList& GetFiles() const { return mFiles; }
    // The folder after "-f"; empty when none was given.
    const QString& GetDialogFolder() const { return mDialogFolder; }
    // Gives the folder to the application information as the Open and Save As folders.
    void SetDialogFolders() const;

private:
    // The last option seen; cleared by each plain word.
    QString mLastFlag;
    QStringList mFiles;
    QString mDialogFolder;
};

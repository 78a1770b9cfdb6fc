// QuarloCommandLineInfo: what the command line asks the program to do.
#pragma once

#include <QString>
#include <QStringList>

// Reads the words of the command line in order. "-f" (or "/f"; other words that begin
// with "/" are paths here) followed by a folder sets the folder in which the Open and Save
// As dialogs start ("-F" is no such option); only the first plain word after it is the
// folder, and "-f" last or followed by another option sets none. Every other plain word is
// a document to open; other options are ignored. A folder that does not exist is stored
// all the same (the dialogs ignore it).
//
// "-p" and "-pt" ask for the named documents to be printed instead of opened, after which
// the program ends: "-p" on the default printer, "-pt" on the printer named by the second
// plain word after it (the first is a document; the driver and port words of the Windows
// form that may follow are read and ignored). A printer name ending in ".pdf" (any case)
// is a PDF file to write. "-Register" and "-Unregister" ask for the desktop entries of
// this user to be written or removed, after which the program ends. Main thread.
class QuarloCommandLineInfo {
public:
    enum class EShellCommand { kOpen, kPrint, kPrintTo, kRegister, kUnregister };

    // arguments: the words after the program's name.
    void Parse(const QStringList& arguments);

    EShellCommand GetShellCommand() const { return mCommand; }
    const QStringList& GetFiles() const { return mFiles; }
    // The printer of "-pt"; empty otherwise, or when the line names none.
    const QString& GetPrinterName() const { return mPrinter; }
    // The folder after "-f"; empty when none was given.
    const QString& GetDialogFolder() const { return mDialogFolder; }
    // Gives the folder to the application information as the Open and Save As folders.
    void SetDialogFolders() const;

private:
    // The last option seen; cleared by each plain word.
    QString mLastFlag;
    QStringList mFiles;
    QString mDialogFolder;
    EShellCommand mCommand = EShellCommand::kOpen;
    QString mPrinter;
    // Plain words read since "-pt": the document, the printer, the driver, the port.
    int mPrintToWords = -1;
};

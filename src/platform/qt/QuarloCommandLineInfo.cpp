#include "QuarloCommandLineInfo.h"

#include "vl_CAppInfo.h"

#include <QDir>

void QuarloCommandLineInfo::Parse(const QStringList& arguments)
{
    for (const QString& word : arguments) {
        const bool option = (word.startsWith(QLatin1Char('-')) && word.size() > 1) || word == QLatin1String("/f");
        if (option) {
            mLastFlag = word.mid(1);
            if (mLastFlag == QLatin1String("p") && mCommand == EShellCommand::kOpen) {
                mCommand = EShellCommand::kPrint;
            } else if (mLastFlag == QLatin1String("pt")) {
                mCommand = EShellCommand::kPrintTo;
                mPrintToWords = 0;
            } else if (mLastFlag == QLatin1String("Register")) {
                mCommand = EShellCommand::kRegister;
            } else if (mLastFlag == QLatin1String("Unregister")) {
                mCommand = EShellCommand::kUnregister;
            }
            continue;
        }
        if (mLastFlag == QLatin1String("f")) {
            mDialogFolder = word;
        } else if (mPrintToWords >= 1 && mPrintToWords <= 3) {
            // After the document of "-pt": its printer, then the driver and the port.
            if (mPrintToWords == 1)
                mPrinter = word;
            ++mPrintToWords;
        } else {
            mFiles.push_back(word);
            if (mPrintToWords == 0)
                mPrintToWords = 1;
        }
        mLastFlag.clear();
    }
}

void QuarloCommandLineInfo::SetDialogFolders() const
{
    if (mDialogFolder.isEmpty())
        return;
    const std::string path = QDir(mDialogFolder).absolutePath().toStdString();
    vl_CAppInfo& info = GetAppInfo();
    // A folder storageSpec needs its parent to exist; one that cannot be named is still kept as
    // its path, which the dialogs then find missing.
    info.SetFolder(vl_CAppInfo::EFolder::kOpen, std::make_unique<qel_CDirectorySpec>(path));
    info.SetFolder(vl_CAppInfo::EFolder::kSave, std::make_unique<qel_CDirectorySpec>(path));
}
